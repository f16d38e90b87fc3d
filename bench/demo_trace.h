// The built-in demo's run for the benchmarks, made once per screen size.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "simhost/scenario/demo.h"
#include "simhost/scenario/scenario_run.h"

namespace tarn::bench {

// The demo run to its end on a width x height screen; its pictures open on
// run.show_frame.
inline const tarn::simhost::ScenarioRun& demoRun(int width, int height) {
    static std::map<std::pair<int, int>, tarn::simhost::ScenarioRun> runs;
    auto [it, made] = runs.try_emplace({width, height});
    if (made) {
        tarn::simhost::Scenario demo;
        std::string error;
        if (!tarn::simhost::demoScenario(demo, error) ||
            !tarn::simhost::runToTheEnd(demo, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR},
                                        width, height, it->second, error)) {
            std::fprintf(stderr, "cannot run the demo: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return it->second;
}

}  // namespace tarn::bench
