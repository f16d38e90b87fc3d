// A show-then-fade window on the host clock: alpha 255 until showUntil, then
// falling by one per millisecond for 255 ms, then closed.
#pragma once

#include <cstdint>

#include "plugin/core/numeric.h"

namespace tarn {

constexpr std::int32_t kFadeLengthMs = 255;  // length of the fade after the show time

struct FadeWindow {
    std::int32_t showUntil;  // instant on host_clock_ms; 0 until first opened
    std::int32_t fadeUntil;  // showUntil + 255

    // Opens the window at `now` for `showMs`; instants wrap with the host clock.
    void open(std::int32_t now, std::int32_t showMs) {
        showUntil = wrapAdd(now, showMs);
        fadeUntil = wrapAdd(wrapAdd(now, showMs), kFadeLengthMs);
    }

    // The instants are compared as signed 32-bit values, as the host keeps them.
    bool showing(std::int32_t now) const { return now < showUntil; }
    bool fading(std::int32_t now) const { return !showing(now) && now < fadeUntil; }

    // 255 while showing, fadeUntil - now (255 down to 1) while fading, 0 when closed.
    std::int32_t alpha(std::int32_t now) const {
        if (showing(now)) return 255;
        if (fading(now)) return wrapSub(fadeUntil, now);
        return 0;
    }
};

}  // namespace tarn
