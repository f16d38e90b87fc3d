// The preview page's pictures.
#include "tools/serve/previewer.h"

#include <chrono>

#include "simhost/demo.h"
#include "simhost/render/png_io.h"

namespace tarnserve {

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Previewer::Previewer(tarnhost::RunOptions where, std::map<std::string, std::filesystem::path> scenarios)
    : where_(std::move(where)), scenarios_(std::move(scenarios)) {}

bool Previewer::run(const ViewRequest& request, std::string& error) {
    kept_.valid = false;
    // The renderer knows the trace it drew last by its place in memory and
    // its length. That trace is kept alive until the next run has made its
    // own, so the new one can never take its place.
    if (!kept_.trace.empty()) retired_ = std::move(kept_.trace);
    kept_.trace.clear();
    tarnhost::Scenario s;
    if (!scenarioOf(request.scenario, s, error)) return false;
    tarnhost::ScenarioRun done;
    if (!tarnhost::runToTheEnd(std::move(s), where_, request.width, request.height, done, error)) return false;
    kept_.trace = std::move(done.trace);
    kept_.frames = done.frames;
    kept_.showFrame = done.show_frame;
    kept_.screenWidth = done.screen_width;
    kept_.screenHeight = done.screen_height;
    return true;
}

bool Previewer::scenarioOf(const std::string& name, tarnhost::Scenario& out, std::string& error) const {
    if (name.empty()) return tarnhost::demoScenario(out, error);
    const auto file = scenarios_.find(name);
    if (file == scenarios_.end()) {
        error = "no scenario named " + name;
        return false;
    }
    return tarnhost::loadScenario(file->second, out, error);
}

View Previewer::view(const ViewRequest& request, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    View v;
    if (!renderer_.error().empty()) {
        v.error = renderer_.error();
        return v;
    }
    const bool same = kept_.valid && kept_.scenario == request.scenario && kept_.width == request.width &&
                      kept_.height == request.height && kept_.generation == generation;
    if (!same) {
        const auto start = std::chrono::steady_clock::now();
        if (!run(request, v.error)) return v;
        kept_.valid = true;
        kept_.scenario = request.scenario;
        kept_.width = request.width;
        kept_.height = request.height;
        kept_.generation = generation;
        v.runMs = msSince(start);
    }
    v.frames = kept_.frames;
    v.frame = request.frame >= 1 && request.frame <= kept_.frames ? request.frame : kept_.showFrame;
    v.width = kept_.screenWidth;
    v.height = kept_.screenHeight;
    auto start = std::chrono::steady_clock::now();
    picture_.width = v.width;
    picture_.height = v.height;
    renderer_.renderFrame(kept_.trace, v.frame, picture_);
    v.renderMs = msSince(start);
    start = std::chrono::steady_clock::now();
    if (!tarnhost::render::encodePng(picture_, v.png, v.error)) return v;
    v.pngMs = msSince(start);
    v.calls = drawCallsOf(renderer_, kept_.trace, v.frame);
    return v;
}

}  // namespace tarnserve
