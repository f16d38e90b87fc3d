// The module's global objects, in construction order: the sprite slots
// first, then the plugin object that subscribes the handlers.
#include "plugin/assets/sprite_slots.h"
#include "plugin/core/hud_plugin.h"

namespace tarn {

SpriteSlots g_sprites;
HudPlugin g_plugin;

}  // namespace tarn
