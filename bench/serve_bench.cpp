// The preview server's work for a save: the demo run again on the changed
// files, its frame drawn at 1920 x 1080 and encoded, as one view of a new
// generation asks. Run: build/out/tarnhud_bench --benchmark_filter=serveView
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tools/serve/previewer.h"

namespace {

void serveView(benchmark::State& state) {
    tarn::serve::Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, {});
    const tarn::serve::ViewRequest request{"", 1920, 1080, 0};
    std::uint64_t generation = 1;
    double run = 0, render = 0, png = 0;
    for (auto _ : state) {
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

BENCHMARK(serveView)->Name("serveView/newFiles/1080p")->Unit(benchmark::kMillisecond)->UseRealTime();
