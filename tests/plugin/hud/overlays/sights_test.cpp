// The weapon sights and the controller's HUD toggle, through the host's trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/plugin/hud/overlays/overlays_support.h"

namespace {

using namespace tarn::test::overlays;

const std::vector<std::string> kSightTextures = {"siteM16",    "sitesniper", "sitelaser",
                                                 "siterocket", "laserdot",   "viewfinder_128"};

// Any texture lookup ends the slice, so sightCalls depends on the sight itself making none during
// the frame.
bool isRadarStart(const TraceEntry& e) { return e.op == "find_texture"; }

// The sight element's calls in frame k: after the frame driver's rotation
// reset, up to the radar's first lookup.
Entries sightCalls(const tarn::test::PluginHost& h, std::int32_t frame) {
    return between(h.frameEntries(frame, TraceEvent::hudDraw), isOp("set_text_rotation"), isRadarStart);
}

// A compact picture of the calls: render states as "s=v" (a raster as its
// texture's name), sprites and raster quads by texture.
std::vector<std::string> signature(const Entries& calls) {
    std::vector<std::string> out;
    // A raster quad carries no texture of its own in the trace. It is named after the raster set
    // last, so the states have to be read in call order.
    std::string lastRaster;
    for (const TraceEntry& e : calls) {
        if (e.op == "set_render_state") {
            const TraceValue& v = e.args.at(1);
            // A raster is recorded as text and the other states as integers, so the kind decides
            // which field is printed.
            const std::string value = v.kind == TraceValue::Kind::integer ? std::to_string(v.integer) : v.text.str();
            if (e.args.at(0).integer == tarn::render_state::kTextureRaster) lastRaster = value;
            out.push_back(std::to_string(e.args.at(0).integer) + "=" + value);
        } else if (e.op == "draw_sprite_rect") {
            out.push_back("rect " + spriteName(e.args.at(0)));
        } else if (e.op == "draw_raster_quad") {
            out.push_back("quad " + lastRaster);
        }
    }
    return out;
}

// A host with the sight images in its own dictionary (the weapon dictionary
// file removed, so the plugin falls back to it), less the names given.
void startWithSights(tarn::test::PluginHost& h, const std::vector<std::string>& missing = {}) {
    h.removeFile(tarn::asset_path::kWeaponDictionary.text);
    std::vector<std::string> names;
    for (const std::string& n : kSightTextures) {
        if (std::find(missing.begin(), missing.end(), n) == missing.end()) names.push_back(n);
    }
    addHostTextures(h.host(), names);
    h.start();
}

// Points the active camera and the current weapon slot at the entries it fills. It writes through
// the first player's character, so a test that removes the character must do that after this call.
void aim(tarn::simhost::SimState& s, std::uint16_t camera, std::int32_t weapon) {
    s.cameras[0].camera_mode = camera;
    s.active_camera_index = 0;
    s.player_records[0].character->record.current_weapon_slot = 0;
    s.player_records[0].character->record.weapon_slots[0].weapon_type = weapon;
}

using Sig = std::vector<std::string>;
// Each string is a render state number and its value. The sight opens with kBegin; kAdditive
// changes states 10 and 11 to 2 for the raster quads, and kRestore sets them to 5 and 6 at the
// end.
const Sig kBegin = {"9=2", "8=0"};
const Sig kRestore = {"9=2", "10=5", "11=6"};
const Sig kAdditive = {"12=1", "10=2", "11=2", "8=0", "6=0"};

Sig join(std::initializer_list<Sig> parts) {
    Sig out;
    for (const Sig& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Four equal entries, one for each quarter of the screen. Their positions are checked in
// CentredSightsAndQuartersGeometry.
Sig quarters(const std::string& name) { return Sig(4, "rect " + name); }

struct SightCase {
    const char* what;
    std::uint16_t camera;
    std::int32_t weapon;
    bool character;
    std::uint8_t blocked;
    bool controllerTest;
    // Matters together with controllerTest in camera mode 4: with the test true, flag 0 hides the
    // crosshair and flag 1 lets it through. Mode 41 draws with the test true and the flag 0.
    std::uint8_t cameraFlag;
    // A sight that sets its states but draws no picture is not empty here: it expects kStatesOnly
    // and still counts as a sight frame.
    Sig drawn;  // empty: no sight, the counter resets
};

class SightTable : public ::testing::TestWithParam<SightCase> {};

TEST_P(SightTable, DecidesAndDrawsByTheFirstMatchingRow) {
    const SightCase& c = GetParam();
    tarn::test::PluginHost h;
    aim(h.state(), c.camera, c.weapon);
    h.state().player_records[0].character->record.sight_block_flag = c.blocked;
    // The character goes last, because aim and the block flag are written through it.
    if (!c.character) h.state().player_records[0].character.reset();
    h.state().controller_test[0] = c.controllerTest;
    h.state().camera_flag = c.cameraFlag;
    // Starting at 7 keeps the outcomes apart: a sight frame gives 8 and a frame without a sight
    // gives 0. From 0, a frame that left the counter alone would look like a reset.
    h.state().sight_zoom_counter = 7;
    startWithSights(h);
    h.host().runFrame();

    EXPECT_EQ(signature(sightCalls(h, 1)), c.drawn);
    EXPECT_EQ(h.state().sight_zoom_counter, c.drawn.empty() ? 0 : 8);
}

// These lists are built at start-up in the order they are written, so they have to stay below the
// parts they join.
const Sig kCrosshair = join({kBegin, {"rect siteM16"}, kRestore});
// The rocket sight sets state 12 back to 0 after its quad. The laser sight below does not, and the
// two lists keep that difference.
const Sig kRocket = join({kBegin, kAdditive, {"1=siterocket", "quad siterocket", "12=0"}, kRestore});
const Sig kLaser = join({kBegin, quarters("sitelaser"), kAdditive, {"1=laserdot", "quad laserdot"}, kRestore});
const Sig kSniper = join({kBegin, quarters("sitesniper"), kRestore});
const Sig kViewfinder = join({kBegin, quarters("viewfinder_128"), kRestore});
// Expected in modes 7 and 39 when no picture matches, for example mode 7 with weapon 5.
const Sig kStatesOnly = join({kBegin, kRestore});

// Pairs of rows mark where similar modes part. Unarmed (weapon 0), modes 34, 8 and 46 draw
// nothing, while 42 and 40 still draw. Without a character, mode 7 gives no sight at all, but mode
// 39 still sets its states, and 42 and 40 draw in full. The block flag hides the crosshair of mode
// 4 but not the laser sight of mode 39. In mode 4, weapons 16 and 28 have no crosshair.
INSTANTIATE_TEST_SUITE_P(
    Rows, SightTable,
    ::testing::Values(
        SightCase{"aim_with_aimed_weapon", 4, 22, true, 0, false, 0, kCrosshair},
        SightCase{"aim_with_weapon_31", 4, 31, true, 0, false, 0, kCrosshair},
        SightCase{"aim_with_weapon_28", 4, 28, true, 0, false, 0, {}},
        SightCase{"aim_with_weapon_16", 4, 16, true, 0, false, 0, {}},
        SightCase{"aim_sight_blocked", 4, 22, true, 1, false, 0, {}},
        SightCase{"aim_controller_test_and_flag_0", 4, 22, true, 0, true, 0, {}},
        SightCase{"aim_controller_test_and_flag_1", 4, 22, true, 0, true, 1, kCrosshair},
        SightCase{"aim_no_character", 4, 22, false, 0, false, 0, {}},
        SightCase{"large_34", 34, 1, true, 0, false, 0, join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"large_34_unarmed", 34, 0, true, 0, false, 0, {}},
        SightCase{"large_42_unarmed", 42, 0, true, 0, false, 0, join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"large_42_no_character", 42, 5, false, 0, false, 0, join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"large_45", 45, 5, true, 0, false, 0, join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"medium_41", 41, 25, true, 0, false, 0, join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"medium_41_other_weapon", 41, 5, true, 0, false, 0, {}},
        SightCase{"medium_41_controller_test_ignored", 41, 25, true, 0, true, 0,
                  join({kBegin, {"rect siteM16"}, kRestore})},
        SightCase{"rocket_8", 8, 5, true, 0, false, 0, kRocket},
        SightCase{"rocket_8_unarmed", 8, 0, true, 0, false, 0, {}},
        SightCase{"rocket_40_unarmed", 40, 0, true, 0, false, 0, kRocket},
        SightCase{"rocket_40_no_character", 40, 5, false, 0, false, 0, kRocket},
        SightCase{"laser_7", 7, 29, true, 0, false, 0, kLaser},
        SightCase{"laser_39_sight_blocked", 39, 29, true, 1, false, 0, kLaser},
        SightCase{"sniper_7", 7, 28, true, 0, false, 0, kSniper},
        SightCase{"sniper_39", 39, 28, true, 0, false, 0, kSniper},
        SightCase{"scope_7_other_weapon", 7, 5, true, 0, false, 0, kStatesOnly},
        SightCase{"scope_39_no_character", 39, 28, false, 0, false, 0, kStatesOnly},
        SightCase{"scope_7_no_character", 7, 28, false, 0, false, 0, {}},
        SightCase{"viewfinder_46", 46, 5, true, 0, false, 0, kViewfinder},
        SightCase{"viewfinder_46_unarmed", 46, 0, true, 0, false, 0, {}},
        SightCase{"no_sight_mode", 0, 22, true, 0, false, 0, {}}),
    [](const ::testing::TestParamInfo<SightCase>& p) { return std::string(p.param.what); });

// Without a texture for a raster quad, that quad is skipped and the rest of
// the sight is drawn.
TEST(WeaponSights, MissingRasterTextureSkipsOnlyItsQuad) {
    struct Case {
        std::uint16_t camera;
        std::int32_t weapon;
        const char* missing;
        Sig drawn;
    };
    // For the rocket, both the raster state and the quad disappear, but "12=0" still follows. For
    // the laser, the four quarters stay and just the dot is lost.
    const Case cases[] = {
        {8, 5, "siterocket", join({kBegin, kAdditive, {"12=0"}, kRestore})},
        {7, 29, "laserdot", join({kBegin, quarters("sitelaser"), kAdditive, kRestore})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        tarn::test::PluginHost h;
        aim(h.state(), c.camera, c.weapon);
        startWithSights(h, {c.missing});
        h.host().runFrame();
        EXPECT_EQ(signature(sightCalls(h, 1)), c.drawn);
    }
}

TEST(WeaponSights, CentredSightsAndQuartersGeometry) {
    struct Case {
        std::uint16_t camera;
        std::int32_t weapon;
        float cx, cy, half;  // centre as a fraction of the screen, half size in virtual units
    };
    // In mode 4 the half size depends on the weapon: 12.8 for weapon 22, 19.2 for 26, 27 and 32.
    // Its centre lies right of and above the middle, at 0.53 and 0.4, while modes 34 and 41 use
    // the exact middle.
    const Case cases[] = {{4, 22, 0.53f, 0.4f, 12.8f}, {4, 26, 0.53f, 0.4f, 19.2f}, {4, 27, 0.53f, 0.4f, 19.2f},
                          {4, 32, 0.53f, 0.4f, 19.2f}, {34, 1, 0.5f, 0.5f, 32.0f},  {41, 20, 0.5f, 0.5f, 22.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("camera " + std::to_string(c.camera) + " weapon " + std::to_string(c.weapon));
        tarn::test::PluginHost h;
        // A screen of another shape than 1920 by 1080, so that a mix-up of the horizontal and
        // vertical scales would show.
        h.state().screen_width = 2560;
        h.state().screen_height = 1080;
        aim(h.state(), c.camera, c.weapon);
        h.start();
        h.host().runFrame();
        const Screen s = screenOf(h.state());
        const float cx = c.cx * s.w;
        const float cy = c.cy * s.h;
        const float hx = s.sx(c.half);
        const float hy = s.sy(c.half);
        const Entries rects = withOp(sightCalls(h, 1), "draw_sprite_rect");
        ASSERT_EQ(rects.size(), 1u);
        // Left, bottom, right, top: y grows downwards, so the bottom edge is cy + hy.
        EXPECT_EQ(reals(rects[0].args.at(1)), (std::vector<float>{cx - hx, cy + hy, cx + hx, cy - hy}));
        EXPECT_EQ(integers(rects[0].args.at(2)), (std::vector<std::int64_t>{255, 255, 255, 255}));
    }

    tarn::test::PluginHost h;
    aim(h.state(), 7, 28);
    h.start();
    h.host().runFrame();
    const Screen s = screenOf(h.state());
    const float cx = s.w * 0.5f;
    const float cy = s.h * 0.5f;
    const float dx = s.sx(210.0f);
    const float dy = s.sy(210.0f);
    const Entries rects = withOp(sightCalls(h, 1), "draw_sprite_rect");
    ASSERT_EQ(rects.size(), 4u);
    // Each rectangle has one corner at the screen centre and reaches 210 virtual units outwards.
    // The first x is always the outer edge, so in the right-hand quarters left is greater than
    // right, and in the lower ones top lies below bottom. One quarter picture is thus mirrored
    // into a full circle of four.
    EXPECT_EQ(reals(rects[0].args.at(1)), (std::vector<float>{cx - dx, cy, cx, cy - dy}));
    EXPECT_EQ(reals(rects[1].args.at(1)), (std::vector<float>{cx + dx, cy, cx, cy - dy}));
    EXPECT_EQ(reals(rects[2].args.at(1)), (std::vector<float>{cx - dx, cy, cx, cy + dy}));
    EXPECT_EQ(reals(rects[3].args.at(1)), (std::vector<float>{cx + dx, cy, cx, cy + dy}));
}

TEST(WeaponSights, ClassicAxisShowsTheCrosshairOnlyWithTheRightMouseButton) {
    struct Case {
        const char* classic;
        bool rightMouse;
        bool onScreen;
    };
    const Case cases[] = {{"0", false, true}, {"0", true, true}, {"1", false, false}, {"1", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("USING_CLASSIC_AXIS ") + c.classic + (c.rightMouse ? " held" : " up"));
        tarn::test::PluginHost h;
        writeLayout(h, std::string("USING_CLASSIC_AXIS = ") + c.classic + "\n");
        aim(h.state(), 4, 22);
        if (c.rightMouse) h.state().keys_down = {tarn::virtual_key::kRightMouse};
        h.start();
        h.host().runFrame();
        const Screen s = screenOf(h.state());
        // Hidden here means moved, not skipped: the centre goes to twice the screen's width and
        // height. One rectangle is therefore expected in all four cases.
        const float cx = c.onScreen ? 0.53f * s.w : 2.0f * s.w;
        const float cy = c.onScreen ? 0.4f * s.h : 2.0f * s.h;
        const Entries rects = withOp(sightCalls(h, 1), "draw_sprite_rect");
        ASSERT_EQ(rects.size(), 1u);
        const std::vector<float> r = reals(rects[0].args.at(1));
        EXPECT_EQ(r[0], cx - s.sx(12.8f));
        EXPECT_EQ(r[1], cy + s.sy(12.8f));
    }
}

// The counter runs 1 .. 30 over consecutive sight frames, stays at 30, and a
// frame without a sight resets it; frames without the HUD pass keep it.
TEST(WeaponSights, ZoomCounterCountsSightFrames) {
    tarn::test::PluginHost h;
    aim(h.state(), 41, 20);
    h.start();
    for (int frame = 1; frame <= 32; ++frame) {
        h.host().runFrame();
        // Frame 1 gives 1 and frame 30 gives 30; frames 31 and 32 check that it stays there.
        EXPECT_EQ(h.state().sight_zoom_counter, frame < 30 ? frame : 30) << "frame " << frame;
    }
    h.state().hud_enabled = 0;
    h.host().runFrame();
    EXPECT_EQ(h.state().sight_zoom_counter, 30);
    h.state().hud_enabled = 1;
    // Set just below the limit to show that counting goes on from the stored value and stops at 30
    // again.
    h.state().sight_zoom_counter = 28;
    h.host().runFrame();
    EXPECT_EQ(h.state().sight_zoom_counter, 29);
    h.host().runFrame();
    EXPECT_EQ(h.state().sight_zoom_counter, 30);
    // Camera mode 0 has no sight, so the HUD pass runs and clears the counter, unlike the frame
    // with the HUD off above.
    aim(h.state(), 0, 20);
    h.host().runFrame();
    EXPECT_EQ(h.state().sight_zoom_counter, 0);
}

// The rocket sight's colour: almost black on its first frame, at its
// brightest from frame 30 on, pulsing with the clock.
TEST(WeaponSights, RocketColourBrightensOverThirtyFramesAndPulses) {
    struct Case {
        // The value before the frame. The frame adds one before the colour is worked out, so 0 is
        // drawn with 1 and 29 with 30; 1000 gives the same colour as 30.
        std::int16_t counterBefore;
        std::uint32_t clockPhase;  // host_clock_ms AND 1023
        std::int64_t redBlue, green;
    };
    // p = sin(phase / 1024 * 6.28); m = (p / 4 + 0.75) * counter * 0.03; r = b = trunc(100 m), g = trunc(200 m).
    const Case cases[] = {{0, 256, 2, 5},    {0, 768, 1, 3},   {0, 0, 2, 4},       {29, 256, 89, 179},
                          {29, 768, 45, 90}, {29, 0, 67, 135}, {30, 100, 80, 160}, {1000, 256, 89, 179}};
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counterBefore) + " phase " + std::to_string(c.clockPhase));
        tarn::test::PluginHost h;
        aim(h.state(), 8, 5);
        h.state().sight_zoom_counter = c.counterBefore;
        // Five whole periods are added to show that only the remainder counts: 5120 + 256 = 5376,
        // and 5376 AND 1023 is 256.
        h.state().host_clock_ms = 5 * 1024 + c.clockPhase;
        startWithSights(h);
        h.host().runFrame();
        const Entries quads = withOp(sightCalls(h, 1), "draw_raster_quad");
        ASSERT_EQ(quads.size(), 1u);
        const TraceEntry& q = quads[0];
        const Screen s = screenOf(h.state());
        // The quad is given by its centre and its size values, unlike the sprite rectangles, which
        // are given by their edges.
        EXPECT_EQ(q.args.at(0).real, s.w * 0.5f);
        EXPECT_EQ(q.args.at(1).real, s.h * 0.5f);
        EXPECT_EQ(q.args.at(2).real, s.w * 0.5f);
        EXPECT_EQ(q.args.at(3).real, s.sx(40.0f));
        EXPECT_EQ(q.args.at(4).real, s.sy(40.0f));
        EXPECT_EQ(q.args.at(5).integer, c.redBlue);
        EXPECT_EQ(q.args.at(6).integer, c.green);
        EXPECT_EQ(q.args.at(7).integer, c.redBlue);
        EXPECT_EQ(q.args.at(8).integer, 255);
        EXPECT_EQ(q.args.at(9).real, 1.0f);
        EXPECT_EQ(q.args.at(10).integer, 255);
    }
}

TEST(WeaponSights, LaserDotIsRedAtTheCentre) {
    tarn::test::PluginHost h;
    aim(h.state(), 39, 29);
    startWithSights(h);
    h.host().runFrame();
    const Entries quads = withOp(sightCalls(h, 1), "draw_raster_quad");
    ASSERT_EQ(quads.size(), 1u);
    const Screen s = screenOf(h.state());
    // The dot uses 10 virtual units where the rocket sight uses 40.
    EXPECT_EQ(quads[0].args.at(3).real, s.sx(10.0f));
    EXPECT_EQ(quads[0].args.at(4).real, s.sy(10.0f));
    EXPECT_EQ((std::vector<std::int64_t>{quads[0].args.at(5).integer, quads[0].args.at(6).integer,
                                         quads[0].args.at(7).integer, quads[0].args.at(10).integer}),
              (std::vector<std::int64_t>{255, 0, 0, 255}));
}

// The toggle of controller 1 works both ways: in a frame without the HUD
// pass because the HUD is off, the button switches it on again.
TEST(HudToggle, SwitchesTheHudOffAndOnAgain) {
    tarn::test::PluginHost h;
    aim(h.state(), 41, 20);
    h.start();
    // Sets the button's current and previous state by hand, then runs one frame, so the nth call
    // belongs to frame n. Just the change from 0 to 1 counts as a press.
    auto press = [&](std::int16_t now, std::int16_t before) {
        h.state().controllers[1].current.hud_toggle_button = now;
        h.state().controllers[1].previous.hud_toggle_button = before;
        h.host().runFrame();
    };
    auto sightDrawn = [&](std::int32_t frame) { return !signature(sightCalls(h, frame)).empty(); };
    // The radar content stands for the whole HUD pass: it is drawn in the default radar mode
    // whenever the pass runs.
    auto passRan = [&](std::int32_t frame) {
        return !withOp(h.frameEntries(frame, TraceEvent::hudDraw), "draw_radar_content").empty();
    };

    press(1, 0);  // off: the sight returns at once; the rest of this frame's pass still runs
    EXPECT_EQ(h.state().hud_enabled, 0);
    EXPECT_FALSE(sightDrawn(1));
    EXPECT_TRUE(passRan(1));
    press(1, 1);  // held: nothing changes
    EXPECT_EQ(h.state().hud_enabled, 0);
    EXPECT_FALSE(passRan(2));
    press(0, 1);  // released
    EXPECT_EQ(h.state().hud_enabled, 0);
    press(1, 0);  // on again; the pass runs from the next frame
    EXPECT_EQ(h.state().hud_enabled, 1);
    // The button was handled in frame 4, but that frame had already gone without its pass, so the
    // HUD is back in frame 5.
    EXPECT_FALSE(passRan(4));
    press(1, 1);
    EXPECT_EQ(h.state().hud_enabled, 1);
    EXPECT_TRUE(passRan(5));
    EXPECT_TRUE(sightDrawn(5));
}

TEST(HudToggle, OnlyAnEdgeOfControllerOneCountsAndBlockedOrReducedHudIgnoresIt) {
    struct Case {
        const char* what;
        std::uint8_t enabled, blocked, reduced;
        std::size_t controller;
        std::uint8_t after;
    };
    // The last value is hud_enabled after one press. A 7 becomes 0, so the switch treats it as on
    // rather than flipping a bit. In the blocked and reduced rows the value stays as it was,
    // whether on or off.
    const Case cases[] = {
        {"any non-zero is on", 7, 0, 0, 1, 0}, {"controller 0 is not the toggle", 1, 0, 0, 0, 1},
        {"blocked and off", 0, 1, 0, 1, 0},    {"blocked and on", 1, 1, 0, 1, 1},
        {"reduced and on", 1, 0, 1, 1, 1},     {"reduced and off", 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tarn::test::PluginHost h;
        h.state().hud_enabled = c.enabled;
        h.state().hud_blocked = c.blocked;
        h.state().hud_reduced = c.reduced;
        // The index comes from the case, so the same press can be given to controller 0, where it
        // must change nothing.
        h.state().controllers[c.controller].current.hud_toggle_button = 1;
        h.start();
        h.host().runFrame();
        EXPECT_EQ(h.state().hud_enabled, c.after);
    }
}

}  // namespace
