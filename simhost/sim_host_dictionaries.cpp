// The simulated host's sprites, file streams and texture dictionaries.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "simhost/sim_host.h"
#include "simhost/txd_format.h"
#include "simhost/utf8_path.h"

namespace tarnhost {

using Op = TraceOpId;

// --- Sprites ----------------------------------------------------------------------------

void SimHost::sprite_init(tarn::Sprite& sprite) {
    sprite.texture = nullptr;
    // The list holds the address of the caller's sprite, not a copy, so the sprite must stay where
    // it is until sprite_release.
    sprites_.push_back(&sprite);
    ++counters.sprites_live;
    record(Op::sprite_init);
}

void SimHost::sprite_release(tarn::Sprite& sprite) {
    sprite.texture = nullptr;
    // Removes every entry for this address, while the counter drops by one per call. After two
    // inits and one release of the same sprite the list has no entry for it, yet sprites_live is
    // still up by 1.
    std::erase(sprites_, &sprite);
    --counters.sprites_live;
    record(Op::sprite_release);
}

// --- Texture dictionaries ---------------------------------------------------------------

std::shared_ptr<const SimTexture> SimHost::textureOf(const tarn::HostTexture* texture) const {
    if (texture == nullptr) return nullptr;
    // Compares addresses only and never reads through `texture`, so a pointer left over from a
    // destroyed dictionary can be looked up too.
    auto match = [texture](const std::shared_ptr<SimTexture>& t) { return &t->head == texture; };
    for (const auto& [handle, dictionary] : dictionaries_) {
        auto it = std::find_if(dictionary->textures.begin(), dictionary->textures.end(), match);
        // The returned pointer shares ownership, so the texture outlives its dictionary for as
        // long as the caller keeps it.
        if (it != dictionary->textures.end()) return *it;
    }
    auto it = std::find_if(host_dictionary_->textures.begin(), host_dictionary_->textures.end(), match);
    return it != host_dictionary_->textures.end() ? *it : nullptr;
}

std::int64_t SimHost::spriteReferences() const {
    return std::count_if(sprites_.begin(), sprites_.end(), [](const tarn::Sprite* s) { return s->texture != nullptr; });
}

// With two sprites on textures of a file's dictionary and one on a host texture, destroying that
// dictionary leaves spriteReferences at 3 and makes this 2.
std::int64_t SimHost::danglingSpriteReferences() const {
    return std::count_if(sprites_.begin(), sprites_.end(), [this](const tarn::Sprite* s) {
        return s->texture != nullptr && textureOf(s->texture) == nullptr;
    });
}

std::shared_ptr<const SimTexture> SimHost::textureOfRaster(std::uintptr_t raster) const {
    auto match = [raster](const std::shared_ptr<SimTexture>& t) {
        // A raster value is the address of the texture's own raster member, the same value that
        // read_texture_dictionary and find_texture store in head.raster.
        return reinterpret_cast<std::uintptr_t>(&t->raster) == raster;
    };
    for (const auto& [handle, dictionary] : dictionaries_) {
        auto it = std::find_if(dictionary->textures.begin(), dictionary->textures.end(), match);
        if (it != dictionary->textures.end()) return *it;
    }
    auto it = std::find_if(host_dictionary_->textures.begin(), host_dictionary_->textures.end(), match);
    return it != host_dictionary_->textures.end() ? *it : nullptr;
}

tarn::HostStream* SimHost::open_stream(std::int32_t type, std::int32_t mode, const char* path) {
    const std::string p = path != nullptr ? path : "";
    // Recorded before the checks below, so a refused open shows in the trace as well.
    record(Op::open_stream, TraceValue::ofInt(type), TraceValue::ofInt(mode), textValue(p));
    if (type != 2 || mode != 1 || p.empty()) return nullptr;
    // Opening at the end makes tellg give the file's size; the seek back to 0 must then come
    // before the read.
    std::ifstream in(pathFromUtf8(p), std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    auto stream = std::make_unique<SimStream>();
    stream->bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(stream->bytes.data()), size)) return nullptr;
    // The handle is the heap address of the stream, taken before the move; moving the unique_ptr
    // does not change it.
    auto* handle = reinterpret_cast<tarn::HostStream*>(stream.get());
    streams_.emplace(handle, std::move(stream));
    ++counters.streams_open;
    return handle;
}

bool SimHost::find_stream_chunk(tarn::HostStream* stream, std::uint32_t type, std::uint32_t* length,
                                std::uint32_t* version) {
    record(Op::find_stream_chunk, TraceValue::ofInt(type));
    auto it = streams_.find(stream);
    // An unknown or already closed handle gives false, and `length` and `version` are left
    // untouched.
    return it != streams_.end() && txd::findChunk(*it->second, type, length, version);
}

tarn::HostTexDictionary* SimHost::read_texture_dictionary(tarn::HostStream* stream) {
    record(Op::read_texture_dictionary);
    auto it = streams_.find(stream);
    if (it == streams_.end()) return nullptr;
    std::unique_ptr<SimDictionary> dictionary = txd::readDictionary(*it->second);
    if (!dictionary) return nullptr;
    // Each texture is held by its own shared_ptr, so this address stays valid when the dictionary
    // moves into the map.
    for (auto& texture : dictionary->textures) texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
    auto* handle = reinterpret_cast<tarn::HostTexDictionary*>(dictionary.get());
    dictionaries_.emplace(handle, std::move(dictionary));
    ++counters.dictionaries_live;
    return handle;
}

void SimHost::close_stream(tarn::HostStream* stream, void*) {
    record(Op::close_stream);
    // Closing an unknown handle, or the same one twice, is traced but does not lower the count.
    if (streams_.erase(stream) != 0) --counters.streams_open;
}

tarn::HostTexDictionary* SimHost::current_texture_dictionary() {
    record(Op::current_texture_dictionary);
    return reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get());
}

tarn::HostTexture* SimHost::find_texture(tarn::HostTexDictionary* dictionary, const char* name) {
    const std::string_view n = name != nullptr ? name : "";
    record(Op::find_texture, textValue(n));
    SimDictionary* d = nullptr;
    // The host's own dictionary is not in dictionaries_, so it needs its own comparison.
    if (dictionary == reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get())) {
        d = host_dictionary_.get();
    } else if (auto it = dictionaries_.find(dictionary); it != dictionaries_.end()) {
        d = it->second.get();
    }
    if (d == nullptr) return nullptr;
    for (auto& texture : d->textures) {
        // The match is exact, including case, and the first texture of that name wins.
        if (texture->name == n) {
            texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
            return &texture->head;
        }
    }
    return nullptr;
}

void SimHost::destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) {
    record(Op::destroy_texture_dictionary);
    // This test must come first: the host's dictionary survives the call, and the erase below
    // would count it as an invalid destroy.
    if (dictionary == reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get())) {
        ++counters.host_dictionary_destroys;
        return;
    }
    // Sprites are not touched here; those still holding a texture of this dictionary now count in
    // danglingSpriteReferences.
    if (dictionaries_.erase(dictionary) == 0) {
        ++counters.invalid_destroys;
        return;
    }
    --counters.dictionaries_live;
}

}  // namespace tarnhost
