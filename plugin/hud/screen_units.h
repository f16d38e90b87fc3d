// Conversions from layout units to pixels on a screen of a given size: pure
// functions, the same for the plugin (on the host's screen) and the tools.
#pragma once

#include <cstdint>

#include "plugin/core/numeric.h"

namespace tarn {

constexpr float kVirtualWidth = 640.0f;     // the virtual screen's width
constexpr float kVirtualHeight = 448.0f;    // the virtual screen's height
constexpr float kFourThirds = 1.3333334f;   // the single-precision constant nearest 4 / 3
constexpr float kReferenceLines = 1080.0f;  // lines of the screen 1080-line units are measured on

// A screen's width and height in pixels, as the host gives them.
struct ScreenSize {
    std::int32_t width, height;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// 640 x 448 virtual units across to pixels: ((W * v) / 640 * 1.3333334) / (W / H).
constexpr float sx(ScreenSize s, float v) {
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    return ((w * v) / kVirtualWidth * kFourThirds) / (w / h);
}

// 640 x 448 virtual units down to pixels: (H * v) / 448.
constexpr float sy(ScreenSize s, float v) {
    const float h = static_cast<float>(s.height);
    return (h * v) / kVirtualHeight;
}

// 1080-line units to whole pixels: trunc(M * v / 1080), M the shorter side
// (the height when W > H, else the width), returned as a float.
constexpr float sMin(ScreenSize s, float v) {
    const float m = static_cast<float>(s.width > s.height ? s.height : s.width);
    return static_cast<float>(truncToInt32(m * v / kReferenceLines));
}

// Pixels: the full virtual width converted like sx(640), but divided by the
// host's aspect ratio A instead of W / H: ((W * 640) / 640 * 1.3333334) / A.
constexpr float aspectCentreWidth(ScreenSize s, float aspectRatio) {
    const float w = static_cast<float>(s.width);
    return ((w * kVirtualWidth) / kVirtualWidth * kFourThirds) / aspectRatio;
}

}  // namespace tarn
