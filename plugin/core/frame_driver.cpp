// The frame driver: switches the host's HUD off, re-reads the settings and
// calls the elements in their order as the host's flags allow.
#include <array>
#include <cstring>

#include "plugin/core/hud_plugin.h"
#include "plugin/core/pad_state.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/shielded.h"
#include "plugin/hud/elements.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

// Per frame: the readouts' alphas. For the process: the element state.
FrameHandoff g_frame{};
ElementState g_state{};

namespace {

constexpr std::int32_t kMoneyShowMs = 10000;   // money readout stays after its key
constexpr std::int32_t kWeaponShowMs = 7000;   // weapon readout stays after its trigger

// A routine's entry gets a return instruction; a failed write leaves it
// running. An entry that already holds it is left alone: the host may put
// its routine back at any time, and is then patched again in that frame.
void switchOff(std::uint8_t* entry) {
    if (entry != nullptr && std::memcmp(entry, kRoutineSwitchedOff, sizeof kRoutineSwitchedOff) == 0) return;
    platform::writeCode(entry, kRoutineSwitchedOff);
}

void drawMoneyAndWeapon(HostGame& host) {
    g_frame.moneyAlpha = 0;
    g_frame.weaponAlpha = 0;
    const std::int32_t now = asSigned(host.host_clock_ms());

    if (platform::isKeyDown(virtual_key::kEscape) || platform::isKeyDown(virtual_key::kP)) {
        g_state.moneyWindow.open(now, kMoneyShowMs);
    }
    const FadeWindow& money = g_state.moneyWindow;
    if (money.showing(now)) {
        g_frame.moneyAlpha = 255;
        drawMoney();
    } else if (money.fading(now)) {
        g_frame.moneyAlpha = money.alpha(now);
        drawMoney();
        g_frame.moneyAlpha = 0;
    }

    if (platform::isKeyDown(virtual_key::kLeftControl) || platform::isKeyDown(virtual_key::kLeftMouse) ||
        padHudByteSet(host)) {
        g_state.weaponWindow.open(now, kWeaponShowMs);
    }
    const std::int32_t weapon = g_state.weaponWindow.alpha(now);
    if (weapon == 0) return;
    g_frame.weaponAlpha = weapon;
    drawWeaponAndAmmo(g_frame.moneyAlpha != 0 ? 0.0f : g_layout.WEAPON_AMMO_TRANSITION_GAP);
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
