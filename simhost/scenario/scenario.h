// Scenarios: a scripted run of the simulated host with the plugin loaded,
// and reading them from their JSON files. A scenario gives the screen, the
// number of frames, the first host variables, files of the game folder, and
// a timeline of changes applied at the start of given frames; the runner
// (simhost/scenario/scenario_run.h) plays it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "simhost/host/host_vars.h"

namespace tarn::simhost {

// A file of the game folder: its text, or none to delete it (a folder is
// deleted with everything in it).
struct FileEdit {
    std::string path;  // relative, '/' separators
    std::optional<std::string> text;
};

// What a timeline entry does to the host's renderer, after its other changes.
enum class RendererStep {
    none,
    restart,  // rendererShutdown, then rendererReady
    ready,    // a further rendererReady, without a shutdown
};

struct TimelineEntry {
    std::int32_t frame = 1;
    RendererStep renderer = RendererStep::none;
    std::string json_path;  // $.timeline[i], for messages
    ScenarioJson host;      // null: none
    std::optional<std::vector<std::int32_t>> keys_down;
    std::vector<FileEdit> files;
};

struct Scenario {
    std::string file;  // the name messages use
    std::int32_t screen_width = 1920;
    std::int32_t screen_height = 1080;
    std::int32_t frames = 0;
    std::int32_t show_frame = 0;  // the frame pictures open on; 0: the last
    float frame_step = 50.0f / 60.0f;
    std::uint32_t clock_ms = 100000;
    std::vector<FileEdit> files;
    ScenarioJson host = ScenarioJson::object();
    std::vector<TimelineEntry> timeline;  // in frame order; entries of one frame in file order
};

// The most frames a scenario may run.
constexpr std::int32_t kMaxScenarioFrames = 1000000;

// Parses and checks a whole scenario: every value of the host and of the
// timeline is checked before anything runs. On failure, `error` is
// "FILE: at PLACE: problem" (PLACE a JSON path, or a line and column).
bool parseScenario(const std::string& text, const std::string& fileName, Scenario& out, std::string& error);
bool loadScenario(const std::filesystem::path& file, Scenario& out, std::string& error);

// The frame pictures of the scenario open on: its show_frame, else its last.
inline std::int32_t shownFrame(const Scenario& scenario) {
    return scenario.show_frame > 0 ? scenario.show_frame : scenario.frames;
}

// The host state a scenario starts from (before the plugin loads).
void applyScenarioStart(const Scenario& scenario, SimState& state);

}  // namespace tarn::simhost
