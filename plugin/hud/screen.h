// Conversions from layout units to pixels at the host's current screen size:
// the conversions of screen_units.h on the screen the host reports, read afresh.
#pragma once

#include <cstdint>

#include "plugin/hud/screen_units.h"
#include "platform/platform.h"

namespace tarn {

// The host's screen size, read afresh.
inline ScreenSize hostScreen() {
    HostGame& host = platform::host();
    const std::int32_t w = host.screen_width();
    return ScreenSize{w, host.screen_height()};
}

// Screen width and height in pixels as floats, read afresh.
inline float screenW() { return static_cast<float>(platform::host().screen_width()); }
inline float screenH() { return static_cast<float>(platform::host().screen_height()); }

inline float sx(float v) { return sx(hostScreen(), v); }
inline float sy(float v) { return sy(hostScreen(), v); }
inline float sMin(float v) { return sMin(hostScreen(), v); }

// Degrees of the layout file to radians: degrees * 22 / 1260, which is pi / 180
// with pi taken as 22 / 7. The angle comes out 0.04 % larger than the true one;
// the layout files' slants were chosen under this conversion, so it stays.
constexpr float kRadiansNumerator = 22.0f;
constexpr float kRadiansDenominator = 1260.0f;
inline float layoutRadians(float degrees) { return degrees * kRadiansNumerator / kRadiansDenominator; }

inline float aspectCentreWidth() { return aspectCentreWidth(hostScreen(), platform::host().host_aspect_ratio()); }

}  // namespace tarn
