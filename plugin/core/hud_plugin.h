// The plugin object: its constructor subscribes every handler to the host's events.
#pragma once

namespace tarn {

class HudPlugin {
public:
    HudPlugin();
};

// Handler of hudDraw: switches the host's HUD off, re-reads the settings and
// draws the HUD and message passes as the host's flags allow.
void drawHudFrame();
// Handler of rendererReady after loadTextures: subscribes checkReloadKey
// when the settings in force name a reload key (one more subscription each
// time).
void subscribeReloadKey();
// Handler of frameProcess while a reload key is set: reloads the settings.
void checkReloadKey();
// Handler of overlayDraw: the phone, then the text rotation reset.
void drawOverlay();

}  // namespace tarn
