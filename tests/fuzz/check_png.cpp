// Fuzz check: the PNG readers of `txd pack` and `--background`.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simhost/png_file.h"
#include "simhost/render/png_io.h"
#include "simhost/txd_format.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarnfuzz {

namespace {

const std::filesystem::path& scratchPng() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarnhud-fuzz-" + std::to_string(::getpid()) + ".png");
    return path;
}

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void checkPng(Bytes bytes) {
    const std::filesystem::path& path = scratchPng();
    write(path, bytes.data(), bytes.size());

    // txd pack: textures of at most the format's side.
    tarnhost::png::Pixels pixels;
    std::string problem;
    if (tarnhost::png::readFile(path, pixels, problem, tarnhost::txd::kMaxSide)) {
        if (pixels.width == 0 || pixels.height == 0 || pixels.width > tarnhost::txd::kMaxSide ||
            pixels.height > tarnhost::txd::kMaxSide ||
            pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
            broken("png", "pixels read that do not match their size");
        }
        std::vector<std::uint8_t> encoded;
        if (!tarnhost::png::encode(pixels.width, pixels.height, pixels.rgba, encoded, problem)) {
            broken("png", "pixels read cannot be encoded");
        }
        write(path, encoded.data(), encoded.size());
        tarnhost::png::Pixels again;
        if (!tarnhost::png::readFile(path, again, problem, tarnhost::txd::kMaxSide) || again.rgba != pixels.rgba) {
            broken("png", "encoded pixels read back differently");
        }
        write(path, bytes.data(), bytes.size());
    }

    // --background: pictures of up to the preview's limit.
    tarnhost::render::Image image;
    std::string error;
    if (tarnhost::render::readPng(path, image, error) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        broken("png", "a picture read that does not match its size");
    }
}

}  // namespace tarnfuzz
