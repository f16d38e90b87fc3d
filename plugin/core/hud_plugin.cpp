// The plugin object's subscriptions, the overlay handler and the reload key.
#include "plugin/core/hud_plugin.h"

#include "plugin/assets/sprite_slots.h"
#include "plugin/core/shielded.h"
#include "plugin/hud/elements.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

HudPlugin::HudPlugin() {
    platform::rendererReady.after(loadTextures);
    platform::rendererReady.after(subscribeReloadKey);
    platform::hudDraw.after(drawHudFrame);
    platform::overlayDraw.after(drawOverlay);
    platform::rendererShutdown.before(releaseTextures);
}

void drawOverlay() {
    shielded(drawPhone);
    // A separate step, so the rotation is reset even when drawing the phone throws.
    shielded([] { platform::host().set_text_rotation(0.0f); });
}

void subscribeReloadKey() {
    shielded([] {
        // Tested only at rendererReady: a key that is 0 then stays without a handler until the
        // next one, even if a later settings read sets it.
        if (g_layout.RELOAD_SETTINGS != 0) platform::frameProcess.after(checkReloadKey);
    });
}

void checkReloadKey() {
    shielded([] {
        const std::int32_t key = g_layout.RELOAD_SETTINGS;
        // The subscription outlives a settings change, so a key since set to 0 is ignored here.
        if (key == 0) return;
        // -1 reloads on every call, with no key held.
        if (key == -1 || platform::isKeyDown(key)) loadSettings();
    });
}

}  // namespace tarn
