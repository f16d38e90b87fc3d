// The weapon sights for the active camera mode and weapon, and the controller's HUD toggle.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "plugin/assets/sprite_slots.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

constexpr std::size_t kToggleController = 1;   // the controller whose button toggles the HUD
constexpr std::int32_t kTestedController = 0;  // the controller of the camera-mode-4 test

// Host camera modes.
constexpr std::uint16_t kCamAimed = 4;             // free aim: crosshair when the weapon fits
constexpr std::uint16_t kCamScope = 7;             // sniper or laser scope
constexpr std::uint16_t kCamRocket = 8;
constexpr std::uint16_t kCamLargeSight = 34;
constexpr std::uint16_t kCamScopeAny = 39;         // scope whatever the weapon tests say
constexpr std::uint16_t kCamRocketAny = 40;        // rocket sight with any weapon
constexpr std::uint16_t kCamMediumSight = 41;
constexpr std::uint16_t kCamLargeSightAny = 42;    // large sight with any weapon
constexpr std::uint16_t kCamLargeSight2 = 45;
constexpr std::uint16_t kCamViewfinder = 46;

// Host weapon types.
constexpr std::int32_t kWeaponNone = 0;
constexpr std::int32_t kWeaponSniper = 28;
constexpr std::int32_t kWeaponLaser = 29;
constexpr std::int32_t kAimedWeaponFirst = 17;     // 17..27 aim with a crosshair
constexpr std::int32_t kAimedWeaponLast = 27;
constexpr std::int32_t kAimedWeaponsMore[] = {31, 32, 33};  // and these as well
constexpr std::int32_t kHeavyWeapons[] = {26, 27, 32};      // these get the large crosshair

constexpr std::int16_t kZoomAlmostFull = 29;       // below this the counter grows by one
constexpr std::int16_t kZoomFull = 30;

constexpr std::uint32_t kPulseMask = 1023;         // the pulse repeats every 1024 ms
constexpr float kPulseMsToTurns = 0.0009765625f;   // 1 / 1024
// Not quite 2 pi, on purpose: 6.28 is the pulse's own factor and the sight's
// colours follow from it. The sine stops short of a full turn, so the pulse
// jumps by under 0.01 at the 1024 ms wrap: less than one colour step.
constexpr float kPulseTwoPi = 6.28f;
constexpr double kPulseDepth = 0.25;
constexpr double kPulseBase = 0.75;
constexpr double kZoomStep = 0.03;                 // brightness per counted frame
constexpr double kRocketRedBlue = 100.0;
constexpr double kRocketGreen = 200.0;

constexpr float kCrosshairX = 0.53f;               // of the screen width
constexpr float kCrosshairY = 0.4f;                // of the screen height
constexpr float kOffScreen = 2.0f;                 // of the screen size: out of sight
constexpr float kCrosshairLarge = 19.2f;           // virtual half size for the heavy weapons
constexpr float kCrosshairSmall = 12.8f;
constexpr float kLargeSight = 32.0f;
constexpr float kMediumSight = 22.4f;
constexpr float kRocketSight = 40.0f;
constexpr float kLaserDot = 10.0f;
constexpr float kQuarter = 210.0f;                 // virtual size of one scope quarter
constexpr float kHalf = 0.5f;

constexpr std::int16_t kRasterIntensity = 255;
constexpr float kRasterRecipZ = 1.0f;
constexpr std::uint8_t kOpaque = 255;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kLaserRed{255, 0, 0, 255};

bool isOneOf(std::uint16_t mode, std::initializer_list<std::uint16_t> modes) {
    for (std::uint16_t m : modes) {
        if (m == mode) return true;
    }
    return false;
}

bool isListed(std::int32_t type, std::span<const std::int32_t> types) {
    for (std::int32_t t : types) {
        if (t == type) return true;
    }
    return false;
}

bool isAimedWeapon(std::int32_t type) {
    return (type >= kAimedWeaponFirst && type <= kAimedWeaponLast) || isListed(type, kAimedWeaponsMore);
}

// The camera mode of the active camera; 0 when the index names no camera.
std::uint16_t cameraMode(HostGame& host) {
    const std::span<const CameraRecord> cameras = host.cameras();
    const std::size_t index = host.active_camera_index();
    return index < cameras.size() ? cameras[index].camera_mode : 0;
}

// The type of the weapon in the character's current slot; none without a character or a slot.
std::int32_t weaponType(const CharacterRecord* character) {
    if (character == nullptr || character->current_weapon_slot >= kWeaponSlotCount) return kWeaponNone;
    return character->weapon_slots[character->current_weapon_slot].weapon_type;
}

void drawCentred(HostGame& host, const Sprite& sprite, float cx, float cy, float hx, float hy) {
    host.draw_sprite_rect(sprite, Rect{cx - hx, cy + hy, cx + hx, cy - hy}, kWhite);
}

// The texture holds the top-left quarter; the host mirrors the other three.
void drawQuarters(HostGame& host, const Sprite& sprite) {
    const float cx = screenW() * kHalf;
    const float cy = screenH() * kHalf;
    const float dx = sx(kQuarter);
    const float dy = sy(kQuarter);
    host.draw_sprite_rect(sprite, Rect{cx - dx, cy, cx, cy - dy}, kWhite);
    host.draw_sprite_rect(sprite, Rect{cx + dx, cy, cx, cy - dy}, kWhite);
    host.draw_sprite_rect(sprite, Rect{cx - dx, cy, cx, cy + dy}, kWhite);
    host.draw_sprite_rect(sprite, Rect{cx + dx, cy, cx, cy + dy}, kWhite);
}

void setAdditiveStates(HostGame& host) {
    host.set_render_state(render_state::kVertexAlpha, render_value::kOn);
    host.set_render_state(render_state::kSourceBlend, render_value::kBlendOne);
    host.set_render_state(render_state::kDestBlend, render_value::kBlendOne);
    host.set_render_state(render_state::kDepthWrite, render_value::kOff);
    host.set_render_state(render_state::kDepthTest, render_value::kOff);
}

// A quad of the sprite's raster at the screen centre; skipped when the
// sprite holds no texture.
void drawRasterQuad(HostGame& host, const Sprite& sprite, float hx, float hy, Rgba colour) {
    if (sprite.texture == nullptr) return;
    host.set_render_state(render_state::kTextureRaster, reinterpret_cast<std::uintptr_t>(sprite.texture->raster));
    const float w = screenW();
    host.draw_raster_quad(w * kHalf, screenH() * kHalf, w * kHalf, hx, hy, colour.r, colour.g, colour.b, kRasterIntensity,
                          kRasterRecipZ, colour.a);
}

}  // namespace

void checkHudToggle() {
    HostGame& host = platform::host();
    const std::span<const ControllerRecord> controllers = host.controllers();
    if (controllers.size() <= kToggleController) return;
    const ControllerRecord& pad = controllers[kToggleController];
    if (pad.current.hud_toggle_button != 0 && pad.previous.hud_toggle_button == 0) {
        std::uint8_t& enabled = host.hud_enabled();
        enabled = enabled == 0 ? 1 : 0;
    }
}

void drawWeaponSights() {
    checkHudToggle();
    HostGame& host = platform::host();
    if (host.hud_reduced() != 0 || host.hud_enabled() == 0 || host.hud_blocked() != 0) return;

    const std::uint16_t c = cameraMode(host);
    const CharacterRecord* character = host.player_character();
    const std::int32_t g = weaponType(character);
    const bool hasCharacter = character != nullptr;

    const bool a = isOneOf(c, {kCamScope, kCamRocket, kCamLargeSight, kCamLargeSight2, kCamViewfinder}) &&
                   hasCharacter && g != kWeaponNone;
    bool b = isOneOf(c, {kCamScopeAny, kCamRocketAny, kCamLargeSightAny});
    const bool weaponTest =
        c == kCamMediumSight ||
        (c == kCamAimed && !(host.controller_test(kTestedController) && host.camera_flag() == 0));
    if (weaponTest && hasCharacter && character->sight_block_flag == 0 && isAimedWeapon(g)) b = true;

    std::int16_t& counter = host.sight_zoom_counter();
    if (!a && !b) {
        counter = 0;
        return;
    }

    host.set_render_state(render_state::kFilter, render_value::kFilterLinear);
    counter = counter < kZoomAlmostFull ? static_cast<std::int16_t>(counter + 1) : kZoomFull;
    host.set_render_state(render_state::kDepthWrite, render_value::kOff);
    const float turn = static_cast<float>(host.host_clock_ms() & kPulseMask) * kPulseMsToTurns * kPulseTwoPi;
    const double pulse = std::sin(static_cast<double>(turn));
    const double m = (pulse * kPulseDepth + kPulseBase) * (counter * kZoomStep);

    const float w = screenW();
    const float h = screenH();
    const SpriteSlot& siteM16 = g_sprites.weapon_sprites[kSiteM16Slot];
    if (b && c == kCamAimed) {
        float cx = kCrosshairX * w;
        float cy = kCrosshairY * h;
        if (g_layout.USING_CLASSIC_AXIS && !platform::isKeyDown(virtual_key::kRightMouse)) {
            cx = kOffScreen * w;
            cy = kOffScreen * h;
        }
        const float half = isListed(g, kHeavyWeapons) ? kCrosshairLarge : kCrosshairSmall;
        drawCentred(host, siteM16, cx, cy, sx(half), sy(half));
    } else if (isOneOf(c, {kCamLargeSight, kCamLargeSightAny, kCamLargeSight2})) {
        drawCentred(host, siteM16, w * kHalf, h * kHalf, sx(kLargeSight), sy(kLargeSight));
    } else if (c == kCamMediumSight) {
        drawCentred(host, siteM16, w * kHalf, h * kHalf, sx(kMediumSight), sy(kMediumSight));
    } else if (c == kCamRocket || c == kCamRocketAny) {
        setAdditiveStates(host);
        const std::uint8_t redBlue = low8(truncToInt32(m * kRocketRedBlue));
        const std::uint8_t green = low8(truncToInt32(m * kRocketGreen));
        drawRasterQuad(host, g_sprites.weapon_sprites[kSiteRocketSlot], sx(kRocketSight), sy(kRocketSight),
                       Rgba{redBlue, green, redBlue, kOpaque});
        host.set_render_state(render_state::kVertexAlpha, render_value::kOff);
    } else if ((c == kCamScope || c == kCamScopeAny) && g == kWeaponLaser) {
        drawQuarters(host, g_sprites.weapon_sprites[kSiteLaserSlot]);
        setAdditiveStates(host);
        drawRasterQuad(host, g_sprites.weapon_sprites[kLaserDotSlot], sx(kLaserDot), sy(kLaserDot), kLaserRed);
    } else if ((c == kCamScope || c == kCamScopeAny) && g == kWeaponSniper) {
        drawQuarters(host, g_sprites.weapon_sprites[kSiteSniperSlot]);
    } else if (c == kCamViewfinder) {
        drawQuarters(host, g_sprites.weapon_sprites[kViewfinderSlot]);
    }

    host.set_render_state(render_state::kFilter, render_value::kFilterLinear);
    host.set_render_state(render_state::kSourceBlend, render_value::kBlendSourceAlpha);
    host.set_render_state(render_state::kDestBlend, render_value::kBlendInverseSourceAlpha);
}

}  // namespace tarn
