// The preview server's work for a save: the money's colour changed in a
// copy of the game folder, then the demo's view of the new generation at
// 1920 x 1080 (its run, drawing and PNG), as the server makes it once it
// sees the change. Run: build/out/tarnhud_bench --benchmark_filter=serveView
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "simhost/files/folder_copy.h"
#include "simhost/files/temp_folder.h"
#include "tools/serve/previewer.h"

namespace {

namespace fs = std::filesystem;

// The preset with its MONEY_COLOR line set to `colour`.
void setMoneyColour(const fs::path& preset, const std::string& text, const char* colour) {
    std::string changed = text;
    const std::size_t line = changed.find("MONEY_COLOR");
    changed.replace(line, changed.find('\n', line) - line, std::string("MONEY_COLOR = ") + colour);
    std::ofstream(preset, std::ios::binary | std::ios::trunc) << changed;
}

void serveView(benchmark::State& state) {
    tarn::simhost::TempFolder game("tarnhud-bench-serve-");
    std::error_code ec;
    tarn::simhost::copyFolderInto(TARNHUD_GAMEFILES_DIR, game.path(), ec);
    const fs::path preset = game.path() / "tarn_hud_zarvel" / "color_configs" / "DovraColors.ini";
    std::ifstream in(preset, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (ec || text.find("MONEY_COLOR") == std::string::npos) {
        state.SkipWithError("cannot copy the game folder");
        return;
    }
    tarn::serve::Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, game.path()}, {});
    const tarn::serve::ViewRequest request{"", 1920, 1080, 0};
    std::uint64_t generation = 1;
    double run = 0, render = 0, png = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setMoneyColour(preset, text, generation % 2 ? "255 255 0 255" : "0 255 255 255");
        state.ResumeTiming();
        const tarn::serve::View v = previewer.view(request, ++generation);
        if (!v.error.empty()) {
            state.SkipWithError(v.error.c_str());
            break;
        }
        run += v.runMs;
        render += v.renderMs;
        png += v.pngMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = run / n;
    state.counters["render_ms"] = render / n;
    state.counters["png_ms"] = png / n;
}

}  // namespace

BENCHMARK(serveView)->Name("serveView/save/1080p")->Unit(benchmark::kMillisecond)->UseRealTime();
