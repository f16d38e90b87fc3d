// The draw call bounds the preview page outlines: sprite rects in any
// corner order, text measured with the text state of the entries before it,
// entries of other frames and state changes left out.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/serve/draw_calls.h"

namespace {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::simhost::TraceValue;

TraceValue list(std::initializer_list<float> values) {
    std::vector<TraceValue> items;
    for (float v : values) items.push_back(TraceValue::of(v));
    return TraceValue::of(std::move(items));
}

TraceValue colour() {
    std::vector<TraceValue> c;
    for (std::int64_t v : {255, 255, 255, 255}) c.push_back(TraceValue::of(v));
    return TraceValue::of(std::move(c));
}

TraceEntry entry(std::int32_t frame, const char* op, std::vector<TraceValue> args) {
    return TraceEntry{frame, TraceEvent::hudDraw, false, op, std::move(args)};
}

TEST(ServeDrawCalls, BoundsOfTheFramesCallsOnly) {
    const tarn::simhost::Trace trace = {
        entry(1, "draw_filled_rect", {list({0, 10, 5, 0}), colour()}),
        entry(2, "set_text_scale", {TraceValue::of(1.0f), TraceValue::of(2.0f)}),
        // Mirrored: right to left, bottom above top.
        entry(2, "draw_sprite_rect", {TraceValue::null(), list({100, 20, 40, 60}), colour()}),
        entry(2, "print_text", {TraceValue::of(200.0f), TraceValue::of(50.0f), TraceValue::of(std::string("$120"))}),
        entry(2, "draw_sprite_rect", {TraceValue::null(), list({NAN, 0, 1, 1}), colour()}),
        entry(3, "draw_filled_rect", {list({0, 10, 5, 0}), colour()}),
    };
    tarn::simhost::render::HudRenderer renderer;
    ASSERT_EQ(renderer.error(), "");
    const auto calls = tarn::serve::drawCallsOf(renderer, trace, 2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "draw_sprite_rect");
    EXPECT_EQ(calls[0].label, "(no texture)");
    EXPECT_EQ(calls[0].left, 40);
    EXPECT_EQ(calls[0].right, 100);
    EXPECT_EQ(calls[0].top, 20);
    EXPECT_EQ(calls[0].bottom, 60);
    EXPECT_EQ(calls[1].label, "$120");
    // Left-aligned text starts at its x; a scale of 2 down gives glyphs 40
    // pixels down the em square, so the ink sits below y and is no taller
    // than a line.
    EXPECT_GE(calls[1].left, 200);
    EXPECT_LT(calls[1].left, 210);
    EXPECT_GT(calls[1].right, calls[1].left + 40);
    EXPECT_GE(calls[1].top, 50);
    EXPECT_LE(calls[1].bottom, 50 + 1.15 * 40 + 1);
}

}  // namespace
