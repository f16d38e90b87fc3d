// PNG files for the workbench's pictures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "simhost/render/image.h"

namespace tarn::simhost::render {

// Writes `image` as an 8-bit RGBA PNG through the safe writer, so `path` is
// never left half-written. False with a message.
bool writePng(const std::filesystem::path& path, const Image& image, std::string& error);

// The PNG's bytes, the same for the same image every time.
bool encodePng(const Image& image, std::string& bytes, std::string& error);

// Reads any PNG the library reads, converted to RGBA. False with a message.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error);
// The same for a file's bytes already in memory; the message names no file.
bool readPngBytes(std::string_view bytes, Image& image, std::string& error);

}  // namespace tarn::simhost::render
