// The simulated host's store of texture dictionaries, open streams and
// sprites, by the handles the plugin holds.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/host/textures.h"

namespace tarn::simhost {

class TextureStore {
public:
    TextureStore();  // holding the host's own dictionary

    // The host's own dictionary and its handle.
    SimDictionary* hostDictionary() { return host_dictionary_.get(); }
    tarn::HostTexDictionary* hostHandle() const;

    // A dictionary kept under its handle from now on; the live dictionary of
    // a handle (the host's own included), null for any other handle; and
    // the end of a dictionary read, false when the handle is none of them.
    tarn::HostTexDictionary* keep(std::unique_ptr<SimDictionary> dictionary);
    SimDictionary* dictionary(tarn::HostTexDictionary* handle);
    bool destroy(tarn::HostTexDictionary* handle);

    tarn::HostStream* keep(std::unique_ptr<SimStream> stream);
    SimStream* stream(tarn::HostStream* handle);
    bool close(tarn::HostStream* handle);  // false: no such stream

    void addSprite(tarn::Sprite& sprite);
    void removeSprite(tarn::Sprite& sprite);
    // The live sprites in the order they were constructed.
    const std::vector<tarn::Sprite*>& sprites() const { return sprites_; }

    // The texture behind a texture reference or a raster handle, in a live
    // dictionary; null when none holds it.
    std::shared_ptr<const SimTexture> textureOf(const tarn::HostTexture* texture) const;
    std::shared_ptr<const SimTexture> textureOfRaster(std::uintptr_t raster) const;
    // Live sprites that hold a texture, and those of them whose texture
    // belongs to no live dictionary (left pointing into a destroyed one).
    std::int64_t spriteReferences() const;
    std::int64_t danglingSpriteReferences() const;

private:
    template <class Match>
    std::shared_ptr<const SimTexture> find(Match match) const;

    std::unique_ptr<SimDictionary> host_dictionary_;
    std::unordered_map<const void*, std::unique_ptr<SimDictionary>> dictionaries_;
    std::unordered_map<const void*, std::unique_ptr<SimStream>> streams_;
    std::vector<tarn::Sprite*> sprites_;
};

}  // namespace tarn::simhost
