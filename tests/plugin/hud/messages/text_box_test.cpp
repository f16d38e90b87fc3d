// The text box through the loaded plugin: its five states, the stay timed by
// the text's length, replacement, the audio cue and the text setup.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/messages/messages_support.h"

namespace {

using namespace tarn::test::messages;

// Drives the text box by writing its fields in the simulated host state, running single frames and
// reading back the recorded calls. Each case builds a fresh host, start() sets its layout and time
// step, and showing() can skip straight to a given state. boxCalls() cuts the box's calls out of a
// frame by their position around the print, and boxAlpha() reads the first of them, so both rely
// on kSetupCalls matching the setup sequence. In the state field 0 is hidden, 1 shown, 2 fading
// in, 3 fading out and 4 fading out before a replacement.
constexpr std::size_t kSetupCalls = 12;  // text-state calls before the print

void start(tarn::test::PluginHost& h) {
    h.writeFile(tarn::asset_path::kLayout.text, "TEXT_BOX_TEXT_SCALE = 0.45 0.9\nTEXT_BOX_WIDTH = 60\n");
    // Elapsed time grows by 1 / 50 * 1000 = 20 per frame and the fade clock moves by 40; the frame
    // counts and alphas expected below rest on this step.
    h.state().frame_step = 1.0f;  // ms = 20, 2 * ms = 40
    h.start();
}

// A box already showing `text`.
void showing(tarn::simhost::SimState& s, std::u16string_view text, std::int32_t state, std::int32_t fade) {
    // All three copies hold the same text, so the next frame sees neither a new message nor a
    // replacement. A test that wants a replacement overwrites text_box_text afterwards.
    put(s.text_box_text, text);
    put(s.text_box_previous_text, text);
    put(s.text_box_shown_text, text);
    s.text_box_state = state;
    s.text_box_fade = fade;
    s.text_box_duration = 5.0f;
    s.text_box_elapsed = 1000;
}

std::vector<TraceEntry> frame(tarn::test::PluginHost& h) {
    h.host().runFrame();
    return ownEntries(h, h.host().frameNumber());
}

// The box's drawing calls around the print of `text`; empty when not printed.
std::vector<TraceEntry> boxCalls(const std::vector<TraceEntry>& e, std::string_view text) {
    // printIndex gives e.size() when the text was not printed. The other two checks keep the
    // window inside the entries: 12 calls before the print, the print itself and 2 after it. A
    // print at index 20 yields entries 8 to 22, with the print at index 12 of the result.
    const std::size_t at = printIndex(e, text);
    if (at == e.size() || at < kSetupCalls || at + 3 > e.size()) return {};
    return {e.begin() + static_cast<std::ptrdiff_t>(at - kSetupCalls), e.begin() + static_cast<std::ptrdiff_t>(at + 3)};
}

// The text alpha the box was drawn with, or none.
std::optional<float> boxAlpha(const std::vector<TraceEntry>& e, std::string_view text) {
    const auto calls = boxCalls(e, text);
    if (calls.empty()) return std::nullopt;
    // The setup opens with set_text_alpha, so its argument is the alpha of this print and not the
    // reset that follows it.
    return calls[0].args[0].real;
}

TEST(TextBox, ShownBoxMakesExactlyItsTextSetupAndLeavesWrapAndAlphaReset) {
    struct Case {
        std::uint8_t small;
        float offset;
        float scaleX, scaleY;  // pixels at 1920 x 1080
        float y;
    };
    // The rows fit a virtual y of 118 - 0.6 * offset: 150 gives 28, 0 gives 118 and -50 gives 148.
    // On a 1080 pixel high screen 28 becomes 28 * 1080 / 448 = 67.5.
    const Case cases[] = {
        {0, 150.0f, 1.01250005f, 2.16964293f, 67.5f},       // (sx(0.45), sy(0.9)), y sy(28)
        {1, 0.0f, 0.860624969f, 1.84419644f, 284.46429f},   // (sx(0.45 * 0.85), sy(0.9 * 0.85)), y sy(118)
        {0, -50.0f, 1.01250005f, 2.16964293f, 356.78571f},  // y sy(148)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "small " << int(c.small) << " offset " << c.offset);
        tarn::test::PluginHost h;
        start(h);
        showing(h.state(), u"HELLO", 1, 600);
        h.state().text_box_small_flag = c.small;
        h.state().text_box_offset = c.offset;
        const auto all = frame(h);
        // An unchanged text must not be copied again while the box is shown.
        EXPECT_EQ(opsOf(only(all, "wide_copy")).size(), 0u);
        const auto b = boxCalls(all, "HELLO");
        ASSERT_EQ(opsOf(b), (std::vector<std::string>{
                                "set_text_alpha", "set_text_centre", "set_text_proportional", "set_text_scale",
                                "text_option_c", "set_text_option_a", "set_text_wrap_x", "set_text_font",
                                "set_text_background", "set_text_option_b", "set_text_background_colour",
                                "set_text_colour", "print_text", "set_text_alpha", "set_text_wrap_x"}));
        // In state 1 the alpha is the full 225 whatever the fade value; the 600 set by showing()
        // would give 135 in a fading state.
        EXPECT_EQ(b[0].args[0].real, 225.0f);
        EXPECT_FALSE(b[1].args[0].boolean);
        EXPECT_TRUE(b[2].args[0].boolean);
        // Exact: the 0.85 multiplies the layout value before the conversion.
        EXPECT_EQ(b[3].args[0].real, c.scaleX);
        EXPECT_EQ(b[3].args[1].real, c.scaleY);
        EXPECT_FALSE(b[5].args[0].boolean);
        EXPECT_FLOAT_EQ(b[6].args[0].real, 576.0f);  // sx((60 + 200) - 4)
        EXPECT_EQ(b[7].args[0].integer, 1);
        EXPECT_TRUE(b[8].args[0].boolean);
        EXPECT_FALSE(b[9].args[0].boolean);
        EXPECT_EQ(colourOf(b[10]), (std::vector<long>{0, 0, 0, 157}));  // trunc(225 * 0.7)
        EXPECT_EQ(colourOf(b[11]), (std::vector<long>{175, 175, 175, 255}));
        EXPECT_FLOAT_EQ(b[12].args[0].real, 76.5f);  // sx(34)
        EXPECT_FLOAT_EQ(b[12].args[1].real, c.y);
        // After the print the alpha goes back to 255 and the wrap to the screen width of 1920, so
        // the box's own values do not carry over to text drawn later.
        EXPECT_EQ(b[13].args[0].real, 255.0f);
        EXPECT_EQ(b[14].args[0].real, 1920.0f);
    }
}

TEST(TextBox, StayIsTimedByTheTextLengthOrTheShortFlag) {
    struct Case {
        std::size_t length;
        std::uint8_t shortFlag;
        std::optional<float> duration;  // the host's override after the start
        std::int32_t leavesPast;        // elapsed ms the box leaves past
    };
    // With the short flag the stay is the smaller of 1.5 s and the duration: 120 characters would
    // last 9 s but leave past 1500 ms, while a duration of 1 s still wins. Two characters without
    // the flag give 2 * 0.05 + 3 = 3.1 s.
    const Case cases[] = {
        {40, 0, std::nullopt, 5000},                                                        // 40 * 0.05 + 3 = 5 s
        {40, 1, std::nullopt, 1500},    {120, 1, std::nullopt, 1500}, {40, 1, 1.0f, 1000},  // the shorter of the two
        {0 + 2, 0, std::nullopt, 3100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " chars, short " << int(c.shortFlag));
        tarn::test::PluginHost h;
        start(h);
        auto& s = h.state();
        s.text_box_short_flag = c.shortFlag;
        const std::u16string text(c.length, u'x');
        const std::string shown(c.length, 'x');
        put(s.text_box_text, text);

        // The starting frame passes through the fade-in and draws at alpha 0.
        auto e = frame(h);
        EXPECT_EQ(s.text_box_state, 1);
        EXPECT_EQ(boxAlpha(e, shown), 0.0f);
        // The stored duration follows the length even when the short flag is set, so the flag
        // shortens the stay without changing this field. An override has to come after this frame,
        // which computes the value.
        EXPECT_FLOAT_EQ(s.text_box_duration, static_cast<float>(c.length) * 0.05f + 3.0f);
        if (c.duration) s.text_box_duration = *c.duration;

        // Stays -1 if the box never leaves state 1 within 1000 frames, which then fails the lower
        // bound below.
        std::int32_t leftAt = -1;
        for (int i = 0; i < 1000 && s.text_box_state == 1; ++i) {
            e = frame(h);
            EXPECT_EQ(boxAlpha(e, shown), 225.0f);
            // The frame that switches to state 3 still draws at 225 and has already added its own
            // 20 ms, so that step is taken off to get the time at which the box left.
            if (s.text_box_state == 3) leftAt = s.text_box_elapsed - 20;
        }
        // The limit must be strictly passed, and with 20 ms steps it is passed by at most one
        // frame: for 5000 the box leaves in the range 5001 to 5020.
        EXPECT_GT(leftAt, c.leavesPast);
        EXPECT_LE(leftAt, c.leavesPast + 20);

        // Then it fades out from alpha 135 in 300 ms and is gone.
        int fadeFrames = 0;
        float last = 225.0f;
        while (s.text_box_state == 3 && fadeFrames < 100) {
            e = frame(h);
            const auto a = boxAlpha(e, shown);
            ASSERT_TRUE(a.has_value());
            if (fadeFrames == 0) {
                EXPECT_FLOAT_EQ(*a, 126.0f);  // 225 * (560 * 0.001)
            }
            // The alpha must fall on each frame until it reaches 0. After that it may only stay at
            // 0, since the fade clock can need one more frame to drop below zero.
            if (last > 0.0f) {
                EXPECT_LT(*a, last);
            } else {
                EXPECT_EQ(*a, 0.0f);
            }
            last = *a;
            ++fadeFrames;
        }
        EXPECT_EQ(last, 0.0f);
        // 600 at 40 per frame takes 15 frames, or 300 ms; the tolerance of 20 allows one frame
        // more or less.
        EXPECT_NEAR(fadeFrames * 20, 300, 20);
        e = frame(h);
        EXPECT_FALSE(boxAlpha(e, shown).has_value());
        EXPECT_EQ(s.text_box_state, 0);
    }
}

TEST(TextBox, AudioCueOnlyForAMessageOnAnEmptyBoxAtCameraFadeExactlyZero) {
    struct Case {
        float cameraFade;
        bool replacing;
        int cues;
    };
    // 1e-30 and -1 show that the comparison is with exactly zero, neither a near-zero tolerance
    // nor a test for zero or less. The last row has a fade of zero but an occupied box, so it goes
    // to state 4 without a cue.
    const Case cases[] = {{0.0f, false, 1}, {0.5f, false, 0}, {1e-30f, false, 0}, {-1.0f, false, 0}, {0.0f, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cameraFade << (c.replacing ? " replacing" : " new"));
        tarn::test::PluginHost h;
        start(h);
        auto& s = h.state();
        s.camera_fade_value = c.cameraFade;
        if (c.replacing) showing(s, u"OLD", 1, 600);
        put(s.text_box_text, u"NEW");
        const auto cues = only(frame(h), "audio_event");
        ASSERT_EQ(cues.size(), static_cast<std::size_t>(c.cues));
        for (const auto& cue : cues) {
            EXPECT_EQ(cue.args[0].integer, 179);
            EXPECT_EQ(cue.args[1].integer, 0);
        }
        EXPECT_EQ(s.text_box_state, c.replacing ? 4 : 1);
    }
}

TEST(TextBox, ReplacementFadesTheOldTextOutThenShowsTheNewWithTheOldDuration) {
    tarn::test::PluginHost h;
    start(h);
    auto& s = h.state();
    showing(s, std::u16string(40, u'o'), 1, 600);
    const std::string old(40, 'o');
    put(s.text_box_text, u"NEW");

    auto e = frame(h);
    EXPECT_EQ(s.text_box_state, 4);
    EXPECT_EQ(s.text_box_elapsed, 25);  // 5 at the replacement, then one frame
    // The first frame already moves the fade from 600 to 560, and 225 * 0.56 = 126.
    EXPECT_FLOAT_EQ(*boxAlpha(e, old), 126.0f);
    EXPECT_EQ(only(e, "wide_copy").size(), 1u);  // the previous text only

    // Starts at 1 because the frame that noticed the replacement has already moved the fade. After
    // 15 frames the clock is exactly 0, which does not end the fade; the 16th takes it to -40.
    int frames = 1;
    while (s.text_box_state == 4 && frames < 100) {
        e = frame(h);
        ++frames;
    }
    EXPECT_EQ(frames, 16);  // F from 600 by 40 per frame to below 0
    EXPECT_EQ(s.text_box_state, 2);
    EXPECT_EQ(boxAlpha(e, "NEW"), 0.0f);
    e = frame(h);
    EXPECT_EQ(boxAlpha(e, "NEW"), 0.0f);
    e = frame(h);
    EXPECT_EQ(boxAlpha(e, "NEW"), 225.0f);
    // Three characters would give 3 * 0.05 + 3 = 3.15 s if the duration were computed again.
    EXPECT_EQ(s.text_box_duration, 5.0f);  // not recomputed for "NEW"
    // 16 frames of fading out and 2 more make 18, so the elapsed time is 5 + 360 = 365.
    EXPECT_EQ(s.text_box_elapsed, 5 + 18 * 20);
}

TEST(TextBox, TimeStepZeroStopsTheFadeClockAndTheElapsedTime) {
    struct Case {
        std::int32_t state, fade;
        float alpha;
    };
    // Fading states draw at 225 * fade * 0.001, so 400 gives 90. State 1 ignores the fade.
    const Case cases[] = {{2, 0, 0.0f}, {3, 400, 90.0f}, {4, 400, 90.0f}, {1, 600, 225.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        tarn::test::PluginHost h;
        start(h);
        auto& s = h.state();
        s.frame_step = 0.0f;
        showing(s, u"STILL", c.state, c.fade);
        // Several frames are run so that a clock creeping forward by a little each time would show
        // up.
        for (int i = 0; i < 3; ++i) {
            const auto e = frame(h);
            ASSERT_TRUE(boxAlpha(e, "STILL").has_value());
            EXPECT_FLOAT_EQ(*boxAlpha(e, "STILL"), c.alpha);
        }
        EXPECT_EQ(s.text_box_state, c.state);
        EXPECT_EQ(s.text_box_fade, c.state == 1 ? 600 : c.fade);
        EXPECT_EQ(s.text_box_elapsed, 1000);
    }
}

TEST(TextBox, ElapsedTimeCountsMillisecondsAsTheStepOverFiftyTimesAThousand) {
    // ts 0.7: 0.7 / 50 * 1000 is 13.999999 in single precision, truncated to 13.
    tarn::test::PluginHost h;
    start(h);
    showing(h.state(), u"STEP", 1, 600);
    // Clears the 1000 written by showing(), so the field holds one frame's step alone.
    h.state().text_box_elapsed = 0;
    h.state().frame_step = 0.7f;
    frame(h);
    EXPECT_EQ(h.state().text_box_elapsed, 13);
}

TEST(TextBox, EmptyTextHidesTheBoxAtOnceInEveryState) {
    // 7 is outside the states the box uses, and an empty text must bring even that back to 0.
    for (std::int32_t state : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(state);
        tarn::test::PluginHost h;
        start(h);
        auto& s = h.state();
        showing(s, u"GONE", state, 300);
        // Only the incoming text is emptied; the previous and shown copies still hold GONE and
        // must not keep the box alive.
        put(s.text_box_text, u"");
        const auto e = frame(h);
        EXPECT_EQ(s.text_box_state, 0);
        EXPECT_TRUE(only(e, "print_text").empty());
        EXPECT_TRUE(only(e, "set_text_alpha").empty());
    }
}

TEST(TextBox, TextWithoutTerminatorEndsAtItsBuffer) {
    tarn::test::PluginHost h;
    start(h);
    auto& s = h.state();
    // Every element is filled, so a reader that looks only for a 0 would run past the array; the
    // length has to be capped at 256.
    std::fill(s.text_box_text.begin(), s.text_box_text.end(), u'T');  // 256, no terminating 0
    frame(h);
    EXPECT_FLOAT_EQ(s.text_box_duration, 256 * 0.05f + 3.0f);
    // A second frame is needed because the starting one draws at alpha 0.
    const auto e = frame(h);
    EXPECT_EQ(boxAlpha(e, std::string(256, 'T')), 225.0f);
    EXPECT_EQ(s.text_box_state, 1);  // the copies compare equal: no replacement
}

TEST(TextBox, TimeStepThatIsNotANumberOrHugeGivesADefinedClock) {
    struct Case {
        float ts;
        std::int32_t elapsed;
    };
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so the results
    // are pinned: NaN gives 0 and huge steps stop at the limits of the type. NaN does not keep the
    // 1000 from showing(), so merely skipping the step would fail.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e30f, std::numeric_limits<std::int32_t>::max()},
                          {-1e30f, std::numeric_limits<std::int32_t>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ts);
        tarn::test::PluginHost h;
        start(h);
        showing(h.state(), u"CLOCK", 1, 600);
        h.state().frame_step = c.ts;
        frame(h);
        EXPECT_EQ(h.state().text_box_elapsed, c.elapsed);
    }
}

}  // namespace
