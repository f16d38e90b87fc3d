// Rasterising frames of the built-in demo (the frame it opens on, unless
// said otherwise), without PNG encoding: the workbench's frame cost. Run: build/out/tarnhud_bench
#include <benchmark/benchmark.h>

#include <string>

#include "bench/demo_trace.h"
#include "simhost/render/renderer.h"

namespace {

using tarn::bench::demoRun;

// One frame into the renderer's own picture, as --frames draws them: the
// states of the frames before, the parts drawn before put back to the
// backdrop, the drawing.
void demoFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const tarn::simhost::ScenarioRun& run = demoRun(w, h);
    const tarn::simhost::Trace& trace = run.trace;
    tarn::simhost::render::HudRenderer renderer;
    renderer.drawFrame(trace, run.show_frame, w, h);  // glyphs and backdrop made once
    for (auto _ : state) {
        const tarn::simhost::render::Image& picture = renderer.drawFrame(trace, run.show_frame, w, h);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

// The same into a picture of the caller's: the whole backdrop copied in.
void demoFrameCallersPicture(benchmark::State& state) {
    const tarn::simhost::ScenarioRun& run = demoRun(1920, 1080);
    const tarn::simhost::Trace& trace = run.trace;
    tarn::simhost::render::HudRenderer renderer;
    tarn::simhost::render::Image picture;
    picture.width = 1920;
    picture.height = 1080;
    renderer.renderFrame(trace, run.show_frame, picture);
    for (auto _ : state) {
        renderer.renderFrame(trace, run.show_frame, picture);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}

// Every frame of the demo in order, as --frames draws them: per frame, the
// states of the frame before are replayed and the frame drawn.
void demoSequence(benchmark::State& state) {
    const tarn::simhost::ScenarioRun& run = demoRun(1920, 1080);
    const tarn::simhost::Trace& trace = run.trace;
    tarn::simhost::render::HudRenderer renderer;
    renderer.drawFrame(trace, run.show_frame, 1920, 1080);
    for (auto _ : state) {
        for (std::int32_t k = 1; k <= run.frames; ++k) {
            benchmark::DoNotOptimize(renderer.drawFrame(trace, k, 1920, 1080).rgba.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * run.frames);
}

// The first frame drawn by a fresh renderer: fonts, glyphs and backdrop made.
void demoFirstFrame(benchmark::State& state) {
    const tarn::simhost::ScenarioRun& run = demoRun(1920, 1080);
    const tarn::simhost::Trace& trace = run.trace;
    for (auto _ : state) {
        tarn::simhost::render::HudRenderer renderer;
        tarn::simhost::render::Image picture = renderer.renderFrame(trace, run.show_frame, 1920, 1080);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}

}  // namespace

BENCHMARK(demoFrame)
    ->Args({1920, 1080})
    ->Args({640, 480})
    ->Args({2560, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(demoFrameCallersPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(demoSequence)->Unit(benchmark::kMillisecond);
BENCHMARK(demoFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
