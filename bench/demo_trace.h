// The built-in demo's trace for the benchmarks, made once per screen size.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "simhost/render/demo.h"

namespace tarnbench {

inline const tarnhost::Trace& demoTrace(int width, int height) {
    static std::map<std::pair<int, int>, tarnhost::Trace> traces;
    auto [it, made] = traces.try_emplace({width, height});
    if (made) {
        std::string error;
        if (!tarnhost::render::runDemo(TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR, width, height, it->second, error)) {
            std::fprintf(stderr, "cannot run the demo: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return it->second;
}

}  // namespace tarnbench
