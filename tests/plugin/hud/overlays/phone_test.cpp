// The phone: its slide up and down on P and O, its rest and the clock, through the host's trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/plugin/hud/overlays/overlays_support.h"

namespace {

using namespace tarn::test::overlays;

constexpr std::int32_t kKeyP = tarn::virtual_key::kP;
constexpr std::int32_t kKeyO = tarn::virtual_key::kO;
constexpr std::uint32_t kStart = 200000;  // host clock of the first frame

// A phone host whose clock moves only when a test sets it.
struct PhoneHost {
    tarn::test::PluginHost h;
    PhoneHost() {
        h.state().host_clock_ms = kStart;
        h.state().frame_step = 0.0f;
    }
    void start() { h.start(); }
    // Runs one frame at `clock` with these keys down; returns its overlay calls.
    Entries frame(std::uint32_t clock, std::vector<std::int32_t> keys = {}) {
        h.state().host_clock_ms = clock;
        h.state().keys_down = std::move(keys);
        h.host().runFrame();
        return h.frameEntries(h.host().frameNumber(), TraceEvent::overlayDraw);
    }
    Screen screen() { return screenOf(h.state()); }
};

// The slide offsets of each phone drawn in a frame: the body's e (from its
// top edge) and the clock's y (from its rotation centre).
struct Pose {
    float bodyE;
    float clockY;
    friend bool operator==(const Pose&, const Pose&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pose& p) {
    return os << "{e " << p.bodyE << ", clock " << p.clockY << "}";
}

tarn::Rect bodyRect(const Screen& s, float e) {
    return tarn::Rect{s.w - s.sMin(346.0f), s.h - s.sMin(e - 624.0f), s.w - s.sMin(90.0f), s.h - s.sMin(e - 112.0f)};
}

std::vector<float> asList(const tarn::Rect& r) { return {r.left, r.bottom, r.right, r.top}; }

// Reads back the poses: the body's e is found by matching its rect, the
// clock's y by inverting H - sy(y) on the expected candidates.
std::vector<Pose> poses(const Entries& calls, const Screen& s, const std::vector<Pose>& candidates) {
    std::vector<Pose> out;
    const Entries bodies = withOp(calls, "draw_sprite_rect");
    const Entries centres = withOp(calls, "set_text_rotation_centre");
    // The clock sets the rotation centre once; the timers (inactive here) do not.
    if (bodies.size() != centres.size()) return {{-1e9f, -1e9f}};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Pose found{-1e9f, -1e9f};
        for (const Pose& c : candidates) {
            if (reals(bodies[i].args.at(1)) == asList(bodyRect(s, c.bodyE))) found.bodyE = c.bodyE;
            if (centres[i].args.at(1).real == s.h - s.sy(c.clockY)) found.clockY = c.clockY;
        }
        out.push_back(found);
    }
    return out;
}

const Pose kRest{512.0f, 144.0f};

TEST(Phone, SlidesUpRestsAndVanishes) {
    PhoneHost p;
    p.start();
    struct Step {
        std::uint32_t at;  // ms after P
        bool holdP;
        std::vector<Pose> drawn;
    };
    const Step steps[] = {
        {0, true, {{0.0f, -368.0f}}},     {1, true, {{1.0f, -367.0f}}}, {256, false, {{256.0f, -112.0f}}},
        {511, false, {{511.0f, 143.0f}}}, {512, false, {kRest}},        {513, false, {kRest}},
        {50000, true, {kRest}},           {100512, false, {kRest}},     {100513, false, {}},
    };
    std::vector<Pose> candidates = {kRest};
    for (const Step& st : steps) {
        for (const Pose& d : st.drawn) candidates.push_back(d);
    }
    for (const Step& st : steps) {
        SCOPED_TRACE("at " + std::to_string(st.at) + " ms");
        const Entries calls =
            p.frame(kStart + st.at, st.holdP ? std::vector<std::int32_t>{kKeyP} : std::vector<std::int32_t>{});
        EXPECT_EQ(poses(calls, p.screen(), candidates), st.drawn);
        for (const TraceEntry& e : withOp(calls, "draw_sprite_rect")) {
            EXPECT_EQ(integers(e.args.at(2)), (std::vector<std::int64_t>{255, 255, 255, 192}));
        }
    }
}

TEST(Phone, OPutsItAwayWithASlideDownAlsoWhenHidden) {
    for (const bool wasOut : {true, false}) {
        SCOPED_TRACE(wasOut ? "phone out" : "phone hidden");
        PhoneHost p;
        p.start();
        std::uint32_t t = kStart;
        if (wasOut) {
            p.frame(t, {kKeyP});
            t += 5000;
        }
        const std::vector<Pose> candidates = {kRest, {256.0f, -112.0f}, {0.0f, -368.0f}};
        // The O frame draws the resting pose twice: the open phase's last and the slide's first.
        EXPECT_EQ(poses(p.frame(t, {kKeyO}), p.screen(), candidates), (std::vector<Pose>{kRest, kRest}));
        EXPECT_EQ(poses(p.frame(t + 256), p.screen(), candidates), (std::vector<Pose>{{256.0f, -112.0f}}));
        EXPECT_EQ(poses(p.frame(t + 512), p.screen(), candidates), (std::vector<Pose>{{0.0f, -368.0f}}));
        EXPECT_TRUE(withOp(p.frame(t + 513), "draw_sprite_rect").empty());
    }
}

TEST(Phone, HoldingOKeepsTheRestingPoseUntilReleased) {
    PhoneHost p;
    p.start();
    p.frame(kStart, {kKeyP});
    const std::vector<Pose> candidates = {kRest, {412.0f, 44.0f}};
    for (std::uint32_t t : {1000u, 1100u, 5000u}) {
        EXPECT_EQ(poses(p.frame(kStart + t, {kKeyO}), p.screen(), candidates), (std::vector<Pose>{kRest, kRest}));
    }
    EXPECT_EQ(poses(p.frame(kStart + 5100), p.screen(), candidates), (std::vector<Pose>{{412.0f, 44.0f}}));
}

// P while the phone slides down starts a new slide up; both are drawn, the
// slide up first.
TEST(Phone, PDuringTheSlideDownDrawsBothSlides) {
    PhoneHost p;
    p.start();
    p.frame(kStart, {kKeyO});
    const std::vector<Pose> candidates = {
        kRest, {0.0f, -368.0f}, {312.0f, -56.0f}, {100.0f, -268.0f}, {212.0f, -156.0f}};
    EXPECT_EQ(poses(p.frame(kStart + 200, {kKeyP}), p.screen(), candidates),
              (std::vector<Pose>{{0.0f, -368.0f}, {312.0f, -56.0f}}));
    EXPECT_EQ(poses(p.frame(kStart + 300), p.screen(), candidates),
              (std::vector<Pose>{{100.0f, -268.0f}, {212.0f, -156.0f}}));
}

// On a screen taller than wide the body scales with the width.
TEST(Phone, PortraitScreenScalesTheBodyByItsWidth) {
    PhoneHost p;
    p.h.state().screen_width = 900;
    p.h.state().screen_height = 1600;
    p.start();
    p.frame(kStart, {kKeyP});
    const Entries calls = p.frame(kStart + 1000);
    const Entries bodies = withOp(calls, "draw_sprite_rect");
    ASSERT_EQ(bodies.size(), 1u);
    // sMin(v) = trunc(900 v / 1080): 346 -> 288, 90 -> 75, -112 -> -93, 400 -> 333.
    EXPECT_EQ(reals(bodies[0].args.at(1)),
              (std::vector<float>{900.0f - 288.0f, 1600.0f + 93.0f, 900.0f - 75.0f, 1600.0f - 333.0f}));
}

TEST(PhoneClock, PrintsHoursAndMinutesWithLeadingZerosAndAShadow) {
    struct Case {
        std::uint8_t hours, minutes;
        const char* text;
    };
    const Case cases[] = {
        {7, 5, "07:05"}, {0, 0, "00:00"}, {23, 59, "23:59"}, {12, 30, "12:30"}, {255, 100, "255:100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PhoneHost p;
        p.h.state().clock_hours = c.hours;
        p.h.state().clock_minutes = c.minutes;
        p.start();
        p.frame(kStart, {kKeyP});
        const Entries calls = p.frame(kStart + 1000);
        const Entries prints = withOp(calls, "print_text");
        ASSERT_EQ(prints.size(), 2u);
        const Screen s = p.screen();
        const float x = s.w - s.sx(69.0f);
        const float y = s.h - s.sy(144.0f);
        EXPECT_EQ(prints[0].args.at(2).text, c.text);
        EXPECT_EQ(prints[1].args.at(2).text, c.text);
        EXPECT_EQ(prints[0].args.at(0).real, x + s.sx(2.0f));
        EXPECT_EQ(prints[0].args.at(1).real, y + s.sy(2.0f));
        EXPECT_EQ(prints[1].args.at(0).real, x);
        EXPECT_EQ(prints[1].args.at(1).real, y);
    }
}

TEST(PhoneClock, SetsItsTextStateInOrderWithoutEdgeOrAlpha) {
    PhoneHost p;
    writeLayout(p.h, "CLOCK_SCALE = 0.5 0.75\nCLOCK_SLANT = 9\n");
    p.h.writeFile(tarn::asset_path::kDovraPreset.text, "CLOCK_COLOR = 10 20 30 40\n");
    p.start();
    p.frame(kStart, {kKeyP});
    const Entries calls = p.frame(kStart + 1000);
    const Entries clock = between(calls, isOp("draw_sprite_rect"), nullptr);
    EXPECT_EQ(opsOf(clock),
              (std::vector<std::string>{"set_text_option_a", "set_text_centre", "set_text_background", "set_text_scale",
                                        "set_text_option_b", "set_text_proportional", "set_text_font",
                                        "set_text_right_align", "set_text_right_wrap", "set_text_rotation",
                                        "set_text_rotation_centre", "widen_text", "set_text_colour", "print_text",
                                        "set_text_colour", "print_text", "set_text_rotation"}));
    const Screen s = p.screen();
    ASSERT_EQ(clock.size(), 17u);
    EXPECT_EQ(clock[3].args.at(0).real, s.sx(0.5f));
    EXPECT_EQ(clock[3].args.at(1).real, s.sy(0.75f));
    EXPECT_EQ(clock[6].args.at(0).integer, 1);
    EXPECT_EQ(clock[9].args.at(0).real, 9.0f * 22.0f / 1260.0f);
    EXPECT_EQ(integers(clock[12].args.at(0)), (std::vector<std::int64_t>{0, 0, 0, 255}));
    EXPECT_EQ(integers(clock[14].args.at(0)), (std::vector<std::int64_t>{10, 20, 30, 40}));
    // The overlay handler resets the rotation after the phone.
    EXPECT_EQ(clock[16].args.at(0).real, 0.0f);
}

}  // namespace
