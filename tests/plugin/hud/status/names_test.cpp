// The zone and vehicle names: their state machines frame by frame, how the twins push each other out,
// the subtitle freeze, the host's mode scales and the text setups.
#include <gtest/gtest.h>

#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// Drives the two name readouts one host frame at a time: a test writes names, states, fade levels
// and counters straight into the simulated host state, runs frames, then reads back those fields
// and the trace of draw calls. The five numbers here are the values the two state fields take.
// Fade levels run from 0 to 1000, and while a name fades its alpha is level * 0.001 * 255, cut to
// a whole number. The fixture starts the plugin before the test body runs, so what a test writes
// is what its next frame begins with.
constexpr int kIdle = 0, kShown = 1, kIn = 2, kOut = 3, kReplacing = 4;

// A name printed in a frame, with the alpha of the text colour in force.
struct Printed {
    std::string text;
    std::int64_t alpha;
};

// Walks the frame's HUD entries in order and remembers the last text colour set, because a print
// entry carries no colour of its own. An alpha of -1 means that no colour had been set before the
// print.
std::vector<Printed> printedNames(const tarn::test::PluginHost& h, std::int32_t frame) {
    std::vector<Printed> out;
    std::int64_t alpha = -1;
    for (const TraceEntry& e : hudEntries(h, frame)) {
        if (e.op == "set_text_colour") alpha = alphaOf(e.args[0]);
        if (e.op == "print_text_variant") out.push_back({e.args[2].text, alpha});
    }
    return out;
}

// The twelve entries that end in the print of `text`.
std::vector<TraceEntry> nameBlock(const tarn::test::PluginHost& h, std::int32_t frame, const std::string& text) {
    const auto entries = hudEntries(h, frame);
    const auto print = findText(entries, "print_text_variant", text);
    // The index is unsigned, so a print with fewer than 11 entries before it must be turned away
    // before the subtraction. Callers see an empty block, the same as for a name that was not
    // printed.
    if (!print || *print < 11) return {};
    return slice(entries, *print - 11, *print);
}

struct Names : ::testing::Test {
    tarn::test::PluginHost h;
    // Bound to the host's state, so `h` has to stay declared above it: members are initialised in
    // the order of their declaration.
    tarn::simhost::SimState& s = h.state();

    void SetUp() override { startWithDefaults(h); }

    void frame() { h.host().runFrame(); }
    // The number of the latest frame run. The first frame() gives 1, so it can be passed directly
    // to the trace helpers.
    std::int32_t now() { return h.host().frameNumber(); }

    // A zone name already on screen.
    void zoneShown(const std::u16string& text, std::int32_t shownMs) {
        s.zone_name_text = s.makeName(text);
        // A text id that differs from the previous one counts as a new name. Keeping the two equal
        // makes the next frame carry on with the shown name instead of starting a replacement.
        s.zone_name_previous = s.zone_name_text;
        s.zone_name_state = kShown;
        s.zone_name_fade = 1000;
        s.zone_name_shown_ms = shownMs;
    }
    // The vehicle has a third id, the name it really draws. It lags behind the text id during a
    // replacement, so all three must agree for a name that is steadily on screen.
    void vehicleShown(const std::u16string& text, std::int32_t shownMs) {
        s.vehicle_name_text = s.makeName(text);
        s.vehicle_name_previous = s.vehicle_name_text;
        s.vehicle_name_shown = s.vehicle_name_text;
        s.vehicle_name_state = kShown;
        s.vehicle_name_fade = 1000;
        s.vehicle_name_shown_ms = shownMs;
    }
    void subtitle(const std::u16string& text) {
        // Cleared first, so a shorter text leaves no tail of a longer one, and an empty text
        // removes the subtitle. The text has to fit the buffer.
        s.subtitle_text.fill(0);
        std::copy(text.begin(), text.end(), s.subtitle_text.begin());
    }
};

TEST_F(Names, ZoneFadesInByWholeMillisecondsAndIsOpaqueInThe63rdFrame) {
    s.zone_name_text = s.makeName(u"Dovra Heights");
    // 62 frames reach 62 * 16 = 992, the last level below 1000. The 63rd would give 1008, which is
    // clamped and ends the fade.
    for (int n = 1; n <= 62; ++n) {
        frame();
        ASSERT_EQ(s.zone_name_state, kIn) << "frame " << n;
        ASSERT_EQ(s.zone_name_fade, 16 * n) << "frame " << n;  // 16.67 ms a frame, the fraction lost
        ASSERT_EQ(s.zone_name_shown_ms, 16 * n) << "frame " << n;
    }
    const auto first = printedNames(h, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "Dovra Heights");
    EXPECT_EQ(first[0].alpha, 4);  // 16 * 0.001 * 255
    frame();
    EXPECT_EQ(s.zone_name_state, kShown);
    EXPECT_EQ(s.zone_name_fade, 1000);  // 1008 clamped
    ASSERT_EQ(printedNames(h, 63).size(), 1u);
    EXPECT_EQ(printedNames(h, 63)[0].alpha, 255);
}

TEST_F(Names, ZoneFadesOutOnceTheCounterPasses10000AndThenIdlesUnseen) {
    zoneShown(u"Pralo Flats", 9984);
    frame();  // the counter was 9984: held
    EXPECT_EQ(s.zone_name_state, kShown);
    EXPECT_EQ(s.zone_name_shown_ms, 10000);
    frame();  // 10000 is not past the hold
    EXPECT_EQ(s.zone_name_state, kShown);
    frame();  // 10016 is
    // The frame that notices the counter only switches the state. The level stays at 1000 and the
    // name is still drawn opaque; the first step down comes a frame later.
    EXPECT_EQ(s.zone_name_state, kOut);
    EXPECT_EQ(s.zone_name_fade, 1000);
    EXPECT_EQ(printedNames(h, now())[0].alpha, 255);

    int previousFade = 1000;
    while (s.zone_name_state == kOut) {
        frame();
        ASSERT_LT(s.zone_name_fade, previousFade);
        previousFade = s.zone_name_fade;
        // Ends the test if the fade never finishes, so a broken state machine cannot loop forever.
        // The strict fall asserted above catches a level that sticks.
        ASSERT_LT(now(), 200);
    }
    EXPECT_EQ(s.zone_name_state, kIdle);
    EXPECT_EQ(s.zone_name_fade, 0);
    // Idle: 0 becomes 3 without drawing, 3 ends at once at level 0.
    for (int i = 0; i < 4; ++i) {
        frame();
        EXPECT_EQ(s.zone_name_state, i % 2 == 0 ? kOut : kIdle);
        for (const Printed& p : printedNames(h, now())) EXPECT_EQ(p.alpha, 0);
        if (i % 2 == 0) {
            EXPECT_TRUE(printedNames(h, now()).empty());
        }
    }
}

TEST_F(Names, ZoneReplacedPrintsTheNewNameFadingOutThenInWithItsCounterRunningOn) {
    // A change is recognised by id and not by text: the same words under a new id go through the
    // whole replacement as well.
    for (const std::u16string& next : {std::u16string(u"Sorv Docks"), std::u16string(u"Pralo Flats")}) {
        SCOPED_TRACE(next == u"Sorv Docks" ? "another name" : "the same name again");
        zoneShown(u"Pralo Flats", 3000);
        s.zone_name_text = s.makeName(next);  // a new pointer either way
        frame();
        EXPECT_EQ(s.zone_name_state, kReplacing);
        // 1000 - 16.67 = 983.33, cut to 983. The lost fraction makes a fade-out drop 17 a frame,
        // while a fade-in gains only 16.
        EXPECT_EQ(s.zone_name_fade, 983);
        // The counter stood at 3000; the replacement sets it to 5 and the same frame then adds its
        // 16 ms.
        EXPECT_EQ(s.zone_name_shown_ms, 5 + 16);
        const auto p = printedNames(h, now());
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].text, next == u"Sorv Docks" ? "Sorv Docks" : "Pralo Flats");
        EXPECT_EQ(p[0].alpha, 250);  // 983 * 0.001 * 255
        std::int32_t counter = s.zone_name_shown_ms;
        while (s.zone_name_state == kReplacing) {
            frame();
            ASSERT_EQ(s.zone_name_shown_ms, counter + 16);
            counter = s.zone_name_shown_ms;
            ASSERT_LT(now(), 300);
        }
        EXPECT_EQ(s.zone_name_state, kIn);
        EXPECT_EQ(s.zone_name_fade, 0);
        // At 17 a frame the fade-out takes about 59 frames, which puts the counter well above 5 +
        // 16 * 50 = 805. A restart on entering the fade-in would leave it near 16.
        EXPECT_GT(s.zone_name_shown_ms, 5 + 16 * 50);  // kept, not restarted
    }
}

TEST_F(Names, VehicleReplacedFadesTheOldNameOutBeforeTheNewOneStarts) {
    vehicleShown(u"Sentinel", 4000);
    const tarn::simhost::NameId next = s.makeName(u"Banshee");
    s.vehicle_name_text = next;
    frame();
    EXPECT_EQ(s.vehicle_name_state, kReplacing);
    // Restarted from 0 and advanced in the same frame. The zone's replacement starts from 5
    // instead, so the twins cannot share this expectation.
    EXPECT_EQ(s.vehicle_name_shown_ms, 16);
    while (s.vehicle_name_state == kReplacing) {
        // Checked before the next frame runs, so every frame still in the replacing state is
        // covered. The frame that leaves that state already prints the new name and is examined
        // after the loop.
        const auto p = printedNames(h, now());
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(p[0].text, "Sentinel");
        frame();
        ASSERT_LT(now(), 300);
    }
    EXPECT_EQ(s.vehicle_name_state, kIn);
    // Only now does the drawn id take over the new name, at level 0. The fade-in therefore starts
    // with a print at alpha 0.
    EXPECT_EQ(s.vehicle_name_shown, next);
    EXPECT_EQ(s.vehicle_name_fade, 0);
    EXPECT_EQ(s.vehicle_name_shown_ms, 16);  // restarted from 0 in this frame
    const auto p = printedNames(h, now());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "Banshee");
    EXPECT_EQ(p[0].alpha, 0);
}

TEST_F(Names, SubtitleFreezesBothCountersAndHidesOnlyTheVehicleName) {
    zoneShown(u"Dovra Heights", 5000);
    vehicleShown(u"Sentinel", 300);
    // Written directly, so no name starts in this frame and the zone is not pushed out. A level of
    // 100 leaves room to see the fade move by 16 while the counter stands still.
    s.vehicle_name_state = kIn;
    s.vehicle_name_fade = 100;
    subtitle(u"Get in the car.");
    frame();
    EXPECT_EQ(s.zone_name_shown_ms, 5000);
    EXPECT_EQ(s.vehicle_name_shown_ms, 300);
    EXPECT_EQ(s.vehicle_name_fade, 116);  // its fade goes on
    const auto p = printedNames(h, now());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "Dovra Heights");
    subtitle(u"");
    frame();
    // The counters resume from the frozen values, 5000 + 16 and 300 + 16; the time under the
    // subtitle is not made up for.
    EXPECT_EQ(s.zone_name_shown_ms, 5016);
    EXPECT_EQ(s.vehicle_name_shown_ms, 316);
    EXPECT_EQ(printedNames(h, now()).size(), 2u);
}

TEST_F(Names, EachTwinStartingANamePushesTheOtherOut) {
    struct Case {
        int before;
        int after;
    };
    // A twin that is shown or fading in turns to fading out. One already fading out stays so, and
    // one being replaced keeps its state, since its own new name is still to come.
    const Case cases[] = {{kShown, kOut}, {kIn, kOut}, {kOut, kOut}, {kReplacing, kReplacing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // A vehicle entered while a zone name is up.
        zoneShown(u"Dovra Heights", 2000);
        s.zone_name_state = c.before;
        s.vehicle_name_state = kIdle;
        s.vehicle_name_text = s.makeName(u"Sentinel");
        frame();
        EXPECT_EQ(s.vehicle_name_state, kIn);
        EXPECT_EQ(s.zone_name_state, c.after);
        // A zone entered while a vehicle name is up.
        vehicleShown(u"Sentinel", 2000);
        s.vehicle_name_state = c.before;
        s.zone_name_state = kIdle;
        s.zone_name_fade = 0;
        s.zone_name_text = s.makeName(u"Sorv Docks");
        frame();
        EXPECT_EQ(s.zone_name_state, kIn);
        EXPECT_EQ(s.vehicle_name_state, c.after);
    }
}

TEST_F(Names, LeavingTheVehicleClearsAtOnceAndTheSameVehicleStartsAgain) {
    vehicleShown(u"Sentinel", 2000);
    const tarn::simhost::NameId sentinel = s.vehicle_name_text;
    s.vehicle_name_text = -1;
    frame();
    EXPECT_EQ(s.vehicle_name_state, kIdle);
    EXPECT_EQ(s.vehicle_name_fade, 0);
    EXPECT_EQ(s.vehicle_name_shown_ms, 0);
    // Forgetting the previous id is what lets the same id count as a new name when it comes back
    // below.
    EXPECT_EQ(s.vehicle_name_previous, -1);
    EXPECT_TRUE(printedNames(h, now()).empty());
    s.vehicle_name_text = sentinel;
    frame();
    EXPECT_EQ(s.vehicle_name_state, kIn);
    EXPECT_EQ(s.vehicle_name_fade, 16);
}

TEST_F(Names, NullZoneNameChangesNothing) {
    zoneShown(u"Dovra Heights", 2000);
    // A shown zone whose state machine runs has its level put back to 1000, so 640 surviving the
    // frame proves that the whole step was skipped. A null vehicle name, in contrast, clears its
    // state.
    s.zone_name_fade = 640;
    s.zone_name_text = -1;
    frame();
    EXPECT_EQ(s.zone_name_state, kShown);
    EXPECT_EQ(s.zone_name_fade, 640);
    EXPECT_EQ(s.zone_name_shown_ms, 2000);
    EXPECT_TRUE(printedNames(h, now()).empty());
}

TEST_F(Names, ZoneSetToIdleFromOutsideFadesOutFromItsLevel) {
    zoneShown(u"Dovra Heights", 2000);
    s.zone_name_state = kIdle;  // as a mission title does
    frame();
    // The name id has not changed, so idle leads to fading out and not to a fresh start. This
    // frame does not even make the text settings; drawing resumes a frame later, one step below
    // the kept 1000.
    EXPECT_EQ(s.zone_name_state, kOut);
    EXPECT_TRUE(printedNames(h, now()).empty());
    EXPECT_TRUE(withOp(hudEntries(h, now()), "set_text_option_b").empty());
    frame();
    EXPECT_EQ(s.zone_name_fade, 983);
    ASSERT_EQ(printedNames(h, now()).size(), 1u);
    EXPECT_EQ(printedNames(h, now())[0].alpha, 250);
}

TEST_F(Names, StatesOutsideTheTableDrawOpaqueZoneAndInvisibleVehicle) {
    zoneShown(u"Dovra Heights", 2000);
    vehicleShown(u"Sentinel", 2000);
    s.zone_name_state = 7;
    s.vehicle_name_state = -1;
    s.zone_name_text = s.makeName(u"Sorv Docks");  // a change in such a state changes nothing
    frame();
    EXPECT_EQ(s.zone_name_state, 7);
    EXPECT_EQ(s.vehicle_name_state, -1);
    // The vehicle's print comes before the zone's in the trace. The vehicle prints its drawn name,
    // the zone its current text, which is why the changed zone name appears at once.
    const auto p = printedNames(h, now());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "Sentinel");
    EXPECT_EQ(p[0].alpha, 0);
    EXPECT_EQ(p[1].text, "Sorv Docks");
    EXPECT_EQ(p[1].alpha, 255);
}

TEST_F(Names, ShownZoneRestoresItsFadeLevelWhileTheVehicleKeepsIts) {
    zoneShown(u"Dovra Heights", 2000);
    vehicleShown(u"Sentinel", 2000);
    s.zone_name_fade = 400;
    s.vehicle_name_fade = 400;
    frame();
    EXPECT_EQ(s.zone_name_fade, 1000);
    EXPECT_EQ(s.vehicle_name_fade, 400);
    const auto p = printedNames(h, now());
    ASSERT_EQ(p.size(), 2u);
    // In the shown state alpha does not come from the level: 400 would give 102, yet both print
    // 255.
    EXPECT_EQ(p[0].alpha, 255);
    EXPECT_EQ(p[1].alpha, 255);
}

TEST_F(Names, TextSetupsInOrderAtTheirCorners) {
    zoneShown(u"Dovra Heights", 2000);
    vehicleShown(u"Sentinel", 2000);
    frame();
    // Seven settings shared by the twins; each case adds five entries, which makes the twelve that
    // nameBlock cuts out. At 1080 / 448 pixels a unit, the two heights are 388 and 408 units: 388
    // * 1080 / 448 = 935.36.
    const std::vector<std::string> common{
        "set_text_option_a off",   "set_text_proportional on", "set_text_background off", "set_text_scale 1.01 2.41",
        "set_text_right_align on", "set_text_right_wrap 0.00", "set_text_option_b off",
    };
    struct Case {
        const char* name;
        std::vector<std::string> rest;  // the twins set font and edge in different orders
    };
    const Case cases[] = {
        {"Sentinel",
         {"set_text_font 0", "set_text_edge 2", "set_text_edge_colour (0 0 0 255)", "set_text_colour (194 165 120 255)",
          "print_text_variant 1848.00 935.36 \"Sentinel\""}},
        {"Dovra Heights",
         {"set_text_edge 2", "set_text_edge_colour (0 0 0 255)", "set_text_font 0", "set_text_colour (152 154 82 255)",
          "print_text_variant 1848.00 983.57 \"Dovra Heights\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(show(nameBlock(h, now(), c.name)), expected);
    }
}

TEST_F(Names, HostModeScales) {
    struct Case {
        std::int32_t mode;
        const char* zoneScale;
        const char* vehicleScale;
    };
    // Mode 3 changes only the vehicle's scale and mode 4 changes both, each to its own values.
    // Modes 0 and 5 show that the neighbours keep the ordinary scale.
    const Case cases[] = {
        {0, "set_text_scale 1.01 2.41", "set_text_scale 1.01 2.41"},
        {3, "set_text_scale 1.01 2.41", "set_text_scale 0.86 2.41"},
        {4, "set_text_scale 3.06 4.34", "set_text_scale 0.86 2.41"},
        {5, "set_text_scale 1.01 2.41", "set_text_scale 1.01 2.41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        zoneShown(u"Dovra Heights", 2000);
        vehicleShown(u"Sentinel", 2000);
        s.host_mode_value = c.mode;
        frame();
        const auto zone = nameBlock(h, now(), "Dovra Heights");
        const auto vehicle = nameBlock(h, now(), "Sentinel");
        ASSERT_EQ(zone.size(), 12u);
        ASSERT_EQ(vehicle.size(), 12u);
        // Entry 3 of the twelve is the scale. The size checks above keep the index valid when a
        // name was not printed.
        EXPECT_EQ(show(zone[3]), c.zoneScale);
        EXPECT_EQ(show(vehicle[3]), c.vehicleScale);
    }
}

TEST_F(Names, BlockedZoneAndVehicleWithoutAShownNameSetUpButDoNotPrint) {
    zoneShown(u"Dovra Heights", 2000);
    vehicleShown(u"Sentinel", 2000);
    // Only the drawn id is cleared. The text id still names a vehicle, so the state machine treats
    // it as present and its counter goes on.
    s.vehicle_name_shown = -1;
    s.zone_name_block = 1;
    frame();
    EXPECT_TRUE(printedNames(h, now()).empty());
    // Both set their text state all the same.
    EXPECT_EQ(withOp(hudEntries(h, now()), "set_text_option_b").size(), 2u);
    EXPECT_EQ(s.zone_name_shown_ms, 2016);
    EXPECT_EQ(s.vehicle_name_shown_ms, 2016);
}

}  // namespace
