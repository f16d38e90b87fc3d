// Pieces of the radar, phone and overlay elements that call one another.
#pragma once

#include <cmath>
#include <limits>

#include "boundary/host_game.h"

namespace tarn {

// One half-ring of the radar frame: fraction 0..1 of full (any float),
// the left half (health) or the right half (armour).
void drawRadarRing(float fraction, Rgba colour, bool rightHalf);

// The phone's clock at (x, y) virtual units from the right and bottom edges.
void drawPhoneClock(float x, float y);

// The mission timer and counters on the phone, moved down by `slide` virtual units.
void drawPhoneTimers(float slide);

// a / b with the IEEE result spelled out for a zero divisor (infinite, or not
// a number for 0 / 0), so host values of 0 give defined results.
template <typename T>
T ieeeQuotient(T a, T b) {
    if (b != T(0)) return a / b;
    if (a == T(0) || std::isnan(a)) return std::numeric_limits<T>::quiet_NaN();
    const bool negative = std::signbit(a) != std::signbit(b);
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

// A double as the nearest float, rounding to infinite past the float range
// as the hardware does, without a conversion the language leaves undefined.
inline float toFloat(double v) {
    // Halfway between the largest float and the next power of two: from here on, infinite.
    constexpr double kOverflow = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (v >= kOverflow) return std::numeric_limits<float>::infinity();
    if (v <= -kOverflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace tarn
