// The pictures of the preview page: the plugin run in the simulated host
// on the game folder's current files, one frame drawn and encoded as PNG,
// with the bounds of that frame's draw calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "simhost/render/renderer.h"
#include "simhost/scenario_run.h"
#include "simhost/screens.h"
#include "tools/serve/draw_calls.h"

namespace tarnserve {

// What the page asks for.
struct ViewRequest {
    std::string scenario;  // a name of scenarios(); empty: the built-in demo
    int width = 0;         // 0: the scenario's own screen (1920 x 1080 for the demo)
    int height = 0;
    std::int32_t frame = 0;  // from 1; 0: the scenario's show_frame, else its last
};

struct View {
    std::string error;  // empty when drawn
    std::int32_t frames = 0;
    std::int32_t frame = 0;
    int width = 0, height = 0;
    std::string png;
    std::vector<DrawCall> calls;
    double runMs = 0, renderMs = 0, pngMs = 0;  // this request's costs; run 0 when the trace was kept
};

// The screens the page offers beside a custom one.
using Screen = tarn::ScreenSize;
inline constexpr const auto& kScreens = tarnhost::kShownScreens;
// The largest screen side the page may ask for.
constexpr int kMaxServeSide = 4096;

class Previewer {
public:
    // `scenarios`: name -> file.
    Previewer(tarnhost::RunOptions where, std::map<std::string, std::filesystem::path> scenarios);

    const std::map<std::string, std::filesystem::path>& scenarios() const { return scenarios_; }
    // Empty when the renderer's fonts loaded.
    const std::string& error() const { return renderer_.error(); }

    // The picture for `request` from the files as they are at `generation`:
    // the run is kept until the generation, scenario or screen changes.
    View view(const ViewRequest& request, std::uint64_t generation);

private:
    bool run(const ViewRequest& request, std::string& error);
    // The scenario of that name, or the demo for "".
    bool scenarioOf(const std::string& name, tarnhost::Scenario& out, std::string& error) const;

    tarnhost::RunOptions where_;
    std::map<std::string, std::filesystem::path> scenarios_;
    std::mutex mutex_;  // one run and one renderer for all requests
    tarnhost::render::HudRenderer renderer_;
    tarnhost::render::Image picture_;
    // The run kept, and what it was made for.
    struct Kept {
        bool valid = false;
        std::string scenario;
        int width = 0, height = 0;
        std::uint64_t generation = 0;
        tarnhost::Trace trace;
        std::int32_t frames = 0;
        std::int32_t showFrame = 0;  // the frame a view opens on
        int screenWidth = 0, screenHeight = 0;
    } kept_;
    tarnhost::Trace retired_;  // the run kept before
};

}  // namespace tarnserve
