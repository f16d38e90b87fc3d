// Joining raw deflate streams: streams of every block kind (stored, fixed
// and dynamic codes, several blocks) joined in any order inflate to their
// inputs one after another; a stream that is not whole is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/formats/deflate_join.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace deflate = tarn::simhost::deflate;

// A raw deflate stream of `input` by zlib at `level` with `strategy`.
Bytes deflated(const Bytes& input, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    Bytes out(deflateBound(&z, static_cast<uLong>(input.size())) + 64);
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(::deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes inflated(const Bytes& stream, std::size_t size) {
    Bytes out(size + 1);
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream's end";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Noise, runs, text and repeats, `size` bytes of each kind in turn.
Bytes mixed(std::size_t size, std::uint32_t seed) {
    Bytes out;
    for (int part = 0; out.size() < size * 4; ++part) {
        for (std::size_t i = 0; i < size; ++i) {
            seed = seed * 1103515245u + 12345u;
            const std::uint8_t noise = static_cast<std::uint8_t>(seed >> 24);
            const std::uint8_t kinds[4] = {noise, static_cast<std::uint8_t>(i / 300),
                                           static_cast<std::uint8_t>("deflate joins "[i % 14]),
                                           static_cast<std::uint8_t>(i % 7 + (noise & 1))};
            out.push_back(kinds[part % 4]);
        }
    }
    return out;
}

struct Case {
    const char* name;
    Bytes input;
    int level, strategy;
};

std::vector<Case> cases() {
    return {
        {"empty, fixed codes", {}, 6, Z_DEFAULT_STRATEGY},
        {"one byte, fixed codes", {42}, 6, Z_FIXED},
        {"short text, fixed codes", Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'c'}, 1, Z_FIXED},
        {"stored blocks", mixed(40000, 1), 0, Z_DEFAULT_STRATEGY},
        {"dynamic codes, many blocks", mixed(100000, 2), 1, Z_DEFAULT_STRATEGY},
        {"dynamic codes, best", mixed(30000, 3), 9, Z_DEFAULT_STRATEGY},
        {"runs only", Bytes(200000, 7), 1, Z_RLE},
        {"huffman only", mixed(20000, 4), 1, Z_HUFFMAN_ONLY},
    };
}

TEST(DeflateJoin, JoinedPiecesInflateToTheirInputsInTurn) {
    const std::vector<Case> all = cases();
    // Each case before each other one, so every end meets every start.
    for (const Case& a : all) {
        for (const Case& b : all) {
            SCOPED_TRACE(std::string(a.name) + " then " + b.name);
            Bytes joined = deflated(a.input, a.level, a.strategy), second = deflated(b.input, b.level, b.strategy);
            ASSERT_TRUE(deflate::leaveOpen(joined));
            ASSERT_TRUE(deflate::leaveOpen(second));
            const Bytes third = deflated(a.input, a.level, a.strategy);
            joined.insert(joined.end(), second.begin(), second.end());
            joined.insert(joined.end(), third.begin(), third.end());
            Bytes expected = a.input;
            expected.insert(expected.end(), b.input.begin(), b.input.end());
            expected.insert(expected.end(), a.input.begin(), a.input.end());
            EXPECT_TRUE(inflated(joined, expected.size()) == expected);
        }
    }
}

TEST(DeflateJoin, EndsOfAStreamAreFound) {
    // zlib's empty stream: one final block of fixed codes holding only its
    // end: 3 header bits and the 7 bits of the end code.
    deflate::Ends ends;
    ASSERT_TRUE(deflate::findEnds(deflated({}, 6, Z_DEFAULT_STRATEGY), ends));
    EXPECT_EQ(ends.finalBlock, 0u);
    EXPECT_EQ(ends.end, 10u);
    // A stored block ends on a byte: the whole stream.
    const Bytes stored = deflated(Bytes(100, 1), 0, Z_DEFAULT_STRATEGY);
    ASSERT_TRUE(deflate::findEnds(stored, ends));
    EXPECT_EQ(ends.end, stored.size() * 8);
}

TEST(DeflateJoin, RefusesStreamsThatAreNotWhole) {
    const Bytes whole = deflated(mixed(20000, 5), 1, Z_DEFAULT_STRATEGY);
    deflate::Ends ends;
    for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE("the first " + std::to_string(keep) + " bytes");
        EXPECT_FALSE(deflate::findEnds(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)), ends));
    }
    // A block of the reserved kind 3; a stored block whose length's complement is wrong.
    EXPECT_FALSE(deflate::findEnds(Bytes{0x07, 0x00}, ends));
    EXPECT_FALSE(deflate::findEnds(Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 'h', 'i'}, ends));
    Bytes reserved{0x07, 0x00};
    EXPECT_FALSE(deflate::leaveOpen(reserved));
}

}  // namespace
