// The element renderers the frame driver and the overlay handler call.
#pragma once

namespace tarn {

// Status readouts.
void drawMoney();
void drawWeaponAndAmmo(float gap);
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
