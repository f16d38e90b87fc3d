// The simulated host's dictionaries, streams and sprites by handle.
#include "simhost/host/texture_store.h"

#include <algorithm>

namespace tarn::simhost {

TextureStore::TextureStore() : host_dictionary_(std::make_unique<SimDictionary>()) {
    // This dictionary is held apart from dictionaries_, so destroy cannot remove it and it lives
    // as long as the store.
    host_dictionary_->host_own = true;
    // The host's own textures: none carries a name the plugin looks up.
    const struct {
        const char* name;
        std::uint8_t r, g, b;
    } own[] = {{"radardisc", 40, 60, 40}, {"hostarrow", 240, 240, 240}, {"hostfont", 255, 255, 255}};
    for (const auto& t : own) {
        auto texture = std::make_shared<SimTexture>();
        texture->name = t.name;
        texture->width = 8;
        texture->height = 8;
        // 8 x 8 = 64 pixels of 4 bytes gives 256 bytes, which must agree with the width and height
        // set above.
        for (int i = 0; i < 64; ++i) texture->rgba.insert(texture->rgba.end(), {t.r, t.g, t.b, 255});
        // The raster lies inside the shared texture object, so moving the shared_ptr into the list
        // leaves this address valid.
        texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
        host_dictionary_->textures.push_back(std::move(texture));
    }
}

tarn::HostTexDictionary* TextureStore::hostHandle() const {
    return reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get());
}

tarn::HostTexDictionary* TextureStore::keep(std::unique_ptr<SimDictionary> dictionary) {
    for (auto& texture : dictionary->textures)
        texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
    // The handle is the object's own address and must be taken before the move below empties the
    // pointer; the object itself does not move.
    auto* handle = reinterpret_cast<tarn::HostTexDictionary*>(dictionary.get());
    dictionaries_.emplace(handle, std::move(dictionary));
    return handle;
}

SimDictionary* TextureStore::dictionary(tarn::HostTexDictionary* handle) {
    if (handle == hostHandle()) return host_dictionary_.get();
    // The handle serves only as a key and is not dereferenced, so one whose dictionary is gone can
    // still be looked up.
    auto it = dictionaries_.find(handle);
    return it != dictionaries_.end() ? it->second.get() : nullptr;
}

// Erasing drops the store's share of the textures. One still shared elsewhere stays in memory, but
// find no longer reaches it, and danglingSpriteReferences depends on that.
bool TextureStore::destroy(tarn::HostTexDictionary* handle) { return dictionaries_.erase(handle) != 0; }

tarn::HostStream* TextureStore::keep(std::unique_ptr<SimStream> stream) {
    auto* handle = reinterpret_cast<tarn::HostStream*>(stream.get());
    streams_.emplace(handle, std::move(stream));
    return handle;
}

SimStream* TextureStore::stream(tarn::HostStream* handle) {
    auto it = streams_.find(handle);
    return it != streams_.end() ? it->second.get() : nullptr;
}

bool TextureStore::close(tarn::HostStream* handle) { return streams_.erase(handle) != 0; }

void TextureStore::addSprite(tarn::Sprite& sprite) { sprites_.push_back(&sprite); }
// Removes every entry with this address, so a sprite added twice is gone after one removal; an
// unknown sprite changes nothing.
void TextureStore::removeSprite(tarn::Sprite& sprite) { std::erase(sprites_, &sprite); }

template <class Match>
std::shared_ptr<const SimTexture> TextureStore::find(Match match) const {
    // The map has no fixed order, which does not matter here: both callers match on an address,
    // and that belongs to one live texture at most.
    for (const auto& [handle, dictionary] : dictionaries_) {
        auto it = std::find_if(dictionary->textures.begin(), dictionary->textures.end(), match);
        if (it != dictionary->textures.end()) return *it;
    }
    auto it = std::find_if(host_dictionary_->textures.begin(), host_dictionary_->textures.end(), match);
    return it != host_dictionary_->textures.end() ? *it : nullptr;
}

std::shared_ptr<const SimTexture> TextureStore::textureOf(const tarn::HostTexture* texture) const {
    if (texture == nullptr) return nullptr;
    // Compares addresses without reading through `texture`, so a reference into a destroyed
    // dictionary may be passed and gives null.
    return find([texture](const std::shared_ptr<SimTexture>& t) { return &t->head == texture; });
}

std::shared_ptr<const SimTexture> TextureStore::textureOfRaster(std::uintptr_t raster) const {
    return find([raster](const std::shared_ptr<SimTexture>& t) {
        return reinterpret_cast<std::uintptr_t>(&t->raster) == raster;
    });
}

std::int64_t TextureStore::spriteReferences() const {
    return std::count_if(sprites_.begin(), sprites_.end(), [](const tarn::Sprite* s) { return s->texture != nullptr; });
}

std::int64_t TextureStore::danglingSpriteReferences() const {
    // Reads through each stored sprite pointer, so sprites must be removed before their memory
    // goes. If two sprites use a destroyed dictionary and a third uses the host's, this gives 2
    // and spriteReferences gives 3.
    return std::count_if(sprites_.begin(), sprites_.end(), [this](const tarn::Sprite* s) {
        return s->texture != nullptr && textureOf(s->texture) == nullptr;
    });
}

}  // namespace tarn::simhost
