// tarnhud preview from the outside, and pixel probes of the demo drawn
// with the real plugin.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <map>

#include "simhost/scenario/demo.h"
#include "simhost/render/png_io.h"
#include "simhost/files/temp_folder.h"
#include "simhost/formats/trace_json.h"
#include "tests/support/folder_support.h"
#include "tests/support/host_fixture.h"
#include "tests/simhost/render/render_support.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

// Runs the built command line in a child process and judges it by exit code, error text and the
// files it leaves; the later tests probe the demo's pixels inside the test process. The command
// tests share a fixture whose folder holds their inputs and outputs, and one helper builds the
// shell command and collects the result. The in-process tests follow one path: a scenario or
// plugin host yields a trace, a renderer with its background set draws a chosen frame, and pixels
// are compared.
struct Result {
    int code = -1;
    std::string err;
};

// Runs the command line with `args` in `folder` (default: this
// process's), its error output kept.
Result preview(const std::string& args, const fs::path& folder = {}) {
    const fs::path err = fs::temp_directory_path() / ("tarnhud-preview-err-" + std::to_string(::getpid()));
    // The redirections belong to the command after &&, not to the cd: if the cd fails, the command
    // does not run, and the result is a nonzero code with empty error text. `folder` is quoted for
    // the shell but `args` is not, so paths in it must hold no spaces.
    const std::string cmd = (folder.empty() ? "" : "cd '" + folder.string() + "' && ") + std::string(TARNHUD_CLI_PATH) +
                            " preview " + args + " >/dev/null 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: on Linux exit code 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2. A shell that was ended by a signal or could not be
    // started gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(err);
    return r;
}

// Each test gets a new fixture object and with it a new folder, so one test's output is not taken
// for another's. `dir_` refers into `folder_`, and members are initialised in the order declared,
// so it must stay below it.
class PreviewCommand : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    tarn::simhost::TempFolder folder_{"tarnhud-preview-"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(PreviewCommand, BadInputIsAMessageAndExitTwoWithNoOutput) {
    { std::ofstream(path("not-a-png.png")) << "plain text"; }
    struct Case {
        std::string args;
        std::string says;  // part of the message
    };
    tarn::simhost::Scenario demo;
    std::string error;
    ASSERT_TRUE(tarn::simhost::demoScenario(demo, error)) << error;
    // `past` is the first frame number beyond the demo. With 100 frames the range near:past:5 is
    // 90:101:5, which visits 90, 95 and 100 and would next reach 105. The frames visited all
    // exist, so the refusal has to come from checking LAST itself.
    const std::string past = std::to_string(demo.frames + 1), near = std::to_string(demo.frames - 10);
    const Case cases[] = {
        {"--screen 0x224", "1 to 16384"},
        {"--screen 320x16385", "1 to 16384"},
        {"--screen 320by224", "WIDTHxHEIGHT"},
        {"--screen 320x224 --background " + path("missing.png"), "missing.png"},
        {"--screen 320x224 --background " + path("not-a-png.png"), "not-a-png.png"},
        {"--screen 320x224 --frame " + past, "past the last frame"},
        {"--screen 320x224 --frame 0", "--frame 0"},
        {"--screen 320x224 --frames " + near + ":" + past + ":5", "past the last frame"},
        {"--screen 320x224 --frames 5:2:1", "FIRST:LAST:STEP"},
        {"--screen 320x224 --game-dir " + path("nowhere"), "nowhere"},
        {"--screen 320x224 --shiny", "not expected: --shiny"},
        {"--sheet --screen 800x600", "--screen excludes --sheet"},
        {"--frames 1:5:1 --frame 3", "excludes --frame"},
        {"--screen 320x224 --game-dir " + path(""), "has no asset folder tarn_hud_zarvel"},
    };
    for (const Case& c : cases) {
        const Result r = preview(c.args + " -o " + path("out.png"));
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(fs::exists(path("out.png"))) << c.args;
    }
    // An output that cannot be written leaves nothing behind, not even the
    // file written aside.
    const Result r = preview("--screen 320x224 -o " + path("no-such-folder/out.png"));
    EXPECT_EQ(r.code, 2);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"not-a-png.png"});
}

// Two separate processes write the files, so a value that differs from run to run would show if it
// reached the picture. The file bytes are compared, so the PNG encoding has to repeat too.
TEST_F(PreviewCommand, SameScenarioSamePixelsByteForByte) {
    ASSERT_EQ(preview("--screen 320x224 -o " + path("a.png")).code, 0);
    ASSERT_EQ(preview("--screen 320x224 -o " + path("b.png")).code, 0);
    std::ifstream a(path("a.png"), std::ios::binary), b(path("b.png"), std::ios::binary);
    const std::string x{std::istreambuf_iterator<char>(a), {}}, y{std::istreambuf_iterator<char>(b), {}};
    // Two files that could not be read would both give an empty string and pass the comparison
    // below.
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, y);
    Image img;
    std::string error;
    ASSERT_TRUE(tarn::simhost::render::readPng(path("a.png"), img, error)) << error;
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 224);
}

TEST_F(PreviewCommand, FramesWritesTheNumberedSequenceAndSheetFourScreens) {
    ASSERT_EQ(preview("--screen 160x120 --frames 2:6:2 -o " + path("seq")).code, 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "seq")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_00002.png", "frame_00004.png", "frame_00006.png"}));

    ASSERT_EQ(preview("--sheet -o " + path("sheet.png")).code, 0);
    Image sheet;
    std::string error;
    ASSERT_TRUE(tarn::simhost::render::readPng(path("sheet.png"), sheet, error)) << error;
    // Four widths with 24 pixels before, between and after them: 640 + 1920 + 2560 + 1080 = 6200,
    // and five times 24 makes 6320.
    EXPECT_EQ(sheet.width, 24 + 640 + 24 + 1920 + 24 + 2560 + 24 + 1080 + 24);
    EXPECT_EQ(sheet.height, 1920 + 56 + 24);
}

TEST_F(PreviewCommand, BackgroundPictureIsScaledBehindTheHud) {
    // A 2 x 2 picture: red on the left, blue on the right, half transparent
    // at the bottom right (laid over black).
    Image bg(2, 2, Colour{255, 0, 0, 255});
    bg.set(1, 0, Colour{0, 0, 255, 255});
    bg.set(1, 1, Colour{0, 0, 255, 128});
    std::string error;
    ASSERT_TRUE(tarn::simhost::render::writePng(path("bg.png"), bg, error)) << error;
    ASSERT_EQ(preview("--screen 320x224 --background " + path("bg.png") + " -o " + path("out.png")).code, 0);
    Image img;
    ASSERT_TRUE(tarn::simhost::render::readPng(path("out.png"), img, error)) << error;
    // Each of the picture's pixels stretches over 160 x 112 screen pixels. The corner probes lie
    // far from the seams at x = 160 and y = 112, so they show one colour unmixed; they also have
    // to be spots that the HUD leaves free.
    EXPECT_EQ(img.at(2, 2), (Colour{255, 0, 0, 255}));
    EXPECT_EQ(img.at(317, 2), (Colour{0, 0, 255, 255}));
    EXPECT_EQ(img.at(160, 40).g, 0) << "red and blue mixed in the middle, no green";
    EXPECT_NEAR(img.at(317, 221).b, 128, 2);
}

TEST_F(PreviewCommand, TakesTheCurrentFolderAsTheGameFolderWhenItIsOne) {
    tarn::simhost::TempFolder copy;
    std::string error;
    ASSERT_TRUE(tarn::test::copyDefaultGameFolder(copy, "tarnhud-preview-game-", error)) << error;
    const fs::path& game = copy.path();
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    // The temporary stream is closed at the end of this statement, so the setting is on disk
    // before the command starts. Opening it this way empties an existing file, which makes this
    // the whole content of the ini.
    std::ofstream(game / "tarn_hud_zarvel" / "TARNWEXOHUD_DOVRA.ini") << "RADAR_TYPE = 1\n";  // another radar frame
    // The first run stands in the game folder, the second names it from elsewhere, and the third
    // does neither. The first two being equal shows that the current folder counts like
    // --game-dir; the third being different shows that the ini does change the picture, so that
    // equality means something.
    ASSERT_EQ(preview("--screen 320x224 -o " + path("inside.png"), game).code, 0);
    ASSERT_EQ(preview("--screen 320x224 --game-dir " + game.string() + " -o " + path("given.png"), elsewhere).code, 0);
    ASSERT_EQ(preview("--screen 320x224 -o " + path("outside.png"), elsewhere).code, 0);
    Image inside, given, outside;
    for (auto [name, image] : {std::pair{"inside.png", &inside}, {"given.png", &given}, {"outside.png", &outside}}) {
        ASSERT_TRUE(tarn::simhost::render::readPng(path(name), *image, error)) << error;
    }
    EXPECT_TRUE(inside.rgba == given.rgba);
    EXPECT_FALSE(inside.rgba == outside.rgba) << "outside a game folder, the default one beside tarnhud";
}

TEST_F(PreviewCommand, ScenarioFileRunsOnItsScreenOrTheOneAsked) {
    {
        std::ofstream(path("money.json")) << R"({"screen": [400, 300], "frames": 3,
            "host": {"player_records": [{"player_money": 777}]},
            "timeline": [{"frame": 1, "keys_down": [27]}]})";
    }
    ASSERT_EQ(preview(path("money.json") + " -o " + path("own.png")).code, 0);
    ASSERT_EQ(preview(path("money.json") + " --screen 200x150 --frame 2 -o " + path("asked.png")).code, 0);
    Image own, asked;
    std::string error;
    ASSERT_TRUE(tarn::simhost::render::readPng(path("own.png"), own, error)) << error;
    ASSERT_TRUE(tarn::simhost::render::readPng(path("asked.png"), asked, error)) << error;
    EXPECT_EQ(own.width, 400);
    EXPECT_EQ(own.height, 300);
    EXPECT_EQ(asked.width, 200);
    EXPECT_EQ(asked.height, 150);

    const Result past = preview(path("money.json") + " --frame 4 -o " + path("past.png"));
    EXPECT_EQ(past.code, 2);
    EXPECT_NE(past.err.find("past the last frame, 3"), std::string::npos) << past.err;
    EXPECT_FALSE(fs::exists(path("past.png")));
}

// The built-in demo run to its end on a w x h screen.
tarn::simhost::ScenarioRun demoRun(int w, int h) {
    tarn::simhost::Scenario demo;
    tarn::simhost::ScenarioRun run;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns one. The && skips the run when the demo cannot be loaded, so `error`
    // comes from the step that failed.
    EXPECT_TRUE(tarn::simhost::demoScenario(demo, error) &&
                tarn::simhost::runToTheEnd(demo, {TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, w, h, run, error))
        << error;
    return run;
}

// The frame the demo opens on, drawn over a plain backdrop, for probes.
Image demoOverPlain(int w, int h, Colour backdrop) {
    const tarn::simhost::ScenarioRun run = demoRun(w, h);
    tarn::simhost::render::HudRenderer renderer;
    renderer.setBackground(plainBackdrop(backdrop));
    return renderer.renderFrame(run.trace, run.show_frame, w, h);
}

// The trace lines of one frame's entries made by the plugin.
std::string pluginLinesOf(const tarn::simhost::Trace& trace, std::int32_t frame) {
    std::string lines;
    for (const tarn::simhost::TraceEntry& e : trace) {
        if (e.frame == frame && !e.by_host) tarn::simhost::appendTraceLine(lines, e);
    }
    return lines;
}

TEST(PreviewDemo, TheDemoAndEveryExampleOpenOnAFrameTheirElementIsDrawnIn) {
    // Each with a texture, a text or an operation that only its element draws.
    const std::map<std::string, std::string> drawn = {
        {"", "Vexmoor Heights"},
        {"messages_big_message", "MISSION PASSED"},
        {"messages_mission_messages", "ODD JOB"},
        {"messages_placed_texts", "TOP LEFT"},
        {"messages_text_box", "Press X to jump."},
        {"overlays_phone", "phone"},
        {"overlays_radar", "draw_radar_content"},
        {"overlays_radio", "10"},
        {"overlays_sights", "sitelaser"},
        {"spine", "star"},
        {"status_money", "$1500"},
        {"status_names", "Sorv Docks"},
        {"status_subtitle", "Follow the van."},
        {"status_wanted_stars", "star"},
        {"status_weapon_ammo", "68 12"},
    };
    // The examples are found by listing the folder, so a new one joins the test by itself and
    // stops it at the table lookup until it has an entry. The empty name added below stands for
    // the built-in demo.
    std::set<std::string> examples;
    for (const auto& entry : fs::directory_iterator(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "examples")) {
        if (entry.path().extension() == ".json") examples.insert(entry.path().stem().string());
    }
    examples.insert("");
    for (const std::string& name : examples) {
        SCOPED_TRACE(name.empty() ? "the demo" : name);
        ASSERT_TRUE(drawn.contains(name)) << "name what its element draws in the table above";
        tarn::simhost::Scenario scenario;
        std::string error;
        ASSERT_TRUE(name.empty()
                        ? tarn::simhost::demoScenario(scenario, error)
                        : tarn::simhost::loadScenario(
                              fs::path(TARNHUD_SOURCE_DIR) / "docs" / "examples" / (name + ".json"), scenario, error))
            << error;
        tarn::simhost::ScenarioRun run;
        ASSERT_TRUE(
            tarn::simhost::runToTheEnd(scenario, {TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, 0, 0, run, error))
            << error;
        // The quotes make this match a whole string of the trace: "10" is found as a text, but not
        // in the number 10 or inside a longer string such as "110".
        EXPECT_NE(pluginLinesOf(run.trace, run.show_frame).find("\"" + drawn.at(name) + "\""), std::string::npos)
            << "opens on frame " << run.show_frame;
    }
}

TEST(PreviewDemo, OwnPictureFramesEqualFramesOverTheWholeBackdrop) {
    // drawFrame puts back only what the call before drew: every frame of the
    // demo in order, frames out of order, another screen and another
    // background give the pixels of a frame drawn over a whole new backdrop.
    const tarn::simhost::ScenarioRun run = demoRun(320, 240);
    const tarn::simhost::Trace& trace = run.trace;
    const std::int32_t shown = run.show_frame;
    tarn::simhost::render::HudRenderer own, whole;
    // `own` carries its picture over from call to call, while `whole` gives the expected one. The
    // order of the calls below is therefore part of the test: each checks the step from the
    // previous picture to this one.
    auto same = [&](std::int32_t k, int w, int h) {
        const Image expected = whole.renderFrame(trace, k, w, h);
        EXPECT_EQ(own.drawFrame(trace, k, w, h).rgba, expected.rgba) << "frame " << k << " on " << w << "x" << h;
    };
    for (std::int32_t k = 1; k <= run.frames; ++k) same(k, 320, 240);
    // The pass in order ended on the last frame, so these jump backwards and forwards: what a
    // later frame drew must go, and the render states must be those of the earlier one.
    for (std::int32_t k : {2, shown, 1, 45, run.frames}) same(k, 320, 240);
    same(shown, 333, 250);
    same(5, 333, 250);
    for (auto* r : {&own, &whole}) r->setBackground(plainBackdrop({60, 60, 60, 255}));
    same(shown, 333, 250);
    same(3, 333, 250);
}

TEST(PreviewDemo, StockHudShowsWhileThePatchFails) {
    // With the host's routines on pages that cannot be made writable, the
    // host's stock HUD is still drawn in every frame; otherwise only before
    // the first frame's patch.
    auto secondFrame = [](bool locked) {
        PluginHost plugin;
        plugin.state().screen_width = 640;
        plugin.state().screen_height = 480;
        plugin.state().host_aspect_ratio = 640.0f / 480.0f;
        plugin.state().hud_routines_locked = locked;
        plugin.start();
        plugin.host().runFrame();
        // The stock HUD is drawn in frame 1 either way, so it takes a second frame for the two
        // cases to differ.
        plugin.host().runFrame();
        tarn::simhost::render::HudRenderer renderer;
        renderer.setBackground(plainBackdrop({60, 60, 60, 255}));
        return renderer.renderFrame(plugin.host().trace, 2, 640, 480);
    };
    const Image locked = secondFrame(true), patched = secondFrame(false);
    // The middle of the stock weapon box, top right.
    EXPECT_NE(locked.at(503, 33), (Colour{60, 60, 60, 255}));
    EXPECT_EQ(patched.at(503, 33), (Colour{60, 60, 60, 255}));
}

TEST(PreviewDemo, MoneyColourWhereItsTextEndsAndSubtitleCentredOnItsX) {
    const Colour plain{60, 60, 60, 255};
    const Image img = demoOverPlain(1920, 1080, plain);
    // The money ends at 1920 - 74.25 in MONEY_COLOR (89, 115, 150) with its
    // green and blue crossed, printed from y = 72.32.
    int moneyColoured = 0;
    // 1920 - 74.25 = 1845.75, so the text reaches into column 1845, the last one scanned. The
    // colour must match exactly, so glyph edge pixels blended with what lies behind them do not
    // count.
    for (int y = 72; y < 130; ++y) {
        for (int x = 1820; x < 1846; ++x) {
            const Colour c = img.at(x, y);
            if (c.r == 89 && c.g == 150 && c.b == 115) ++moneyColoured;
        }
    }
    EXPECT_GT(moneyColoured, 30);
    const Box money = changedBoxIn(img, plain, 1500, 72, 1919, 125, 0);
    ASSERT_FALSE(money.empty());
    // `right` is the last changed column, not one past it: the text ends in column 1845 and the
    // edge adds 1846.
    EXPECT_EQ(money.right, 1846) << "the money's black edge ends one pixel past its text";

    // The subtitle is centred on x = 946.5 (rows 966 to 1010, between the radar and the
    // names in the lower right corner).
    const Box subtitle = changedBoxIn(img, plain, 400, 970, 1400, 1000, 0);
    ASSERT_FALSE(subtitle.empty());
    // The box's last column is inside it, so its right edge is at right + 1: columns 900 to 992
    // would give (900 + 992 + 1) / 2 = 946.5.
    EXPECT_NEAR((subtitle.left + subtitle.right + 1) / 2.0, 946.5, 2.0);
}

}  // namespace
}  // namespace tarn::test
