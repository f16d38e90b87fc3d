// tarnhud preview: runs the plugin in the simulated host and draws what it
// asks the host to draw as PNG pictures — one frame, a numbered sequence,
// or one moment at four screen sizes side by side.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simhost/scenario/demo.h"
#include "simhost/render/png_io.h"
#include "simhost/render/renderer.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/host/screens.h"
#include "simhost/files/utf8_path.h"
#include "tools/cli.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;
using tarn::simhost::render::Image;

constexpr int kMaxSide = 16384;

constexpr int kSheetGap = 24;
constexpr int kSheetLabel = 56;
constexpr tarn::simhost::render::Colour kSheetColour{24, 24, 28, 255};

int refuse(const std::string& message) { return fail("preview", message); }

bool parseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

// The command line as given, before the texts are read as numbers.
struct Given {
    std::string scenario, output, frame, screen, frames, background;
    bool sheet = false;
    // Whether each number option was given at all (an empty text is not "not given").
    CLI::Option *frameGiven = nullptr, *screenGiven = nullptr, *framesGiven = nullptr;
};

// What to draw, read from the command line.
struct Options {
    std::optional<std::string> scenario;
    std::optional<std::string> output;
    std::optional<long long> frame;
    std::optional<int> width, height;
    std::optional<fs::path> background;
    bool sequence = false;
    long long first = 0, last = 0, step = 1;
    bool sheet = false;
};

void defineOptions(CLI::App& app, Given& g, tarn::simhost::RunOptions& where) {
    app.add_option("SCENARIO", g.scenario, "The scenario to run (default: the built-in demo)")->type_name("FILE.json");
    app.add_option("-o,--output", g.output,
                   "The picture to write, or the folder of a --frames sequence "
                   "(default: tarnhud-preview.png, tarnhud-sheet.png or tarnhud-frames)")
        ->type_name("PATH");
    auto* frame = app.add_option("--frame", g.frame, "The frame to draw, from 1 (default: the last)")->type_name("K");
    auto* screen = app.add_option("--screen", g.screen,
                                  "The screen size, for example 1920x1080 (default: the scenario's, or 1920x1080)")
                       ->type_name("WxH");
    app.add_option("--background", g.background, "A picture drawn behind the HUD, scaled to the screen")
        ->type_name("IMAGE.png");
    auto* frames = app.add_option("--frames", g.frames, "Draw frames FIRST to LAST every STEP into the -o folder")
                       ->type_name("FIRST:LAST:STEP");
    auto* sheet = app.add_flag("--sheet", g.sheet, "Draw the frame on four screen sizes side by side");
    frames->excludes(frame);
    sheet->excludes(frames);
    sheet->excludes(screen);
    g.frameGiven = frame;
    g.screenGiven = screen;
    g.framesGiven = frames;
    addRunOptions(app, where, kCurrentOrDefaultGameFolder);
}

bool readFrame(const std::string& v, Options& o, std::string& error) {
    long long k = 0;
    if (!parseInt(v, k) || k < 1) {
        error = "--frame " + v + ": a frame is a whole number from 1";
        return false;
    }
    o.frame = k;
    return true;
}

bool readScreen(const std::string& v, Options& o, std::string& error) {
    const std::size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h)) {
        error = "--screen " + v + ": give the screen as WIDTHxHEIGHT, for example 1920x1080";
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        error = "--screen " + v + ": each side must be 1 to 16384 pixels";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

bool readFrames(const std::string& v, Options& o, std::string& error) {
    const std::size_t c1 = v.find(':'), c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
    if (c2 == std::string::npos || !parseInt(v.substr(0, c1), o.first) ||
        !parseInt(v.substr(c1 + 1, c2 - c1 - 1), o.last) || !parseInt(v.substr(c2 + 1), o.step) || o.first < 1 ||
        o.last < o.first || o.step < 1) {
        error = "--frames " + v + ": give FIRST:LAST:STEP with 1 <= FIRST <= LAST and STEP >= 1";
        return false;
    }
    o.sequence = true;
    return true;
}

// Reads the numbers of the command line; a message on failure.
bool readOptions(const Given& g, Options& o, std::string& error) {
    if (!g.scenario.empty()) o.scenario = g.scenario;
    if (!g.output.empty()) o.output = g.output;
    if (!g.background.empty()) o.background = tarn::simhost::pathFromUtf8(g.background);
    o.sheet = g.sheet;
    return (g.frameGiven->count() == 0 || readFrame(g.frame, o, error)) &&
           (g.screenGiven->count() == 0 || readScreen(g.screen, o, error)) &&
           (g.framesGiven->count() == 0 || readFrames(g.frames, o, error));
}

using Run = tarn::simhost::ScenarioRun;

// Everything one drawing needs: where the plugin and game folder are, the
// scenario (the demo's when none is given), the screen asked for (0: the
// scenario's), the renderer.
struct Job {
    tarn::simhost::RunOptions where;
    tarn::simhost::Scenario script;
    int width = 0, height = 0;
    int pictureWidth = 0, pictureHeight = 0;
    tarn::simhost::render::HudRenderer* renderer = nullptr;
};

// The frame to draw: --frame, else the scenario's show_frame or last; false
// past the last frame.
bool frameOf(const Options& o, const Run& run, long long& k, std::string& error) {
    k = o.frame ? *o.frame : run.show_frame;
    if (k > run.frames) {
        error = "--frame " + std::to_string(k) + ": past the last frame, " + std::to_string(run.frames);
        return false;
    }
    return true;
}

int writePicture(const fs::path& out, const Image& picture) {
    std::string error;
    if (!tarn::simhost::render::writePng(out, picture, error)) return refuse(error);
    std::printf("%s\n", out.string().c_str());
    return kDone;
}

// The sheet's picture: the shown screens side by side below their
// labels, on the sheet's colour.
Image emptySheet() {
    int width = kSheetGap, height = 0;
    for (const tarn::ScreenSize& screen : tarn::simhost::kShownScreens) {
        width += screen.width + kSheetGap;
        height = std::max(height, screen.height);
    }
    return Image(width, height + kSheetLabel + kSheetGap, kSheetColour);
}

// The sheet: the frame on each shown screen, labelled, side by side.
// One trace and the renderer's picture serve every screen in turn, their
// storage kept.
int drawSheet(const Options& o, const Job& job) {
    Image sheet = emptySheet();
    tarn::simhost::render::TextState label;
    label.font = 1;
    label.scale_x = 1.0f;
    label.scale_y = 2.0f;
    label.colour = {235, 235, 235, 255};
    Run run;
    std::string error;
    int x = kSheetGap;
    for (const tarn::ScreenSize& screen : tarn::simhost::kShownScreens) {
        long long k = 0;
        if (!tarn::simhost::runToTheEnd(job.script, job.where, screen.width, screen.height, run, error) ||
            !frameOf(o, run, k, error)) {
            return refuse(error);
        }
        job.renderer->forgetTrace();  // the same storage holds another trace
        const Image& picture =
            job.renderer->drawFrame(run.trace, static_cast<std::int32_t>(k), screen.width, screen.height);
        job.renderer->text().print(&sheet, label, static_cast<float>(x), 8.0f,
                                   std::to_string(screen.width) + " x " + std::to_string(screen.height));
        tarn::simhost::render::blitImage(sheet, picture, x, kSheetLabel);
        x += screen.width + kSheetGap;
    }
    return writePicture(o.output ? tarn::simhost::pathFromUtf8(*o.output) : "tarnhud-sheet.png", sheet);
}

// Progress of a long sequence on a terminal: one line rewritten in place.
class Progress {
public:
    explicit Progress(long long total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    void step(long long done) const {
        if (shown_) std::fprintf(stderr, "\rtarnhud preview: %lld of %lld pictures", done, total_);
    }
    ~Progress() {
        if (shown_) std::fputs("\n", stderr);
    }

private:
    long long total_;
    bool shown_;
};

// The numbered pictures frame_FIRST.png ... of a --frames run.
int drawSequence(const Options& o, const Job& job, const Run& run) {
    if (o.last > run.frames) {
        return refuse("--frames: frame " + std::to_string(o.last) + " is past the last frame, " +
                      std::to_string(run.frames));
    }
    const fs::path dir = o.output ? tarn::simhost::pathFromUtf8(*o.output) : "tarnhud-frames";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) return refuse(dir.string() + ": cannot make the folder");
    long long written = 0;
    const Progress progress((o.last - o.first) / o.step + 1);
    std::string error;
    for (long long k = o.first; k <= o.last; k += o.step) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05lld.png", k);
        const Image& picture =
            job.renderer->drawFrame(run.trace, static_cast<std::int32_t>(k), job.pictureWidth, job.pictureHeight);
        if (!tarn::simhost::render::writePng(dir / name, picture, error)) return refuse(error);
        progress.step(++written);
    }
    std::printf("%lld frames in %s\n", written, dir.string().c_str());
    return kDone;
}

// One run: a sequence, or one picture.
int drawRun(const Options& o, const Job& job) {
    Run run;
    std::string error;
    if (!tarn::simhost::runToTheEnd(job.script, job.where, job.width, job.height, run, error)) return refuse(error);
    if (o.sequence) return drawSequence(o, job, run);
    long long k = 0;
    if (!frameOf(o, run, k, error)) return refuse(error);
    return writePicture(
        o.output ? tarn::simhost::pathFromUtf8(*o.output) : "tarnhud-preview.png",
        job.renderer->renderFrame(run.trace, static_cast<std::int32_t>(k), job.pictureWidth, job.pictureHeight));
}

// The game folder must hold the asset folder, as for a trace: without it the
// plugin would draw empty sprites with default settings.
bool checkGameFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = dir.string() + ": not a folder";
        return false;
    }
    return tarn::simhost::holdsAssetFolder(dir, error);
}

}  // namespace

int runPreview(const Args& args) {
    Job job;
    job.where = tarn::simhost::defaultRunOptions();
    job.where.game_dir = currentOrDefaultGameFolder();
    Given given;
    CLI::App app{
        "Runs a scenario (or the built-in demo) with the plugin and draws what it asks "
        "the host to draw: one frame, a numbered sequence, or a sheet of four screens.",
        "tarnhud preview"};
    defineOptions(app, given, job.where);
    if (const auto code = parseArgs(app, args)) return *code;
    Options o;
    std::string error;
    if (!readOptions(given, o, error) || !checkGameFolder(job.where.game_dir, error)) return refuse(error);
    const bool read = o.scenario
                          ? tarn::simhost::loadScenario(tarn::simhost::pathFromUtf8(*o.scenario), job.script, error)
                          : tarn::simhost::demoScenario(job.script, error);
    if (!read) return refuse(error);
    // The screen: --screen, else the scenario's.
    job.width = o.width.value_or(0);
    job.height = o.height.value_or(0);
    job.pictureWidth = job.width > 0 ? job.width : job.script.screen_width;
    job.pictureHeight = job.height > 0 ? job.height : job.script.screen_height;

    tarn::simhost::render::HudRenderer renderer;
    if (!renderer.error().empty()) return refuse(renderer.error());
    if (o.background) {
        auto picture = std::make_shared<Image>();
        if (!tarn::simhost::render::readPng(*o.background, *picture, error)) return refuse(error);
        renderer.setBackground(picture);
    }
    job.renderer = &renderer;
    return o.sheet ? drawSheet(o, job) : drawRun(o, job);
}

}  // namespace tarn::cli
