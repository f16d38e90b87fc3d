// A settings file's bytes as the frame reads them: the whole file in one
// open, read and close, into storage that keeps its capacity between reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarn {

// The bytes of one file as last read, and whether it could be opened.
struct FileBytes {
    platform::FileStorage storage;  // grows as a file needs, never shrinks
    std::size_t size = 0;
    bool opened = false;

    std::string_view text() const { return {storage.data(), size}; }
    // Whether two reads gave the same: both opened or neither, same bytes.
    bool sameAs(const FileBytes& other) const { return opened == other.opened && text() == other.text(); }
};

// Reads the whole file at `path` into `into`. A file that cannot be opened
// gives no bytes; a read error keeps the lines read whole before it.
void readSettingsFile(const std::string& path, FileBytes& into);

// The length of the part of `bytes` that ends with its last line feed.
std::size_t wholeLinesEnd(std::string_view bytes);

}  // namespace tarn
