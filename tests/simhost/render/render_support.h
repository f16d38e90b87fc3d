// Helpers for the renderer's tests: small synthetic traces, textures and
// golden pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simhost/render/image.h"
#include "simhost/render/renderer.h"
#include "simhost/host/textures.h"
#include "simhost/formats/trace.h"

namespace tarn::test {

using tarn::simhost::TraceValue;
using tarn::simhost::render::Colour;
using tarn::simhost::render::Image;

TraceValue f(float v);
TraceValue i(std::int64_t v);
TraceValue b(bool v);
TraceValue s(std::string v);
TraceValue rgba(int r, int g, int b, int a = 255);
TraceValue rect(float left, float bottom, float right, float top);
TraceValue point(float x, float y);
TraceValue tex(std::shared_ptr<const tarn::simhost::SimTexture> t);

// A trace of one frame (frame 1), built call by call.
struct TraceBuilder {
    tarn::simhost::Trace trace;
    std::int32_t frame = 1;
    TraceBuilder& op(std::string name, std::vector<TraceValue> args = {}, bool byHost = false);
};

// A texture whose pixel (x, y) is `fill(x, y)`.
std::shared_ptr<tarn::simhost::SimTexture> makeTexture(int w, int h, const std::function<Colour(int, int)>& fill);

// A plain backdrop of one colour, for pictures that show one element.
std::shared_ptr<const Image> plainBackdrop(Colour c);

// Renders frame 1 of `trace` on a w x h screen over a plain grey backdrop.
Image renderOver(const tarn::simhost::Trace& trace, int w, int h, Colour backdrop = {40, 40, 40, 255});

// The pixels that differ from `c` by more than `tolerance` in a channel,
// and the bounding box of the pixels that differ from the backdrop.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
};
Box changedBox(const Image& image, Colour backdrop, int tolerance = 8);
Box changedBoxIn(const Image& image, Colour backdrop, int x0, int y0, int x1, int y1, int tolerance = 8);

// Compares `image` with tests/golden/NAME.png: fails when more than
// `maxOff` of the pixels differ by more than `tolerance` in a channel.
// With TARNHUD_UPDATE_GOLDEN=1 in the environment it writes the file instead.
void expectGolden(const std::string& name, const Image& image, int tolerance = 24, double maxOff = 0.004);

}  // namespace tarn::test
