// PNG reading with libpng's simplified interface (encoding is in
// png_file_encode.cpp).
#include "simhost/formats/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "simhost/files/file_read.h"

namespace tarn::simhost::png {

namespace {

// Deflate turns one input byte into at most about 1032 output bytes; a
// margin on top covers the PNG's own chunks.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 1024;  // bytes of output granted to any file

constexpr std::size_t kHeaderBytes = 26;  // signature, IHDR length and type, size, depth, colour type
constexpr std::size_t kBitDepthAt = 24;
constexpr std::size_t kColourTypeAt = 25;

// Samples per pixel of a PNG colour type (palette, grey, grey and alpha,
// RGB, RGBA); 1 for a type the reader will refuse anyway.
std::uint64_t channels(std::uint8_t colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// Why the image's rows could not come out of a file of this size, or empty
// when they could. The rows are counted as stored: a filter byte each and
// the samples at the file's bit depth.
std::string sizeProblem(std::string_view file, std::uint32_t width, std::uint32_t height) {
    if (file.size() < kHeaderBytes) return "cannot read as PNG: the file is shorter than its header";
    const auto header = [&](std::size_t at) { return static_cast<std::uint8_t>(file[at]); };
    const std::uint64_t bitsPerPixel = channels(header(kColourTypeAt)) * std::max<std::uint8_t>(header(kBitDepthAt), 1);
    const std::uint64_t rowBytes = 1 + (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
    const std::uint64_t stored = rowBytes * height;
    if (stored <= file.size() * kMaxInflateRatio + kInflateSlack) return {};
    return "PNG of " + std::to_string(width) + "x" + std::to_string(height) + " pixels in a file of " +
           std::to_string(file.size()) + " bytes: too small to hold them";
}

// Why a chunk of the file cannot be, or empty when none: libpng sets
// aside the length a chunk claims before reading it, so a length past the
// file's end would have it ask for up to 2 GiB of a file of a few bytes.
std::string chunkProblem(std::string_view file) {
    constexpr std::size_t kSignatureBytes = 8;
    constexpr std::size_t kChunkFraming = 12;  // length, type and checksum
    if (file.substr(0, kSignatureBytes) != std::string_view("\x89PNG\r\n\x1a\n", kSignatureBytes)) return {};
    const auto bigEndian = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(file[at + i]);
        return v;
    };
    for (std::size_t at = kSignatureBytes; at + kChunkFraming <= file.size();) {
        const std::uint32_t length = bigEndian(at);
        const std::string_view type = file.substr(at + 4, 4);
        if (length > file.size() - at - kChunkFraming) {
            return "cannot read as PNG: its chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, past the end of the file";
        }
        if (type == "IEND") break;
        at += kChunkFraming + length;
    }
    return {};
}

}  // namespace

bool readFile(const std::filesystem::path& path, Pixels& out, std::string& problem, std::uint32_t maxSide) {
    // Read here, a regular file only, and decoded from memory: libpng opens
    // files by narrow names only, and would wait on a FIFO.
    std::string file;
    if (!readRegularBytes(path, kMaxPictureBytes, file, problem)) return false;
    return readBytes(file, out, problem, maxSide);
}

bool readBytes(std::string_view file, Pixels& out, std::string& problem, std::uint32_t maxSide) {
    problem = chunkProblem(file);
    if (!problem.empty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        problem = std::string("cannot read as PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > maxSide || image.height > maxSide) {
        problem = "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  " pixels, outside 1 to " + std::to_string(maxSide) + " a side";
        png_image_free(&image);
        return false;
    }
    // Checked before the pixels are allocated: a tiny file may claim any size.
    problem = sizeProblem(file, image.width, image.height);
    if (!problem.empty()) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        problem = std::string("cannot read as PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    out.rgba = std::move(pixels);
    png_image_free(&image);
    return true;
}

}  // namespace tarn::simhost::png
