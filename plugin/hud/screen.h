// Conversions from layout units to pixels at the host's current screen size.
#pragma once

#include <cstdint>

#include "plugin/core/numeric.h"
#include "platform/platform.h"

namespace tarn {

constexpr float kVirtualWidth = 640.0f;   // the virtual screen's width
constexpr float kVirtualHeight = 448.0f;  // the virtual screen's height
constexpr float kFourThirds = 1.3333334f; // the single-precision constant nearest 4 / 3
constexpr float kReferenceLines = 1080.0f;  // lines of the screen 1080-line units are measured on

// Screen width and height in pixels as floats, read afresh.
inline float screenW() { return static_cast<float>(platform::host().screen_width()); }
inline float screenH() { return static_cast<float>(platform::host().screen_height()); }

// 640 x 448 virtual units across to pixels: ((W * v) / 640 * 1.3333334) / (W / H).
inline float sx(float v) {
    const float w = screenW();
    const float h = screenH();
    return ((w * v) / kVirtualWidth * kFourThirds) / (w / h);
}

// 640 x 448 virtual units down to pixels: (H * v) / 448.
inline float sy(float v) {
    const float h = screenH();
    return (h * v) / kVirtualHeight;
}

// 1080-line units to whole pixels: trunc(M * v / 1080), M the shorter side
// (the height when W > H, else the width), returned as a float.
inline float sMin(float v) {
    const std::int32_t w = platform::host().screen_width();
    const std::int32_t h = platform::host().screen_height();
    const float m = static_cast<float>(w > h ? h : w);
    return static_cast<float>(truncToInt32(m * v / kReferenceLines));
}

// Degrees of the layout file to radians: degrees * 22 / 1260, which is pi / 180
// with pi taken as 22 / 7. The angle comes out 0.04 % larger than the true one;
// the layout files' slants were chosen under this conversion, so it stays.
constexpr float kRadiansNumerator = 22.0f;
constexpr float kRadiansDenominator = 1260.0f;
inline float layoutRadians(float degrees) { return degrees * kRadiansNumerator / kRadiansDenominator; }

// Pixels: the full virtual width converted like sx(640), but divided by the
// host's aspect ratio A instead of W / H: ((W * 640) / 640 * 1.3333334) / A.
inline float aspectCentreWidth() {
    const float w = screenW();
    return ((w * kVirtualWidth) / kVirtualWidth * kFourThirds) / platform::host().host_aspect_ratio();
}

}  // namespace tarn
