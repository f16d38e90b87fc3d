// Loading the texture dictionaries into the sprite slots and releasing them.
#include <iterator>
#include <string>
#include <utility>

#include "plugin/assets/sprite_slots.h"
#include "plugin/core/decimal_text.h"
#include "plugin/core/shielded.h"
#include "platform/platform.h"

namespace tarn {

// From loadTextures to releaseTextures: the dictionaries; empty otherwise.
TextureDictionaries g_dictionaries{};

namespace {

HostTexture* find(HostGame& host, const assets::Texture& texture) {
    return host.find_texture(dictionaryHandle(texture.dictionary), texture.name);
}

// Slot n of `slots` gets the texture numbered n.
template <std::size_t N>
void fillNumbered(HostGame& host, const assets::NumberedTextures& run, SpriteSlot (&slots)[N]) {
    HostTexDictionary* dictionary = dictionaryHandle(run.dictionary);
    for (std::int32_t n = run.first; n <= run.last && static_cast<std::size_t>(n) < N; n += run.step) {
        slots[static_cast<std::size_t>(n)].texture = host.find_texture(dictionary, assets::numberName(n).c_str());
    }
}

// The handle is forgotten first: a destroy that fails is not tried again.
void destroyOwned(HostGame& host, LoadedDictionary& dictionary) {
    const LoadedDictionary held = std::exchange(dictionary, LoadedDictionary{});
    if (held.owned) host.destroy_texture_dictionary(held.handle);
}

void fillSlots(HostGame& host) {
    g_sprites.star_sprite.texture = find(host, assets::kStar);
    fillNumbered(host, assets::kWeaponIcons, g_sprites.weapon_sprites);
    for (const assets::SlotTexture& sight : assets::kSightTextures) {
        g_sprites.weapon_sprites[sight.slot].texture = find(host, sight.texture);
    }
    fillNumbered(host, assets::kRadioIcons, g_sprites.radio_icon_sprites);
}

void emptySlots() {
    g_sprites.star_sprite.texture = nullptr;
    for (SpriteSlot& slot : g_sprites.weapon_sprites) slot.texture = nullptr;
    g_sprites.radar_back_sprite.texture = nullptr;
    g_sprites.radar_ring_sprite.texture = nullptr;
    g_sprites.radar_front_sprite.texture = nullptr;
    for (SpriteSlot& slot : g_sprites.radio_icon_sprites) slot.texture = nullptr;
}

}  // namespace

HostTexDictionary* dictionaryHandle(assets::DictionaryId id) {
    switch (id) {
        case assets::DictionaryId::main: return g_dictionaries.main.handle;
        case assets::DictionaryId::weapon: return g_dictionaries.weapon.handle;
        case assets::DictionaryId::radio: return g_dictionaries.radio.handle;
        case assets::DictionaryId::phone: return g_dictionaries.phone.handle;
    }
    return nullptr;
}

// Beside a host whose link the platform refuses, a slot stays empty.
SpriteSlot::SpriteSlot() {
    if (platform::hostLinked()) platform::host().sprite_init(*this);
}
SpriteSlot::~SpriteSlot() {
    if (platform::hostLinked()) platform::host().sprite_release(*this);
}

LoadedDictionary loadDictionary(const char* relativePath) {
    HostGame& host = platform::host();
    const std::string path = platform::gameFolderPath(relativePath);
    if (HostStream* stream = host.open_stream(stream_type::kFileName, stream_mode::kRead, path.c_str())) {
        // A read that fails counts as no dictionary; the stream is closed
        // whatever happened, and a dictionary read is kept whatever the close does.
        HostTexDictionary* dictionary = nullptr;
        shielded([&] {
            if (host.find_stream_chunk(stream, stream_chunk::kTextureDictionary, nullptr, nullptr)) {
                dictionary = host.read_texture_dictionary(stream);
            }
        });
        shielded([&] { host.close_stream(stream, nullptr); });
        if (dictionary != nullptr) return LoadedDictionary{dictionary, true};
    }
    return LoadedDictionary{host.current_texture_dictionary(), false};
}

// Each dictionary and each group of slots on its own: whatever fails leaves
// the rest loaded, and every dictionary held is destroyed at the shutdown.
void loadTextures() {
    // A second rendererReady without a shutdown between: the first set of
    // dictionaries is released, not leaked.
    releaseTextures();
    HostGame& host = platform::host();
    shielded([] { g_dictionaries.main = loadDictionary(asset_path::kMainDictionary.text); });
    shielded([] { g_dictionaries.weapon = loadDictionary(asset_path::kWeaponDictionary.text); });
    shielded([] { g_dictionaries.radio = loadDictionary(asset_path::kRadioDictionary.text); });
    shielded([&host] { fillSlots(host); });

    shielded([] { g_dictionaries.phone = loadDictionary(asset_path::kPhoneDictionary.text); });
    shielded([&host] { g_sprites.phone_sprite.texture = find(host, assets::kPhone); });
}

void releaseTextures() {
    HostGame& host = platform::host();
    shielded([&host] { destroyOwned(host, g_dictionaries.main); });
    shielded([&host] { destroyOwned(host, g_dictionaries.weapon); });
    shielded([&host] { destroyOwned(host, g_dictionaries.radio); });
    emptySlots();

    shielded([&host] { destroyOwned(host, g_dictionaries.phone); });
    g_sprites.phone_sprite.texture = nullptr;
}

}  // namespace tarn
