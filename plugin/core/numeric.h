// Defined arithmetic on the host's values: float to integer conversion and
// wrap-around 32-bit instants.
#pragma once

#include <cstdint>
#include <limits>

namespace tarn {

// Float to signed 32-bit integer, toward zero. Not a number gives 0; values
// beyond the range saturate. Every float-to-integer conversion goes through here.
constexpr std::int32_t truncToInt32(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t truncToInt32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The low 8 bits of a truncated float, as an 8-bit channel or alpha.
constexpr std::uint8_t low8(float v) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncToInt32(v)) & 0xFFu);
}

// The low 8 bits of a 32-bit value.
constexpr std::uint8_t low8(std::int32_t v) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) & 0xFFu); }

// a + b on signed 32-bit instants, wrapping as the host clock does.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// a - b on signed 32-bit instants, wrapping.
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Whether instant a comes before instant b on the wrapping host clock: a
// lies less than 2^31 ms before b. Right for any clock value, as long as
// the two are less than 2^31 ms (24.8 days) apart.
constexpr bool isBefore(std::int32_t a, std::int32_t b) { return wrapSub(a, b) < 0; }

// A host clock reading as a signed 32-bit instant.
constexpr std::int32_t asSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }

}  // namespace tarn
