// The texture dictionary file: a chunked stream whose chunk 0x16 holds named
// RGBA textures. Every input is treated as hostile: a reader never reads out
// of bounds and never allocates more than the input justifies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "simhost/textures.h"

namespace tarnhost::txd {

constexpr std::uint32_t kDictionaryChunk = 0x16;

// Moves the stream to the body of the next chunk of `type` at its position;
// false (stream unchanged) when there is none.
bool findChunk(SimStream& stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version);

// Reads a dictionary from the chunk body the stream is at; null when the
// bytes are not a valid dictionary.
std::unique_ptr<SimDictionary> readDictionary(SimStream& stream);

}  // namespace tarnhost::txd
