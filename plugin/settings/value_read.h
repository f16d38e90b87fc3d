// Reading numbers and settings out of a value text exactly as classic-locale
// stream extraction reads them, without streams, and telling how far each
// reading got.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boundary/host_game.h"

namespace tarn {

// A pair of floats: a text scale (x, then y) or a size (width, then height).
struct FloatPair {
    float x, y;
    friend bool operator==(const FloatPair&, const FloatPair&) = default;
};

// What a value says as a boolean: whether it is set at all, and its truth.
struct BoolSetting {
    bool set;
    bool value;
};

// One number extracted from a text: whether extraction succeeded, the number
// (0 when it did not), and where the reading stopped, which is where the next
// extraction would start (white space skipped and every character the number
// took, also when the number then failed).
template <typename T>
struct Extracted {
    bool ok;
    T value;
    std::size_t end;
};

// `text >> float` from offset `at`: white space skipped, an optional sign,
// digits with one optional full stop, an optional exponent; no number, or
// one beyond the float range, fails.
Extracted<float> extractFloat(std::string_view text, std::size_t at = 0);

// `text >> long long` from offset `at`, decimal only, then kept only when it
// fits in a signed 32-bit integer.
Extracted<std::int32_t> extractInt32(std::string_view text, std::size_t at = 0);

// The conversions of a value text, each with the caller's default where the
// text gives no number. An empty value gives every default.
float valueAsFloat(std::string_view value, float fallback);
std::int32_t valueAsInt(std::string_view value, std::int32_t fallback);
// Up to two floats; each one read replaces its default, in order, and
// reading stops at the first that cannot be read.
FloatPair valueAsFloatPair(std::string_view value, float first, float second);
// Up to four integers r g b a, each giving the low 8 bits of a channel;
// channels without a number keep the default's.
Rgba valueAsColour(std::string_view value, Rgba fallback);
// Empty is not set; "0", "false", "FALSE", "no" and "NO" are false; any
// other value is true.
BoolSetting valueAsBool(std::string_view value);

}  // namespace tarn
