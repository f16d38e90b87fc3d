// Draw call bounds from a trace, as the renderer places each call.
#include "tools/serve/draw_calls.h"

namespace tarn::serve {

std::vector<DrawCall> drawCallsOf(tarn::simhost::render::HudRenderer& renderer, const tarn::simhost::Trace& trace,
                                  std::int32_t frame) {
    std::vector<DrawCall> calls;
    renderer.reset();
    for (const tarn::simhost::TraceEntry& e : trace) {
        // Stopping here relies on the trace being in frame order; an entry of an earlier frame
        // found after a later one would be missed.
        if (e.frame > frame) break;
        tarn::simhost::render::DrawnBox box;
        // The box is asked for before the entry is applied, so it reflects only the states set by
        // the entries before it.
        if (e.frame == frame && renderer.drawnBox(e, box)) {
            calls.push_back(DrawCall{std::string(e.op.name()), std::move(box.label), box.left, box.top, box.right,
                                     box.bottom, static_cast<std::size_t>(&e - trace.data())});
        }
        renderer.apply(e, nullptr);
    }
    renderer.reset();
    return calls;
}

}  // namespace tarn::serve
