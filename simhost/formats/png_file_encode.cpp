// PNG encoding: the rows, unfiltered, deflated as one zlib stream by
// libdeflate at its fastest level.
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "simhost/formats/png_file.h"
#include "simhost/system.h"

namespace tarn::simhost::png {

namespace {

// libdeflate's fastest level: the file comes out smaller than zlib's
// fastest, in less time.
constexpr int kLevel = 1;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8, kColourTypeRgba = 6;
constexpr std::uint32_t kMaxChunk = 0x7FFFFFFF;
constexpr std::size_t kChunkFrame = 12;  // length, type and CRC around a chunk's data
constexpr std::size_t kHeaderData = 13;
// Rows of this size and more ask the system for large pages before they
// are written: their page faults cost more than the copying.
constexpr std::size_t kLargeRows = std::size_t{4} << 20;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

// Bytes left uninitialised: every one is written before it is read.
using Bytes = std::unique_ptr<std::uint8_t[]>;

// Each row behind its filter byte, as the image data's stream holds them.
Bytes filteredRows(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = (rowBytes + 1) * height;
    Bytes out(new std::uint8_t[bytes]);
    if (bytes >= kLargeRows) sys::adviseLargePages(out.get(), bytes);
    std::uint8_t* at = out.get();
    for (std::uint32_t r = 0; r < height; ++r) {
        *at++ = kFilterNone;
        std::memcpy(at, rgba + rowBytes * r, rowBytes);
        at += rowBytes;
    }
    return out;
}

void putBig(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Frames the chunk whose type and data are already in place at `start`
// (after its length): the length before them, the CRC after.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t start, std::uint32_t length) {
    putBig(out.data() + start - 4, length);
    const std::uint32_t crc = libdeflate_crc32(0, out.data() + start, length + 4);
    out.resize(out.size() + 4);
    putBig(out.data() + out.size() - 4, crc);
}

// Appends a chunk's length (filled in by closeChunk) and type; returns where the type starts.
std::size_t openChunk(std::vector<std::uint8_t>& out, const char type[4]) {
    out.resize(out.size() + 4);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    return start;
}

void header(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height) {
    const std::size_t start = openChunk(out, "IHDR");
    out.resize(out.size() + 8);
    putBig(out.data() + start + 4, width);
    putBig(out.data() + start + 8, height);
    // Depth, colour type, deflate, adaptive filtering, no interlace.
    for (std::uint8_t b : {kBitDepth, kColourTypeRgba, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}})
        out.push_back(b);
    closeChunk(out, start, kHeaderData);
}

}  // namespace

bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
            std::vector<std::uint8_t>& out, std::string& problem) {
    if (width == 0 || height == 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        problem = "pixel data does not match a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    const Compressor compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor) {
        problem = "cannot encode PNG: out of memory";
        return false;
    }
    const std::size_t rowsBytes = (static_cast<std::size_t>(width) * 4 + 1) * height;
    const Bytes rows = filteredRows(width, height, rgba.data());
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsBytes);
    const Bytes deflated(new std::uint8_t[bound]);
    const std::size_t stream = libdeflate_zlib_compress(compressor.get(), rows.get(), rowsBytes, deflated.get(), bound);
    if (stream == 0 || stream > kMaxChunk) {
        problem = "cannot encode PNG: " + std::to_string(width) + "x" + std::to_string(height) +
                  (stream == 0 ? ": deflate failed" : " is too large");
        return false;
    }
    out.clear();
    out.reserve(sizeof kSignature + kChunkFrame + kHeaderData + kChunkFrame + stream + kChunkFrame);
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    header(out, width, height);
    const std::size_t data = openChunk(out, "IDAT");
    out.insert(out.end(), deflated.get(), deflated.get() + stream);
    closeChunk(out, data, static_cast<std::uint32_t>(stream));
    closeChunk(out, openChunk(out, "IEND"), 0);
    return true;
}

}  // namespace tarn::simhost::png
