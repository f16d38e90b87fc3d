// The HUD's texture assets in one table: the four dictionaries, every texture
// name the HUD looks up in each with the sprite slot it fills and the size of
// the default pack's texture, and the radar frame and colour preset each
// RADAR_TYPE picks. The plugin loads from it; the check, `txd check` and the
// asset generator read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boundary/host_game.h"
#include "plugin/core/decimal_text.h"

namespace tarn::assets {

enum class DictionaryId : std::uint8_t { main, weapon, radio, phone };

struct DictionaryFile {
    DictionaryId id;
    const char* name;  // the file's name in the asset folder
    const char* path;  // relative to the game folder
};

// In loading order.
inline constexpr DictionaryFile kDictionaryFiles[] = {
    {DictionaryId::main, asset_path::kMainDictionaryName, asset_path::kMainDictionary.text},
    {DictionaryId::weapon, asset_path::kWeaponDictionaryName, asset_path::kWeaponDictionary.text},
    {DictionaryId::radio, asset_path::kRadioDictionaryName, asset_path::kRadioDictionary.text},
    {DictionaryId::phone, asset_path::kPhoneDictionaryName, asset_path::kPhoneDictionary.text},
};

// The dictionary file of a given name; null for a name none has.
constexpr const DictionaryFile* dictionaryNamed(std::string_view name) {
    for (const DictionaryFile& d : kDictionaryFiles) {
        if (name == d.name) return &d;
    }
    return nullptr;
}

// Pixels of a texture of the default pack; a replacement of another size is
// drawn at the same place and size.
struct TextureSize {
    std::uint16_t width, height;
};

// One named texture.
struct Texture {
    const char* name;
    DictionaryId dictionary;
    TextureSize size;
};

// Textures named by their number in decimal, without leading zeros: first,
// first + step, ... last.
struct NumberedTextures {
    DictionaryId dictionary;
    std::int32_t first, last, step;
    TextureSize size;
    constexpr std::size_t count() const { return static_cast<std::size_t>((last - first) / step + 1); }
};

// ---- Filled at load

inline constexpr Texture kStar{"star", DictionaryId::main, {64, 64}};       // star_sprite
inline constexpr Texture kPhone{"phone", DictionaryId::phone, {128, 256}};  // phone_sprite

// weapon_sprites slot n for weapon type n.
inline constexpr NumberedTextures kWeaponIcons{DictionaryId::weapon, 0, 34, 1, {128, 128}};
// radio_icon_sprites slot n for station n.
inline constexpr NumberedTextures kRadioIcons{DictionaryId::radio, 0, 10, 1, {128, 128}};

// Weapon sprite slots past the weapon types: the sight images.
constexpr std::size_t kSiteM16Slot = 35;
constexpr std::size_t kWeaponType16CopySlot = 36;
constexpr std::size_t kSiteSniperSlot = 37;
constexpr std::size_t kSiteLaserSlot = 38;
constexpr std::size_t kSiteRocketSlot = 39;
constexpr std::size_t kLaserDotSlot = 40;
constexpr std::size_t kViewfinderSlot = 41;

struct SlotTexture {
    std::size_t slot;
    Texture texture;
};

// In slot order. Slot 36 holds weapon type 16's icon a second time.
inline constexpr SlotTexture kSightTextures[] = {
    {kSiteM16Slot, {"siteM16", DictionaryId::weapon, {128, 128}}},
    {kWeaponType16CopySlot, {"16", DictionaryId::weapon, kWeaponIcons.size}},
    {kSiteSniperSlot, {"sitesniper", DictionaryId::weapon, {256, 256}}},  // a quarter of the scope
    {kSiteLaserSlot, {"sitelaser", DictionaryId::weapon, {256, 256}}},
    {kSiteRocketSlot, {"siterocket", DictionaryId::weapon, {128, 128}}},
    {kLaserDotSlot, {"laserdot", DictionaryId::weapon, {64, 64}}},
    {kViewfinderSlot, {"viewfinder_128", DictionaryId::weapon, {256, 256}}},
};

constexpr std::size_t kWeaponSpriteCount = kSightTextures[std::size(kSightTextures) - 1].slot + 1;
constexpr std::size_t kRadioIconCount = kRadioIcons.count();
// Numbered slots count from 0, one a number; the sights follow the icons,
// one slot each in slot order.
static_assert(kWeaponIcons.first == 0 && kWeaponIcons.step == 1 && kRadioIcons.first == 0 && kRadioIcons.step == 1);
constexpr bool sightsFollowTheIcons() {
    for (std::size_t i = 0; i < std::size(kSightTextures); ++i) {
        if (kSightTextures[i].slot != kWeaponIcons.count() + i) return false;
    }
    return true;
}
static_assert(sightsFollowTheIcons());

// ---- Looked up by the radar element in every frame

// radar_ring_sprite: the ring fill steps. Step 0 is looked up for an empty
// ring and never drawn.
inline constexpr NumberedTextures kRingSteps{DictionaryId::main, 0, 200, 10, {256, 256}};

// radar_back_sprite and radar_front_sprite, as RADAR_TYPE picks them.
inline constexpr Texture kBlring{"blring", DictionaryId::main, {256, 256}};
inline constexpr Texture kPraloback{"praloback", DictionaryId::main, {256, 256}};
inline constexpr Texture kBlfront{"blfront", DictionaryId::main, {256, 256}};
inline constexpr Texture kSorvfront{"sorvfront", DictionaryId::main, {256, 256}};

// What a RADAR_TYPE picks: the radar frame's back and front, and the colour
// preset file (relative to the game folder).
struct RadarStyle {
    std::int32_t radar_type;
    const Texture* back;
    const Texture* front;
    const char* preset;
};

// RADAR_TYPE 1 to 4; the last stands for any other value.
inline constexpr RadarStyle kRadarStyles[] = {
    {1, &kBlring, &kBlfront, asset_path::kTarnPreset.text},
    {2, &kBlring, &kSorvfront, asset_path::kSorvPreset.text},
    {3, &kPraloback, &kBlfront, asset_path::kPraloPreset.text},
    {4, &kBlring, &kBlfront, asset_path::kDovraPreset.text},
};
constexpr std::int32_t kFirstRadarType = kRadarStyles[0].radar_type;
constexpr std::int32_t kLastRadarType = kRadarStyles[std::size(kRadarStyles) - 1].radar_type;

// The row of kRadarStyles a RADAR_TYPE picks.
constexpr std::size_t radarStyleIndex(std::int32_t radarType) {
    for (std::size_t i = 0; i < std::size(kRadarStyles); ++i) {
        if (kRadarStyles[i].radar_type == radarType) return i;
    }
    return std::size(kRadarStyles) - 1;
}
constexpr const RadarStyle& radarStyle(std::int32_t radarType) { return kRadarStyles[radarStyleIndex(radarType)]; }

// ---- Every name of a dictionary

// A numbered texture's name.
using NumberName = DecimalText<kInt32Chars + 1>;
inline NumberName numberName(std::int32_t number) {
    NumberName name;
    name << number;
    return name;
}

// Calls f(name, size) for each name of `dictionary` whose texture the HUD
// draws, each once, the radar frame's as `radarType` picks it: the main
// dictionary's star, frame and drawn ring steps; the weapon icons and then
// the sights; the radio icons; the phone.
template <class F>
void forEachDrawnTexture(DictionaryId dictionary, std::int32_t radarType, F&& f) {
    const auto numbered = [&f](const NumberedTextures& run, std::int32_t from) {
        for (std::int32_t n = from; n <= run.last; n += run.step) f(std::string_view(numberName(n).view()), run.size);
    };
    switch (dictionary) {
        case DictionaryId::main: {
            const RadarStyle& style = radarStyle(radarType);
            f(std::string_view(kStar.name), kStar.size);
            f(std::string_view(style.back->name), style.back->size);
            f(std::string_view(style.front->name), style.front->size);
            numbered(kRingSteps, kRingSteps.first + kRingSteps.step);
            return;
        }
        case DictionaryId::weapon:
            numbered(kWeaponIcons, kWeaponIcons.first);
            for (const SlotTexture& sight : kSightTextures) {
                if (sight.slot != kWeaponType16CopySlot) f(std::string_view(sight.texture.name), sight.texture.size);
            }
            return;
        case DictionaryId::radio: numbered(kRadioIcons, kRadioIcons.first); return;
        case DictionaryId::phone: f(std::string_view(kPhone.name), kPhone.size); return;
    }
}

}  // namespace tarn::assets
