// PNG encoding: the rows, unfiltered, deflated in pieces side by side and
// joined into one zlib stream, as parallel deflaters do.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "simhost/png_file.h"

namespace tarnhost::png {

namespace {

// Deflate's fastest level: the pixels come back the same, the file is
// somewhat larger than at the default level.
constexpr int kLevel = 1;
constexpr int kRawWindowBits = -15;  // deflate without zlib's header and check: the pieces are joined
constexpr int kMemLevel = 8;
// At most this many pieces, each of at least kMinPieceRows rows, each on a
// thread of its own. The pieces depend on the picture alone, so the file's
// bytes are the same on every machine.
constexpr std::uint32_t kMaxPieces = 8;
constexpr std::uint32_t kMinPieceRows = 64;
// A sync flush ends a piece with an empty stored block on a byte boundary.
constexpr std::size_t kFlushBytes = 16;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
constexpr std::uint8_t kBitDepth = 8, kColourTypeRgba = 6;
constexpr std::uint32_t kMaxChunk = 0x7FFFFFFF;

// Rows [first, first + rows) deflated; the last piece ends the stream.
struct Piece {
    std::uint32_t first = 0, rows = 0;
    bool last = false;
    std::vector<std::uint8_t> out;
    uLong adler = 1;
    bool ok = false;
};

bool feed(z_stream& z, const std::uint8_t* bytes, std::size_t n) {
    z.next_in = const_cast<Bytef*>(bytes);  // zlib's interface predates const; it only reads
    z.avail_in = static_cast<uInt>(n);
    return deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_in == 0 && z.avail_out != 0;
}

void deflatePiece(Piece& p, const std::uint8_t* rgba, std::uint32_t width) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // The largest output these rows can give, so one pass never runs out.
    p.out.resize(deflateBound(&z, static_cast<uLong>((rowBytes + 1) * p.rows)) + kFlushBytes);
    z.next_out = p.out.data();
    z.avail_out = static_cast<uInt>(p.out.size());
    bool ok = true;
    for (std::uint32_t r = 0; ok && r < p.rows; ++r) {
        const std::uint8_t* row = rgba + rowBytes * (p.first + r);
        p.adler = adler32(adler32(p.adler, &kFilterNone, 1), row, static_cast<uInt>(rowBytes));
        ok = feed(z, &kFilterNone, 1) && feed(z, row, rowBytes);
    }
    if (ok) {
        const int end = deflate(&z, p.last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = end == (p.last ? Z_STREAM_END : Z_OK) && z.avail_out != 0;
    }
    p.out.resize(p.out.size() - z.avail_out);
    deflateEnd(&z);
    p.ok = ok;
}

void deflateAll(std::vector<Piece>& pieces, const std::uint8_t* rgba, std::uint32_t width) {
    std::vector<std::thread> helpers;
    std::size_t alone = 0;  // the pieces from here on run on this thread
    try {
        for (alone = 1; alone < pieces.size(); ++alone) {
            helpers.emplace_back(deflatePiece, std::ref(pieces[alone]), rgba, width);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the rest are deflated here.
    }
    deflatePiece(pieces[0], rgba, width);
    for (std::size_t n = alone; n < pieces.size(); ++n) deflatePiece(pieces[n], rgba, width);
    for (std::thread& t : helpers) t.join();
}

void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk's length, type, data and CRC; the data is written by `data`.
template <class Data>
void chunk(std::vector<std::uint8_t>& out, const char type[4], std::uint32_t length, Data data) {
    putBig(out, length);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    data();
    putBig(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
            std::vector<std::uint8_t>& out, std::string& problem) {
    if (width == 0 || height == 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        problem = "pixel data does not match a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    const auto count = std::clamp<std::uint32_t>(height / kMinPieceRows, 1, kMaxPieces);
    std::vector<Piece> pieces(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        pieces[n].first = static_cast<std::uint32_t>(static_cast<std::uint64_t>(height) * n / count);
        pieces[n].rows = static_cast<std::uint32_t>(static_cast<std::uint64_t>(height) * (n + 1) / count) - pieces[n].first;
        pieces[n].last = n + 1 == count;
    }
    deflateAll(pieces, rgba.data(), width);

    std::size_t stream = sizeof kZlibHeader + 4;
    uLong adler = 1;
    for (const Piece& p : pieces) {
        if (!p.ok) {
            problem = "cannot encode PNG: deflate failed";
            return false;
        }
        stream += p.out.size();
        adler = adler32_combine(adler, p.adler, static_cast<z_off_t>((static_cast<std::size_t>(width) * 4 + 1) * p.rows));
    }
    if (stream > kMaxChunk) {
        problem = "cannot encode PNG: " + std::to_string(width) + "x" + std::to_string(height) + " is too large";
        return false;
    }
    out.clear();
    out.reserve(sizeof kSignature + 25 + 12 + stream + 12);
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    chunk(out, "IHDR", 13, [&] {
        putBig(out, width);
        putBig(out, height);
        // Depth, colour type, deflate, adaptive filtering, no interlace.
        for (std::uint8_t b : {kBitDepth, kColourTypeRgba, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) out.push_back(b);
    });
    chunk(out, "IDAT", static_cast<std::uint32_t>(stream), [&] {
        out.insert(out.end(), kZlibHeader, kZlibHeader + sizeof kZlibHeader);
        for (const Piece& p : pieces) out.insert(out.end(), p.out.begin(), p.out.end());
        putBig(out, static_cast<std::uint32_t>(adler));
    });
    chunk(out, "IEND", 0, [] {});
    return true;
}

}  // namespace tarnhost::png
