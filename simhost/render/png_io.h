// PNG files for the workbench's pictures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "simhost/formats/png_file.h"
#include "simhost/render/image.h"

namespace tarn::simhost::render {

// Writes `image` as an 8-bit RGBA PNG through the safe writer, so `path` is
// never left half-written. False with a message.
bool writePng(const std::filesystem::path& path, const Image& image, std::string& error);

// The PNG's bytes, the same for the same image every time.
bool encodePng(const Image& image, std::string& bytes, std::string& error);

// The PNGs of one picture after another, the bytes encodePng gives: the
// rows that stayed as they were in the picture before are not deflated again.
class PngEncoder {
public:
    bool encode(const Image& image, std::string& bytes, std::string& error);

private:
    png::Encoder encoder_{true};
};

// Reads any PNG the library reads, converted to RGBA. False with a message.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error);
// The same for a file's bytes already in memory; the message names no file.
bool readPngBytes(std::string_view bytes, Image& image, std::string& error);

}  // namespace tarn::simhost::render
