// The frame driver's passes, fade windows and reload key, run as a module in the simulated host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::simhost::TraceValue;

constexpr std::int32_t kEscape = tarn::virtual_key::kEscape;
constexpr std::int32_t kLeftControl = tarn::virtual_key::kLeftControl;

bool isRenderState(const TraceEntry& e, std::int64_t state, std::int64_t value) {
    return e.op == "set_render_state" && e.args.size() == 2 && e.args[0].integer == state &&
           e.args[1].kind == TraceValue::Kind::integer && e.args[1].integer == value;
}

// What the frame driver drew in one frame, told by one mark of each pass: the
// radar's host picture for the HUD pass, the render states that open the
// mission messages for the message pass.
struct Passes {
    bool hud;
    bool messages;
};

Passes passesOf(const tarn::test::PluginHost& h, std::int32_t frame) {
    Passes p{false, false};
    for (const TraceEntry& e : h.frameEntries(frame, TraceEvent::hudDraw)) {
        if (e.op == "draw_radar_content") p.hud = true;
        if (isRenderState(e, 9, 1)) p.messages = true;
    }
    return p;
}

TEST(FrameDriver, FlagsDecideWhichPassesRun) {
    struct Case {
        std::uint8_t enabled, blocked, reduced;
        Passes expected;
    };
    const Case cases[] = {
        {1, 0, 0, {true, true}},  {0, 0, 0, {false, true}},  {1, 1, 0, {false, true}},
        {0, 1, 0, {false, true}}, {1, 0, 1, {false, false}}, {0, 1, 1, {false, false}},
    };
    for (const Case& c : cases) {
        tarn::test::PluginHost h;
        h.state().hud_enabled = c.enabled;
        h.state().hud_blocked = c.blocked;
        h.state().hud_reduced = c.reduced;
        h.start();
        h.host().runFrame();
        h.host().runFrame();
        const Passes p = passesOf(h, 2);
        SCOPED_TRACE(testing::Message() << "enabled " << int(c.enabled) << " blocked " << int(c.blocked) << " reduced "
                                        << int(c.reduced));
        EXPECT_EQ(p.hud, c.expected.hud);
        EXPECT_EQ(p.messages, c.expected.messages);
        // The host's HUD is switched off whatever the flags say.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(h.host().hudRoutineRuns(i));
        // The overlay pass runs whatever the flags say.
        EXPECT_EQ(h.frameOps(2, TraceEvent::overlayDraw).back(), "set_text_rotation");
    }
}

// The alpha the money readout printed with in a frame, or -1 when it did not print.
int moneyAlpha(const tarn::test::PluginHost& h, std::int32_t frame) {
    int alpha = -1;
    int colourAlpha = -1;
    for (const TraceEntry& e : h.frameEntries(frame, TraceEvent::hudDraw)) {
        if (e.op == "set_text_colour") colourAlpha = static_cast<int>(e.args.at(0).items.at(3).integer);
        if (e.op == "print_text" && e.args.at(2).text.str().rfind("$", 0) == 0) alpha = colourAlpha;
    }
    return alpha;
}

// The top of the weapon icon in a frame, or NaN when it was not drawn.
float weaponIconTop(const tarn::test::PluginHost& h, std::int32_t frame) {
    for (const TraceEntry& e : h.frameEntries(frame, TraceEvent::hudDraw)) {
        // The icon: a quad whose right edge is near the screen's right and whose top is near its top.
        if (e.op == "draw_sprite_quad" && e.args.size() == 6 && e.args[2].items.at(0).real > 1500.0f &&
            e.args[3].items.at(1).real < 400.0f) {
            return e.args[3].items.at(1).real;
        }
    }
    return std::nanf("");
}

// Runs one frame at a given host clock instant; the host's clock is set, not stepped.
void frameAt(tarn::test::PluginHost& h, std::uint32_t clock, std::vector<std::int32_t> keys = {}) {
    h.state().host_clock_ms = clock;
    h.state().keys_down = std::move(keys);
    h.host().runFrame();
}

TEST(FrameDriver, MoneyShowsTenSecondsFromTheLastFrameWithItsKeyThenFades) {
    tarn::test::PluginHost h;
    h.state().frame_step = 0.0f;
    h.start();
    frameAt(h, 1000);
    EXPECT_EQ(moneyAlpha(h, 1), -1);  // hidden until first triggered
    frameAt(h, 2000, {kEscape});
    frameAt(h, 3000, {kEscape});  // held: counts from here
    struct Step {
        std::uint32_t clock;
        int alpha;
    };
    const Step steps[] = {{12999, 255}, {13000, 255}, {13001, 254}, {13254, 1}, {13255, -1}, {20000, -1}};
    for (const Step& s : steps) {
        frameAt(h, s.clock);
        EXPECT_EQ(moneyAlpha(h, h.host().frameNumber()), s.alpha) << s.clock;
    }
}

TEST(FrameDriver, WeaponReadoutRisesIntoTheMoneysPlaceUnlessTheMoneyShows) {
    tarn::test::PluginHost h;
    h.state().frame_step = 0.0f;
    h.start();
    frameAt(h, 1000, {kEscape, kLeftControl});
    const float withMoney = weaponIconTop(h, 1);
    frameAt(h, 11000, {kLeftControl});  // money in its fade: the gap applies
    const float moneyFading = weaponIconTop(h, 2);
    frameAt(h, 30000, {kLeftControl});  // money closed
    const float moneyClosed = weaponIconTop(h, 3);
    ASSERT_FALSE(std::isnan(withMoney));
    // WEAPON_AMMO_TRANSITION_GAP 20 virtual units at 1080 lines: 20 * 1080 / 448 pixels.
    EXPECT_NEAR(withMoney - moneyFading, 20.0f * 1080.0f / 448.0f, 0.01f);
    EXPECT_EQ(moneyFading, moneyClosed);
}

TEST(FrameDriver, PadBytesThreeAndFourOpenTheWeaponWindow) {
    for (std::size_t byte : {std::size_t{3}, std::size_t{4}}) {
        tarn::test::PluginHost h;
        h.state().frame_step = 0.0f;
        h.start();
        h.state().pad_state_bytes[byte] = 1;
        frameAt(h, 1000);
        EXPECT_FALSE(std::isnan(weaponIconTop(h, 1))) << byte;
    }
    tarn::test::PluginHost other;
    other.start();
    other.state().pad_state_bytes[2] = 1;
    other.state().pad_state_bytes[5] = 1;
    frameAt(other, 1000);
    EXPECT_TRUE(std::isnan(weaponIconTop(other, 1)));
}

TEST(FrameDriver, TriggersAreNotSeenWhileTheHudPassIsOff) {
    tarn::test::PluginHost h;
    h.state().frame_step = 0.0f;
    h.state().hud_blocked = 1;
    h.start();
    frameAt(h, 1000, {kEscape});
    h.state().hud_blocked = 0;
    frameAt(h, 1500);
    EXPECT_EQ(moneyAlpha(h, 2), -1);
}

}  // namespace
