// Loading the texture dictionaries into the sprite slots and releasing them.
#include <cstdio>
#include <iterator>
#include <string>

#include "plugin/assets/sprite_slots.h"
#include "plugin/core/hud_plugin.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

// From loadTextures to releaseTextures: the dictionaries; empty otherwise.
TextureDictionaries g_dictionaries{};

namespace {

constexpr std::int32_t kStreamFileName = 2;             // open_stream: the path is a file name
constexpr std::int32_t kStreamRead = 1;                 // open_stream: for reading
constexpr std::uint32_t kTextureDictionaryChunk = 0x16; // the stream chunk of a dictionary


// Texture names of the weapon sprite slots past the weapon types, in slot order.
constexpr const char* kSightTextureNames[] = {"siteM16", "16", "sitesniper", "sitelaser",
                                              "siterocket", "laserdot", "viewfinder_128"};

HostTexture* findNumbered(HostGame& host, HostTexDictionary* dictionary, int number) {
    char name[12];
    std::snprintf(name, sizeof name, "%d", number);
    return host.find_texture(dictionary, name);
}

void destroyOwned(HostGame& host, LoadedDictionary& dictionary) {
    if (dictionary.owned) host.destroy_texture_dictionary(dictionary.handle);
    dictionary = LoadedDictionary{};
}

}  // namespace

SpriteSlot::SpriteSlot() { platform::host().sprite_init(*this); }
SpriteSlot::~SpriteSlot() { platform::host().sprite_release(*this); }

LoadedDictionary loadDictionary(const char* relativePath) {
    HostGame& host = platform::host();
    const std::string path = platform::gameFolderPath(relativePath);
    if (HostStream* stream = host.open_stream(kStreamFileName, kStreamRead, path.c_str())) {
        if (host.find_stream_chunk(stream, kTextureDictionaryChunk, nullptr, nullptr)) {
            HostTexDictionary* dictionary = host.read_texture_dictionary(stream);
            host.close_stream(stream, nullptr);
            if (dictionary != nullptr) return LoadedDictionary{dictionary, true};
        } else {
            host.close_stream(stream, nullptr);
        }
    }
    return LoadedDictionary{host.current_texture_dictionary(), false};
}

void loadTextures() {
    HostGame& host = platform::host();
    g_dictionaries.main = loadDictionary(asset_path::kMainDictionary.text);
    g_dictionaries.weapon = loadDictionary(asset_path::kWeaponDictionary.text);
    g_dictionaries.radio = loadDictionary(asset_path::kRadioDictionary.text);

    g_sprites.star_sprite.texture = host.find_texture(g_dictionaries.main.handle, "star");
    for (int i = 0; i <= 34; ++i) {
        g_sprites.weapon_sprites[i].texture = findNumbered(host, g_dictionaries.weapon.handle, i);
    }
    for (std::size_t i = 0; i < std::size(kSightTextureNames); ++i) {
        g_sprites.weapon_sprites[kSiteM16Slot + i].texture =
            host.find_texture(g_dictionaries.weapon.handle, kSightTextureNames[i]);
    }
    for (int i = 0; i < static_cast<int>(kRadioIconCount); ++i) {
        g_sprites.radio_icon_sprites[i].texture = findNumbered(host, g_dictionaries.radio.handle, i);
    }

    g_dictionaries.phone = loadDictionary(asset_path::kPhoneDictionary.text);
    g_sprites.phone_sprite.texture = host.find_texture(g_dictionaries.phone.handle, "phone");

    if (g_layout.RELOAD_SETTINGS != 0) platform::frameProcess.after(checkReloadKey);
}

void releaseTextures() {
    HostGame& host = platform::host();
    destroyOwned(host, g_dictionaries.main);
    destroyOwned(host, g_dictionaries.weapon);
    destroyOwned(host, g_dictionaries.radio);

    g_sprites.star_sprite.texture = nullptr;
    for (SpriteSlot& slot : g_sprites.weapon_sprites) slot.texture = nullptr;
    g_sprites.radar_back_sprite.texture = nullptr;
    g_sprites.radar_ring_sprite.texture = nullptr;
    g_sprites.radar_front_sprite.texture = nullptr;
    for (SpriteSlot& slot : g_sprites.radio_icon_sprites) slot.texture = nullptr;

    destroyOwned(host, g_dictionaries.phone);
    g_sprites.phone_sprite.texture = nullptr;
}

}  // namespace tarn
