// The radio station strip: its conditions, keys, timing and geometry, through the host's trace.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/plugin/hud/overlays/overlays_support.h"
#include "tests/simhost/render/render_support.h"

namespace {

using namespace tarn::test::overlays;

constexpr std::int32_t kKeyR = tarn::virtual_key::kR;
constexpr std::int32_t kKeyX = tarn::virtual_key::kX;

// A host in a vehicle at `station`, with the station icons "0" to "10" in the
// host's own dictionary (the radio dictionary file removed).
void startInVehicle(tarn::test::PluginHost& h, std::uint8_t station) {
    // The vehicle, the missing file and the icons are all in place before the plugin starts. A
    // test that changes the vehicle has to do so after this call, since it replaces
    // player_vehicle.
    h.state().player_vehicle = tarn::simhost::SimVehicle{station, true};
    h.removeFile(tarn::asset_path::kRadioDictionary.text);
    std::vector<std::string> names;
    // Eleven names, "0" to "10", match the eleven stations the strip wraps around.
    for (int i = 0; i <= 10; ++i) names.push_back(std::to_string(i));
    addHostTextures(h.host(), names);
    h.start();
}

bool isStationIcon(const TraceEntry& e) { return e.op == "draw_sprite_quad"; }

// The strip is found by its first render state, shading set to flat. If the strip set another
// state first, stripCalls would start too late or find nothing.
bool isStripStart(const TraceEntry& e) {
    return e.op == "set_render_state" && e.args.at(0).integer == tarn::render_state::kShading &&
           e.args.at(1).integer == static_cast<std::int64_t>(tarn::render_value::kShadingFlat);
}

// The strip in frame k: its render states, then the quads that follow them at once.
Entries stripCalls(const tarn::test::PluginHost& h, std::int32_t frame) {
    const Entries hud = h.frameEntries(frame, TraceEvent::hudDraw);
    Entries out;
    std::size_t i = 0;
    while (i < hud.size() && !isStripStart(hud[i])) ++i;
    // Takes the start entry and the two after it, whatever they are. Without a start entry i is
    // already at the end, so neither loop runs and a hidden strip gives an empty list.
    for (std::size_t k = 0; i < hud.size() && k < 3; ++k, ++i) out.push_back(hud[i]);
    // Stops at the first call that is not a sprite quad, so quads drawn later in the pass are not
    // counted as icons.
    for (; i < hud.size() && isStationIcon(hud[i]); ++i) out.push_back(hud[i]);
    return out;
}

Entries icons(const tarn::test::PluginHost& h, std::int32_t frame) {
    return withOp(stripCalls(h, frame), "draw_sprite_quad");
}

std::vector<std::string> stations(const Entries& quads) {
    std::vector<std::string> out;
    for (const TraceEntry& e : quads) out.push_back(spriteName(e.args.at(0)));
    return out;
}

TEST(RadioIcons, ShowsTheStationAndTwoNeighboursEachSideWrappingAtEleven) {
    struct Case {
        std::uint8_t station;
        std::vector<std::string> shown;
    };
    // Neighbours wrap modulo 11. For station 0, two and one to the left give 9 and 10; for station
    // 9, two to the right is 11, which becomes 0.
    const Case cases[] = {{0, {"9", "10", "0", "1", "2"}},
                          {5, {"3", "4", "5", "6", "7"}},
                          {9, {"7", "8", "9", "10", "0"}},
                          {10, {"8", "9", "10", "0", "1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("station " + std::to_string(c.station));
        tarn::test::PluginHost h;
        h.state().keys_down = {kKeyR};
        startInVehicle(h, c.station);
        h.host().runFrame();
        const Entries quads = icons(h, 1);
        EXPECT_EQ(stations(quads), c.shown);
        std::vector<std::int64_t> alphas;
        // Argument 5 is the colour and its item 3 the alpha. The expected values peak at 192 on
        // the current station and fall to 64 and 32 on both sides.
        for (const TraceEntry& e : quads) alphas.push_back(e.args.at(5).items.at(3).integer);
        EXPECT_EQ(alphas, (std::vector<std::int64_t>{32, 64, 192, 64, 32}));
    }
}

TEST(RadioIcons, SetsItsRenderStatesBeforeTheIcons) {
    tarn::test::PluginHost h;
    h.state().keys_down = {kKeyR};
    startInVehicle(h, 3);
    h.host().runFrame();
    const Entries strip = stripCalls(h, 1);
    std::vector<std::string> ops;
    for (const TraceEntry& e : strip) {
        if (e.op == "set_render_state") {
            // Written as state=value, so one list checks the three states, their order and that
            // the five icons come after them.
            ops.push_back(std::to_string(e.args.at(0).integer) + "=" + std::to_string(e.args.at(1).integer));
        } else if (isStationIcon(e)) {
            ops.push_back("icon");
        }
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"7=1", "9=2", "12=1", "icon", "icon", "icon", "icon", "icon"}));
}

TEST(RadioIcons, NothingWithoutAStationAVehicleOrWithThePatchWord) {
    struct Case {
        const char* what;
        std::uint8_t station;
        bool vehicleTest;
        bool inVehicle;
        std::uint16_t patchWord;
    };
    // Each row spoils one condition of a setup that would otherwise show the strip. Station 11 is
    // the first value past the last icon, "10".
    const Case cases[] = {{"station 11", 11, true, true, 0},
                          {"station 255", 255, true, true, 0},
                          {"vehicle test fails", 3, false, true, 0},
                          {"on foot", 3, true, false, 0},
                          {"patch word 1", 3, true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tarn::test::PluginHost h;
        // Both keys are held so that either reaction would be seen: R would show the strip and X
        // would send a request.
        h.state().keys_down = {kKeyR, kKeyX};
        startInVehicle(h, c.station);
        h.state().player_vehicle->vehicle_test_character = c.vehicleTest;
        h.state().radio_display_patch_word = c.patchWord;
        // The reset comes after the vehicle test flag is set, because that line reads through
        // player_vehicle, which has to hold a value there.
        if (!c.inVehicle) h.state().player_vehicle.reset();
        h.host().runFrame();
        const Entries hud = h.frameEntries(1, TraceEvent::hudDraw);
        EXPECT_TRUE(icons(h, 1).empty());
        // No key is looked at: X sends no request.
        EXPECT_TRUE(withOp(hud, "audio_radio_request").empty());
    }
}

TEST(RadioIcons, ShowsForFourSecondsFromTheLastFrameWithAKeyOrPadByte) {
    for (const std::string trigger : {"R", "pad 3", "pad 4"}) {
        SCOPED_TRACE(trigger);
        tarn::test::PluginHost h;
        // The trigger frame at 50000 keeps the strip up for 4000 ms. The end is inclusive: it
        // still shows at 54000 and is gone at 54001.
        h.state().host_clock_ms = 50000;
        h.state().frame_step = 0.0f;  // the clock moves only when set
        if (trigger == "R") h.state().keys_down = {kKeyR};
        if (trigger == "pad 3") h.state().pad_state_bytes[3] = 1;
        if (trigger == "pad 4") h.state().pad_state_bytes[4] = 1;
        startInVehicle(h, 2);
        h.host().runFrame();  // shown until 54000
        // The trigger is released before the next frame. Left down, it would renew the time at
        // 54000 and the strip would still be there at 54001.
        h.state().keys_down.clear();
        h.state().pad_state_bytes = {};
        h.state().host_clock_ms = 54000;
        h.host().runFrame();
        h.state().host_clock_ms = 54001;
        h.host().runFrame();
        EXPECT_EQ(icons(h, 1).size(), 5u);
        EXPECT_EQ(icons(h, 2).size(), 5u);
        EXPECT_TRUE(icons(h, 3).empty());
    }
}

// Leaving the vehicle hides the strip at once but keeps its instant.
TEST(RadioIcons, ReturnsWhenTheVehicleTestPassesAgainBeforeItsInstant) {
    tarn::test::PluginHost h;
    h.state().host_clock_ms = 50000;
    h.state().frame_step = 0.0f;
    h.state().keys_down = {kKeyR};
    startInVehicle(h, 2);
    h.host().runFrame();
    // With R released, frame 3 can show the strip only because the instant set in frame 1, 54000,
    // outlived the hidden frame 2.
    h.state().keys_down.clear();
    h.state().player_vehicle->vehicle_test_character = false;
    h.host().runFrame();
    h.state().player_vehicle->vehicle_test_character = true;
    h.state().host_clock_ms = 53000;
    h.host().runFrame();
    EXPECT_TRUE(icons(h, 2).empty());
    EXPECT_EQ(icons(h, 3).size(), 5u);
}

TEST(RadioIcons, HoldingXRequestsEveryFrameAndDoesNotExtend) {
    tarn::test::PluginHost h;
    h.state().host_clock_ms = 50000;
    h.state().frame_step = 0.0f;
    h.state().keys_down = {kKeyR};
    startInVehicle(h, 2);
    h.host().runFrame();  // shown until 54000
    // R stays down along with X. If R still counted, the frame at 52000 would move the end to
    // 56000 and frame 4, at 54001, would show the strip.
    h.state().keys_down = {kKeyX, kKeyR};
    for (std::uint32_t clock : {52000u, 54000u, 54001u}) {
        h.state().host_clock_ms = clock;
        h.host().runFrame();
    }
    // Frame 4 is included on purpose: the request is sent even though the strip has run out by
    // then.
    for (std::int32_t frame = 2; frame <= 4; ++frame) {
        const Entries requests = withOp(h.frameEntries(frame, TraceEvent::hudDraw), "audio_radio_request");
        ASSERT_EQ(requests.size(), 1u) << "frame " << frame;
        EXPECT_EQ(requests[0].args.at(0).integer, 10);
    }
    EXPECT_EQ(icons(h, 3).size(), 5u);
    EXPECT_TRUE(icons(h, 4).empty()) << "X held with R does not extend the strip";
}

// Icon centres on the screen: the corner order and the spacing H / (2 space).
TEST(RadioIcons, GeometryFollowsTheScreenHeightAndSpacing) {
    tarn::test::PluginHost h;
    writeLayout(h, "RADIO_ICON_SPACE = 10\n");
    h.state().keys_down = {kKeyR};
    startInVehicle(h, 4);
    h.host().runFrame();
    const Entries quads = icons(h, 1);
    ASSERT_EQ(quads.size(), 5u);

    const double w = 1920.0;
    const double hh = 1080.0;
    // For a height of 1080 the centre line is at y = 90 and r is 90 / 1.5 = 60.
    const double cy = hh / 12.0;
    const double r = hh / 12.0 / 1.5;
    // The angle is slightly more than a quarter turn (pi / 2 is about 1.5708), so a is about -0.04
    // rather than 0 and b is about 60. The corners are therefore tilted by a tiny amount, and the
    // exact comparison below would fail with a = 0.
    const double a = r * std::cos(1.5714285714285714);
    const double b = r * std::sin(1.5714285714285714);
    // The spacing is 1080 / (2 * 10) = 54, so the centres lie at 0, 54 and 108 pixels from the
    // middle.
    const double centres[] = {w / 2 - 108.0, w / 2 - 54.0, w / 2, w / 2 + 54.0, w / 2 + 108.0};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        const double x = centres[i];
        // The corners run bottom left, bottom right, top left, top right. They are worked out in
        // double and narrowed to float last; rounding earlier could change the final bit.
        const std::vector<float> expected = {static_cast<float>(x + a - b), static_cast<float>(cy + a + b),
                                             static_cast<float>(x + a + b), static_cast<float>(cy + b - a),
                                             static_cast<float>(x - a - b), static_cast<float>(cy + a - b),
                                             static_cast<float>(x - a + b), static_cast<float>(cy - a - b)};
        std::vector<float> corners;
        for (std::size_t k = 1; k <= 4; ++k) {
            const std::vector<float> p = reals(quads[i].args.at(k));
            corners.insert(corners.end(), p.begin(), p.end());
        }
        EXPECT_EQ(corners, expected);
    }
    // 54 pixels between neighbours, 120 pixels wide: they overlap.
    const std::vector<float> left0 = reals(quads[2].args.at(1));
    const std::vector<float> right0 = reals(quads[2].args.at(2));
    // The width is 2b, about 120, between the two bottom corners of the middle icon. The tolerance
    // leaves room for rounding and the slight tilt.
    EXPECT_NEAR(right0[0] - left0[0], 120.0f, 0.5f);
    EXPECT_NEAR(reals(quads[3].args.at(1))[0] - left0[0], 54.0f, 1e-3f);
}

// A spacing of 0 sends infinite positions to the host as they are, and the
// workbench's renderer draws the frame with them.
TEST(RadioIcons, ZeroSpacingGivesInfinitePositions) {
    tarn::test::PluginHost h;
    writeLayout(h, "RADIO_ICON_SPACE = 0\n");
    h.state().keys_down = {kKeyR};
    // The vehicle is set directly instead of through startInVehicle, so the radio dictionary file
    // stays in place for the picture rendered below.
    h.state().player_vehicle = tarn::simhost::SimVehicle{4, true};
    h.start();
    h.host().runFrame();
    const Entries quads = icons(h, 1);
    ASSERT_EQ(quads.size(), 5u);
    // Spacing 0 makes the step 1080 / 0, which is infinite. The outer icons go to minus or plus
    // infinity, while the middle one has no offset and must stay finite rather than become NaN.
    const int signs[] = {-1, -1, 0, 1, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        for (std::size_t k = 1; k <= 4; ++k) {
            const std::vector<float> p = reals(quads[i].args.at(k));
            if (signs[i] == 0) {
                EXPECT_TRUE(std::isfinite(p[0])) << "icon " << i;
            } else {
                EXPECT_TRUE(std::isinf(p[0]) && std::signbit(p[0]) == (signs[i] < 0)) << "icon " << i << ": " << p[0];
            }
            EXPECT_TRUE(std::isfinite(p[1]));
        }
    }

    const tarn::simhost::render::Colour grey{40, 40, 40, 255};
    const tarn::test::Image picture = tarn::test::renderOver(h.host().trace, 1920, 1080, grey);
    ASSERT_EQ(picture.width, 1920);
    // The middle icon is drawn at the top centre.
    const tarn::test::Box box = tarn::test::changedBoxIn(picture, grey, 880, 10, 1040, 170, 8);
    ASSERT_FALSE(box.empty());
    // The middle icon covers about 960 - 60 = 900 to 960 + 60 = 1020, so these bounds leave ten
    // pixels on each side.
    EXPECT_GE(box.left, 890);
    EXPECT_LE(box.right, 1030);
}

}  // namespace
