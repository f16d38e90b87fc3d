// Encoding the frame the demo opens on, at 1920 x 1080, as a PNG, as `tarnhud preview
// -o` writes it. Run: build/out/tarnhud_bench --benchmark_filter=previewEncode
#include <benchmark/benchmark.h>

#include <string>

#include "bench/demo_trace.h"
#include "simhost/render/png_io.h"
#include "simhost/render/renderer.h"

namespace {

void previewEncode(benchmark::State& state) {
    constexpr int w = 1920, h = 1080;
    tarn::simhost::render::HudRenderer renderer;
    const tarn::simhost::ScenarioRun& demo = tarn::bench::demoRun(w, h);
    const tarn::simhost::render::Image picture = renderer.renderFrame(demo.trace, demo.show_frame, w, h);
    std::string bytes, error;
    for (auto _ : state) {
        if (!tarn::simhost::render::encodePng(picture, bytes, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

// Its processor time is that of all the encoder's threads.
BENCHMARK(previewEncode)->Name("previewEncode/1080p")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
