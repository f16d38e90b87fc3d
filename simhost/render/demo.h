// The workbench's built-in demo: a host set up so that every HUD element
// is on screen at once by the demo's last frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "simhost/sim_state.h"
#include "simhost/trace.h"

namespace tarnhost::render {

// Frames the demo runs, at 60 frames a second.
constexpr std::int32_t kDemoFrames = 90;

// The host variables and keys before frame `frame` (1-based). The first call
// (frame 1) sets everything; later calls change what the demo changes.
void demoFrameSetup(SimState& state, std::int32_t frame);

// Runs the demo with the plugin `module` in `gameDir` on a width x height
// screen and returns its whole trace in `trace`, recorded into the storage
// `trace` held (so a caller running the demo again keeps its capacity).
// False with a message.
bool runDemo(const std::filesystem::path& module, const std::filesystem::path& gameDir, int width, int height,
             Trace& trace, std::string& error);

}  // namespace tarnhost::render
