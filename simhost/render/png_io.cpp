// PNG files through libpng's simplified interface.
#include "simhost/render/png_io.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace tarnhost::render {

// Larger pictures are refused when read.
constexpr std::uint32_t kMaxReadSide = 16384;

bool encodePng(const Image& image, std::string& bytes, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "empty picture";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        error = png.message;
        return false;
    }
    bytes.resize(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        error = png.message;
        return false;
    }
    bytes.resize(size);
    return true;
}

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    std::string bytes;
    if (!encodePng(image, bytes, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    std::filesystem::path aside = path;
    aside += ".part";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = path.string() + ": cannot write the file";
            std::error_code ec;
            std::filesystem::remove(aside, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(aside, path, ec);
    if (ec) {
        error = path.string() + ": cannot write the file: " + ec.message();
        std::filesystem::remove(aside, ec);
        return false;
    }
    return true;
}

bool readPng(const std::filesystem::path& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open the file";
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        error = path.string() + ": not a PNG file (" + png.message + ")";
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxReadSide || png.height > kMaxReadSide) {
        png_image_free(&png);
        error = path.string() + ": picture size " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " is outside 1..16384 a side";
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(png.width), static_cast<int>(png.height));
    if (png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        error = path.string() + ": cannot read the picture (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    image = std::move(out);
    return true;
}

}  // namespace tarnhost::render
