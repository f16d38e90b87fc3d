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
    bool opened;             // false until first opened: such a window is closed at any clock

    // Opens the window at `now` for `showMs`; instants wrap with the host clock.
    void open(std::int32_t now, std::int32_t showMs) {
        showUntil = wrapAdd(now, showMs);
        fadeUntil = wrapAdd(wrapAdd(now, showMs), kFadeLengthMs);
        opened = true;
    }

    // The instants are compared by their wrapping difference from `now`, so
    // the window works the same at any clock value.
    bool showing(std::int32_t now) const { return opened && isBefore(now, showUntil); }
    bool fading(std::int32_t now) const { return opened && !showing(now) && isBefore(now, fadeUntil); }

    // 255 while showing, fadeUntil - now (255 down to 1) while fading, 0 when closed.
    std::int32_t alpha(std::int32_t now) const {
        if (showing(now)) return 255;
        if (fading(now)) return wrapSub(fadeUntil, now);
        return 0;
    }
};

// An instant an element shows until, on host_clock_ms; never set at load,
// and then already passed at any clock value.
struct ShowUntil {
    std::int32_t until;
    bool set;

    void setTo(std::int32_t instant) {
        until = instant;
        set = true;
    }
    // now <= until, by the wrapping difference.
    bool notPassed(std::int32_t now) const { return set && !isBefore(until, now); }
    // until <= now, by the wrapping difference; true when never set.
    bool reached(std::int32_t now) const { return !set || !isBefore(now, until); }
};

}  // namespace tarn
