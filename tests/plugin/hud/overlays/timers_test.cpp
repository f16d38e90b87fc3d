// The mission timer and counters on the phone: blink, rows, bars and labels, through the host's trace.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/plugin/hud/overlays/overlays_support.h"

namespace {

using namespace tarn::test::overlays;

constexpr std::int32_t kKeyP = tarn::virtual_key::kP;
constexpr std::uint32_t kStart = 300000;

// A host whose phone is out and resting from the second frame on; the clock
// and frame counter move only when a test sets them.
struct TimerHost {
    tarn::test::PluginHost h;
    std::uint32_t clock = kStart;
    TimerHost() {
        h.state().host_clock_ms = kStart;
        h.state().frame_step = 0.0f;
    }
    tarn::simhost::SimState& state() { return h.state(); }
    void start() {
        h.start();
        h.state().keys_down = {kKeyP};
        h.host().runFrame();
        h.state().keys_down.clear();
        clock += 1000;
    }
    // One frame with this frame counter; its overlay calls.
    Entries frame(std::uint8_t frameCounter) {
        h.state().frame_counter = frameCounter;
        h.state().host_clock_ms = clock++;
        h.host().runFrame();
        return h.frameEntries(h.host().frameNumber(), TraceEvent::overlayDraw);
    }
    Screen screen() { return screenOf(h.state()); }
};

template <std::size_t N>
void setText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// The timer on screen since before the test, with the host's label when one is given.
void showTimer(tarn::simhost::SimState& s, const char* time, const char* label = nullptr) {
    setText(s.onscreen_timer.time_text, time);
    if (label != nullptr) setText(s.onscreen_timer.label, label);
    s.onscreen_timer.active = 1;
    s.timer_shown_flag = 1;
}

constexpr std::uint16_t kNumber = 0;  // counter display kinds: a number; anything else a bar
constexpr std::uint16_t kBar = 1;
constexpr std::uint16_t kOtherBar = 2;

// Counter `i` on screen since before the test.
void showCounter(tarn::simhost::SimState& s, std::size_t i, const char* value, std::uint16_t kind = kNumber,
                 const char* label = nullptr) {
    tarn::OnscreenCounter& counter = s.onscreen_counters[i];
    setText(counter.value_text, value);
    if (label != nullptr) setText(counter.label, label);
    counter.display_kind = kind;
    counter.active = 1;
    s.counter_shown_flags[i] = 1;
}

bool printed(const Entries& calls, const std::string& text) {
    for (const TraceEntry& e : withOp(calls, "print_text")) {
        if (e.args.at(2).text == text) return true;
    }
    return false;
}

TEST(PhoneTimers, NewTimerBlinksForFortyNineFramesThenStays) {
    TimerHost t;
    setText(t.state().onscreen_timer.time_text, "02:15");
    t.start();
    t.state().onscreen_timer.active = 1;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Entries calls = t.frame(static_cast<std::uint8_t>(i));
        EXPECT_EQ(printed(calls, "02:15"), (i & 4) != 0 || i >= 49);
        EXPECT_EQ(t.state().timer_flash_counter, i < 49 ? i + 2 : 0);
        EXPECT_EQ(t.state().timer_shown_flag, 1);
    }
    // Inactive: the flag is cleared and the next activation blinks again.
    t.state().onscreen_timer.active = 0;
    t.frame(0);
    EXPECT_EQ(t.state().timer_shown_flag, 0);
    t.state().onscreen_timer.active = 1;
    EXPECT_FALSE(printed(t.frame(0), "02:15"));
    EXPECT_EQ(t.state().timer_flash_counter, 2);
}

// One blink counter serves all counters, so two new counters advance it
// twice a frame and stop blinking after 26 frames.
TEST(PhoneTimers, CountersShareOneBlinkCounter) {
    TimerHost t;
    t.start();
    for (std::size_t i = 0; i < 2; ++i) {
        setText(t.state().onscreen_counters[i].value_text, i == 0 ? "11" : "22");
        t.state().onscreen_counters[i].active = 1;
    }
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Entries calls = t.frame(0);  // blink bit clear: drawn only once steady
        const bool steady = i >= 25;
        EXPECT_EQ(t.state().counter_flash_counter, steady ? 0 : 2 * (i + 1));
        EXPECT_EQ(printed(calls, "11"), steady);
        EXPECT_EQ(printed(calls, "22"), steady);
    }
    EXPECT_EQ(t.state().counter_shown_flags[0], 1);
    EXPECT_EQ(t.state().counter_shown_flags[1], 1);
    EXPECT_EQ(t.state().counter_shown_flags[2], 0);
}

TEST(PhoneTimers, AllCountersShareOneRowUnderTheTimer) {
    TimerHost t;
    writeLayout(t.h, "MISSIONTIMERS_POS_RIGHT = 65\nMISSIONTIMERS_POS_BOTTOM = 115\n");
    showTimer(t.state(), "01:00");
    const char* values[] = {"1", "2", "3"};
    for (std::size_t i = 0; i < 3; ++i) showCounter(t.state(), i, values[i]);
    t.start();
    const Entries calls = t.frame(0);
    const Screen s = t.screen();
    Entries prints = withOp(calls, "print_text");
    ASSERT_EQ(prints.size(), 6u);
    prints.erase(prints.begin(), prints.begin() + 2);  // the clock and its shadow come first
    EXPECT_EQ(prints[0].args.at(2).text, "01:00");
    EXPECT_EQ(prints[0].args.at(0).real, s.w - s.sx(65.0f));
    EXPECT_EQ(prints[0].args.at(1).real, s.h - s.sy(115.0f));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(prints[i].args.at(2).text, values[i - 1]);
        EXPECT_EQ(prints[i].args.at(0).real, s.w - s.sx(65.0f));
        EXPECT_EQ(prints[i].args.at(1).real, s.h - s.sy(115.0f + 15.0f));
    }
}

// The timers ride with the phone: while it slides up by e they are e - 512 lower.
TEST(PhoneTimers, RowsFollowThePhoneSlide) {
    tarn::test::PluginHost h;
    writeLayout(h, "MISSIONTIMERS_POS_BOTTOM = 115\n");
    h.state().frame_step = 0.0f;
    h.state().host_clock_ms = kStart;
    showTimer(h.state(), "01:00");
    h.state().keys_down = {kKeyP};
    h.start();
    h.host().runFrame();
    h.state().keys_down.clear();
    h.state().host_clock_ms = kStart + 256;
    h.host().runFrame();
    const Screen s = screenOf(h.state());
    const Entries prints = withOp(h.frameEntries(2, TraceEvent::overlayDraw), "print_text");
    // The clock's two prints come before the timer's.
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[2].args.at(1).real, s.h - s.sy(115.0f + (256.0f - 512.0f)));
}

TEST(PhoneTimers, BarFillFollowsTheLeadingNumberOfTheValueText) {
    struct Case {
        const char* value;
        float fill;  // fill length as a share of the back's
    };
    const Case cases[] = {{"50", 0.5f},  {"150", 1.5f},   {"-20", -0.2f}, {"", 0.0f},
                          {"abc", 0.0f}, {" +30x", 0.3f}, {"100", 1.0f},  {"7 9", 0.07f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value text \"") + c.value + "\"");
        TimerHost t;
        showCounter(t.state(), 1, c.value, kBar);
        t.start();
        const Entries bars = withOp(t.frame(0), "draw_filled_rect");
        ASSERT_EQ(bars.size(), 2u);
        const std::vector<float> back = reals(bars[0].args.at(0));
        const std::vector<float> fill = reals(bars[1].args.at(0));
        EXPECT_EQ(integers(bars[0].args.at(1)), (std::vector<std::int64_t>{150, 150, 150, 100}));
        EXPECT_EQ(integers(bars[1].args.at(1)), (std::vector<std::int64_t>{255, 255, 255, 255}));
        const Screen s = t.screen();
        EXPECT_NEAR(back[2] - back[0], 0.5f * s.sx(100.0f), 1e-3f);
        EXPECT_EQ(fill[0], back[0]);
        EXPECT_NEAR((fill[2] - fill[0]) / (back[2] - back[0]), c.fill, 1e-4f);
        // Both 11 virtual units high, from 8 below the counter row; bottom below top.
        EXPECT_EQ(fill[1], back[1]);
        EXPECT_EQ(fill[3], back[3]);
        EXPECT_NEAR(back[1] - back[3], s.sy(11.0f), 1e-3f);
        // No text for a bar counter without a label.
        EXPECT_TRUE(withOp(t.frame(0), "print_text").size() == 2u) << "only the clock prints";
    }
}

TEST(PhoneTimers, BarGeometryOnTheCounterRow) {
    TimerHost t;
    writeLayout(t.h, "MISSIONTIMERS_POS_RIGHT = 65\nMISSIONTIMERS_POS_BOTTOM = 115\n");
    showCounter(t.state(), 0, "40", kOtherBar);
    t.start();
    const Entries bars = withOp(t.frame(0), "draw_filled_rect");
    ASSERT_EQ(bars.size(), 2u);
    const Screen s = t.screen();
    const float row = s.h - s.sy(115.0f + 0.0f + 15.0f);
    const float left = s.w - s.sx(65.0f) - 0.5f * s.sx(100.0f) + s.sx(4.0f);
    const float top = row + s.sy(8.0f);
    const float bottom = row + s.sy(8.0f) + s.sy(11.0f);
    EXPECT_EQ(reals(bars[0].args.at(0)), (std::vector<float>{left, bottom, s.w - s.sx(65.0f) + s.sx(4.0f), top}));
    EXPECT_EQ(reals(bars[1].args.at(0)),
              (std::vector<float>{left, bottom, s.w - s.sx(65.0f + 50.0f) + 0.5f * s.sx(40.0f) + s.sx(4.0f), top}));
}

// Label bytes are characters of the 8-bit range: 0xE9 is U+00E9.
TEST(PhoneTimers, LabelsAreDrawnBesideTheirValues) {
    TimerHost t;
    showTimer(t.state(), "00:42", "BOMB");
    showCounter(t.state(), 0, "3", kNumber, "Caf\xE9\xFF");
    showCounter(t.state(), 2, "60", kBar, "FULLLABEL!");  // all ten label bytes, no terminator
    t.start();
    Entries prints = withOp(t.frame(0), "print_text");
    const Screen s = t.screen();
    ASSERT_EQ(prints.size(), 7u);
    prints.erase(prints.begin(), prints.begin() + 2);  // the clock and its shadow come first
    const float x = prints[0].args.at(0).real;
    EXPECT_EQ(prints[0].args.at(2).text, "00:42");
    EXPECT_EQ(prints[1].args.at(2).text, "Timer:") << "the host's own label text is not shown";
    EXPECT_EQ(prints[1].args.at(0).real, x - s.sx(30.0f));
    EXPECT_EQ(prints[2].args.at(2).text, "3");
    EXPECT_EQ(prints[3].args.at(2).text, "Caf\u00e9\u00ff");
    EXPECT_EQ(prints[3].args.at(0).real, x - s.sx(35.0f));
    EXPECT_EQ(prints[4].args.at(2).text, "FULLLABEL!");
}

TEST(PhoneTimers, TextStateOfTimerAndNumberCounter) {
    TimerHost t;
    showTimer(t.state(), "00:42");
    showCounter(t.state(), 0, "3");
    t.start();
    // Resting, the phone draws its body, then the clock (printed twice), then the timers.
    const Entries calls = t.frame(0);
    int clockPrints = 0;
    Entries timers = between(
        calls, [&](const TraceEntry& e) { return e.op == "print_text" && ++clockPrints == 2; }, nullptr);
    ASSERT_FALSE(timers.empty());
    timers.pop_back();  // the overlay handler's rotation reset
    EXPECT_EQ(opsOf(timers),
              (std::vector<std::string>{
                  // the timer
                  "widen_text", "set_text_proportional", "set_text_background", "set_text_scale",
                  "set_text_right_align", "set_text_right_wrap", "set_text_font", "set_text_proportional",
                  "set_text_option_b", "set_text_edge", "set_text_edge_colour", "set_text_rotation",
                  "set_text_rotation_centre", "set_text_scale", "set_text_colour", "print_text",
                  // the number counter
                  "widen_text", "set_text_proportional", "set_text_background", "set_text_scale", "set_text_centre",
                  "set_text_right_align", "set_text_right_wrap", "set_text_font", "set_text_rotation",
                  "set_text_rotation_centre", "set_text_wrap_x", "set_text_proportional", "set_text_option_b",
                  "set_text_edge", "set_text_edge_colour", "set_text_colour", "print_text"}));
    const Screen s = t.screen();
    const Entries wraps = withOp(timers, "set_text_wrap_x");
    ASSERT_EQ(wraps.size(), 1u);
    EXPECT_EQ(wraps[0].args.at(0).real, s.sx(640.0f));
    for (const TraceEntry& e : withOp(timers, "set_text_edge_colour")) {
        EXPECT_EQ(integers(e.args.at(0)), (std::vector<std::int64_t>{0, 0, 0, 255}));
    }
}

// With the display flag 0 the shown flags of inactive entries are cleared,
// and nothing else happens.
TEST(PhoneTimers, DisplayFlagZeroOnlyClearsFlagsOfInactiveEntries) {
    TimerHost t;
    t.state().onscreen_display_flag = 0;
    t.state().timer_shown_flag = 1;
    t.state().timer_flash_counter = 9;
    t.state().counter_shown_flags = {1, 0, 1};
    t.state().counter_flash_counter = 5;
    setText(t.state().onscreen_counters[1].value_text, "8");
    t.state().onscreen_counters[1].active = 1;
    t.state().onscreen_counters[2].active = 1;
    t.start();
    const Entries calls = t.frame(4);
    EXPECT_EQ(t.state().timer_shown_flag, 0);
    EXPECT_EQ(t.state().counter_shown_flags, (std::array<std::uint8_t, 3>{0, 0, 1}));
    EXPECT_EQ(t.state().timer_flash_counter, 9);
    EXPECT_EQ(t.state().counter_flash_counter, 5);
    EXPECT_TRUE(withOp(calls, "draw_filled_rect").empty());
    EXPECT_EQ(withOp(calls, "print_text").size(), 2u) << "only the clock prints";
}

TEST(PhoneTimers, NothingMovesWhileThePhoneIsHidden) {
    tarn::test::PluginHost h;
    setText(h.state().onscreen_timer.time_text, "00:42");
    h.state().onscreen_timer.active = 1;
    h.start();
    for (int i = 0; i < 3; ++i) h.host().runFrame();
    EXPECT_EQ(h.state().timer_shown_flag, 0);
    EXPECT_EQ(h.state().timer_flash_counter, 0);
    EXPECT_TRUE(withOp(h.frameEntries(3, TraceEvent::overlayDraw), "print_text").empty());
}

}  // namespace
