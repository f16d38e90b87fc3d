// The documented overlay scenarios produce the traces their descriptions promise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/overlays/overlays_support.h"

namespace {

using namespace tarn::test::overlays;

// Runs the named overlay scenarios and checks selected frames of the traces they leave.
// runExample() supplies a whole trace, frameOf() narrows it to one frame and one drawing event,
// and the shared helpers then pick out calls by operation. The expected frame numbers are tied to
// the scenario files, so a change of timing there has to be matched here.
tarn::simhost::Trace runExample(const std::string& name) { return tarn::test::runExample(name); }

// Keeps the trace order, which the tests comparing sequences of names or texts depend on.
Entries frameOf(const tarn::simhost::Trace& trace, std::int32_t frame, TraceEvent event) {
    Entries out;
    for (const TraceEntry& e : trace) {
        if (e.frame == frame && e.event == event) out.push_back(e);
    }
    return out;
}

TEST(OverlayExamples, RadarRingsAndBlink) {
    const tarn::simhost::Trace trace = runExample("overlays_radar.json");
    const Entries first = frameOf(trace, 1, TraceEvent::hudDraw);
    const std::vector<std::string> names = lookedUp(first);
    // Must be an ASSERT: the range begin() + 4 below would run past the end of a shorter list.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"blring", "blfront", "200", "90"}));
    // The radar content is absent in frames 2 to 9 and drawn once in each of frames 10 to 17, so
    // both halves of the blink last 8 frames.
    for (std::int32_t frame = 2; frame <= 17; ++frame) {
        EXPECT_EQ(withOp(frameOf(trace, frame, TraceEvent::hudDraw), "draw_radar_content").size(),
                  frame >= 10 ? 1u : 0u)
            << "frame " << frame;
    }
}

TEST(OverlayExamples, RocketBrightensThenLaserThenToggleOff) {
    const tarn::simhost::Trace trace = runExample("overlays_sights.json");
    auto colour = [&](std::int32_t frame) {
        const Entries quads = withOp(frameOf(trace, frame, TraceEvent::hudDraw), "draw_raster_quad");
        // Anything other than exactly one quad gives an empty list, so a missing or doubled sight
        // fails the colour comparisons instead of reading a wrong quad.
        if (quads.size() != 1) return std::vector<std::int64_t>{};
        return std::vector<std::int64_t>{quads[0].args.at(5).integer, quads[0].args.at(6).integer,
                                         quads[0].args.at(7).integer};
    };
    EXPECT_EQ(colour(1), (std::vector<std::int64_t>{1, 3, 1}));
    EXPECT_EQ(colour(30), (std::vector<std::int64_t>{89, 179, 89}));
    EXPECT_EQ(colour(31), (std::vector<std::int64_t>{255, 0, 0}));
    EXPECT_TRUE(colour(32).empty());
    // With the sight off, the radar content is drawn again in the same frame.
    EXPECT_FALSE(withOp(frameOf(trace, 32, TraceEvent::hudDraw), "draw_radar_content").empty());
}

TEST(OverlayExamples, RadioNeighboursOfStationZeroAndTheRequest) {
    const tarn::simhost::Trace trace = runExample("overlays_radio.json");
    std::vector<std::string> shown;
    for (const TraceEntry& e : withOp(frameOf(trace, 1, TraceEvent::hudDraw), "draw_sprite_quad")) {
        shown.push_back(spriteName(e.args.at(0)));
    }
    // The list is centred on station 0 and wraps below it, so the two places before it are 9 and
    // 10.
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "10", "0", "1", "2"}));
    const Entries third = frameOf(trace, 3, TraceEvent::hudDraw);
    // The request goes out once, and the five station sprites are still drawn in that frame.
    EXPECT_EQ(withOp(third, "audio_radio_request").size(), 1u);
    EXPECT_EQ(withOp(third, "draw_sprite_quad").size(), 5u);
}

TEST(OverlayExamples, PhoneSlidesUpRestsAndSlidesDown) {
    const tarn::simhost::Trace trace = runExample("overlays_phone.json");
    auto bodies = [&](std::int32_t frame) {
        // The phone is drawn in the overlay event, so looking in hudDraw as the tests above do
        // would not find it.
        return withOp(frameOf(trace, frame, TraceEvent::overlayDraw), "draw_sprite_rect");
    };
    auto texts = [&](std::int32_t frame) {
        std::vector<std::string> out;
        for (const TraceEntry& e : withOp(frameOf(trace, frame, TraceEvent::overlayDraw), "print_text")) {
            out.push_back(e.args.at(2).text);
        }
        return out;
    };
    EXPECT_EQ(bodies(1).size(), 1u);
    // The clock appears twice because its shadow is printed first and the text over it.
    EXPECT_EQ(texts(31), (std::vector<std::string>{"07:05", "07:05", "02:15", "Timer:", "3", "KILLS", "DAMAGE"}));
    EXPECT_EQ(withOp(frameOf(trace, 31, TraceEvent::overlayDraw), "draw_filled_rect").size(), 2u);
    // Frame 40 has two bodies: the last resting pose and the first pose of the slide down are both
    // drawn when the phone is put away. From frame 41 only the slide remains.
    EXPECT_EQ(bodies(40).size(), 2u);
    EXPECT_EQ(bodies(41).size(), 1u);
    // Frame 70 is the last with a body, which pins the end of the slide to a single frame.
    EXPECT_FALSE(bodies(70).empty());
    EXPECT_TRUE(bodies(71).empty());
}

}  // namespace
