// Fuzz check: the settings conversions against classic-locale stream
// extraction on any bytes, from every offset. A difference in success, in
// the number's bits or in where reading stopped breaks the check.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "plugin/settings/value_read.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/plugin/settings/settings_stream_reference.h"

namespace tarn::fuzz {

namespace {

// The four channels differ, so a fallback colour that comes back with two of them swapped cannot
// compare equal.
constexpr tarn::Rgba kFallbackColour{1, 2, 3, 4};
constexpr float kFallbackX = -1.5f, kFallbackY = -2.5f;

// Reports the length and the offset but not the bytes themselves. It does not return, so the loop
// in checkSettingsNumbers ends at the first difference.
[[noreturn]] void differ(const char* what, std::string_view text, std::size_t at) {
    const std::string message = std::string(what) + " differs from the stream on " + std::to_string(text.size()) +
                                " bytes from offset " + std::to_string(at);
    broken("settings_numbers", message.c_str());
}

// Two failed extractions match when they stopped at the same offset; their values are not
// compared. Floats are compared by their bits, so 0.0 and -0.0 differ while two NaNs with the same
// bits match, which == would get wrong both ways.
template <typename T>
bool same(const tarn::Extracted<T>& a, const tarn::Extracted<T>& b) {
    if (a.ok != b.ok || a.end != b.end) return false;
    if constexpr (std::is_same_v<T, float>) {
        return !a.ok || std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
    } else {
        return !a.ok || a.value == b.value;
    }
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void checkSettingsNumbers(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The bound is inclusive so that reading at the very end of the text is compared too: 3 bytes
    // give offsets 0 to 3, and an empty input still gets one round at offset 0.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (!same(tarn::extractFloat(text, at), tarn::test::streamFloat(text, at))) differ("extractFloat", text, at);
        if (!same(tarn::extractInt32(text, at), tarn::test::streamInt32(text, at))) differ("extractInt32", text, at);
    }
    // The pair and the colour are read from the whole text, so a difference in them is reported at
    // offset 0.
    const tarn::FloatPair pair = tarn::valueAsFloatPair(text, kFallbackX, kFallbackY);
    const tarn::FloatPair pairWanted = tarn::test::streamFloatPair(text, kFallbackX, kFallbackY);
    if (!sameBits(pair.x, pairWanted.x) || !sameBits(pair.y, pairWanted.y)) differ("valueAsFloatPair", text, 0);
    const tarn::Rgba colour = tarn::valueAsColour(text, kFallbackColour);
    const tarn::Rgba colourWanted = tarn::test::streamColour(text, kFallbackColour);
    if (colour.r != colourWanted.r || colour.g != colourWanted.g || colour.b != colourWanted.b ||
        colour.a != colourWanted.a) {
        differ("valueAsColour", text, 0);
    }
}

}  // namespace tarn::fuzz
