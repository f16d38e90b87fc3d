// tarnhud trace end to end: the built command line runs a scenario with the
// built plugin; and the runner's game folder and its files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simhost/scenario/scenario_run.h"
#include "simhost/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test's own folder, and files written into it.
class TempDir : public tarn::simhost::TempFolder {
public:
    TempDir() : TempFolder("tarnhud-cli-test-") {}
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned and a command can read it at once. A file already there under
    // that name is replaced.
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path() / name, std::ios::binary) << text;
        return path() / name;
    }
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here. The extra parentheses keep the line from being parsed as a function declaration.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `tarnhud trace ARGS`; returns the exit code, with stderr in `err`.
int runTrace(const TempDir& dir, const std::string& args, std::string& err) {
    const fs::path errFile = dir.path() / "stderr.txt";
    // The shell splits this line and nothing is quoted, so paths put into the arguments must hold
    // no spaces or shell characters.
    const std::string command = std::string(TARNHUD_CLI_PATH) + " trace " + args + " 2>" + errFile.string();
    const int status = std::system(command.c_str());
    err = readFile(errFile);
    // Removed before returning, because the refusal test lists the whole folder afterwards and
    // expects only its own files there.
    fs::remove(errFile);
    // The status is in wait form, not the exit code itself: exit code 2 arrives as 512 on Linux.
    // An abnormal end becomes -1, which matches neither the 0 nor the 2 that callers expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TraceCommand, WritesEveryCallAndOneVarsLinePerFrame) {
    TempDir dir;
    const fs::path scenario = dir.write("run.json", R"({
        "frames": 3, "frame_step": 2.5, "clock_ms": 5000,
        "host": {"player_records": [{"player_money": 1234}], "zone_name_text": "Harbour"},
        "timeline": [{"frame": 3, "host": {"player_records": [{"player_money": 99}]}, "keys_down": [80]}]
    })");
    const fs::path out = dir.path() / "run.trace.jsonl";
    std::string err;
    ASSERT_EQ(runTrace(dir, scenario.string() + " -o " + out.string(), err), 0) << err;
    EXPECT_EQ(err, "");
    // Written aside and renamed, yet with the mode of a file made in place.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // trace must have mode 0644.
    umask(mask);
    EXPECT_EQ(static_cast<unsigned>(fs::status(out).permissions()), 0666u & ~static_cast<unsigned>(mask));

    std::istringstream lines(readFile(out));
    std::vector<json> entries;
    // A line that is not valid JSON throws here and fails the test, so each line must be a
    // complete value by itself.
    for (std::string line; std::getline(lines, line);) entries.push_back(json::parse(line));
    ASSERT_FALSE(entries.empty());

    std::vector<std::int64_t> varsFrames;
    std::vector<std::string> byHost;
    std::int64_t lastFrame = 0;
    std::size_t lastVars = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::int64_t frame = e.at("frame").get<std::int64_t>();
        // Frame numbers may repeat from line to line but never go back.
        EXPECT_GE(frame, lastFrame) << e.dump();
        if (e.contains("vars")) {
            // A snapshot line holds just its frame and its vars.
            EXPECT_EQ(e.size(), 2u);
            // Each frame's snapshot comes after all of that frame's calls.
            if (i + 1 < entries.size()) {
                // The line after a snapshot must be an event, which also rules out two snapshots
                // in a row.
                EXPECT_TRUE(entries[i + 1].contains("event")) << e.dump();
            }
            varsFrames.push_back(frame);
            lastVars = i;
        } else {
            ASSERT_TRUE(e.at("args").is_array()) << e.dump();
            ASSERT_TRUE(e.at("op").is_string()) << e.dump();
            if (e.contains("by_host")) {
                EXPECT_EQ(e["by_host"], true);
                EXPECT_EQ(frame, 1) << e.dump();  // the plugin patches the routines in frame 1
                byHost.push_back(e["op"]);
            }
            // True for an entry that comes after its own frame's snapshot. Frames 1 and 2 may have
            // none, so the frame must then be 3, the last one.
            if (frame > 0 && !varsFrames.empty() && frame == varsFrames.back()) {
                // Only the renderer shutdown and the unload follow the last snapshot.
                EXPECT_EQ(frame, 3) << e.dump();
                EXPECT_TRUE(e["event"] == "rendererShutdown" || e["event"] == "unload") << e.dump();
            }
        }
        lastFrame = frame;
    }
    // Comparing the whole list catches a missing, doubled or misplaced snapshot, and shows that
    // frame 0 has none.
    EXPECT_EQ(varsFrames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(byHost, (std::vector<std::string>{"host_hud_routine_1", "host_hud_routine_2", "host_hud_routine_3"}));
    EXPECT_EQ(entries.front()["frame"], 0);
    EXPECT_EQ(entries.back()["event"], "unload");
    // At least one entry must follow the last snapshot. The subtraction cannot wrap, as entries
    // was asserted not to be empty.
    EXPECT_LT(lastVars, entries.size() - 1);

    // The snapshots: 50 ms per frame from 5000, the timeline change from frame 3.
    auto vars = [&](int frame) -> const json& {
        // The reference returned points into entries, which must stay unchanged while it is used.
        // A frame without a snapshot throws and so fails the test.
        for (const json& e : entries) {
            if (e.contains("vars") && e["frame"] == frame) return e["vars"];
        }
        throw std::runtime_error("no vars line");
    };
    EXPECT_EQ(vars(1)["host_clock_ms"], 5050);
    EXPECT_EQ(vars(3)["host_clock_ms"], 5150);
    EXPECT_EQ(vars(3)["frame_counter"], 3);
    EXPECT_EQ(vars(2)["player_records"][0]["player_money"], 1234);
    // Frame 2 still showed 1234, so a timeline change is already in the snapshot of the frame it
    // names, and not in an earlier one.
    EXPECT_EQ(vars(3)["player_records"][0]["player_money"], 99);
    EXPECT_EQ(vars(1)["zone_name_text"], "Harbour");
    EXPECT_FALSE(vars(1).contains("keys_down"));  // not a host variable
    // 2.5 has an exact binary form, so plain equality holds even if the value passes through a
    // float.
    EXPECT_EQ(vars(1)["frame_step"], 2.5);
}

TEST(TraceCommand, WritesToStandardOutputWithoutAFile) {
    TempDir dir;
    const fs::path scenario = dir.write("one.json", R"({"frames": 1})");
    const std::string command =
        std::string(TARNHUD_CLI_PATH) + " trace " + scenario.string() + " > " + (dir.path() / "stdout.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = readFile(dir.path() / "stdout.txt");
    // Compared as raw text, 12 characters long, so the spacing and the order of the keys are fixed
    // too, which parsing would not show.
    EXPECT_EQ(text.substr(0, 12), "{\"frame\": 0,");
    EXPECT_NE(text.find("{\"frame\": 1, \"vars\": {\"screen_width\": 1920,"), std::string::npos);
}

// Refused before any frame runs: a message naming the file, the place and the
// problem, exit code 2, and an output file left as it was.
TEST(TraceCommand, RefusesBadInputAndLeavesTheOutputAlone) {
    TempDir dir;
    // 256 is one past the top of the range 0..255, the smallest value that is too large.
    const fs::path bad = dir.write("bad.json", R"({"frames": 2, "host": {"hud_enabled": 256}})");
    const fs::path good = dir.write("good.json", R"({"frames": 1})");
    // 1e400 is beyond the largest double, about 1.8e308, so the JSON parser itself refuses it.
    const fs::path huge = dir.write("huge.json", R"({"frames": 1, "frame_step": 1e400})");
    // Known contents, so that truncating or replacing the output during a refused run would show.
    const fs::path out = dir.write("out.jsonl", "previous trace\n");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {bad.string() + " -o " + out.string(),
         "tarnhud trace: " + bad.string() + ": at $.host.hud_enabled: 256 is out of range 0..255\n"},
        {huge.string() + " -o " + out.string(),
         "tarnhud trace: " + huge.string() + ": invalid JSON: number overflow parsing '1e400'\n"},
        {(dir.path() / "missing.json").string() + " -o " + out.string(),
         "tarnhud trace: " + (dir.path() / "missing.json").string() +
             ": cannot read the scenario file: no such file\n"},
        {good.string() + " --plugin " + (dir.path() / "none.so").string() + " -o " + out.string(),
         "tarnhud trace: " + (dir.path() / "none.so").string() + ": plugin module not found"},
        {good.string() + " --game-dir " + (dir.path() / "nogame").string() + " -o " + out.string(),
         "tarnhud trace: " + (dir.path() / "nogame").string() + ": default game folder not found"},
        {good.string() + " --game-dir " + dir.path().string() + " -o " + out.string(),
         "tarnhud trace: " + dir.path().string() + ": the game folder has no asset folder tarn_hud_zarvel"},
        {good.string() + " -o", "tarnhud trace: --output: 1 required"},
        {"", "tarnhud trace: SCENARIO is required"},
        {good.string() + " --shiny", "tarnhud trace: The following argument was not expected: --shiny"},
        {good.string() + " " + good.string(), "tarnhud trace: The following argument was not expected: "},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(runTrace(dir, c.args, err), 2) << c.args;
        // Only the start of the message is compared, so the cases without a final newline leave
        // the rest open. A shorter message is no error for substr and simply compares unequal.
        EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.args;
        EXPECT_EQ(readFile(out), "previous trace\n") << c.args;
    }
    // Nothing written aside is left behind.
    std::vector<std::string> names;
    // Directory order is unspecified, hence the sort before comparing.
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bad.json", "good.json", "huge.json", "out.jsonl"}));
}

// The runner's game folder: a fresh copy of the default one with the
// scenario's files, changed by the timeline, gone after the run.
TEST(ScenarioRunner, GameFolderFilesFollowTheTimeline) {
    tarn::simhost::Scenario scenario;
    std::string error;
    // The doubled backslash is a JSON escape for one, and the timeline names the same file with a
    // forward slash, so both separators must lead to one file. A null removes a file or folder,
    // while an empty string makes an empty file.
    ASSERT_TRUE(tarn::simhost::parseScenario(
        R"({"frames": 3, "files": {"notes\\a.txt": "first", "tarn_hud_zarvel/color_configs/TarnColors.ini": null},
            "timeline": [{"frame": 2, "files": {"notes/a.txt": "second", "notes/b.txt": ""}},
                         {"frame": 3, "files": {"notes": null}}]})",
        "files.json", scenario, error))
        << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::defaultRunOptions(), error)) << error;
    // Kept as a copy of the path, since it is still needed after finish() to check that the folder
    // is gone.
    const fs::path folder = runner.gameFolder();
    EXPECT_TRUE(fs::is_regular_file(folder / tarn::asset_path::kFolder / "TARNWEXOHUD_DOVRA.ini"));
    EXPECT_FALSE(fs::exists(folder / tarn::asset_path::kFolder / "color_configs" / "TarnColors.ini"));
    EXPECT_EQ(readFile(folder / "notes" / "a.txt"), "first");
    ASSERT_TRUE(runner.runNextFrame());
    // Frame 1 has run, and the change set for frame 2 must not show yet.
    EXPECT_EQ(readFile(folder / "notes" / "a.txt"), "first");
    ASSERT_TRUE(runner.runNextFrame());
    EXPECT_EQ(readFile(folder / "notes" / "a.txt"), "second");
    EXPECT_TRUE(fs::is_regular_file(folder / "notes" / "b.txt"));
    ASSERT_TRUE(runner.runNextFrame());
    // One null for the folder takes both files in it along.
    EXPECT_FALSE(fs::exists(folder / "notes"));
    // The call after the last frame returns false, and the empty error below tells this normal end
    // from a failure. The frame count stays at 3.
    EXPECT_FALSE(runner.runNextFrame());
    EXPECT_EQ(runner.error(), "");
    EXPECT_EQ(runner.frame(), 3);
    runner.finish();
    EXPECT_FALSE(fs::exists(folder));
    // The default folder itself is untouched.
    EXPECT_TRUE(fs::is_regular_file(fs::path(TARNHUD_GAMEFILES_DIR) / "tarn_hud_zarvel/color_configs/TarnColors.ini"));
}

TEST(ScenarioRunner, KeysDownHoldFromTheirFrameUntilChanged) {
    tarn::simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario(
        R"({"frames": 4, "timeline": [{"frame": 2, "keys_down": [80, 27]}, {"frame": 4, "keys_down": []}]})",
        "keys.json", scenario, error))
        << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::defaultRunOptions(), error)) << error;
    // One entry for each frame that ran, taken after it. A run that stopped early would give a
    // shorter list and fail the comparison.
    std::vector<std::vector<std::int32_t>> held;
    while (runner.runNextFrame()) held.push_back(runner.host().state.keys_down);
    // Frame 1 comes before any change, frame 3 has no timeline entry and keeps the keys of frame
    // 2, and the empty list in frame 4 releases them all.
    EXPECT_EQ(held, (std::vector<std::vector<std::int32_t>>{{}, {80, 27}, {80, 27}, {}}));
}

}  // namespace
