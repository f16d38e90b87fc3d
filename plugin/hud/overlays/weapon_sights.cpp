// The weapon sights for the active camera mode and weapon, and the controller's HUD toggle.
#include <cmath>
#include <cstdint>
#include <span>

#include "plugin/assets/sprite_slots.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/one_of.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

constexpr std::size_t kToggleController = 1;   // the controller whose button toggles the HUD
constexpr std::int32_t kTestedController = 0;  // the controller of the camera-mode-4 test

// Host camera modes.
constexpr std::uint16_t kCamAimed = 4;  // free aim: crosshair when the weapon fits
constexpr std::uint16_t kCamScope = 7;  // sniper or laser scope
constexpr std::uint16_t kCamRocket = 8;
constexpr std::uint16_t kCamLargeSight = 34;
constexpr std::uint16_t kCamScopeAny = 39;   // scope whatever the weapon tests say
constexpr std::uint16_t kCamRocketAny = 40;  // rocket sight with any weapon
constexpr std::uint16_t kCamMediumSight = 41;
constexpr std::uint16_t kCamLargeSightAny = 42;  // large sight with any weapon
constexpr std::uint16_t kCamLargeSight2 = 45;
constexpr std::uint16_t kCamViewfinder = 46;
// Modes whose sight needs a character holding a weapon, and modes whose sight
// shows with any weapon.
constexpr std::uint16_t kModesNeedingWeapon[] = {kCamScope, kCamRocket, kCamLargeSight, kCamLargeSight2,
                                                 kCamViewfinder};
constexpr std::uint16_t kModesAnyWeapon[] = {kCamScopeAny, kCamRocketAny, kCamLargeSightAny};
constexpr std::uint16_t kLargeSightModes[] = {kCamLargeSight, kCamLargeSightAny, kCamLargeSight2};

// Host weapon types.
constexpr std::int32_t kWeaponNone = 0;
constexpr std::int32_t kWeaponSniper = 28;
constexpr std::int32_t kWeaponLaser = 29;
constexpr std::int32_t kAimedWeaponFirst = 17;  // 17..27 aim with a crosshair
constexpr std::int32_t kAimedWeaponLast = 27;
constexpr std::int32_t kAimedWeaponsMore[] = {31, 32, 33};  // and these as well
constexpr std::int32_t kHeavyWeapons[] = {26, 27, 32};      // these get the large crosshair

constexpr std::int16_t kZoomAlmostFull = 29;  // below this the counter grows by one
constexpr std::int16_t kZoomFull = 30;

constexpr std::uint32_t kPulseMask = 1023;        // the pulse repeats every 1024 ms
constexpr float kPulseMsToTurns = 0.0009765625f;  // 1 / 1024
// Not quite 2 pi, on purpose: 6.28 is the pulse's own factor and the sight's
// colours follow from it. The sine stops short of a full turn, so the pulse
// jumps by under 0.01 at the 1024 ms wrap: less than one colour step.
constexpr float kPulseTwoPi = 6.28f;
constexpr double kPulseDepth = 0.25;
constexpr double kPulseBase = 0.75;
constexpr double kZoomStep = 0.03;  // brightness per counted frame
constexpr double kRocketRedBlue = 100.0;
constexpr double kRocketGreen = 200.0;

constexpr float kCrosshairX = 0.53f;      // of the screen width
constexpr float kCrosshairY = 0.4f;       // of the screen height
constexpr float kOffScreen = 2.0f;        // of the screen size: out of sight
constexpr float kCrosshairLarge = 19.2f;  // virtual half size for the heavy weapons
constexpr float kCrosshairSmall = 12.8f;
constexpr float kLargeSight = 32.0f;
constexpr float kMediumSight = 22.4f;
constexpr float kRocketSight = 40.0f;
constexpr float kLaserDot = 10.0f;
constexpr float kQuarter = 210.0f;  // virtual size of one scope quarter
constexpr float kHalf = 0.5f;

constexpr std::int16_t kRasterIntensity = 255;
constexpr float kRasterRecipZ = 1.0f;
constexpr std::uint8_t kOpaque = 255;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kLaserRed{255, 0, 0, 255};

bool isAimedWeapon(std::int32_t type) {
    return (type >= kAimedWeaponFirst && type <= kAimedWeaponLast) || isOneOf(type, kAimedWeaponsMore);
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
    host.draw_raster_quad(w * kHalf, screenH() * kHalf, w * kHalf, hx, hy, colour.r, colour.g, colour.b,
                          kRasterIntensity, kRasterRecipZ, colour.a);
}

// Whether the aiming weapon test is made: always in the medium-sight mode; in
// free aim unless controller 0's test holds while the camera flag is clear.
bool aimTestApplies(HostGame& host, std::uint16_t mode) {
    return mode == kCamMediumSight ||
           (mode == kCamAimed && !(host.controller_test(kTestedController) && host.camera_flag() == 0));
}

// The two ways a sight comes up: a mode that needs a weapon and has one, or a
// mode that shows with any weapon or passes the aiming weapon test.
struct SightTests {
    bool modeWithWeapon;
    bool aiming;
};

SightTests sightTests(HostGame& host, std::uint16_t mode, const CharacterRecord* character, std::int32_t weapon) {
    const bool hasCharacter = character != nullptr;
    SightTests t{};
    t.modeWithWeapon = isOneOf(mode, kModesNeedingWeapon) && hasCharacter && weapon != kWeaponNone;
    t.aiming = isOneOf(mode, kModesAnyWeapon);
    if (aimTestApplies(host, mode) && hasCharacter && character->sight_block_flag == 0 && isAimedWeapon(weapon)) {
        t.aiming = true;
    }
    return t;
}

// The rocket sight's brightness: a pulse every 1024 ms, growing with the
// frames counted since the sight came up.
double pulseIntensity(HostGame& host, std::int16_t counter) {
    const float turn = static_cast<float>(host.host_clock_ms() & kPulseMask) * kPulseMsToTurns * kPulseTwoPi;
    const double pulse = std::sin(static_cast<double>(turn));
    return (pulse * kPulseDepth + kPulseBase) * (counter * kZoomStep);
}

// The free-aim crosshair, off screen with the classic axis while the right button is up.
void drawCrosshair(HostGame& host, std::int32_t weapon) {
    const float w = screenW();
    const float h = screenH();
    float cx = kCrosshairX * w;
    float cy = kCrosshairY * h;
    if (g_layout.USING_CLASSIC_AXIS && !platform::isKeyDown(virtual_key::kRightMouse)) {
        cx = kOffScreen * w;
        cy = kOffScreen * h;
    }
    const float half = isOneOf(weapon, kHeavyWeapons) ? kCrosshairLarge : kCrosshairSmall;
    drawCentred(host, g_sprites.weapon_sprites[assets::kSiteM16Slot], cx, cy, sx(half), sy(half));
}

// The crosshair sprite at the screen centre, at a virtual half size.
void drawCentredSight(HostGame& host, float half) {
    drawCentred(host, g_sprites.weapon_sprites[assets::kSiteM16Slot], screenW() * kHalf, screenH() * kHalf, sx(half),
                sy(half));
}

void drawRocketSight(HostGame& host, double intensity) {
    setAdditiveStates(host);
    const std::uint8_t redBlue = low8(truncToInt32(intensity * kRocketRedBlue));
    const std::uint8_t green = low8(truncToInt32(intensity * kRocketGreen));
    drawRasterQuad(host, g_sprites.weapon_sprites[assets::kSiteRocketSlot], sx(kRocketSight), sy(kRocketSight),
                   Rgba{redBlue, green, redBlue, kOpaque});
    host.set_render_state(render_state::kVertexAlpha, render_value::kOff);
}

// The laser scope and its dot; vertex alpha stays on.
void drawLaserScope(HostGame& host) {
    drawQuarters(host, g_sprites.weapon_sprites[assets::kSiteLaserSlot]);
    setAdditiveStates(host);
    drawRasterQuad(host, g_sprites.weapon_sprites[assets::kLaserDotSlot], sx(kLaserDot), sy(kLaserDot), kLaserRed);
}

// The sight of the first case that fits the mode and weapon; none for the rest.
void drawSight(HostGame& host, std::uint16_t mode, std::int32_t weapon, bool aiming, double intensity) {
    const bool scope = mode == kCamScope || mode == kCamScopeAny;
    if (aiming && mode == kCamAimed) {
        drawCrosshair(host, weapon);
    } else if (isOneOf(mode, kLargeSightModes)) {
        drawCentredSight(host, kLargeSight);
    } else if (mode == kCamMediumSight) {
        drawCentredSight(host, kMediumSight);
    } else if (mode == kCamRocket || mode == kCamRocketAny) {
        drawRocketSight(host, intensity);
    } else if (scope && weapon == kWeaponLaser) {
        drawLaserScope(host);
    } else if (scope && weapon == kWeaponSniper) {
        drawQuarters(host, g_sprites.weapon_sprites[assets::kSiteSniperSlot]);
    } else if (mode == kCamViewfinder) {
        drawQuarters(host, g_sprites.weapon_sprites[assets::kViewfinderSlot]);
    }
}

// The sprite states the other elements expect; depth writes stay off.
void restoreSpriteStates(HostGame& host) {
    host.set_render_state(render_state::kFilter, render_value::kFilterLinear);
    host.set_render_state(render_state::kSourceBlend, render_value::kBlendSourceAlpha);
    host.set_render_state(render_state::kDestBlend, render_value::kBlendInverseSourceAlpha);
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

    const std::uint16_t mode = cameraMode(host);
    const CharacterRecord* character = host.player_character();
    const std::int32_t weapon = weaponType(character);
    const SightTests tests = sightTests(host, mode, character, weapon);

    std::int16_t& counter = host.sight_zoom_counter();
    if (!tests.modeWithWeapon && !tests.aiming) {
        counter = 0;
        return;
    }

    host.set_render_state(render_state::kFilter, render_value::kFilterLinear);
    counter = counter < kZoomAlmostFull ? static_cast<std::int16_t>(counter + 1) : kZoomFull;
    host.set_render_state(render_state::kDepthWrite, render_value::kOff);
    drawSight(host, mode, weapon, tests.aiming, pulseIntensity(host, counter));
    restoreSpriteStates(host);
}

}  // namespace tarn
