// The simulated host's textures, dictionaries and streams.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "boundary/host_game.h"

namespace tarn::simhost {

struct SimRaster {
    std::uint8_t unused;  // only its address matters: the raster handle
};

// A texture: RGBA pixels, 8 bits a channel, rows top to bottom.
struct SimTexture {
    tarn::HostTexture head{};  // what the plugin holds; head.raster points at `raster`
    SimRaster raster{};
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

struct SimDictionary {
    std::vector<std::shared_ptr<SimTexture>> textures;
    bool host_own = false;  // the host's current dictionary, not read from a file
};

// An open stream over a whole file read into memory.
struct SimStream {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;         // where the next read starts
    std::size_t chunk_end = 0;        // end of the chunk found last
    bool chunk_found = false;         // whether a chunk was found since the stream was opened
    std::uint32_t chunk_type = 0;     // of the chunk found last
    std::uint32_t chunk_version = 0;  // of the chunk found last
};

}  // namespace tarn::simhost
