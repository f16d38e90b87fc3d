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
#include "tools/commands.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;
using tarnhost::render::Image;

constexpr int kBadInput = 2;
constexpr int kMaxSide = 16384;
constexpr const char* kUsage =
    "usage: tarnhud preview [SCENARIO.json] [-o FILE.png] [--frame K] [--screen WxH] [--game-dir DIR]\n"
    "                       [--background IMAGE.png] [--frames A:B:STEP -o DIR] [--sheet]\n";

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
    int width = 1920, height = 1080;
    std::optional<fs::path> gameDir;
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
        } else if (a == "--game-dir") {
            if (!value(v)) return false;
            o.gameDir = v;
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

bool runOnce(const Options& o, const fs::path& module, const fs::path& gameDir, int width, int height, Run& run,
             std::string& error) {
    if (o.scenario) {
        error = *o.scenario + ": scenario files are not read by this build yet; run without one for the demo";
        return false;
    }
    if (!tarnhost::render::runDemo(module, gameDir, width, height, run.trace, error)) return false;
    run.frames = tarnhost::render::kDemoFrames;
    return true;
}

}  // namespace

int runPreview(const Args& args) {
    Options o;
    std::string error;
    if (!parseOptions(args, o, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }

    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fail("/proc/self/exe: cannot find the tarnhud executable: " + ec.message());
    const fs::path module = executable.parent_path() / "tarnhud-plugin.so";
    const fs::path gameDir = o.gameDir ? *o.gameDir : executable.parent_path() / "gamefiles";
    if (!fs::is_directory(gameDir, ec)) return fail(gameDir.string() + ": not a folder");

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
        int width = kSheetGap, height = 0;
        for (const SheetScreen& screen : kSheet) {
            Run run;
            long long k = 0;
            if (!runOnce(o, module, gameDir, screen.width, screen.height, run, error) || !frameOf(run, k)) return fail(error);
            pictures.push_back(renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), screen.width, screen.height));
            width += screen.width + kSheetGap;
            height = std::max(height, screen.height);
        }
        Image sheet(width, height + kSheetLabel + kSheetGap, kSheetColour);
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
    if (!runOnce(o, module, gameDir, o.width, o.height, run, error)) return fail(error);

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
            const Image picture = renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), o.width, o.height);
            if (!tarnhost::render::writePng(dir / name, picture, error)) return fail(error);
            ++written;
        }
        std::printf("%d frames in %s\n", written, dir.c_str());
        return 0;
    }

    long long k = 0;
    if (!frameOf(run, k)) return fail(error);
    const Image picture = renderer.renderFrame(run.trace, static_cast<std::int32_t>(k), o.width, o.height);
    const fs::path out = o.output ? *o.output : "tarnhud-preview.png";
    if (!tarnhost::render::writePng(out, picture, error)) return fail(error);
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace tarncli
