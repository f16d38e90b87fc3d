// The texture dictionary file: a chunked stream whose chunk 0x16 holds named
// RGBA textures (byte layout in docs/texture-dictionary.md). Every input is
// treated as hostile: a reader never reads out of bounds and never allocates
// more than the bytes it was given justify.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/host/textures.h"

namespace tarn::simhost::txd {

constexpr std::uint32_t kDictionaryChunk = tarn::stream_chunk::kTextureDictionary;
constexpr std::uint32_t kDictionaryVersion = 1;  // the only version this reader knows

constexpr std::size_t kChunkHeaderSize = 12;  // type, size, version
constexpr std::size_t kNameFieldSize = 32;    // a name of up to 31 bytes and its end (a zero byte)
constexpr std::size_t kMaxNameLength = kNameFieldSize - 1;
constexpr std::uint32_t kMaxSide = 1024;                        // pixels, width and height each
constexpr std::uint32_t kMaxTextures = 1024;                    // per dictionary
constexpr std::size_t kTextureHeaderSize = kNameFieldSize + 8;  // name, width, height

// Moves the stream to the body of the first chunk of `type` at or after its
// position, skipping chunks of other types. False, with the stream
// unchanged, when there is none or a chunk header claims more bytes than
// the stream holds. `length` and `version` (each may be null) receive the
// chunk's body size and version.
bool findChunk(SimStream& stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version);

// Reads a dictionary from the chunk the stream was moved to by findChunk and
// moves the stream past that chunk. Null when that chunk is not a valid
// dictionary of this version.
std::unique_ptr<SimDictionary> readDictionary(SimStream& stream);

// Whole files, for the tools: the first dictionary chunk of `bytes`, or null
// with `problem` saying where and what is wrong.
std::unique_ptr<SimDictionary> readDictionaryBytes(std::span<const std::uint8_t> bytes, std::string& problem);

// Why `name` cannot be a texture name of the format, or empty when it can:
// 1 to 31 bytes of letters, digits, '_', '-' and '.', not starting with '.'.
// (The names double as file names when a dictionary is unpacked.)
std::string nameProblem(std::string_view name);

// One texture to write: RGBA pixels, rows top to bottom.
struct TextureImage {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// A file holding one dictionary chunk with the textures in the given order.
// False with `problem` when a texture breaks a limit of the format (its
// name, its size, a name used twice, too many textures).
bool writeDictionaryBytes(std::span<const TextureImage> textures, std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace tarn::simhost::txd
