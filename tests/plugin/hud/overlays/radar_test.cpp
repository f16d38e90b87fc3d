// The radar frame and its health and armour half-rings, through the host's trace.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/plugin/hud/overlays/overlays_support.h"

namespace {

using namespace tarn::test::overlays;

// Recognises the radar's first call by the name it looks up. FrameTexturesFollowRadarType expects
// one of these two names as the back texture for the RADAR_TYPE values it tries, so a new back
// texture has to be added here too, or radarCalls finds no start and returns an empty list.
bool isFrameLookup(const TraceEntry& e) {
    if (e.op != "find_texture") return false;
    const std::string& n = e.args.at(0).text;
    return n == "blring" || n == "praloback";
}

// The radar element's calls in frame k: from its first lookup to the host's overlay.
Entries radarCalls(const tarn::test::PluginHost& h, std::int32_t frame) {
    const Entries hud = h.frameEntries(frame, TraceEvent::hudDraw);
    Entries out;
    bool inside = false;
    for (const TraceEntry& e : hud) {
        // Latches at the first back-texture lookup, so earlier calls of the HUD pass are dropped
        // and later ones are kept whatever they are.
        if (!inside && isFrameLookup(e)) inside = true;
        if (!inside) continue;
        out.push_back(e);
        // The overlay entry is pushed before the loop ends, so it is the last element of the
        // slice. In a frame without an overlay the slice runs on to the end of the HUD pass, so
        // the blink test filters the whole pass instead.
        if (e.op == "draw_radar_overlay") break;
    }
    return out;
}

struct RingCase {
    const char* what;
    // Health points, not a percentage: the fill follows the value against the maximum, so 100 of
    // 200 expects the same step as 50 of 100.
    float value;
    std::uint8_t maximum;
    const char* step;  // texture looked up
    // False where the step is "0": the texture is looked up, but no rectangle is drawn.
    bool drawn;
};

class RadarRingSteps : public ::testing::TestWithParam<RingCase> {};

TEST_P(RadarRingSteps, HealthPicksItsFillStep) {
    const RingCase& c = GetParam();
    tarn::test::PluginHost h;
    h.state().player_records[0].character->record.health = c.value;
    // Armour 0 keeps its ring from being drawn, so a uv rectangle in the slice can only be the
    // health ring.
    h.state().player_records[0].character->record.armour = 0.0f;
    h.state().player_records[0].player_max_health = c.maximum;
    h.start();
    h.host().runFrame();

    const Entries radar = radarCalls(h, 1);
    const std::vector<std::string> names = lookedUp(radar);
    // The order is back, front, armour, health. The assert ends the test before names[2] and
    // names[3] could be read out of range.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], "0");  // armour 0: its texture is still looked up
    EXPECT_EQ(names[3], c.step);
    const Entries rings = withOp(radar, "draw_sprite_rect_uv");
    ASSERT_EQ(rings.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
        EXPECT_EQ(reals(rings[0].args.at(1))[0], 62.0f) << "the health ring is the left half";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RadarRingSteps,
    ::testing::Values(
        RingCase{"zero", 0.0f, 100, "0", false}, RingCase{"one_percent", 1.0f, 100, "10", true},
        RingCase{"exactly_five_percent", 5.0f, 100, "10", true},
        RingCase{"just_above_five_percent", 5.001f, 100, "20", true}, RingCase{"ten_percent", 10.0f, 100, "20", true},
        RingCase{"half", 50.0f, 100, "100", true}, RingCase{"ninety_percent", 90.0f, 100, "180", true},
        RingCase{"ninety_five_percent", 95.0f, 100, "190", true},
        RingCase{"ninety_nine_percent", 99.0f, 100, "190", true}, RingCase{"full", 100.0f, 100, "200", true},
        RingCase{"above_full", 150.0f, 100, "200", true}, RingCase{"other_maximum_half", 100.0f, 200, "100", true},
        RingCase{"negative", -5.0f, 100, "0", false},
        // One bit above 0.45 comes back onto it through per cent and back.
        RingCase{"bit_above_step_bound", 0.450000018f, 1, "90", true}, RingCase{"maximum_zero", 50.0f, 0, "200", true},
        RingCase{"maximum_zero_and_zero", 0.0f, 0, "0", false}),
    [](const ::testing::TestParamInfo<RingCase>& p) { return std::string(p.param.what); });

TEST(RadarFrame, DrawsBackHostPictureRingsFrontAndOverlayInOrder) {
    tarn::test::PluginHost h;
    // Full health and half armour expect different steps, "200" and "100", so the lookups show
    // which ring is which.
    h.state().player_records[0].character->record.health = 100.0f;
    h.state().player_records[0].character->record.armour = 50.0f;
    h.start();
    h.host().runFrame();

    const Entries radar = radarCalls(h, 1);
    // Each ring's texture is looked up right before that ring is drawn. The front picture comes
    // after both rings, so it lies over them.
    EXPECT_EQ(opsOf(radar),
              (std::vector<std::string>{"find_texture", "find_texture", "set_render_state", "draw_sprite_rect",
                                        "draw_radar_content", "find_texture", "draw_sprite_rect_uv", "find_texture",
                                        "draw_sprite_rect_uv", "draw_sprite_rect", "draw_radar_overlay"}));
    EXPECT_EQ(lookedUp(radar), (std::vector<std::string>{"blring", "blfront", "100", "200"}));
    EXPECT_EQ(renderStates(radar),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{
                  {tarn::render_state::kDestBlend, tarn::render_value::kBlendInverseSourceAlpha}}));

    const Screen s = screenOf(h.state());
    // The frame surrounds a box that starts at x = 66 and is sx(95) wide and sy(86) high, with a
    // margin of 4 on each side: 66 - 4 = 62. The 66 and the 4 are not scaled with the screen.
    const float left = 62.0f;
    const float right = 66.0f + s.sx(95.0f) + 4.0f;
    const float top = s.h - s.sy(111.0f) - 4.0f;
    const float bottom = s.h - s.sy(111.0f) + s.sy(86.0f) + 4.0f;
    // Half of 95 is 47.5. The margins on both sides cancel out, so this is also the midpoint of
    // left and right.
    const float middle = 66.0f + s.sx(47.5f);
    const Entries frames = withOp(radar, "draw_sprite_rect");
    ASSERT_EQ(frames.size(), 2u);
    for (const TraceEntry& e : frames) {
        // A rectangle is listed as left, bottom, right, top, where bottom is the larger y. The
        // floats are compared exactly, so a rearranged expression above may differ in the last bit
        // and fail.
        EXPECT_EQ(reals(e.args.at(1)), (std::vector<float>{left, bottom, right, top}));
        EXPECT_EQ(integers(e.args.at(2)), (std::vector<std::int64_t>{255, 255, 255, 255}));
    }

    const Entries rings = withOp(radar, "draw_sprite_rect_uv");
    ASSERT_EQ(rings.size(), 2u);
    // Armour first, on the right half; then health on the left half.
    EXPECT_EQ(reals(rings[0].args.at(1)), (std::vector<float>{middle, bottom, right, top}));
    EXPECT_EQ(reals(rings[1].args.at(1)), (std::vector<float>{left, bottom, middle, top}));
    auto uvs = [](const TraceEntry& e) {
        std::vector<float> out;
        // Arguments 3 to 10 hold four u, v pairs. Armour's u runs from 0.5 to 1 and health's from
        // 0 to 0.5, so each ring samples the half of its texture that matches the half of the
        // frame it covers.
        for (std::size_t i = 3; i < 11; ++i) out.push_back(e.args.at(i).real);
        return out;
    };
    EXPECT_EQ(uvs(rings[0]), (std::vector<float>{0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(uvs(rings[1]), (std::vector<float>{0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f}));
}

// Without a character record for the first player, the frame and the host's
// radar still show and both rings are empty.
TEST(RadarFrame, WithoutFirstPlayerCharacterRingsAreEmpty) {
    for (const bool noPlayers : {false, true}) {
        SCOPED_TRACE(noPlayers ? "no player records" : "a player without a character");
        tarn::test::PluginHost h;
        if (noPlayers) {
            h.state().player_records.clear();
        } else {
            h.state().player_records[0].character.reset();
        }
        h.start();
        h.host().runFrame();

        const Entries radar = radarCalls(h, 1);
        // The two ring lookups follow each other with no uv rectangle after either: step "0" is
        // looked up but not drawn.
        EXPECT_EQ(opsOf(radar), (std::vector<std::string>{"find_texture", "find_texture", "set_render_state",
                                                          "draw_sprite_rect", "draw_radar_content", "find_texture",
                                                          "find_texture", "draw_sprite_rect", "draw_radar_overlay"}));
        EXPECT_EQ(lookedUp(radar), (std::vector<std::string>{"blring", "blfront", "0", "0"}));
    }
}

TEST(RadarFrame, ModeEightBlinksEightFramesOnAndEightOff) {
    tarn::test::PluginHost h;
    h.state().radar_mode = 8;
    // Armour has to be above zero here, or a shown frame would hold one ring instead of the two
    // expected below.
    h.state().player_records[0].character->record.armour = 50.0f;
    h.state().radar_extra_enabled = 1;
    h.state().frame_counter = 0;
    h.start();
    for (int i = 0; i < 32; ++i) h.host().runFrame();

    for (std::int32_t frame = 1; frame <= 32; ++frame) {
        const std::uint8_t counter = static_cast<std::uint8_t>(frame - 1);
        // Bit 8 is clear for counters 0 to 7 and 16 to 23 and set for 8 to 15 and 24 to 31. Frame
        // 1 sees counter 0, so the run starts hidden and frame 9, with counter 8, is the first one
        // shown.
        const bool shown = (counter & 8) != 0;
        SCOPED_TRACE("frame_counter " + std::to_string(counter));
        const Entries hud = h.frameEntries(frame, TraceEvent::hudDraw);
        EXPECT_EQ(withOp(hud, "draw_radar_content").size(), shown ? 1u : 0u);
        EXPECT_EQ(withOp(hud, "draw_radar_overlay").size(), shown ? 1u : 0u);
        EXPECT_EQ(withOp(hud, "draw_sprite_rect_uv").size(), shown ? 2u : 0u);
        // The frame textures are looked up and the extra item considered either way.
        const std::vector<std::string> names = lookedUp(hud);
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "blring");
        EXPECT_EQ(names[1], "blfront");
        EXPECT_EQ(withOp(hud, "draw_radar_extra").size(), 1u);
    }
}

TEST(RadarFrame, ExtraItemNeedsItsFlagAndEmptyMessageSlotsZeroAndTwo) {
    struct Case {
        std::uint8_t enabled;
        std::optional<std::size_t> messageSlot;  // a slot holding a text
        bool drawn;
    };
    const Case cases[] = {
        {0, std::nullopt, false}, {1, std::nullopt, true}, {1, 0, false}, {1, 1, true}, {1, 2, false}, {1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("enabled " + std::to_string(c.enabled) + " slot " +
                     (c.messageSlot ? std::to_string(*c.messageSlot) : std::string("none")));
        tarn::test::PluginHost h;
        h.state().radar_extra_enabled = c.enabled;
        // One character at the start is enough for the slot to count as holding a text.
        if (c.messageSlot) h.state().big_message_texts[*c.messageSlot][0] = u'A';
        h.start();
        h.host().runFrame();
        const Entries hud = h.frameEntries(1, TraceEvent::hudDraw);
        const Entries extra = withOp(hud, "draw_radar_extra");
        EXPECT_EQ(extra.size(), c.drawn ? 1u : 0u);
        // The extra item comes after the host's overlay.
        if (c.drawn) {
            EXPECT_EQ(opsOf(radarCalls(h, 1)).back(), "draw_radar_overlay");
        }
    }
}

TEST(RadarFrame, FrameTexturesFollowRadarType) {
    struct Case {
        const char* radarType;
        const char* back;
        const char* front;
    };
    // "2.9" gives the same pair as "2", so the fraction is dropped. The values 0, 4 and -1 fall
    // back to the pair of type 1.
    const Case cases[] = {{"1", "blring", "blfront"},    {"2", "blring", "sorvfront"}, {"3", "praloback", "blfront"},
                          {"4", "blring", "blfront"},    {"0", "blring", "blfront"},   {"-1", "blring", "blfront"},
                          {"2.9", "blring", "sorvfront"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("RADAR_TYPE ") + c.radarType);
        tarn::test::PluginHost h;
        writeLayout(h, std::string("RADAR_TYPE = ") + c.radarType + "\n");
        h.start();
        h.host().runFrame();
        const std::vector<std::string> names = lookedUp(radarCalls(h, 1));
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], c.back);
        EXPECT_EQ(names[1], c.front);
    }
}

TEST(RadarFrame, RingsUseTheirPresetColoursWithAlpha) {
    tarn::test::PluginHost h;
    writeLayout(h, "RADAR_TYPE = 2\n");
    // Eight different numbers make a swap of rings or of colour components show up. Armour is
    // drawn first, so rings[0] carries 5 6 7 8.
    h.writeFile(tarn::asset_path::kSorvPreset.text, "RADAR_HEALTH_COLOR = 1 2 3 4\nRADAR_ARMOR_COLOR = 5 6 7 8\n");
    h.state().player_records[0].character->record.armour = 30.0f;
    h.start();
    h.host().runFrame();
    const Entries rings = withOp(radarCalls(h, 1), "draw_sprite_rect_uv");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(integers(rings[0].args.at(2)), (std::vector<std::int64_t>{5, 6, 7, 8}));
    EXPECT_EQ(integers(rings[1].args.at(2)), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// The radar writes its three slots itself in every frame: a texture added to
// the dictionary shows from the next frame on.
TEST(RadarFrame, LooksItsTexturesUpEveryFrame) {
    tarn::test::PluginHost h;
    h.removeFile(tarn::asset_path::kMainDictionary.text);
    h.start();
    h.host().runFrame();
    addHostTextures(h.host(), {"blring", "blfront", "200"});
    h.host().runFrame();

    const Entries first = radarCalls(h, 1);
    const Entries second = radarCalls(h, 2);
    // In frame 1 nothing is found, yet the frame rectangle is still sent, with an empty texture
    // name.
    EXPECT_EQ(spriteName(withOp(first, "draw_sprite_rect").at(0).args.at(0)), "");
    const Entries frames = withOp(second, "draw_sprite_rect");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(spriteName(frames[0].args.at(0)), "blring");
    EXPECT_EQ(spriteName(frames[1].args.at(0)), "blfront");
    EXPECT_EQ(spriteName(withOp(second, "draw_sprite_rect_uv").at(0).args.at(0)), "200");
}

}  // namespace
