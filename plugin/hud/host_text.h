// Host texts read within their buffers, and numbers written as 8-bit
// decimal text and widened to the host's 16-bit text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "plugin/core/decimal_text.h"

namespace tarn {

// The characters of a host text buffer up to its first 0, or up to the end of
// the buffer when the host left it without one.
inline std::u16string_view boundedText(std::span<const char16_t> buffer) {
    std::size_t n = 0;
    while (n < buffer.size() && buffer[n] != u'\0') ++n;
    return std::u16string_view(buffer.data(), n);
}

// The text a host pointer refers to, within its capacity; empty when null.
inline std::u16string_view boundedText(HostTextRef ref) {
    if (ref.chars == nullptr) return {};
    return boundedText(std::span<const char16_t>(ref.chars, ref.capacity));
}

// Whether a host text buffer is empty: no characters, or a 0 first.
inline bool hostTextEmpty(std::span<const char16_t> buffer) { return buffer.empty() || buffer[0] == u'\0'; }

// Room for the longest text the plugin formats: two 32-bit numbers with a
// sign each, a separator and the terminating 0.
constexpr std::size_t kFormattedTextChars = 2 * kInt32Chars + 2;
using NumberText = DecimalText<kFormattedTextChars>;

// A formatted text, widened by the host; its characters end at the first 0.
struct WideText {
    std::array<char16_t, kFormattedTextChars> chars{};
    std::u16string_view view() const { return boundedText(chars); }
};

// The text widened with the host's widen_text.
inline WideText widened(const NumberText& text) {
    WideText out;
    platform::host().widen_text(text.view(), out.chars);
    return out;
}

}  // namespace tarn
