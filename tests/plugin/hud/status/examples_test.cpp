// The status readouts' example scenarios produce the traces their documentation describes.
#include <gtest/gtest.h>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// Runs an example scenario to its end and returns its trace; `states` gets
// the host's variables once prepared and after every frame.
tarn::simhost::Trace runExample(const std::string& name, std::vector<tarn::simhost::SimState>& states) {
    // Starting from an empty vector keeps the indexes meaningful: states[0] is the prepared host
    // and states[n] is the host after frame n, so an index matches the frame numbers that frameOps
    // takes.
    states.clear();
    return tarn::test::runExample(name, [&](const tarn::simhost::SimHost& host) { states.push_back(host.state); });
}

// Keeps trace order and renders each entry through show, so tests compare whole strings. Entries
// of other event kinds are skipped even when their op has the same name.
std::vector<std::string> frameOps(const tarn::simhost::Trace& trace, std::int32_t frame, const std::string& op) {
    std::vector<std::string> out;
    for (const TraceEntry& e : trace) {
        if (e.frame == frame && e.event == TraceEvent::hudDraw && e.op == op) out.push_back(show(e));
    }
    return out;
}

// Between the two frames only the alpha may change, 255 to 155; the three colour channels must
// stay as they were.
TEST(StatusExamples, Money) {
    std::vector<tarn::simhost::SimState> states;
    const auto trace = runExample("status_money.json", states);
    EXPECT_EQ(frameOps(trace, 1, "print_text"), std::vector<std::string>{"print_text 1845.75 72.32 \"$1500\""});
    EXPECT_EQ(frameOps(trace, 1, "set_text_colour"), std::vector<std::string>{"set_text_colour (89 150 115 255)"});
    EXPECT_EQ(frameOps(trace, 2, "set_text_colour"), std::vector<std::string>{"set_text_colour (89 150 115 155)"});
}

TEST(StatusExamples, WeaponAndAmmunition) {
    std::vector<tarn::simhost::SimState> states;
    const auto trace = runExample("status_weapon_ammo.json", states);
    // The whole vector is compared, so count and order both matter: "12" has to be printed after
    // "68 12", at the very same coordinates.
    const std::vector<std::string> first{"print_text 1845.75 72.32 \"$0\"", "print_text 1848.00 180.80 \"68 12\"",
                                         "print_text 1848.00 180.80 \"12\""};
    EXPECT_EQ(frameOps(trace, 1, "print_text"), first);
    const auto quads = frameOps(trace, 2, "draw_sprite_quad");
    // Stops the test before quads[0] is read from an empty vector.
    ASSERT_EQ(quads.size(), 1u);
    // The corners come as two pairs, the larger y first. The quad spans 1863.75 - 1607.25 = 256.5
    // pixels across and 407.41 - 132.59 = 274.82 pixels down.
    EXPECT_EQ(quads[0],
              "draw_sprite_quad 22 (1607.25 407.41) (1863.75 407.41) (1607.25 132.59) (1863.75 132.59) "
              "(255 255 255 255)");
}

TEST(StatusExamples, WantedStars) {
    std::vector<tarn::simhost::SimState> states;
    const auto trace = runExample("status_wanted_stars.json", states);
    // Entry f - 1 belongs to frame f: no sprite quads through frame 4, then nine in every frame
    // from 5 to 10.
    const std::size_t expected[] = {0, 0, 0, 0, 9, 9, 9, 9, 9, 9};
    for (std::int32_t f = 1; f <= 10; ++f) {
        EXPECT_EQ(frameOps(trace, f, "draw_sprite_quad").size(), expected[f - 1]) << "frame " << f;
    }
}

TEST(StatusExamples, ZoneAndVehicleNames) {
    std::vector<tarn::simhost::SimState> states;
    const auto trace = runExample("status_names.json", states);
    // The prepared state plus one for each of 84 frames. It is an ASSERT because the fixed indexes
    // below, up to 80, would otherwise read past the end.
    ASSERT_EQ(states.size(), 85u);
    EXPECT_EQ(states[62].zone_name_state, 2);
    EXPECT_EQ(states[62].zone_name_fade, 992);
    EXPECT_EQ(states[63].zone_name_state, 1);
    EXPECT_EQ(states[70].zone_name_state, 3);
    // The shown time is the same after frames 75 and 77, yet frame 76 between them still has to
    // print the name once.
    EXPECT_EQ(states[77].zone_name_shown_ms, states[75].zone_name_shown_ms);
    EXPECT_EQ(frameOps(trace, 76, "print_text_variant").size(), 1u);
    EXPECT_EQ(states[80].zone_name_state, 4);
    EXPECT_EQ(states[80].zone_name_shown_ms, 21);
}

TEST(StatusExamples, Subtitle) {
    std::vector<tarn::simhost::SimState> states;
    const auto trace = runExample("status_subtitle.json", states);
    // Frame 2 must be a gap and not the end: the same text returns in frame 3 at the same
    // position.
    const std::vector<std::string> shown{"print_text 946.50 966.70 \"Follow the van.\""};
    EXPECT_EQ(frameOps(trace, 1, "print_text"), shown);
    EXPECT_TRUE(frameOps(trace, 2, "print_text").empty());
    EXPECT_EQ(frameOps(trace, 3, "print_text"), shown);
}

}  // namespace
