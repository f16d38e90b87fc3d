// The host's 16-bit texts and UTF-8, and reading texts within their buffers.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tarn::simhost {

// The text in `chars` up to its terminating 0, or all `max` characters when
// there is none.
std::u16string_view boundedText(const char16_t* chars, std::size_t max);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::u16string_view text);
// The same into `out`, which keeps its capacity.
void utf8FromWide(std::u16string_view text, std::string& out);
// UTF-8 to UTF-16; false when the bytes are not UTF-8.
bool wideFromUtf8(std::string_view text, std::u16string& out);

}  // namespace tarn::simhost
