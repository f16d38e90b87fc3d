// The simulated host's sprites, file streams and texture dictionaries.
#include <cstdint>
#include <fstream>
#include <string>

#include "simhost/host/sim_host.h"
#include "simhost/formats/txd_format.h"
#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

// ---- Sprites

void SimHost::sprite_init(tarn::Sprite& sprite) {
    // Cleared before the store takes the sprite's address, because spriteReferences later reads
    // this pointer. The store keeps only that address, so the sprite must stay in place until
    // sprite_release.
    sprite.texture = nullptr;
    store_.addSprite(sprite);
    ++counters.sprites_live;
}

void SimHost::sprite_release(tarn::Sprite& sprite) {
    sprite.texture = nullptr;
    store_.removeSprite(sprite);
    --counters.sprites_live;
}

// ---- Texture dictionaries

tarn::HostStream* SimHost::open_stream(std::int32_t type, std::int32_t mode, const char* path) {
    const std::string p = path != nullptr ? path : "";
    // A null path became empty text above, so it is refused here along with other stream types and
    // modes.
    if (type != tarn::stream_type::kFileName || mode != tarn::stream_mode::kRead || p.empty()) return nullptr;
    // Opening at the end makes tellg give the file's size; the seek back to 0 is then needed
    // before reading.
    std::ifstream in(pathFromUtf8(p), std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    auto stream = std::make_unique<SimStream>();
    stream->bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    // A short read returns before the counter rises, and the unique_ptr frees the buffer.
    if (!in.read(reinterpret_cast<char*>(stream->bytes.data()), size)) return nullptr;
    ++counters.streams_open;
    return store_.keep(std::move(stream));
}

bool SimHost::find_stream_chunk(tarn::HostStream* stream, std::uint32_t type, std::uint32_t* length,
                                std::uint32_t* version) {
    // For a handle the store does not hold, the answer is false and neither output is touched.
    SimStream* s = store_.stream(stream);
    return s != nullptr && txd::findChunk(*s, type, length, version);
}

tarn::HostTexDictionary* SimHost::read_texture_dictionary(tarn::HostStream* stream) {
    SimStream* s = store_.stream(stream);
    if (s == nullptr) return nullptr;
    // The stream stays open after the read; the caller still has to close it.
    std::unique_ptr<SimDictionary> dictionary = txd::readDictionary(*s);
    if (!dictionary) return nullptr;
    ++counters.dictionaries_live;
    return store_.keep(std::move(dictionary));
}

void SimHost::close_stream(tarn::HostStream* stream, void*) {
    // Closing the same handle twice lowers the count once.
    if (store_.close(stream)) --counters.streams_open;
}

tarn::HostTexDictionary* SimHost::current_texture_dictionary() { return store_.hostHandle(); }

tarn::HostTexture* SimHost::find_texture(tarn::HostTexDictionary* dictionary, const char* name) {
    const std::string_view n = name != nullptr ? name : "";
    SimDictionary* d = store_.dictionary(dictionary);
    if (d == nullptr) return nullptr;
    for (auto& texture : d->textures) {
        // Exact, case-sensitive comparison; with duplicate names the first in dictionary order
        // wins.
        if (texture->name == n) {
            texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
            return &texture->head;
        }
    }
    return nullptr;
}

void SimHost::destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) {
    // Tested first because the host's dictionary is not among those destroy can erase: without
    // this branch the call would count as an invalid destroy.
    if (dictionary == store_.hostHandle()) {
        ++counters.host_dictionary_destroys;
        return;
    }
    if (!store_.destroy(dictionary)) {
        ++counters.invalid_destroys;
        return;
    }
    --counters.dictionaries_live;
}

}  // namespace tarn::simhost
