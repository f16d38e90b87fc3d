// The host's frame time step in milliseconds, as every timed element takes it.
#pragma once

#include "boundary/host_game.h"

namespace tarn {

constexpr float kStepsPerSecond = 50.0f;  // frame_step 1.0 is 1/50 s
constexpr float kMsPerSecond = 1000.0f;

// ms = ts / 50 * 1000, in that order, from a time step of the host's.
inline float msOfStep(float ts) { return ts / kStepsPerSecond * kMsPerSecond; }

// The current frame's milliseconds, from the host's frame_step read afresh.
inline float frameMs(HostGame& host) { return msOfStep(host.frame_step()); }

}  // namespace tarn
