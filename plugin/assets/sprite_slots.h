// The sprite slots that hold the HUD's images, and the dictionaries their
// textures belong to.
#pragma once

#include <cstddef>

#include "boundary/host_game.h"
#include "plugin/assets/asset_manifest.h"

namespace tarn {

// A global sprite slot: constructed with the host's sprite constructor at
// module load, destroyed with its destructor at process exit.
class SpriteSlot : public Sprite {
public:
    SpriteSlot();
    ~SpriteSlot();
    SpriteSlot(const SpriteSlot&) = delete;
    SpriteSlot& operator=(const SpriteSlot&) = delete;
};

// For the process: the slots, constructed at module load before the plugin
// object; filled by loadTextures, emptied by releaseTextures.
struct SpriteSlots {
    SpriteSlot radar_back_sprite;
    SpriteSlot radar_ring_sprite;
    SpriteSlot radar_front_sprite;
    SpriteSlot star_sprite;
    SpriteSlot weapon_sprites[assets::kWeaponSpriteCount];
    SpriteSlot radio_icon_sprites[assets::kRadioIconCount];
    SpriteSlot phone_sprite;
};
extern SpriteSlots g_sprites;

// A dictionary handle and whether the plugin read it from its own file. A
// handle the plugin fell back to is the host's and is never destroyed.
struct LoadedDictionary {
    HostTexDictionary* handle;
    bool owned;
};

// From loadTextures to releaseTextures: the four dictionaries.
struct TextureDictionaries {
    LoadedDictionary main;
    LoadedDictionary weapon;
    LoadedDictionary radio;
    LoadedDictionary phone;
};
extern TextureDictionaries g_dictionaries;

// The handle of one of them.
HostTexDictionary* dictionaryHandle(assets::DictionaryId id);

// Reads the dictionary file at a path relative to the game folder, or falls
// back to the host's current dictionary.
LoadedDictionary loadDictionary(const char* relativePath);

// Handler of rendererReady: loads the dictionaries and fills the slots.
void loadTextures();
// Handler of rendererShutdown: destroys the dictionaries, empties the slots.
void releaseTextures();

}  // namespace tarn
