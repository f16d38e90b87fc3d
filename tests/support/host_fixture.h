// A simulated host with the built plugin loaded, in a fresh copy of the
// default game folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "simhost/scenario/scenario_run.h"
#include "simhost/host/sim_host.h"

namespace tarn::test {

class PluginHost {
public:
    // Copies the default game folder into a fresh temporary folder, or into
    // a folder of that name (UTF-8) inside it.
    explicit PluginHost(const std::string& folderName = "");
    ~PluginHost();

    tarn::simhost::SimHost& host() { return *host_; }
    tarn::simhost::SimState& state() { return host_->state; }
    const std::filesystem::path& gameFolder() const { return folder_; }

    // Loads the plugin module; fails the test when it cannot.
    void load();
    // Loads the plugin and brings the renderer up.
    void start();
    // Writes a file relative to the game folder (`\` or `/` separators).
    void writeFile(const std::string& relative, const std::string& text);
    void removeFile(const std::string& relative);

    // The trace entries of one frame (and of one event when given).
    std::vector<tarn::simhost::TraceEntry> frameEntries(
        std::int32_t frame, tarn::simhost::TraceEvent event = tarn::simhost::TraceEvent::none) const;
    // The operation names of those entries, in order.
    std::vector<std::string> frameOps(std::int32_t frame,
                                      tarn::simhost::TraceEvent event = tarn::simhost::TraceEvent::none) const;

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::unique_ptr<tarn::simhost::SimHost> host_;
};

// The built-in demo run to its last frame with the built plugin, in a
// fresh copy of the default game folder; the host stays as that frame left
// it, the plugin loaded, for more frames. Throws when the demo cannot run.
class DemoHost {
public:
    DemoHost();
    tarn::simhost::SimHost& host() { return runner_.host(); }
    // Writes a file relative to the game folder (`\` or `/` separators).
    void writeFile(const std::string& relative, const std::string& text);

private:
    tarn::simhost::ScenarioRunner runner_;
};

// Runs the scenario docs/examples/NAME on the built plugin to its end and
// returns its whole trace. `afterFrame`, when given, sees the host once the
// run is prepared and again after every frame.
tarn::simhost::Trace runExample(const std::string& name,
                                const std::function<void(const tarn::simhost::SimHost&)>& afterFrame = {});

}  // namespace tarn::test
