// Where each draw call of a frame falls on the screen, for the page's
// outlines and its hover names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/render/renderer.h"
#include "simhost/formats/trace.h"

namespace tarn::serve {

struct DrawCall {
    std::string op;                                   // the host operation
    std::string label;                                // its texture's name or its text
    double left = 0, top = 0, right = 0, bottom = 0;  // pixels
    std::size_t entry = 0;                            // its place in the trace
};

// The draw calls of frame `frame` of `trace`, in call order, with their
// bounds, replaying the states of the entries before each with `renderer`.
// Calls that draw nothing (not finite, or text that prints nothing) and
// the host's own pictures are left out.
std::vector<DrawCall> drawCallsOf(tarn::simhost::render::HudRenderer& renderer, const tarn::simhost::Trace& trace,
                                  std::int32_t frame);

}  // namespace tarn::serve
