// Playing a scenario on the simulated host: a fresh game folder with the
// scenario's files, the host in its start state with the plugin loaded, and
// the timeline applied frame by frame so that a caller can record the trace
// or render after each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "simhost/scenario/scenario.h"
#include "simhost/host/sim_host.h"

namespace tarn::simhost {

// Where the plugin module and the default game folder are found.
struct RunOptions {
    std::filesystem::path plugin;    // the plugin module
    std::filesystem::path game_dir;  // copied into a fresh game folder for each run
    // Its files linked into it instead, where the system can (on one
    // volume), for a run that only reads them: nothing may write into them.
    bool link_files = false;
};

// The plugin module and the game folder beside the running executable:
// <dir>/tarnhud-plugin.so and <dir>/gamefiles.
RunOptions defaultRunOptions();

// True when `gameDir` holds the plugin's asset folder; else false with
// "GAME_DIR: the game folder has no asset folder NAME" in `error`.
bool holdsAssetFolder(const std::filesystem::path& gameDir, std::string& error);

// Plays a scenario: prepare() makes the game folder, sets the host up,
// loads the plugin and brings the renderer up (trace frame 0); each
// runNextFrame() applies the timeline entries of the next frame and runs
// it; finish() takes the renderer down after the last frame and unloads the
// plugin. The trace accumulates in host().trace; a caller may take and
// clear it between steps.
class ScenarioRunner {
public:
    ScenarioRunner() = default;
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    bool prepare(const Scenario& scenario, const RunOptions& options, std::string& error);
    SimHost& host() { return *host_; }
    // False when every frame has run, or when a timeline file could not be
    // written (then error() says why).
    bool runNextFrame();
    // Runs every frame left; false when one could not (error() says why).
    // The host stays as the last frame left it, the plugin loaded.
    bool runToTheLastFrame();
    // The last frame run: 0 after prepare().
    std::int32_t frame() const { return frame_; }
    std::int32_t frames() const { return scenario_.frames; }
    const std::string& error() const { return error_; }
    void finish();
    const std::filesystem::path& gameFolder() const { return folder_; }

private:
    void removeFolder();
    bool makeGameFolder(const Scenario& scenario, const RunOptions& options, std::string& error);
    bool startHost(const RunOptions& options, std::string& error);

    Scenario scenario_;
    std::filesystem::path folder_;
    std::unique_ptr<SimHost> host_;
    std::size_t next_entry_ = 0;
    std::int32_t frame_ = 0;
    bool finished_ = true;
    std::string error_;
};

// A scenario run to its end: the whole trace, its frames and the screen it
// ran on.
struct ScenarioRun {
    Trace trace;
    std::int32_t frames = 0;
    std::int32_t show_frame = 0;  // the frame its pictures open on
    std::int32_t screen_width = 0;
    std::int32_t screen_height = 0;
};

// Runs `scenario` to its end on a `width` x `height` screen when `width` is
// above 0 (a screen its host variables give yields to that one), else on
// its own. The trace is recorded into the storage `run.trace` held, so a
// caller running again keeps its capacity. False, with `error`, when it
// cannot start or a frame fails. Runs on several threads take turns.
bool runToTheEnd(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height, ScenarioRun& run,
                 std::string& error);
// The same stopped after frame `last` (from 1; 0: the frame its pictures
// open on): the trace is the whole run's up to the end of that frame.
bool runUpTo(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height, std::int32_t last,
             ScenarioRun& run, std::string& error);

}  // namespace tarn::simhost
