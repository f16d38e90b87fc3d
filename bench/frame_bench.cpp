// The plugin's frame against its floor, the reading of its two settings
// files: the frame with a host that draws nothing and with the tracing
// host, the files' open, read and close alone, their parsing beside inih's
// on the same bytes, and the frame's cost above the floor with a layout
// file grown with unknown keys and without. Heap
// allocations per frame are counted. scripts/bench.sh runs these and
// reports their ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ini.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "plugin/settings/hud_layout.h"
#include "plugin/settings/settings_scan.h"
#include "simhost/scenario/demo.h"
#include "simhost/host/quiet_host.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/host/sim_host.h"
#include "tests/alloc/alloc_count.h"

namespace {

using tarn::test::g_allocationCount;
namespace fs = std::filesystem;

// Unknown keys in the grown game folder's layout file for each key it holds.
constexpr std::size_t kUnknownKeysPerKey = 100;

const fs::path kGameFolder = TARNHUD_GAMEFILES_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

fs::path layoutFileIn(const fs::path& folder) { return folder / "tarn_hud_zarvel" / "TARNWEXOHUD_DOVRA.ini"; }

// The default game folder copied, with 100 unknown keys added to its layout
// file for each key line it has; made once, removed at exit.
const fs::path& grownGameFolder() {
    static const struct Grown {
        fs::path folder;
        Grown() {
            char pattern[] = "/tmp/tarnhud-bench-XXXXXX";
            if (mkdtemp(pattern) == nullptr) std::abort();
            folder = pattern;
            fs::copy(kGameFolder, folder, fs::copy_options::recursive);
            const std::string layout = readAll(layoutFileIn(folder));
            std::size_t keys = 0;
            tarn::SettingsScanner scanner(layout);
            for (tarn::SettingsLine line{}; scanner.next(line);) ++keys;
            std::ofstream out(layoutFileIn(folder), std::ios::binary | std::ios::app);
            for (std::size_t i = 0; i < keys * kUnknownKeysPerKey; ++i) {
                out << "UNKNOWN_KEY_" << i << " = " << i % 640 << ' ' << i % 448 << '\n';
            }
        }
        ~Grown() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } grown;
    return grown.folder;
}

// The two files the plugin reads in a game folder: the layout file and the
// preset its RADAR_TYPE selects.
std::array<std::string, 2> settingsPaths(const fs::path& folder) {
    const std::string layout = readAll(layoutFileIn(folder));
    std::string preset = folder.string() + "/" + tarn::presetFileFor(tarn::layoutFromText(layout).RADAR_TYPE);
    for (char& c : preset) {
        if (c == '\\') c = '/';
    }
    return {layoutFileIn(folder).string(), preset};
}

void reportAllocations(benchmark::State& state) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocationCount.allocations) /
                                                  static_cast<double>(state.iterations()));
}

// Open, read to the end and close each of the two files: what any reader
// of them must do at least.
class FloorReader {
public:
    explicit FloorReader(const fs::path& folder) : paths_(settingsPaths(folder)), buffer_(kBufferBytes) {}

    void read() {
        for (const std::string& path : paths_) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) std::abort();
            while (::read(fd, buffer_.data(), buffer_.size()) > 0) {}
            ::close(fd);
        }
        benchmark::DoNotOptimize(buffer_.data());
    }

private:
    static constexpr std::size_t kBufferBytes = 1 << 20;  // more than either file holds
    std::array<std::string, 2> paths_;
    tarn::platform::FileStorage buffer_;  // on a cache line, as the plugin's (the copy's speed depends on it)
};

void readFloor(benchmark::State& state, const fs::path& folder) {
    FloorReader floor(folder);
    for (auto _ : state) floor.read();
}

void settingsFloor(benchmark::State& state) { readFloor(state, kGameFolder); }
void settingsFloorGrown(benchmark::State& state) { readFloor(state, grownGameFolder()); }

// How the plugin's frames are timed: whole, or the part above the floor,
// each frame paired with a floor read of the same files right after it, so
// that both see the same load of the machine.
enum class Timing { whole, aboveFloor };

// This thread's processor time in seconds, its system calls included: on a
// shared machine the clock also counts the time other programs hold the
// core, which processor time leaves out.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The plugin's frames (frameProcess, hudDraw, overlayDraw) at the end of
// the demo: the mission's last moment, its big message, the phone with the
// timer and the counter, and the status readouts on screen. Quiet: a host
// that draws and records nothing; otherwise the simulated host with its
// trace, cleared each frame.
void runPluginFrames(benchmark::State& state, const fs::path& folder, bool quiet, Timing timing = Timing::whole) {
    tarn::simhost::Scenario demo;
    tarn::simhost::ScenarioRunner demoRun;
    std::string error;
    if (!tarn::simhost::demoScenario(demo, error) ||
        !demoRun.prepare(demo, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, folder}, error) ||
        !demoRun.runToTheLastFrame()) {
        state.SkipWithError((error + demoRun.error()).c_str());
        return;
    }
    tarn::simhost::SimHost& host = demoRun.host();
    tarn::simhost::QuietHost quietHost(host);
    if (quiet) {
        host.tracing = false;
        tarn::simhost::speakThrough(quietHost);
        g_allocationCount.quiet = &quietHost;
    }
    FloorReader floor(folder);
    host.trace.clear();
    host.runFrame();
    g_allocationCount.allocations = 0;
    g_allocationCount.counting = true;
    for (auto _ : state) {
        const double start = timing == Timing::whole ? 0.0 : threadSeconds();
        host.runFrame();
        host.trace.clear();
        if (timing == Timing::whole) continue;
        const double frameEnd = threadSeconds();
        g_allocationCount.counting = false;
        floor.read();
        g_allocationCount.counting = true;
        const double above = (frameEnd - start) - (threadSeconds() - frameEnd);
        state.SetIterationTime(std::max(0.0, above));
    }
    g_allocationCount.counting = false;
    g_allocationCount.quiet = nullptr;
    reportAllocations(state);
}

void pluginFrameNullHost(benchmark::State& state) { runPluginFrames(state, kGameFolder, true); }
void pluginFrameTraced(benchmark::State& state) { runPluginFrames(state, kGameFolder, false); }
void growthBase(benchmark::State& state) { runPluginFrames(state, kGameFolder, true, Timing::aboveFloor); }
void growthUnknownKeys(benchmark::State& state) { runPluginFrames(state, grownGameFolder(), true, Timing::aboveFloor); }

// The two files' bytes, read once.
std::array<std::string, 2> settingsBytes(const fs::path& folder) {
    const std::array<std::string, 2> paths = settingsPaths(folder);
    return {readAll(paths[0]), readAll(paths[1])};
}

// Parsing both files into the settings record, as a changed file is parsed.
void parseTarnhud(benchmark::State& state, const fs::path& folder) {
    const std::array<std::string, 2> bytes = settingsBytes(folder);
    for (auto _ : state) {
        tarn::HudLayout layout = tarn::layoutFromText(bytes[0]);
        layout.colours = tarn::paletteFromText(bytes[1]);
        benchmark::DoNotOptimize(layout);
    }
}

void settingsParseTarnhud(benchmark::State& state) { parseTarnhud(state, kGameFolder); }
void settingsParseTarnhudGrown(benchmark::State& state) { parseTarnhud(state, grownGameFolder()); }

// inih on the same bytes, its handler counting the entries.
void settingsParseInih(benchmark::State& state) {
    const std::array<std::string, 2> bytes = settingsBytes(kGameFolder);
    int entries = 0;
    const ini_handler count = [](void* user, const char*, const char*, const char*) {
        ++*static_cast<int*>(user);
        return 1;
    };
    for (auto _ : state) {
        for (const std::string& b : bytes) ini_parse_string(b.c_str(), count, &entries);
        benchmark::DoNotOptimize(entries);
    }
}

}  // namespace

BENCHMARK(pluginFrameNullHost)->Name("pluginFrame/nullHost");
BENCHMARK(pluginFrameTraced)->Name("pluginFrame/traced");
BENCHMARK(settingsFloor)->Name("settingsFloor");
BENCHMARK(settingsParseTarnhud)->Name("settingsParse/tarnhud");
BENCHMARK(settingsParseInih)->Name("settingsParse/inih");
BENCHMARK(growthBase)->Name("settingsGrowth/base")->UseManualTime();
BENCHMARK(growthUnknownKeys)->Name("settingsGrowth/unknownKeys100")->UseManualTime();
BENCHMARK(settingsFloorGrown)->Name("settingsFloor/unknownKeys100");
BENCHMARK(settingsParseTarnhudGrown)->Name("settingsParse/tarnhud/unknownKeys100");
