// Playing scenarios: the game folder made and edited, the host started,
// the timeline applied frame by frame.
#include "simhost/scenario/scenario_run.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "boundary/host_game.h"
#include "simhost/files/folder_copy.h"
#include "simhost/system.h"
#include "simhost/files/temp_folder.h"
#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

namespace fs = std::filesystem;

namespace {

bool applyFiles(const fs::path& folder, const std::vector<FileEdit>& files, std::string& error) {
    for (const FileEdit& edit : files) {
        const fs::path target = folder / pathFromUtf8(edit.path);
        std::error_code ec;
        if (!edit.text) {
            fs::remove_all(target, ec);
            if (ec) {
                error = edit.path + ": cannot delete it from the game folder: " + ec.message();
                return false;
            }
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        // Made anew: the file there may be a link to the game folder's own.
        fs::remove(target, ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << *edit.text;
        out.close();
        if (!out) {
            error = edit.path + ": cannot write it in the game folder " + folder.string();
            return false;
        }
    }
    return true;
}

}  // namespace

RunOptions defaultRunOptions() {
    fs::path dir = sys::executableFolder();
    std::error_code ec;
    if (dir.empty()) dir = fs::current_path(ec);
    return RunOptions{dir / sys::kPluginFileName, dir / "gamefiles"};
}

bool holdsAssetFolder(const fs::path& gameDir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(gameDir / tarn::asset_path::kFolder, ec)) return true;
    error = gameDir.string() + ": the game folder has no asset folder " + tarn::asset_path::kFolder;
    return false;
}

// ---- ScenarioRunner

ScenarioRunner::~ScenarioRunner() {
    finish();
    host_.reset();
    removeFolder();
}

void ScenarioRunner::removeFolder() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
}

namespace {

// The plugin module and the game folder a run takes, before anything is made.
bool checkRunOptions(const RunOptions& options, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(options.plugin, ec)) {
        error = options.plugin.string() + ": plugin module not found (build it, or give --plugin FILE)";
        return false;
    }
    if (!fs::is_directory(options.game_dir, ec)) {
        error = options.game_dir.string() + ": default game folder not found (build it, or give --game-dir DIR)";
        return false;
    }
    return holdsAssetFolder(options.game_dir, error);
}

}  // namespace

// A fresh game folder: a copy of the game folder's asset folder (or of its
// files' links), the scenario's files written into it.
bool ScenarioRunner::makeGameFolder(const Scenario& scenario, const RunOptions& options, std::string& error) {
    folder_ = makeTempFolder("tarnhud-scenario-", error);
    if (folder_.empty()) return false;
    // The asset folder alone: the plugin reads nothing else of the game
    // folder, which in a player's install holds gigabytes.
    const fs::path assets(tarn::asset_path::kFolder);
    std::error_code ec;
    fs::create_directory(folder_ / assets, ec);
    if (!ec) (options.link_files ? linkFolderInto : copyFolderInto)(options.game_dir / assets, folder_ / assets, ec);
    if (ec) {
        error = options.game_dir.string() + ": cannot copy the game folder: " + ec.message();
        removeFolder();
        return false;
    }
    if (!applyFiles(folder_, scenario.files, error)) {
        error = scenario.file + ": " + error;
        removeFolder();
        return false;
    }
    return true;
}

// The host on the game folder, in the scenario's start state, with the plugin loaded.
bool ScenarioRunner::startHost(const RunOptions& options, std::string& error) {
    host_ = std::make_unique<SimHost>(folder_);
    try {
        applyScenarioStart(scenario_, host_->state);
    } catch (const ValueError& e) {
        error = faultMessage(scenario_.file, e);
        host_.reset();
        removeFolder();
        return false;
    }
    if (!host_->loadPlugin(options.plugin, error)) {
        host_.reset();
        removeFolder();
        return false;
    }
    return true;
}

bool ScenarioRunner::prepare(const Scenario& scenario, const RunOptions& options, std::string& error) {
    finish();
    host_.reset();
    removeFolder();
    if (!checkRunOptions(options, error) || !makeGameFolder(scenario, options, error)) return false;
    scenario_ = scenario;
    if (!startHost(options, error)) return false;
    host_->rendererReady();
    next_entry_ = 0;
    frame_ = 0;
    error_.clear();
    finished_ = false;
    return true;
}

bool ScenarioRunner::runNextFrame() {
    if (finished_ || frame_ >= scenario_.frames) return false;
    const std::int32_t k = frame_ + 1;
    while (next_entry_ < scenario_.timeline.size() && scenario_.timeline[next_entry_].frame == k) {
        const TimelineEntry& entry = scenario_.timeline[next_entry_++];
        std::string why;
        if (!applyFiles(folder_, entry.files, why)) {
            error_ = faultMessage(scenario_.file, entry.json_path, why);
            return false;
        }
        try {
            if (!entry.host.is_null()) {
                host_vars::apply(entry.host, host_->state, pathKey(entry.json_path, "host"),
                                 host_vars::Stage::timeline);
            }
        } catch (const ValueError& e) {
            error_ = faultMessage(scenario_.file, e);
            return false;
        }
        if (entry.keys_down) host_->state.keys_down = *entry.keys_down;
        if (entry.renderer == RendererStep::restart) host_->rendererShutdown();
        if (entry.renderer != RendererStep::none) host_->rendererReady();
    }
    host_->runFrame();
    frame_ = k;
    return true;
}

void ScenarioRunner::finish() {
    if (finished_) return;
    finished_ = true;
    host_->rendererShutdown();
    host_->unloadPlugin();
    removeFolder();
}

bool ScenarioRunner::runToTheLastFrame() {
    while (runNextFrame()) {}
    return error_.empty();
}

namespace {

// Trace entries made room for, per frame, before a run to its end: the
// demo's frames make fewer than 200 calls. Room never used is never
// touched, so it costs address space only, and the trace does not move as
// it grows; past kRoomFrames frames it grows as it must.
constexpr std::size_t kRoomPerFrame = 256;
constexpr std::size_t kRoomFrames = 1024;

// Moves what `trace` holds into the storage of `kept`, made room for `frames`.
void recordInto(Trace& trace, Trace& kept, std::int32_t frames) {
    kept.clear();
    kept.reserve(std::min(static_cast<std::size_t>(frames) + 1, kRoomFrames) * kRoomPerFrame);
    sys::adviseLargePages(kept.data(), kept.capacity() * sizeof(TraceEntry));
    kept.insert(kept.end(), trace.begin(), trace.end());
    trace.swap(kept);
}

// Plays `scenario` to frame `last`, or to its end and finished when there is none.
bool play(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height,
          std::optional<std::int32_t> last, ScenarioRun& run, std::string& error) {
    // The plugin reaches its host through the process's one link: a run on
    // another thread waits for this one to end.
    static std::mutex oneRunAtATime;
    const std::lock_guard<std::mutex> hold(oneRunAtATime);
    if (width > 0) {
        scenario.screen_width = width;
        scenario.screen_height = height;
        for (const char* key : {"screen_width", "screen_height", "host_aspect_ratio"}) scenario.host.erase(key);
    }
    if (last && *last <= 0) last = shownFrame(scenario);
    ScenarioRunner runner;
    if (!runner.prepare(scenario, where, error)) return false;
    recordInto(runner.host().trace, run.trace, last ? std::min(*last, scenario.frames) : scenario.frames);
    if (last) {
        while (runner.frame() < *last && runner.runNextFrame()) {}
    } else {
        runner.runToTheLastFrame();
    }
    if (!runner.error().empty()) {
        error = runner.error();
        return false;
    }
    if (!last) runner.finish();
    run.trace = std::move(runner.host().trace);
    run.frames = runner.frames();
    run.show_frame = shownFrame(scenario);
    run.screen_width = scenario.screen_width;
    run.screen_height = scenario.screen_height;
    return true;
}

}  // namespace

bool runToTheEnd(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height, ScenarioRun& run,
                 std::string& error) {
    return play(std::move(scenario), where, width, height, std::nullopt, run, error);
}

bool runUpTo(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height, std::int32_t last,
             ScenarioRun& run, std::string& error) {
    return play(std::move(scenario), where, width, height, last, run, error);
}

}  // namespace tarn::simhost
