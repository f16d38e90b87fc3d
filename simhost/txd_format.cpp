// Texture dictionary files (placeholder reader: finds no dictionary).
#include "simhost/txd_format.h"

namespace tarnhost::txd {

bool findChunk(SimStream&, std::uint32_t, std::uint32_t*, std::uint32_t*) { return false; }

std::unique_ptr<SimDictionary> readDictionary(SimStream&) { return nullptr; }

}  // namespace tarnhost::txd
