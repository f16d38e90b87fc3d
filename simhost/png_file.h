// PNG files of 8-bit RGBA pixels through libpng, and writing any output file
// whole: to a file aside first, renamed into place only once complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tarnhost::png {

struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha
};

// Reads any PNG as RGBA. False with `problem` when the file cannot be read,
// is not a PNG, is wider or taller than `maxSide`, or claims more pixels
// than a file of its size could hold (both checked before the pixels are
// allocated).
bool readFile(const std::filesystem::path& path, Pixels& out, std::string& problem, std::uint32_t maxSide);

// Encodes RGBA pixels as a PNG file's bytes.
bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
            std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace tarnhost::png

namespace tarnhost {

// Writes `bytes` to a new file beside `path` and renames it onto `path`, so
// `path` is never seen half-written. False with `problem` (the aside file
// is removed).
bool writeFileWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace tarnhost
