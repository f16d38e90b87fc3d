// PNG encoding: the rows, unfiltered, deflated by libdeflate at its fastest
// level in pieces side by side, joined into one zlib stream.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "simhost/formats/deflate_join.h"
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
// At most this many pieces, each of at least kMinPieceRows rows, each on a
// thread of its own. The pieces depend on the picture alone, so the file's
// bytes are the same on every machine.
constexpr std::uint32_t kMaxPieces = 8;
constexpr std::uint32_t kMinPieceRows = 64;
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
constexpr std::size_t kZlibCheck = 4;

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

// Rows [first, first + rows) deflated as a raw stream, left open for the
// next piece unless last, with their Adler-32; and the pixels they were
// made from when kept.
struct Encoder::Piece {
    std::uint32_t first = 0, rows = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    std::uint32_t adler = 1;
    bool ok = false;
    std::vector<std::uint8_t> pixels;

    void make(std::uint32_t width, const std::uint8_t* rgba, bool keep) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        const std::uint8_t* mine = rgba + rowBytes * first;
        const std::size_t size = rowBytes * rows;
        if (ok && pixels.size() == size && std::memcmp(pixels.data(), mine, size) == 0) return;
        ok = deflateRows(width, mine);
        if (keep && ok) {
            pixels.assign(mine, mine + size);
        } else {
            pixels.clear();
        }
    }

    bool deflateRows(std::uint32_t width, const std::uint8_t* mine) {
        const Compressor compressor(libdeflate_alloc_compressor(kLevel));
        if (!compressor) return false;
        const std::size_t bytes = (static_cast<std::size_t>(width) * 4 + 1) * rows;
        const Bytes filtered = filteredRows(width, rows, mine);
        adler = libdeflate_adler32(1, filtered.get(), bytes);
        // Into storage left as it is: the bound is many times what deflate
        // writes, and clearing it all costs more than the deflating.
        const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), bytes);
        const Bytes out(new std::uint8_t[bound]);
        deflated.assign(out.get(), out.get() + libdeflate_deflate_compress(compressor.get(), filtered.get(), bytes,
                                                                           out.get(), bound));
        return !deflated.empty() && (last || deflate::leaveOpen(deflated));
    }
};

namespace {

// Makes the pieces of a picture `height` rows high.
std::vector<Encoder::Piece> piecesOf(std::uint32_t height, Encoder::Pieces split) {
    const std::uint32_t most = split == Encoder::Pieces::one ? 1 : kMaxPieces;
    const auto count = std::clamp<std::uint32_t>(height / kMinPieceRows, 1, most);
    std::vector<Encoder::Piece> pieces(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        const auto edge = [&](std::uint32_t k) {
            return static_cast<std::uint32_t>(std::uint64_t{height} * k / count);
        };
        pieces[n].first = edge(n);
        pieces[n].rows = edge(n + 1) - edge(n);
        pieces[n].last = n + 1 == count;
    }
    return pieces;
}

}  // namespace

Encoder::Encoder(bool keep, Pieces pieces) : keep_(keep), split_(pieces) {}
Encoder::~Encoder() = default;

void Encoder::makePieces(std::uint32_t width, const std::uint8_t* rgba) {
    std::vector<std::thread> helpers;
    std::size_t alone = 1;  // the pieces from here on are made on this thread
    const auto make = [&](Piece& p) { p.make(width, rgba, keep_); };
    try {
        for (; alone < pieces_.size(); ++alone) helpers.emplace_back(make, std::ref(pieces_[alone]));
    } catch (const std::system_error&) {
        // No more threads to be had: the rest are made here.
    }
    make(pieces_[0]);
    for (std::size_t n = alone; n < pieces_.size(); ++n) make(pieces_[n]);
    for (std::thread& t : helpers) t.join();
}

// The pieces as one zlib stream, with the check of all their rows.
bool Encoder::joinPieces(std::uint32_t width, std::vector<std::uint8_t>& stream, std::string& problem) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 + 1;
    stream.assign(kZlibHeader, kZlibHeader + sizeof kZlibHeader);
    uLong adler = 1;
    for (const Piece& p : pieces_) {
        if (!p.ok) {
            problem = "cannot encode PNG: deflate failed";
            return false;
        }
        stream.insert(stream.end(), p.deflated.begin(), p.deflated.end());
        adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(rowBytes * p.rows));
    }
    stream.resize(stream.size() + kZlibCheck);
    putBig(stream.data() + stream.size() - kZlibCheck, static_cast<std::uint32_t>(adler));
    return true;
}

bool Encoder::encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                     std::vector<std::uint8_t>& out, std::string& problem) {
    if (width == 0 || height == 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        problem = "pixel data does not match a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    if (width != width_ || height != height_) {
        pieces_ = piecesOf(height, split_);
        width_ = width;
        height_ = height;
    }
    makePieces(width, rgba.data());
    std::vector<std::uint8_t> stream;
    if (!joinPieces(width, stream, problem)) return false;
    if (stream.size() > kMaxChunk) {
        problem = "cannot encode PNG: " + std::to_string(width) + "x" + std::to_string(height) + " is too large";
        return false;
    }
    out.clear();
    out.reserve(sizeof kSignature + kChunkFrame + kHeaderData + kChunkFrame + stream.size() + kChunkFrame);
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    header(out, width, height);
    const std::size_t data = openChunk(out, "IDAT");
    out.insert(out.end(), stream.begin(), stream.end());
    closeChunk(out, data, static_cast<std::uint32_t>(stream.size()));
    closeChunk(out, openChunk(out, "IEND"), 0);
    return true;
}

bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
            std::vector<std::uint8_t>& out, std::string& problem) {
    return Encoder(false, Encoder::Pieces::one).encode(width, height, rgba, out, problem);
}

}  // namespace tarn::simhost::png
