// The radar frame around the host's radar picture, with the health and armour half-rings.
#include <array>
#include <span>

#include "plugin/assets/sprite_slots.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/overlays/overlays.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

constexpr std::int32_t kBlinkRadarMode = 8;    // in this radar mode the frame blinks
constexpr std::uint8_t kBlinkFrameBit = 0x08;  // frame_counter bit: frame shown while set

constexpr float kFrameLeft = 62.0f;       // pixels from the left edge
constexpr float kFrameInnerLeft = 66.0f;  // pixels: where the rings' width starts
constexpr float kFrameMargin = 4.0f;      // pixels the frame reaches past the radar
constexpr float kRadarWidth = 95.0f;      // virtual units
constexpr float kRadarHalfWidth = 47.5f;  // virtual units: where health meets armour
constexpr float kRadarTop = 111.0f;       // virtual units above the bottom edge
constexpr float kRadarHeight = 86.0f;     // virtual units

constexpr float kPercent = 100.0f;

constexpr Rgba kWhite{255, 255, 255, 255};

// Upper bounds of the ring fill steps 10, 20, ... 180; step 190 reaches to
// kNearlyFull, step 200 covers everything above it.
constexpr std::array<float, 18> kStepBounds{0.05f, 0.1f,  0.15f, 0.2f,  0.25f, 0.3f,  0.35f, 0.4f,  0.45f,
                                            0.5f,  0.55f, 0.6f,  0.65f, 0.7f,  0.75f, 0.8f,  0.85f, 0.9f};
constexpr float kNearlyFull = 0.99f;
constexpr std::int32_t kStepSize = assets::kRingSteps.step;
constexpr std::int32_t kFullStep = assets::kRingSteps.last;
constexpr std::int32_t kNearlyFullStep = kFullStep - kStepSize;
static_assert(kStepBounds.size() + 2 == assets::kRingSteps.count() - 1, "a bound for each step but the top two");

// The fraction through per cent and back, f * 100 / 100, as the rings have
// always worked it out. In single precision that is not always f: one bit
// above 0.45, 0.65 or 0.9 it rounds back onto the bound and shows one step
// less, so the round trip stays.
float throughPercent(float f) { return f * kPercent / kPercent; }

// The fill step whose texture shows fraction f: 0 for none (and for not a number).
std::int32_t ringStep(float f) {
    if (!(f > 0.0f)) return 0;
    for (std::size_t k = 0; k < kStepBounds.size(); ++k) {
        if (f <= kStepBounds[k]) return static_cast<std::int32_t>(k + 1) * kStepSize;
    }
    return f <= kNearlyFull ? kNearlyFullStep : kFullStep;
}

Rect frameRect() {
    const float h = screenH();
    return Rect{
        kFrameLeft,
        h - sy(kRadarTop) + sy(kRadarHeight) + kFrameMargin,
        kFrameInnerLeft + sx(kRadarWidth) + kFrameMargin,
        h - sy(kRadarTop) - kFrameMargin,
    };
}

bool slotEmpty(std::span<const char16_t> text) { return text.empty() || text[0] == 0; }

}  // namespace

void drawRadarRing(float fraction, Rgba colour, bool rightHalf) {
    HostGame& host = platform::host();
    g_sprites.radar_ring_sprite.texture = host.find_texture(dictionaryHandle(assets::kRingSteps.dictionary),
                                                            assets::numberName(ringStep(fraction)).c_str());
    if (!(fraction > 0.0f)) return;

    Rect rect = frameRect();
    const float middle = kFrameInnerLeft + sx(kRadarHalfWidth);
    if (rightHalf) {
        rect.left = middle;
        host.draw_sprite_rect_uv(g_sprites.radar_ring_sprite, rect, colour, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f,
                                 1.0f);
    } else {
        rect.right = middle;
        host.draw_sprite_rect_uv(g_sprites.radar_ring_sprite, rect, colour, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f,
                                 1.0f);
    }
}

void drawRadarFrame() {
    HostGame& host = platform::host();
    const assets::RadarStyle& style = assets::radarStyle(g_layout.RADAR_TYPE);
    g_sprites.radar_back_sprite.texture = host.find_texture(dictionaryHandle(style.back->dictionary), style.back->name);
    g_sprites.radar_front_sprite.texture =
        host.find_texture(dictionaryHandle(style.front->dictionary), style.front->name);

    const bool blinkedOff = host.radar_mode() == kBlinkRadarMode && (host.frame_counter() & kBlinkFrameBit) == 0;
    if (!blinkedOff) {
        const Rect rect = frameRect();
        host.set_render_state(render_state::kDestBlend, render_value::kBlendInverseSourceAlpha);
        host.draw_sprite_rect(g_sprites.radar_back_sprite, rect, kWhite);
        host.draw_radar_content();

        // Without a first player's character the rings show as empty.
        float armour = 0.0f;
        float health = 0.0f;
        if (const CharacterRecord* character = host.player0_character_ptr()) {
            const std::span<PlayerRecord> players = host.player_records();
            const float maxArmour = players.empty() ? 0.0f : static_cast<float>(players[0].player_max_armour);
            const float maxHealth = players.empty() ? 0.0f : static_cast<float>(players[0].player_max_health);
            armour = throughPercent(ieeeQuotient(character->armour, maxArmour));
            health = throughPercent(ieeeQuotient(character->health, maxHealth));
        }
        drawRadarRing(armour, g_layout.colours.RADAR_ARMOR_COLOR, true);
        drawRadarRing(health, g_layout.colours.RADAR_HEALTH_COLOR, false);

        host.draw_sprite_rect(g_sprites.radar_front_sprite, rect, kWhite);
        host.draw_radar_overlay();
    }

    if (host.radar_extra_enabled() != 0 && host.hud_blocked() == 0 &&
        slotEmpty(host.big_message_text(message_slot::kBigMessage)) &&
        slotEmpty(host.big_message_text(message_slot::kHostHeld))) {
        host.draw_radar_extra();
    }
}

}  // namespace tarn
