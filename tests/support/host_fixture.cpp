/*
 * Builds simulated hosts for the tests, over temporary copies of the default game folder, and runs
 * the plugin module in them. PluginHost is driven step by step: its files can be changed before or
 * after the plugin is loaded, and start adds the renderer to load. DemoHost and runExample hand a
 * scenario to a runner, which prepares the host and steps its frames. Constructors throw when the
 * setup fails, while load and runExample record a test failure.
 */
#include "tests/support/host_fixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "simhost/scenario/demo.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/files/temp_folder.h"
#include "simhost/files/utf8_path.h"
#include "tests/support/folder_support.h"

namespace tarn::test {

namespace fs = std::filesystem;

PluginHost::PluginHost(const std::string& folderName) {
    std::string error;
    root_ = tarn::simhost::makeTempFolder("tarnhud-game-", error);
    if (root_.empty()) throw std::runtime_error(error);
    folder_ = folderName.empty() ? root_ : root_ / tarn::simhost::pathFromUtf8(folderName);
    if (!copyDefaultGameFolderInto(folder_, error)) throw std::runtime_error(error);
    host_ = std::make_unique<tarn::simhost::SimHost>(folder_);
}

PluginHost::~PluginHost() {
    // The host was built on this folder, so it goes before the folder is deleted. The error code
    // keeps a failed deletion from throwing out of the destructor.
    host_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void PluginHost::load() {
    std::string error;
    ASSERT_TRUE(host_->loadPlugin(TARNHUD_MODULE_PATH, error)) << error;
}

void PluginHost::start() {
    load();
    host_->rendererReady();
}

static fs::path relativePath(const std::string& relative) {
    std::string p = relative;
    for (char& c : p) {
        // POSIX takes a backslash as part of a name, so a\b.ini has to become a/b.ini there.
        if (c == '\\') c = '/';
    }
    return p;
}

static void writeGameFile(const fs::path& folder, const std::string& relative, const std::string& text) {
    const fs::path p = folder / relativePath(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

void PluginHost::writeFile(const std::string& relative, const std::string& text) {
    writeGameFile(folder_, relative, text);
}

void PluginHost::removeFile(const std::string& relative) {
    std::error_code ec;
    fs::remove(folder_ / relativePath(relative), ec);
}

std::vector<tarn::simhost::TraceEntry> PluginHost::frameEntries(std::int32_t frame,
                                                                tarn::simhost::TraceEvent event) const {
    std::vector<tarn::simhost::TraceEntry> out;
    for (const auto& e : host_->trace) {
        // TraceEvent::none means no filter by event, so the frame number alone decides.
        if (e.frame == frame && (event == tarn::simhost::TraceEvent::none || e.event == event)) out.push_back(e);
    }
    return out;
}

std::vector<std::string> PluginHost::frameOps(std::int32_t frame, tarn::simhost::TraceEvent event) const {
    std::vector<std::string> ops;
    for (const auto& e : frameEntries(frame, event)) ops.push_back(e.op);
    return ops;
}

DemoHost::DemoHost() {
    tarn::simhost::Scenario demo;
    std::string error;
    if (!tarn::simhost::demoScenario(demo, error) ||
        !runner_.prepare(demo, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, error)) {
        throw std::runtime_error(error);
    }
    if (!runner_.runToTheLastFrame()) throw std::runtime_error(runner_.error());
}

void DemoHost::writeFile(const std::string& relative, const std::string& text) {
    writeGameFile(runner_.gameFolder(), relative, text);
}

tarn::simhost::Trace runExample(const std::string& name,
                                const std::function<void(const tarn::simhost::SimHost&)>& afterFrame) {
    tarn::simhost::Scenario scenario;
    std::string error;
    const std::string file = std::string(TARNHUD_SOURCE_DIR) + "/docs/examples/" + name;
    if (!tarn::simhost::loadScenario(file, scenario, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    tarn::simhost::ScenarioRunner runner;
    if (!runner.prepare(scenario, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    // Called once before the first frame, so a run of 3 frames makes 4 calls.
    if (afterFrame) afterFrame(runner.host());
    while (runner.runNextFrame()) {
        if (afterFrame) afterFrame(runner.host());
    }
    // The loop ends on false whatever the cause, so an empty error text is what tells a complete
    // run from a failed one.
    EXPECT_EQ(runner.error(), "");
    // The trace belongs to the runner's host, so it is copied out before the run is finished and
    // the runner destroyed.
    tarn::simhost::Trace trace = runner.host().trace;
    runner.finish();
    return trace;
}

}  // namespace tarn::test
