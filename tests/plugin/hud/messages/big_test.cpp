// Big message slots through the loaded plugin: starting frames, the fade-in,
// hold and fade-out timing, the odd-job messages and the odd-job result cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/messages/messages_support.h"

namespace {

using namespace tarn::test::messages;

// The message pass alone: the HUD pass is blocked, the message pass is not.
void startMessagePass(tarn::test::PluginHost& h, float ts = 1.0f) {
    // Blocking the HUD pass keeps its calls out of the trace, so the tests below can compare whole
    // call lists.
    h.state().hud_blocked = 1;
    // A step of 1.0 stands for 20 ms (1.0 / 50 * 1000), the frame length behind most numbers in
    // these tests.
    h.state().frame_step = ts;
    h.start();
}

// Each slot's test text: 0 the big message, 1 the mission title, 3 and 4 the
// odd-job messages, 5 the odd-job result (slot 2 is not drawn here).
void fillSlots(tarn::simhost::SimState& s, std::initializer_list<std::size_t> slots) {
    // The array index is the slot number, so slot 2 keeps an empty placeholder; without it the
    // odd-job texts would move down one slot.
    constexpr std::u16string_view kTexts[] = {u"BIG", u"TITLE", u"", u"ODD A", u"ODD B", u"RESULT"};
    for (std::size_t slot : slots) put(s.big_message_texts[slot], kTexts[slot]);
}

// Runs one frame and gives the plugin's own calls in its HUD phase. The frame number is read after
// the run, so it names the frame just finished, and host state read afterwards is that frame's
// result.
std::vector<TraceEntry> frame(tarn::test::PluginHost& h) {
    h.host().runFrame();
    return ownEntries(h, h.host().frameNumber());
}

// The alpha of the last text colour set before the last print of a frame.
int lastPrintAlpha(const std::vector<TraceEntry>& entries) {
    // -1 stands for "no print" or "no colour before the print", which keeps it apart from a text
    // that is printed with alpha 0.
    int alpha = -1;
    for (const TraceEntry& e : entries) {
        if (e.op == "set_text_colour") alpha = static_cast<int>(colourOf(e)[3]);
        // The scan ends at the first print, so in a frame with several texts the result belongs to
        // the one drawn first.
        if (e.op == "print_text") return alpha;
    }
    return -1;
}

// A new text in slot 0 or 1 takes one frame to set up its in-use time (1) and slide value (-60),
// and is first printed in the frame after that.
TEST(BigMessages, StartingFrameDrawsNothingAndTheNextDrawsOneFadeStep) {
    for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(slot);
        tarn::test::PluginHost h;
        startMessagePass(h);
        // Starts at 1 so that both outcomes can be seen: the title sets it to 0, the big message
        // leaves it alone.
        h.state().zone_name_state = 1;
        put(h.state().big_message_texts[slot], u"HELLO");

        const auto first = frame(h);
        EXPECT_TRUE(printedTexts(first).empty());
        EXPECT_EQ(h.state().message_in_use_times[slot], 1.0f);
        EXPECT_EQ(h.state().message_slide_values[slot], -60.0f);
        // A mission title ends a zone name being shown; the big message does not.
        EXPECT_EQ(h.state().zone_name_state, slot == 1 ? 0 : 1);

        const auto second = frame(h);
        ASSERT_EQ(printedTexts(second), std::vector<std::string>{"HELLO"});
        // ts 1.0: ms = 20, one fade step = 6.
        EXPECT_EQ(lastPrintAlpha(second), 6);
        const auto edge = only(second, "set_text_edge_colour");
        ASSERT_EQ(edge.size(), 1u);
        // The edge is dark grey for the title and black for the big message; its alpha follows the
        // text's, here 6.
        const long grey = slot == 1 ? 40 : 0;
        EXPECT_EQ(colourOf(edge[0]), (std::vector<long>{grey, grey, grey, 6}));
        // The slide moves 0.3 per ms: -60 + 0.3 * 20 = -54.
        EXPECT_FLOAT_EQ(h.state().message_slide_values[slot], -54.0f);
    }
}

// Compares the whole call list in order, so an added, dropped or swapped text setting fails the
// test even when the printed text is right.
TEST(BigMessages, BigMessageMakesExactlyItsTextSetup) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    put(h.state().big_message_texts[0], u"WASTED");
    // The starting frame prints nothing; only the next one holds the setup under test.
    frame(h);
    const auto e = frame(h);
    const std::vector<std::string> expected{"set_text_option_a", "set_text_background", "set_text_option_b",
                                            "set_text_scale", "set_text_proportional", "set_text_centre",
                                            "set_text_centre_width", "set_text_font", "text_option_c", "set_text_edge",
                                            "set_text_edge_colour", "set_text_colour", "print_text",
                                            // drawMissionMessages with nothing else to draw
                                            "set_render_state", "set_render_state", "set_render_state"};
    // Must be an ASSERT: the lines below index into the list by position, which holds only when
    // the order matches.
    ASSERT_EQ(opsOf(e), expected);
    EXPECT_FALSE(e[0].args[0].boolean);
    EXPECT_FALSE(e[1].args[0].boolean);
    EXPECT_FALSE(e[2].args[0].boolean);
    EXPECT_TRUE(e[4].args[0].boolean);
    EXPECT_TRUE(e[5].args[0].boolean);
    EXPECT_FLOAT_EQ(e[6].args[0].real, 1383.75f);  // sx(615) at 1920 x 1080
    EXPECT_EQ(e[7].args[0].integer, 2);
    EXPECT_EQ(e[9].args[0].integer, 2);
    EXPECT_FLOAT_EQ(e[12].args[0].real, 960.0f);
    // sy scales by 1080 / 448, so sy(18) = 43.392857 and the text sits that far above the middle
    // of the screen.
    EXPECT_FLOAT_EQ(e[12].args[1].real, 540.0f - 43.392857f);  // H / 2 - sy(18)
}

// The title is set up after the three render states, unlike the big message, which comes before
// them. Its scale is a fixed pair in some host states and another value otherwise.
TEST(BigMessages, MissionTitleMakesExactlyItsTextSetupAndPicksItsScale) {
    struct Case {
        std::uint8_t compact;
        std::int32_t mode;
        bool fixedScale;
    };
    // Either condition alone selects the fixed scale: a set compact flag, or mode 4. Mode 3 is the
    // near miss that must not select it.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 4, true}, {0, 3, false}, {1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "compact " << int(c.compact) << " mode " << c.mode);
        tarn::test::PluginHost h;
        startMessagePass(h);
        h.state().title_compact_flag = c.compact;
        h.state().host_mode_value = c.mode;
        put(h.state().big_message_texts[1], u"THE TITLE");
        frame(h);
        const auto e = frame(h);
        const std::vector<std::string> expected{"set_render_state",      "set_render_state",    "set_render_state",
                                                "set_text_option_a",     "set_text_background", "set_text_scale",
                                                "set_text_proportional", "set_text_right_wrap", "set_text_right_align",
                                                "set_text_font",         "set_text_edge",       "set_text_edge_colour",
                                                "set_text_colour",       "print_text"};
        ASSERT_EQ(opsOf(e), expected);
        EXPECT_EQ(e[7].args[0].real, 0.0f);
        EXPECT_TRUE(e[8].args[0].boolean);
        EXPECT_EQ(e[9].args[0].integer, 0);
        EXPECT_EQ(e[10].args[0].integer, 2);
        // (sx(0.884), sy(1.36)) at 1920 x 1080
        const bool fixed =
            std::fabs(e[5].args[0].real - 1.989f) < 1e-5f && std::fabs(e[5].args[1].real - 3.2785714f) < 1e-5f;
        // The non-fixed cases only have to differ from the fixed pair; the scale taken from the
        // layout is checked in the next test.
        EXPECT_EQ(fixed, c.fixedScale);
    }
}

// Gives each setting a value of its own, so a member that reads the wrong layout or palette line
// shows up as a wrong position or colour.
TEST(BigMessages, LayoutAndPaletteReachEachMember) {
    tarn::test::PluginHost h;
    h.writeFile(tarn::asset_path::kLayout.text,
                "RADAR_TYPE = 4\nBIGTEXT_SCALE = 0.5 1.2\nMISSION_RIGHT = 30\nMISSION_BOTTOM = 50\n"
                "ODDJOB_CENTRE = 40\nODDJOB_RESULT_CENTRE = 20\n");
    // All four colours carry alpha 77, so the printed alpha tells its source: 77 comes from the
    // palette, 6 from the slot's own fade.
    h.writeFile(tarn::asset_path::kDovraPreset.text,
                "BIGMESSAGE_COLOR = 1 2 3 77\nMISSIONTITLE_COLOR = 4 5 6 77\n"
                "ODDJOB_COLOR = 7 8 9 77\nODDJOB2_COLOR = 10 11 12 77\n");
    startMessagePass(h);
    auto& s = h.state();
    // The title is left out at first, because it would hide slots 4 and 5 and their prints could
    // not be checked.
    fillSlots(s, {0, 3, 4, 5});
    frame(h);
    auto e = frame(h);

    struct Member {
        const char* text;
        std::vector<long> colour;  // slots 0 and 1 take their own alpha, 3, 4, 5 the palette's
        float x, y;                // pixels at 1920 x 1080
    };
    // Finds the print of one text and checks the calls that lead up to it. The colour must be the
    // call directly before the print, while the scale lies further back.
    const auto check = [](const std::vector<TraceEntry>& entries, const Member& m) {
        SCOPED_TRACE(m.text);
        const std::size_t at = tarn::test::messages::printIndex(entries, m.text);
        // printIndex gives entries.size() for a missing text; stopping here keeps the reads below
        // inside the list.
        ASSERT_LT(at, entries.size());
        ASSERT_EQ(entries[at - 1].op, "set_text_colour");
        EXPECT_EQ(colourOf(entries[at - 1]), m.colour);
        EXPECT_FLOAT_EQ(entries[at].args[0].real, m.x);
        EXPECT_FLOAT_EQ(entries[at].args[1].real, m.y);
        // Walking back from the print finds the nearest scale call, which is this text's own and
        // not that of a text drawn earlier in the frame.
        std::size_t scale = at;
        while (scale > 0 && entries[scale].op != "set_text_scale") --scale;
        EXPECT_FLOAT_EQ(entries[scale].args[0].real, 1.125f);      // sx(0.5)
        EXPECT_FLOAT_EQ(entries[scale].args[1].real, 2.8928571f);  // sy(1.2)
    };
    check(e, {"BIG", {1, 2, 3, 6}, 960.0f, 496.60714f});
    // ODDJOB_CENTRE lifts only slot 3: 337.5 - 96.42857 = 241.07143. Slot 4 stays at sy(140),
    // whatever the setting.
    check(e, {"ODD A", {7, 8, 9, 77}, 960.0f, 241.07143f});      // sy(140) - sy(40)
    check(e, {"ODD B", {7, 8, 9, 77}, 960.0f, 337.5f});          // sy(140)
    check(e, {"RESULT", {10, 11, 12, 77}, 960.0f, 491.78571f});  // H / 2 - sy(20)

    put(s.big_message_texts[1], u"TITLE");
    // The title's starting frame; it is printed in the next one, again with alpha 6.
    frame(h);
    e = frame(h);
    check(e, {"TITLE", {4, 5, 6, 6}, 1852.5f, 959.46429f});  // W - sx(30), H - sy(50)
}

// Follows a message from start to end and measures three phases from the state after each frame.
// While the text slides in, the in-use time stays at 1; then it grows by the step up to 120; then
// the alpha falls to 0 and the slot's text is emptied.
TEST(BigMessages, FadeInGrowsWithTheWidthHoldIs119StepUnitsFadeOut850Ms) {
    struct Case {
        std::size_t slot;
        std::int32_t w, h;
        float ts;
        float fadeInMs;  // (W - sx(20) + 60) / 0.3
    };
    const Case cases[] = {
        {0, 640, 480, 1.0f, 2266.7f},
        {0, 1920, 1080, 1.0f, 6450.0f},
        {0, 1920, 1080, 0.5f, 6450.0f},
        {1, 1920, 1080, 1.0f, 6450.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " " << c.w << "x" << c.h << " ts " << c.ts);
        tarn::test::PluginHost h;
        h.state().screen_width = c.w;
        h.state().screen_height = c.h;
        startMessagePass(h, c.ts);
        put(h.state().big_message_texts[c.slot], u"MSG");
        // Frame length in ms: 20 for a step of 1.0, 10 for 0.5. The phases last equally long in
        // ms, so the half step needs about twice the frames.
        const float ms = c.ts / 50.0f * 1000.0f;

        struct Sample {
            float inUse;
            int alpha;
            bool emptied;
        };
        std::vector<Sample> samples;
        frame(h);  // the starting frame
        // The slowest case takes roughly 970 frames (645 in, 238 hold, 85 out), so the limit of
        // 5000 only stops a message that never ends.
        for (int i = 0; i < 5000 && h.state().big_message_texts[c.slot][0] != 0; ++i) {
            const auto e = frame(h);
            samples.push_back({h.state().message_in_use_times[c.slot], lastPrintAlpha(e),
                               h.state().big_message_texts[c.slot][0] == 0});
        }
        ASSERT_FALSE(samples.empty());
        ASSERT_TRUE(samples.back().emptied);
        // The frame that empties the slot still prints its text, at alpha 0; -1 here would mean
        // that it printed nothing.
        EXPECT_EQ(samples.back().alpha, 0);

        std::size_t fadeIn = 0, hold = 0, firstFull = 0, fadeStart = 0;
        // The starting frame has already set the in-use time to 1, so the first sample must not
        // count as growth.
        float prevInUse = 1.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Exact float comparison works here: the value rests at 1 during the slide, and steps
            // of 1.0 and 0.5 add up to 120 without rounding.
            if (samples[i].inUse == 1.0f) ++fadeIn;
            if (samples[i].inUse > prevInUse) ++hold;
            // Stored as i + 1, a count of drawn frames, so 0 can stand for "not found yet".
            if (firstFull == 0 && samples[i].alpha == 255) firstFull = i + 1;
            // 0 can mean "not found" here as well, because the in-use time starts at 1 and cannot
            // be 120 in the first sample.
            if (fadeStart == 0 && samples[i].inUse == 120.0f) fadeStart = i;
            prevInUse = samples[i].inUse;
        }
        const std::size_t fadeOut = samples.size() - fadeStart;
        // Phases end on whole frames, hence a tolerance of one frame: 6450 ms is 322.5 frames of
        // 20 ms, so 322 or 323 both pass.
        EXPECT_NEAR(static_cast<float>(fadeIn) * ms, c.fadeInMs, ms);
        // Full alpha comes long before the slide ends: at 6 per frame, 255 is reached in the 43rd
        // drawn frame, about 850 ms in.
        EXPECT_NEAR(static_cast<float>(firstFull) * ms, 850.0f, ms);
        EXPECT_NEAR(static_cast<float>(hold) * c.ts, 119.0f, c.ts);
        EXPECT_NEAR(static_cast<float>(fadeOut) * ms, 850.0f, ms);

        // The emptied slot goes idle: in-use time back to 0, nothing drawn.
        const auto idle = frame(h);
        EXPECT_TRUE(printedTexts(idle).empty());
        EXPECT_EQ(h.state().message_in_use_times[c.slot], 0.0f);
    }
}

// The title resets the zone name's state to 0. The name then misses one frame and comes back in
// state 3, fading out from the level it had instead of starting over.
TEST(BigMessages, NewMissionTitleMakesAShownZoneNameFadeOutFromItsLevel) {
    tarn::test::PluginHost h;
    // startMessagePass is not used: the HUD pass has to stay unblocked so that the zone name is
    // drawn.
    h.state().frame_step = 1.0f;
    auto& s = h.state();
    s.zone_name_text = s.makeName(u"DOWNTOWN");
    s.zone_name_previous = s.zone_name_text;
    s.zone_name_state = 1;
    // 1000 is the full level: 1000 * 0.001 * 255 = 255.
    s.zone_name_fade = 1000;
    h.start();

    // The alpha of the zone name's print in a frame, or -1 when not printed.
    const auto zoneAlpha = [&h](std::int32_t f) {
        // `last` follows each colour call, but `alpha` takes it over only at the zone name's
        // print, so the title's colours in the same frame do not count.
        int alpha = -1, last = -1;
        for (const TraceEntry& e : ownEntries(h, f)) {
            if (e.op == "set_text_colour") last = static_cast<int>(colourOf(e)[3]);
            if (e.op == "print_text_variant" && e.args[2].text == "DOWNTOWN") alpha = last;
        }
        return alpha;
    };
    h.host().runFrame();
    EXPECT_EQ(zoneAlpha(1), 255);
    put(s.big_message_texts[1], u"TITLE");
    h.host().runFrame();  // the title starts after the zone name is drawn
    EXPECT_EQ(zoneAlpha(2), 255);
    EXPECT_EQ(s.zone_name_state, 0);
    h.host().runFrame();
    // The frame that finds state 0 prints no name; the fade-out starts one frame later.
    EXPECT_EQ(zoneAlpha(3), -1);
    h.host().runFrame();
    // One frame takes 20 off the level, 1000 - 20 = 980, which gives 249.9 and is cut to 249.
    EXPECT_EQ(zoneAlpha(4), 249);  // 980 * 0.001 * 255
    EXPECT_EQ(s.zone_name_state, 3);
}

TEST(BigMessages, BlockedMessagesStopSlots1345ButNotSlot0AndStillSetRenderStates) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    auto& s = h.state();
    s.messages_blocked = 1;
    fillSlots(s, {0, 1, 3, 4, 5});
    // A running in-use time puts both slots past their starting frame, so a missing title can only
    // come from the block.
    s.message_in_use_times[0] = 5.0f;
    s.message_in_use_times[1] = 5.0f;
    s.message_slide_values[0] = 0.0f;  // fading in
    s.message_slide_values[1] = 0.0f;
    // Values that would move if the result cycle ran: the offset would shrink, or the pause would
    // drop by 20. The checks at the end expect them unchanged.
    s.oddjob_result_phase = 1;
    s.oddjob_result_offset = 300.0f;
    s.oddjob_result_pause = 100.0f;

    const auto e = frame(h);
    EXPECT_EQ(printedTexts(e), std::vector<std::string>{"BIG"});
    const auto states = only(e, "set_render_state");
    ASSERT_EQ(states.size(), 3u);
    namespace rs = tarn::render_state;
    namespace rv = tarn::render_value;
    const std::pair<long, long> expected[] = {
        {rs::kFilter, rv::kFilterNearest}, {rs::kAddressing, rv::kAddressClamp}, {rs::kVertexAlpha, rv::kOff}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(states[i].args[0].integer, expected[i].first);
        EXPECT_EQ(states[i].args[1].integer, expected[i].second);
    }
    // Slot 0 goes on sliding, 0 + 6, while slot 1 is frozen and can continue later from where it
    // stood.
    EXPECT_EQ(s.message_slide_values[0], 6.0f);
    EXPECT_EQ(s.message_slide_values[1], 0.0f);
    EXPECT_EQ(s.message_in_use_times[1], 5.0f);
    EXPECT_EQ(s.oddjob_result_phase, 1);
    EXPECT_EQ(s.oddjob_result_offset, 300.0f);
    EXPECT_EQ(s.oddjob_result_pause, 100.0f);
}

TEST(BigMessages, OddjobMessagesAndResultMakeExactlyTheirSetups) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    fillSlots(h.state(), {3, 4, 5});
    // Slots 3 to 5 have no starting frame: their texts are printed in the first frame that finds
    // them.
    const auto e = frame(h);
    const std::vector<std::string> oddjob{
        "set_text_option_a",     "set_text_background",   "set_text_scale", "set_text_centre",
        "set_text_proportional", "set_text_centre_width", "set_text_font",  "set_text_edge",
        "set_text_edge_colour",  "set_text_colour",       "print_text"};
    // The same eleven calls as for an odd-job message but in another order: here the edge calls
    // come before the centre width and font.
    const std::vector<std::string> result{"set_text_option_a",
                                          "set_text_background",
                                          "set_text_scale",
                                          "set_text_centre",
                                          "set_text_proportional",
                                          "set_text_edge",
                                          "set_text_edge_colour",
                                          "set_text_centre_width",
                                          "set_text_font",
                                          "set_text_colour",
                                          "print_text"};
    std::vector<std::string> expected{"set_render_state", "set_render_state", "set_render_state"};
    // Inserted twice, once for slot 3 and once for slot 4, which share one setup and differ in
    // width and position.
    expected.insert(expected.end(), oddjob.begin(), oddjob.end());
    expected.insert(expected.end(), oddjob.begin(), oddjob.end());
    expected.insert(expected.end(), result.begin(), result.end());
    ASSERT_EQ(opsOf(e), expected);
    EXPECT_EQ(printedTexts(e), (std::vector<std::string>{"ODD A", "ODD B", "RESULT"}));

    const auto widths = only(e, "set_text_centre_width");
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_FLOAT_EQ(widths[0].args[0].real, 1350.0f);  // sx(600)
    EXPECT_FLOAT_EQ(widths[1].args[0].real, 1395.0f);  // sx(620)
    EXPECT_FLOAT_EQ(widths[2].args[0].real, 1875.0f);  // W - sx(20)
    for (const auto& font : only(e, "set_text_font")) EXPECT_EQ(font.args[0].integer, 1);
    for (const auto& edge : only(e, "set_text_edge_colour")) {
        EXPECT_EQ(colourOf(edge), (std::vector<long>{0, 0, 0, 255}));
    }
    const auto prints = only(e, "print_text");
    EXPECT_FLOAT_EQ(prints[1].args[0].real, 960.0f);
    EXPECT_FLOAT_EQ(prints[1].args[1].real, 337.5f);  // sy(140)
}

// A shown title suppresses only the printing of slots 4 and 5. The result's state moves on behind
// it, unlike under messages_blocked, where it stands still.
TEST(BigMessages, MissionTitleHidesSlots4And5WhileTheResultCycleAndPauseRunOn) {
    for (float pause : {0.0f, 100.0f}) {
        SCOPED_TRACE(pause);
        tarn::test::PluginHost h;
        startMessagePass(h);
        auto& s = h.state();
        fillSlots(s, {1, 3, 4, 5});
        // Without this the frame would be the title's starting one, and TITLE would not be
        // printed.
        s.message_in_use_times[1] = 1.0f;  // already started
        s.oddjob_result_phase = 1;
        s.oddjob_result_offset = 300.0f;
        s.oddjob_result_pause = pause;

        const auto e = frame(h);
        EXPECT_EQ(printedTexts(e), (std::vector<std::string>{"ODD A", "TITLE"}));
        if (pause > 0.0f) {
            // 100 - 20 = 80. While a pause is left, the offset does not move.
            EXPECT_EQ(s.oddjob_result_pause, 80.0f);
            EXPECT_EQ(s.oddjob_result_offset, 300.0f);
        } else {
            // 300 / 6 = 50 is more than the limit of 40, so the step is 40.
            EXPECT_EQ(s.oddjob_result_offset, 260.0f);  // 300 - min(40, 300 / 6)
        }
    }
}

// Records 400 frames first and then walks through them with one index, phase by phase: sliding in
// (1), holding (2), sliding out (3), pausing (0), and the next start.
TEST(BigMessages, OddjobResultCyclesInStepsHoldsPausesAndStartsAgain) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    auto& s = h.state();
    put(s.big_message_texts[5], u"RESULT");

    struct Sample {
        std::uint16_t phase;
        float offset;
        std::int16_t hold;
        float pause;
        bool drawn;
    };
    std::vector<Sample> run;
    // A cycle restarts at sample 370: 31 frames up to phase 2, 76 of hold, 13 sliding out and 250
    // of pause. 400 frames are therefore enough for the index walk below.
    for (int i = 0; i < 400; ++i) {
        const auto e = frame(h);
        run.push_back({s.oddjob_result_phase, s.oddjob_result_offset, s.oddjob_result_hold, s.oddjob_result_pause,
                       printedTexts(e) == std::vector<std::string>{"RESULT"}});
    }
    ASSERT_EQ(run[0].phase, 1);
    EXPECT_EQ(run[0].offset, 380.0f);

    std::size_t i = 1, steps = 0;
    for (; run[i].phase == 1; ++i) {
        EXPECT_LT(run[i].offset, run[i - 1].offset);
        ++steps;
    }
    // Four steps of 40 bring 380 down to 220; after that each step takes a sixth of the rest, and
    // 26 more bring it to 2 or less.
    EXPECT_EQ(steps, 30u);
    // Phase 2 begins in the frame after the last step, the offset at 2 or less.
    EXPECT_EQ(run[i].phase, 2);
    EXPECT_LE(run[i].offset, 2.0f);
    EXPECT_EQ(run[i].offset, run[i - 1].offset);
    EXPECT_EQ(run[i].hold, 0);

    // The hold grows by the frame's 20 ms, starting from the 0 of the frame that entered phase 2.
    for (++i; run[i].phase == 2; ++i) EXPECT_EQ(run[i].hold, run[i - 1].hold + 20);
    EXPECT_EQ(run[i].phase, 3);
    // 1500 itself is not enough, since the hold has to exceed the limit; 76 frames * 20 = 1520.
    EXPECT_EQ(run[i].hold, 1520);  // the first hold past 1500

    steps = 0;
    for (++i; run[i].phase == 3; ++i) ++steps;
    // The loop counts the frames that stay in phase 3. The step that ends the phase already shows
    // phase 0, hence the + 1.
    EXPECT_EQ(steps + 1, 13u);  // the 13th step passes -380 and ends the phase
    EXPECT_EQ(run[i].phase, 0);
    EXPECT_LT(run[i].offset, -380.0f);
    EXPECT_EQ(run[i].pause, 5000.0f);
    EXPECT_TRUE(run[i].drawn);  // the frame that sets the pause still draws

    const std::size_t pauseSet = i;
    for (++i; !run[i].drawn; ++i) EXPECT_EQ(run[i].phase, 0);
    // 250 frames of 20 ms. The frame that uses up the pause also starts the new cycle and draws,
    // so 249 frames stay blank.
    EXPECT_EQ(static_cast<float>(i - pauseSet) * 20.0f, 5000.0f);
    EXPECT_EQ(run[i].phase, 1);  // the cycle starts again
    EXPECT_EQ(run[i].offset, 380.0f);
}

// A phase outside 0 to 3 is neither reset nor advanced, and the text is printed at the offset it
// has. 65535 is the largest value the 16-bit field can hold.
TEST(BigMessages, OddjobResultPhaseAbove3StandsAndStillDraws) {
    for (std::uint16_t phase : {std::uint16_t{4}, std::uint16_t{65535}}) {
        SCOPED_TRACE(phase);
        tarn::test::PluginHost h;
        startMessagePass(h);
        put(h.state().big_message_texts[5], u"RESULT");
        h.state().oddjob_result_phase = phase;
        h.state().oddjob_result_offset = 123.0f;
        const auto e = frame(h);
        EXPECT_EQ(printedTexts(e), std::vector<std::string>{"RESULT"});
        EXPECT_EQ(h.state().oddjob_result_phase, phase);
        EXPECT_EQ(h.state().oddjob_result_offset, 123.0f);
    }
}

// With no text in slot 5 the phase is left as it is, but the pause is counted all the same: 100 -
// 20 = 80.
TEST(BigMessages, EmptyResultSlotKeepsThePhaseWhileThePauseCountsDown) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    h.state().oddjob_result_phase = 2;
    h.state().oddjob_result_pause = 100.0f;
    frame(h);
    EXPECT_EQ(h.state().oddjob_result_phase, 2);
    EXPECT_EQ(h.state().oddjob_result_pause, 80.0f);
}

TEST(BigMessages, PauseCountsMillisecondsAsTheStepOverFiftyTimesAThousand) {
    // ts 0.7: 0.7 / 50 * 1000 is 13.999999 in single precision (0.7 * 20 would be 14).
    tarn::test::PluginHost h;
    startMessagePass(h, 0.7f);
    put(h.state().big_message_texts[5], u"RESULT");
    h.state().oddjob_result_pause = 14.0f;
    const auto e = frame(h);
    // 14 - 13.999999 leaves a tiny rest above 0, so the pause lasts one more frame. A step of
    // exactly 14 would end it here and print RESULT.
    EXPECT_GT(h.state().oddjob_result_pause, 0.0f);
    EXPECT_LT(h.state().oddjob_result_pause, 1e-5f);
    EXPECT_TRUE(printedTexts(e).empty());  // still paused
    EXPECT_EQ(h.state().oddjob_result_phase, 0);
}

TEST(BigMessages, SlotTextWithoutTerminatorEndsAtItsBuffer) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    auto& slots = h.state().big_message_texts;
    std::fill(slots[0].begin(), slots[0].end(), u'M');  // all 128, no terminating 0
    // NEXT makes an overrun visible: a read past slot 0 would append it to the 128 characters.
    put(slots[1], u"NEXT");                             // the buffer right after it
    frame(h);
    const auto e = frame(h);
    const auto texts = printedTexts(e);
    ASSERT_FALSE(texts.empty());
    // Only the first print is compared; the title in slot 1 is printed in the same frame, after
    // it.
    EXPECT_EQ(texts[0], std::string(128, 'M'));
}

// Converting a float that is not a number or out of range to an integer is undefined in C++, so
// the alpha has to be limited before it is converted. NaN and minus infinity end at 0, the huge
// steps at 255.
TEST(BigMessages, TimeStepThatIsNotANumberOrHugeGivesADefinedAlpha) {
    struct Case {
        float ts;
        int alpha;
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255},
                          {-std::numeric_limits<float>::infinity(), 0},
                          {1e30f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ts);
        tarn::test::PluginHost h;
        startMessagePass(h, c.ts);
        fillSlots(h.state(), {0, 5});
        // In phase 2 the result's hold, a 16-bit integer, grows with time, so this counter meets
        // the extreme steps too.
        h.state().oddjob_result_phase = 2;
        frame(h);
        const auto e = frame(h);
        // The big message is printed before the result, so this is the alpha of slot 0.
        EXPECT_EQ(lastPrintAlpha(e), c.alpha);
    }
}

}  // namespace
