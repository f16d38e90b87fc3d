// PNG reading with libpng's simplified interface, and writing files whole
// (encoding is in png_file_encode.cpp).
#include "simhost/png_file.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "simhost/system.h"

namespace tarnhost::png {

namespace {

// Deflate turns one input byte into at most about 1032 output bytes; a
// margin on top covers the PNG's own chunks.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 1024;  // bytes of output granted to any file

constexpr std::size_t kHeaderBytes = 26;       // signature, IHDR length and type, size, depth, colour type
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
std::string sizeProblem(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read as PNG: " + ec.message();
    std::uint8_t header[kHeaderBytes] = {};
    std::FILE* f = sys::openForReading(path);
    const bool read = f != nullptr && std::fread(header, 1, sizeof header, f) == sizeof header;
    if (f != nullptr) std::fclose(f);
    if (!read) return "cannot read as PNG: the file is shorter than its header";
    const std::uint64_t bitsPerPixel = channels(header[kColourTypeAt]) * std::max<std::uint8_t>(header[kBitDepthAt], 1);
    const std::uint64_t rowBytes = 1 + (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
    const std::uint64_t stored = rowBytes * height;
    if (stored <= fileSize * kMaxInflateRatio + kInflateSlack) return {};
    return "PNG of " + std::to_string(width) + "x" + std::to_string(height) + " pixels in a file of " +
           std::to_string(fileSize) + " bytes: too small to hold them";
}

}  // namespace

bool readFile(const std::filesystem::path& path, Pixels& out, std::string& problem, std::uint32_t maxSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng opens files by narrow names only: the file is opened here.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(sys::openForReading(path), &std::fclose);
    if (file == nullptr) {
        problem = std::string("cannot read as PNG: ") + std::strerror(errno);
        return false;
    }
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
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
    problem = sizeProblem(path, image.width, image.height);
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

}  // namespace tarnhost::png

namespace tarnhost {

bool writeFileWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& problem) {
    std::filesystem::path aside = path;
    aside += ".tmp-";
    std::FILE* f = sys::createFileAside(aside);
    if (f == nullptr) {
        problem = "cannot create a file beside " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        problem = "cannot write " + aside.string() + ": " + std::strerror(errno);
        std::filesystem::remove(aside, ec);
        return false;
    }
    std::filesystem::rename(aside, path, ec);
    if (ec) {
        problem = "cannot rename " + aside.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(aside, ec);
        return false;
    }
    return true;
}

}  // namespace tarnhost
