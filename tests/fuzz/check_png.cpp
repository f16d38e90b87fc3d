// Fuzz check: the PNG readers of `txd pack` and `--background`, on the
// bytes in memory through the same decoding the file readers use.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/formats/png_file.h"
#include "simhost/render/png_io.h"
#include "simhost/formats/txd_format.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarn::fuzz {

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr std::size_t kSignatureBytes = 8;
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;  // the reflected CRC-32 of PNG and zlib

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // A byte at a time: the table of every byte's eight steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < made.size(); ++n) {
            std::uint32_t crc = n;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kCrcPolynomial & (0u - (crc & 1u)));
            made[n] = crc;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFFu];
    return ~crc;
}

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The bytes with the checksum of every whole chunk made right: most
// changed bytes would otherwise end at the reader's checksum test.
std::vector<std::uint8_t> withChunkChecksums(Bytes bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    std::size_t at = kSignatureBytes;
    while (at + 12 <= out.size()) {
        const std::uint64_t length = bigEndian(&out[at]);
        if (at + 12 + length > out.size()) break;
        const std::uint32_t crc = crc32(&out[at + 4], static_cast<std::size_t>(length) + 4);
        std::uint8_t* field = &out[at + 8 + static_cast<std::size_t>(length)];
        for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + static_cast<std::size_t>(length);
    }
    return out;
}

void checkPngBytes(Bytes bytes);

}  // namespace

void checkPng(Bytes bytes) {
    checkPngBytes(bytes);
    const std::vector<std::uint8_t> mended = withChunkChecksums(bytes);
    if (!std::equal(mended.begin(), mended.end(), bytes.begin(), bytes.end())) checkPngBytes(mended);
}

namespace {

void checkPngBytes(Bytes bytes) {
    // txd pack: textures of at most the format's side.
    tarn::simhost::png::Pixels pixels;
    std::string problem;
    if (tarn::simhost::png::readBytes(asText(bytes), pixels, problem, tarn::simhost::txd::kMaxSide)) {
        if (pixels.width == 0 || pixels.height == 0 || pixels.width > tarn::simhost::txd::kMaxSide ||
            pixels.height > tarn::simhost::txd::kMaxSide ||
            pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
            broken("png", "pixels read that do not match their size");
        }
        std::vector<std::uint8_t> encoded;
        if (!tarn::simhost::png::encode(pixels.width, pixels.height, pixels.rgba, encoded, problem)) {
            broken("png", "pixels read cannot be encoded");
        }
        tarn::simhost::png::Pixels again;
        if (!tarn::simhost::png::readBytes(asText(encoded), again, problem, tarn::simhost::txd::kMaxSide) ||
            again.rgba != pixels.rgba) {
            broken("png", "encoded pixels read back differently");
        }
    }

    // --background: pictures of up to the preview's limit.
    tarn::simhost::render::Image image;
    std::string error;
    if (tarn::simhost::render::readPngBytes(asText(bytes), image, error) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        broken("png", "a picture read that does not match its size");
    }
}

}  // namespace

}  // namespace tarn::fuzz
