// The element renderers the frame driver and the overlay handler call.
//
// Each element's sequence of host calls (which text switches and render states
// it sets, in which order, and what it leaves set for the next one) mirrors
// what the host expects and what the trace examples record: it is not to be
// tidied, reordered or deduplicated, even where a call looks redundant.
#pragma once

#include <cstdint>

namespace tarn {

// Status readouts.
// Each with its element alpha for the frame; the weapon readout is lifted by
// `gap` virtual units.
void drawMoney(std::uint8_t alpha);
void drawWeaponAndAmmo(float gap, std::uint8_t alpha);
void drawWantedStars();
void drawZoneName();
void drawVehicleName();
void drawSubtitle();

// On-screen messages.
void drawBigMessage();
void drawMissionMessages();
void drawTextBox();
void drawPlacedTexts();

// Radar, phone and overlays.
void drawRadarFrame();
void drawWeaponSights();
// The controller button that switches the HUD on and off.
void checkHudToggle();
void drawRadioIcons();
void drawPhone();

}  // namespace tarn
