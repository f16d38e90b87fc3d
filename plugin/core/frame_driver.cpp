// The frame driver: switches the host's HUD off, re-reads the settings and
// calls the elements in their order as the host's flags allow.
#include <array>
#include <cstring>

#include "plugin/core/hud_plugin.h"
#include "plugin/core/pad_state.h"
#include "plugin/core/fade_window.h"
#include "plugin/core/shielded.h"
#include "plugin/hud/elements.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// For the process: the readouts' fade windows, all zero at module load.
FadeWindow g_moneyWindow{};
FadeWindow g_weaponWindow{};

constexpr std::int32_t kMoneyShowMs = 10000;  // money readout stays after its key
constexpr std::int32_t kWeaponShowMs = 7000;  // weapon readout stays after its trigger

// A routine's entry gets a return instruction; a failed write leaves it
// running. An entry that already holds it is left alone: the host may put
// its routine back at any time, and is then patched again in that frame.
void switchOff(std::uint8_t* entry) {
    if (entry != nullptr && std::memcmp(entry, kRoutineSwitchedOff, sizeof kRoutineSwitchedOff) == 0) return;
    platform::writeCode(entry, kRoutineSwitchedOff);
}

// Each readout gets its alpha for the frame; the weapon readout also its
// gap, none while the money shows at full alpha.
void drawMoneyAndWeapon(HostGame& host) {
    const std::int32_t now = asSigned(host.host_clock_ms());

    if (platform::isKeyDown(virtual_key::kEscape) || platform::isKeyDown(virtual_key::kP)) {
        g_moneyWindow.open(now, kMoneyShowMs);
    }
    const bool moneyShowing = g_moneyWindow.showing(now);
    if (moneyShowing || g_moneyWindow.fading(now)) drawMoney(low8(g_moneyWindow.alpha(now)));

    if (platform::isKeyDown(virtual_key::kLeftControl) || platform::isKeyDown(virtual_key::kLeftMouse) ||
        padHudByteSet(host)) {
        g_weaponWindow.open(now, kWeaponShowMs);
    }
    const std::int32_t weapon = g_weaponWindow.alpha(now);
    if (weapon == 0) return;
    drawWeaponAndAmmo(moneyShowing ? 0.0f : g_layout.WEAPON_AMMO_TRANSITION_GAP, low8(weapon));
}

// The HUD pass's elements, each on its own so that one that fails leaves the others drawn.
void drawHudPass(HostGame& host) {
    for (void (*element)() : {drawWeaponSights, drawRadarFrame, drawVehicleName, drawZoneName, drawWantedStars,
                              drawTextBox, drawRadioIcons}) {
        shielded(element);
    }
    shielded([&host] { drawMoneyAndWeapon(host); });
}

void drawMessagePass() {
    for (void (*element)() : {drawSubtitle, drawBigMessage, drawPlacedTexts, drawMissionMessages}) shielded(element);
}

void switchOffHostHud(HostGame& host) {
    switchOff(host.host_hud_routine_2());
    switchOff(host.host_hud_routine_1());
    host.set_text_rotation(0.0f);
    switchOff(host.host_hud_routine_3());
}

}  // namespace

void drawHudFrame() {
    HostGame& host = platform::host();
    shielded([&host] { switchOffHostHud(host); });
    // A settings read that fails (a failed allocation) keeps the last layout.
    shielded(loadSettings);

    if (host.hud_reduced() != 0) return;

    if (host.hud_enabled() != 0 && host.hud_blocked() == 0) {
        drawHudPass(host);
    } else if (host.hud_blocked() == 0) {
        // The HUD is off only by its toggle: the toggle button can switch it on again.
        shielded(checkHudToggle);
    }
    drawMessagePass();
}

}  // namespace tarn
