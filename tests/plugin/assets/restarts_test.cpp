// Renderer restarts from the timeline: each set of dictionaries released
// before the next, every sprite slot refilled, nothing left at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/files/temp_folder.h"
#include "simhost/formats/txd_format.h"
#include "tests/support/folder_support.h"

namespace {

constexpr int kRestarts = 1000;

namespace fs = std::filesystem;

// A copy of the default game folder whose dictionaries hold the same names
// as 1 x 1 textures, so that a thousand loads stay quick.
class SmallGameFolder {
public:
    // A failure throws, since a constructor cannot use the ASSERT macros. The member folder_ is
    // complete by then, so it is still destroyed when the constructor throws.
    SmallGameFolder() {
        std::string error;
        if (!tarn::test::copyDefaultGameFolder(folder_, "tarnhud-restarts-", error)) {
            throw std::runtime_error("cannot copy the game folder: " + error);
        }
        for (const fs::directory_entry& e : fs::directory_iterator(path() / tarn::asset_path::kFolder)) {
            if (e.path().extension() == ".txd") shrink(e.path());
        }
    }
    const fs::path& path() const { return folder_.path(); }

private:
    // Reads the whole dictionary before the same path is opened again with trunc, which empties
    // it. Of each texture the name is kept; the size becomes 1 x 1 and the pixels four bytes of
    // opaque white.
    static void shrink(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string problem;
        const auto dictionary = tarn::simhost::txd::readDictionaryBytes(bytes, problem);
        if (!dictionary) throw std::runtime_error(file.string() + ": " + problem);
        std::vector<tarn::simhost::txd::TextureImage> small;
        for (const auto& t : dictionary->textures) small.push_back({t->name, 1, 1, {255, 255, 255, 255}});
        std::vector<std::uint8_t> out;
        if (!tarn::simhost::txd::writeDictionaryBytes(small, out, problem)) throw std::runtime_error(problem);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game folder is used.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    }

    tarn::simhost::TempFolder folder_;
};

// A plain first frame, then one frame per restart: shutdown-and-ready and
// a second ready without a shutdown, alternating.
std::string restartsScenario() {
    // With kRestarts at 1000, k runs from 2 to 1001: the 500 even frames ask for "restart" and the
    // 500 odd ones for "ready". Frame 1 gets no entry, so it can serve as the baseline.
    std::string timeline;
    for (int k = 2; k <= kRestarts + 1; ++k) {
        if (!timeline.empty()) timeline += ", ";
        timeline +=
            "{\"frame\": " + std::to_string(k) + ", \"renderer\": \"" + (k % 2 == 0 ? "restart" : "ready") + "\"}";
    }
    return "{\"frames\": " + std::to_string(kRestarts + 1) + ", \"timeline\": [" + timeline + "]}";
}

TEST(RendererRestarts, EachRestartReleasesTheLastSetAndRefillsEverySlot) {
    tarn::simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario(restartsScenario(), "restarts.json", scenario, error)) << error;
    // Declared before the runner and so destroyed after it: the files stay in place for as long as
    // the runner may load them.
    const SmallGameFolder game;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, game.path()}, error)) << error;
    tarn::simhost::SimHost& host = runner.host();
    // The checks below read counters and references, not the trace, so a thousand frames of
    // entries need not be collected.
    host.tracing = false;
    ASSERT_TRUE(runner.runNextFrame());  // the radar fills its slots in a frame
    // The baseline that every later frame is held to, taken once the first frame has filled the
    // radar's slots.
    const std::int64_t dictionaries = host.counters.dictionaries_live;
    const std::int64_t filled = host.spriteReferences();
    ASSERT_EQ(dictionaries, 4);
    ASSERT_GT(filled, 50);

    int restarts = 0;
    // Each pass plays one frame with its one timeline entry. A second ready that kept the old set
    // would show 8 live dictionaries instead of 4 at the first odd frame.
    while (runner.runNextFrame()) {
        ++restarts;
        ASSERT_EQ(host.counters.dictionaries_live, dictionaries) << "after restart " << restarts;
        ASSERT_EQ(host.spriteReferences(), filled) << "after restart " << restarts;
        ASSERT_EQ(host.danglingSpriteReferences(), 0) << "after restart " << restarts;
    }
    // The loop also ends when a frame fails, so the error and the number of restarts are checked
    // to tell that from reaching the last frame.
    EXPECT_EQ(runner.error(), "");
    EXPECT_EQ(restarts, kRestarts);
    EXPECT_EQ(host.counters.invalid_destroys, 0);
    // The last set is still loaded when the loop ends; the zero counts below hold only after
    // finish.
    runner.finish();
    EXPECT_EQ(host.counters.dictionaries_live, 0);
    EXPECT_EQ(host.counters.streams_open, 0);
}

TEST(RendererRestarts, TracedUnderThePreviousFrameInTimelineOrder) {
    tarn::simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario(
        R"({"frames": 2, "timeline": [{"frame": 2, "renderer": "restart"}, {"frame": 2, "renderer": "ready"}]})",
        "r.json", scenario, error))
        << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, error));
    runner.runNextFrame();
    // Drops the entries of loading and of the first frame's own drawing. What is left under frame
    // 1 was traced while the entries for frame 2 were applied.
    runner.host().trace.clear();
    runner.runNextFrame();
    std::vector<std::string> events;
    for (const tarn::simhost::TraceEntry& e : runner.host().trace) {
        if (e.frame != 1) continue;
        const std::string name = tarn::simhost::traceEventName(e.event);
        // Neighbouring entries of one event count once. "restart" gives a shutdown and a ready,
        // and the separate "ready" follows directly, so the two readies appear as one name in the
        // list.
        if (events.empty() || events.back() != name) events.push_back(name);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"rendererShutdown", "rendererReady"}));
    // The second ready released the set of the first: the destroys are traced in it.
    std::size_t destroysInReady = 0;
    // The restart's own destroys are traced under rendererShutdown and are not counted here. Its
    // ready finds nothing left to release, so the four counted come from the second ready.
    for (const tarn::simhost::TraceEntry& e : runner.host().trace) {
        if (e.event == tarn::simhost::TraceEvent::rendererReady && e.op == "destroy_texture_dictionary")
            ++destroysInReady;
    }
    EXPECT_EQ(destroysInReady, 4u);
    runner.finish();
    EXPECT_EQ(runner.host().counters.dictionaries_live, 0);
}

}  // namespace
