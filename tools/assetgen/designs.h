// The textures of the four default dictionaries, each drawn procedurally.
#pragma once

#include <vector>

#include "plugin/assets/asset_manifest.h"
#include "simhost/formats/txd_format.h"

namespace tarn::assetgen {

namespace assets = tarn::assets;

using Textures = std::vector<tarn::simhost::txd::TextureImage>;

// The sight image of a weapon sprite slot.
constexpr const assets::Texture& sight(std::size_t slot) {
    for (const assets::SlotTexture& s : assets::kSightTextures) {
        if (s.slot == slot) return s.texture;
    }
    throw "no sight in that slot";
}

Textures mainTextures();    // the star, the ring fill steps, the radar frames
Textures weaponTextures();  // a pictogram per weapon type and the sight images
Textures radioTextures();   // a logo per station
Textures phoneTextures();   // the handset

// The textures of one dictionary.
inline Textures texturesOf(assets::DictionaryId dictionary) {
    switch (dictionary) {
        case assets::DictionaryId::main: return mainTextures();
        case assets::DictionaryId::weapon: return weaponTextures();
        case assets::DictionaryId::radio: return radioTextures();
        case assets::DictionaryId::phone: return phoneTextures();
    }
    return {};
}

}  // namespace tarn::assetgen
