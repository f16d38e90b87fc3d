// tarnhud preview: runs the plugin in the simulated host and draws what it
// asks the host to draw as PNG pictures — one frame, a numbered sequence,
// or one moment at four screen sizes side by side.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simhost/render/demo.h"
#include "simhost/render/png_io.h"
#include "simhost/render/renderer.h"
#include "simhost/scenario.h"
#include "tools/commands.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;
using tarnhost::render::Image;

constexpr int kBadInput = 2;
constexpr int kMaxSide = 16384;
constexpr const char* kUsage =
    "usage: tarnhud preview [SCENARIO.json] [-o FILE.png] [--frame K] [--screen WxH] [--game-dir DIR]\n"
    "                       [--background IMAGE.png] [--frames A:B:STEP -o DIR] [--sheet] [--plugin FILE]\n";

// The screens of a sheet, side by side.
struct SheetScreen {
    int width, height;
    const char* label;
};
constexpr SheetScreen kSheet[] = {
    {640, 480, "640 x 480"}, {1920, 1080, "1920 x 1080"}, {2560, 1080, "2560 x 1080"}, {1080, 1920, "1080 x 1920"}};
constexpr int kSheetGap = 24;
constexpr int kSheetLabel = 56;
constexpr tarnhost::render::Colour kSheetColour{24, 24, 28, 255};

int fail(const std::string& message) {
    std::fprintf(stderr, "tarnhud preview: %s\n", message.c_str());
    return kBadInput;
}

bool parseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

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

// Parses the command line; a message on failure.
bool parseOptions(const Args& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-o") {
            if (!value(v)) return false;
            o.output = v;
        } else if (a == "--frame") {
            if (!value(v)) return false;
            long long k = 0;
            if (!parseInt(v, k) || k < 1) {
                error = "--frame " + v + ": a frame is a whole number from 1";
                return false;
            }
            o.frame = k;
        } else if (a == "--screen") {
            if (!value(v)) return false;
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
        } else if (a == "--background") {
            if (!value(v)) return false;
            o.background = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            const std::size_t c1 = v.find(':'), c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
            if (c2 == std::string::npos || !parseInt(v.substr(0, c1), o.first) ||
                !parseInt(v.substr(c1 + 1, c2 - c1 - 1), o.last) || !parseInt(v.substr(c2 + 1), o.step) || o.first < 1 ||
                o.last < o.first || o.step < 1) {
                error = "--frames " + v + ": give FIRST:LAST:STEP with 1 <= FIRST <= LAST and STEP >= 1";
                return false;
            }
            o.sequence = true;
        } else if (a == "--sheet") {
            o.sheet = true;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (!o.scenario) {
            o.scenario = a;
        } else {
            error = "more than one scenario given: " + *o.scenario + " and " + a;
            return false;
        }
    }
    if (o.sequence && o.sheet) {
        error = "--frames and --sheet do not go together";
        return false;
    }
    if (o.sequence && o.frame) {
        error = "--frames and --frame do not go together";
        return false;
    }
    return true;
}

// What the run gives: the trace and its frame count, for one screen.
struct Run {
    tarnhost::Trace trace;
    std::int32_t frames = 0;
};

// Runs the scenario (or the demo) on a width x height screen; the screen
// the scenario gives when `width` is 0.
bool runOnce(const tarnhost::RunOptions& where, const tarnhost::Scenario* scenario, int width,
             int height, Run& run, std::string& error) {
    if (scenario == nullptr) {
        if (!tarnhost::render::runDemo(where.plugin, where.game_dir, width, height, run.trace, error)) return false;
        run.frames = tarnhost::render::kDemoFrames;
        return true;
    }
    tarnhost::Scenario s = *scenario;
    if (width > 0) {
        s.screen_width = width;
        s.screen_height = height;
        // A screen the scenario's host variables give yields to the one asked for.
        for (const char* key : {"screen_width", "screen_height", "host_aspect_ratio"}) s.host.erase(key);
    }
    tarnhost::ScenarioRunner runner;
    if (!runner.prepare(s, where, error)) return false;
    while (runner.runNextFrame()) {
    }
    if (!runner.error().empty()) {
        error = runner.error();
        return false;
    }
    runner.finish();
    run.trace = std::move(runner.host().trace);
    run.frames = runner.frames();
    return true;
}

}  // namespace

int runPreview(const Args& given) {
    Args args = given;
    tarnhost::RunOptions where = tarnhost::defaultRunOptions();
    Options o;
    std::string error;
    if (!tarnhost::takeRunOptions(args, where, error) || !parseOptions(args, o, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    std::error_code ec;
    if (!fs::is_directory(where.game_dir, ec)) return fail(where.game_dir.string() + ": not a folder");

    std::optional<tarnhost::Scenario> scenario;
    if (o.scenario) {
        scenario.emplace();
        if (!tarnhost::loadScenario(*o.scenario, *scenario, error)) return fail(error);
    }
    const tarnhost::Scenario* script = scenario ? &*scenario : nullptr;
    // The screen: --screen, else the scenario's, else the demo's 1920 x 1080.
    const int width = o.width ? *o.width : scenario ? 0 : 1920;
    const int height = o.height ? *o.height : scenario ? 0 : 1080;
    const int pictureWidth = width > 0 ? width : scenario->screen_width;
    const int pictureHeight = height > 0 ? height : scenario->screen_height;

    tarnhost::render::HudRenderer renderer;
    if (!renderer.error().empty()) return fail(renderer.error());
    if (o.background) {
        auto picture = std::make_shared<Image>();
        if (!tarnhost::render::readPng(*o.background, *picture, error)) return fail(error);
        renderer.setBackground(picture);
    }

    auto frameOf = [&](const Run& run, long long& k) {
        k = o.frame ? *o.frame : run.frames;
        if (k > run.frames) {
            error = "--frame " + std::to_string(k) + ": past the last frame, " + std::to_string(run.frames);
            return false;
        }
        return true;
    };

    if (o.sheet) {
        std::vector<Image> pictures;
        int sheetWidth = kSheetGap, sheetHeight = 0;
        for (const SheetScreen& screen : kSheet) {
            Run run;
            long long k = 0;
            if (!runOnce(where, script, screen.width, screen.height, run, error) || !frameOf(run, k)) return fail(error);
            pictures.push_back(renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), screen.width, screen.height));
            sheetWidth += screen.width + kSheetGap;
            sheetHeight = std::max(sheetHeight, screen.height);
        }
        Image sheet(sheetWidth, sheetHeight + kSheetLabel + kSheetGap, kSheetColour);
        tarnhost::render::TextState label;
        label.font = 1;
        label.scale_x = 1.0f;
        label.scale_y = 2.0f;
        label.colour = {235, 235, 235, 255};
        int x = kSheetGap;
        for (std::size_t n = 0; n < pictures.size(); ++n) {
            renderer.text().print(&sheet, label, static_cast<float>(x), 8.0f, kSheet[n].label);
            tarnhost::render::blitImage(sheet, pictures[n], x, kSheetLabel);
            x += pictures[n].width + kSheetGap;
        }
        const fs::path out = o.output ? *o.output : "tarnhud-sheet.png";
        if (!tarnhost::render::writePng(out, sheet, error)) return fail(error);
        std::printf("%s\n", out.c_str());
        return 0;
    }

    Run run;
    if (!runOnce(where, script, width, height, run, error)) return fail(error);

    if (o.sequence) {
        if (o.last > run.frames) {
            return fail("--frames: frame " + std::to_string(o.last) + " is past the last frame, " + std::to_string(run.frames));
        }
        const fs::path dir = o.output ? *o.output : "tarnhud-frames";
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) return fail(dir.string() + ": cannot make the folder");
        int written = 0;
        for (long long k = o.first; k <= o.last; k += o.step) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05lld.png", k);
            const Image picture = renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), pictureWidth, pictureHeight);
            if (!tarnhost::render::writePng(dir / name, picture, error)) return fail(error);
            ++written;
        }
        std::printf("%d frames in %s\n", written, dir.c_str());
        return 0;
    }

    long long k = 0;
    if (!frameOf(run, k)) return fail(error);
    const Image picture = renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), pictureWidth, pictureHeight);
    const fs::path out = o.output ? *o.output : "tarnhud-preview.png";
    if (!tarnhost::render::writePng(out, picture, error)) return fail(error);
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace tarncli
