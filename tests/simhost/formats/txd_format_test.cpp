// The texture dictionary file format: round trips and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "simhost/formats/txd_format.h"

namespace {

namespace txd = tarn::simhost::txd;
using Bytes = std::vector<std::uint8_t>;

// Byte i of the pixels is seed + i * 7 cut to 8 bits, so equal sizes and seeds give equal pixels
// whatever the name. Seed 1 starts 1, 8, 15. With a zero side the loop adds nothing and the pixels
// stay empty.
txd::TextureImage image(std::string name, std::uint32_t w, std::uint32_t h, std::uint8_t seed) {
    txd::TextureImage t{std::move(name), w, h, {}};
    for (std::uint32_t i = 0; i < w * h * 4; ++i) t.rgba.push_back(static_cast<std::uint8_t>(seed + i * 7));
    return t;
}

// Two small textures: "a" 2x3 and "b-1.x" 1x1.
Bytes validFile() {
    // The offsets below and the corruptions further down rely on this order and these sizes;
    // changing either texture moves the bytes they patch.
    const std::vector<txd::TextureImage> textures = {image("a", 2, 3, 1), image("b-1.x", 1, 1, 9)};
    Bytes out;
    std::string problem;
    EXPECT_TRUE(txd::writeDictionaryBytes(textures, out, problem)) << problem;
    return out;
}

// Overwrites four bytes in place, lowest byte first, and never grows the buffer, so at + 4 must
// not pass its end.
void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Byte offsets in validFile().
constexpr std::size_t kSize = 4, kVersion = 8, kCount = 12, kFirstName = 16;
// A record is a 32-byte name field, width, height, then the pixels. The first name is at 16, so
// its width is at 48 and its height at 52.
constexpr std::size_t kFirstWidth = kFirstName + 32, kFirstHeight = kFirstWidth + 4;
// The 2x3 picture takes 24 bytes after the height, which puts the second record at 52 + 4 + 24 =
// 80.
constexpr std::size_t kSecondName = kFirstHeight + 4 + 2 * 3 * 4;

// The host's path: find the chunk, then read the dictionary.
std::unique_ptr<tarn::simhost::SimDictionary> readThroughStream(const Bytes& bytes) {
    tarn::simhost::SimStream stream;
    stream.bytes = bytes;
    // The search has to come first, because it leaves the stream at the chunk's body, where
    // readDictionary starts. The null pointers say that the length and version are not wanted.
    if (!txd::findChunk(stream, txd::kDictionaryChunk, nullptr, nullptr)) return nullptr;
    return txd::readDictionary(stream);
}

TEST(TxdFormat, RoundTripKeepsNamesSizesPixelsAndOrder) {
    const Bytes bytes = validFile();
    std::string problem;
    const auto d = txd::readDictionaryBytes(bytes, problem);
    ASSERT_NE(d, nullptr) << problem;
    // Stops the test here on a wrong count, since the lines below index both textures.
    ASSERT_EQ(d->textures.size(), 2u);
    EXPECT_EQ(d->textures[0]->name, "a");
    EXPECT_EQ(d->textures[0]->width, 2u);
    EXPECT_EQ(d->textures[0]->height, 3u);
    EXPECT_EQ(d->textures[0]->rgba, image("a", 2, 3, 1).rgba);
    EXPECT_EQ(d->textures[1]->name, "b-1.x");
    // The different name passed here does not matter: just the pixels are compared, and they
    // depend on size and seed.
    EXPECT_EQ(d->textures[1]->rgba, image("b", 1, 1, 9).rgba);
}

TEST(TxdFormat, StreamSkipsChunksOfOtherTypesAndReportsTheFoundChunk) {
    Bytes bytes = {0x15, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xAA, 0xBB, 0xCC};  // another chunk, 3-byte body
    const Bytes dictionary = validFile();
    bytes.insert(bytes.end(), dictionary.begin(), dictionary.end());
    tarn::simhost::SimStream stream;
    stream.bytes = bytes;
    std::uint32_t length = 0, version = 0;
    ASSERT_TRUE(txd::findChunk(stream, txd::kDictionaryChunk, &length, &version));
    // The reported length counts the body without the chunk's own header.
    EXPECT_EQ(length, dictionary.size() - txd::kChunkHeaderSize);
    EXPECT_EQ(version, txd::kDictionaryVersion);
    const auto d = txd::readDictionary(stream);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textures.size(), 2u);
    // Reading leaves the stream just past the dictionary, which here is the end of all the bytes.
    EXPECT_EQ(stream.position, bytes.size());
}

TEST(TxdFormat, ReadWithoutAFoundChunkGivesNothing) {
    tarn::simhost::SimStream stream;
    stream.bytes = validFile();
    // The stream still stands at the chunk header, not at a found body, so the read gives null
    // although the file itself is valid.
    EXPECT_EQ(txd::readDictionary(stream), nullptr);
    // A failed search leaves the stream where it was.
    stream.bytes.resize(10);
    EXPECT_FALSE(txd::findChunk(stream, txd::kDictionaryChunk, nullptr, nullptr));
    EXPECT_EQ(stream.position, 0u);
}

// One way to spoil a valid file: apply edits the bytes in place, and what names the case when an
// expectation fails.
struct Corruption {
    const char* what;
    std::function<void(Bytes&)> apply;
};

TEST(TxdFormat, HostileFilesGiveNoDictionary) {
    // Patches start from validFile(), which has two records, so counts of 3 and 1 are each off by
    // one. The repeated name copies six bytes, 'a' and five zeros counting the literal's own end,
    // which wipes all of "b-1.x" and leaves the field properly zero-filled. Width 64 asks for 64 *
    // 3 * 4 = 768 bytes of pixels where 24 were written.
    const Corruption cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"cut inside the chunk header", [](Bytes& b) { b.resize(7); }},
        {"chunk size past the end", [](Bytes& b) { putU32(b, kSize, static_cast<std::uint32_t>(b.size())); }},
        {"chunk size near 4 GiB", [](Bytes& b) { putU32(b, kSize, 0xFFFFFFF0u); }},
        {"only a chunk of another type", [](Bytes& b) { putU32(b, 0, 0x15); }},
        {"unknown version", [](Bytes& b) { putU32(b, kVersion, 2); }},
        {"huge texture count", [](Bytes& b) { putU32(b, kCount, 0xFFFFFFFFu); }},
        {"count above the records", [](Bytes& b) { putU32(b, kCount, 3); }},
        {"count below the records", [](Bytes& b) { putU32(b, kCount, 1); }},
        {"name without its end", [](Bytes& b) { std::memset(&b[kFirstName], 'n', 32); }},
        {"empty name", [](Bytes& b) { b[kFirstName] = 0; }},
        {"name reaching out of a folder", [](Bytes& b) { std::memcpy(&b[kFirstName], "../a", 4); }},
        {"name starting with a dot", [](Bytes& b) { std::memcpy(&b[kFirstName], "..", 2); }},
        {"bytes after the name's end", [](Bytes& b) { b[kFirstName + 20] = 'x'; }},
        {"a name used twice", [](Bytes& b) { std::memcpy(&b[kSecondName], "a\0\0\0\0", 6); }},
        {"zero width", [](Bytes& b) { putU32(b, kFirstWidth, 0); }},
        {"zero height", [](Bytes& b) { putU32(b, kFirstHeight, 0); }},
        {"huge dimensions",
         [](Bytes& b) {
             // In 32 bits this product times 4 wraps to just 4 bytes, an amount the chunk does
             // hold.
             putU32(b, kFirstWidth, 0xFFFFFFFFu);
             putU32(b, kFirstHeight, 0xFFFFFFFFu);
         }},
        {"dimensions whose product wraps",
         [](Bytes& b) {
             // 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits, so a wrapped size would ask for
             // no pixels at all.
             putU32(b, kFirstWidth, 0x10000u);
             putU32(b, kFirstHeight, 0x10000u);
         }},
        {"a side over the limit",
         [](Bytes& b) {
             putU32(b, kFirstWidth, txd::kMaxSide + 1);
             putU32(b, kFirstHeight, 1);
         }},
        {"pixels past the chunk", [](Bytes& b) { putU32(b, kFirstWidth, 64); }},
        {"bytes after the last texture",
         [](Bytes& b) {
             // The byte goes in first so that the new size counts it. With the old size it would
             // lie behind the chunk rather than inside it, after the last record.
             b.push_back(0);
             putU32(b, kSize, static_cast<std::uint32_t>(b.size() - txd::kChunkHeaderSize));
         }},
    };
    for (const Corruption& c : cases) {
        // Every case gets its own fresh file, so no corruption carries over to the next.
        Bytes bytes = validFile();
        c.apply(bytes);
        std::string problem;
        EXPECT_EQ(txd::readDictionaryBytes(bytes, problem), nullptr) << c.what;
        // A refusal must also say where in the file it happened. The stream route below hands back
        // no text, so null is all it can be checked for.
        EXPECT_NE(problem.find("at byte "), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(readThroughStream(bytes), nullptr) << c.what;
    }
}

TEST(TxdFormat, EveryTruncationIsRefused) {
    const Bytes whole = validFile();
    // Runs from no bytes up to one byte short of the whole, so the intact file is not among the
    // cuts.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        std::string problem;
        EXPECT_EQ(txd::readDictionaryBytes(cut, problem), nullptr) << n;
        // The chunk size still claims the whole body; shrink it so the cut
        // lands inside the records instead.
        if (n >= txd::kChunkHeaderSize) {
            // With the size matching the cut, the records themselves have to give it away. A cut
            // at 80 ends neatly after the first texture, yet the count still says 2.
            putU32(cut, kSize, static_cast<std::uint32_t>(n - txd::kChunkHeaderSize));
            EXPECT_EQ(txd::readDictionaryBytes(cut, problem), nullptr) << n;
            EXPECT_EQ(readThroughStream(cut), nullptr) << n;
        }
    }
}

TEST(TxdFormat, WriterRefusesWhatTheFormatCannotHold) {
    // The mentions text must appear in the writer's problem, so a case fails if it is refused for
    // some other reason. The tab is expected as the four visible characters \x09, not as a raw
    // byte. The last case gives 3 bytes where 2x2 needs 16.
    const struct {
        const char* what;
        std::vector<txd::TextureImage> textures;
        const char* mentions;
    } cases[] = {
        {"name too long", {image(std::string(32, 'n'), 1, 1, 0)}, "more than the limit of 31"},
        {"name with a slash", {image("a/b", 1, 1, 0)}, "'a/b' holds '/'"},
        {"name with a space, shown as written", {image("my icon", 1, 1, 0)}, "'my icon' holds a space"},
        {"name with a control byte", {image("a\tb", 1, 1, 0)}, "'a\\x09b' holds the byte \\x09"},
        {"name twice", {image("a", 1, 1, 0), image("a", 1, 1, 0)}, "twice"},
        {"zero size", {txd::TextureImage{"z", 0, 4, {}}}, "size 0x4"},
        {"pixels not matching the size", {txd::TextureImage{"p", 2, 2, Bytes(3)}}, "does not match"},
    };
    for (const auto& c : cases) {
        Bytes out;
        std::string problem;
        EXPECT_FALSE(txd::writeDictionaryBytes(c.textures, out, problem)) << c.what;
        EXPECT_NE(problem.find(c.mentions), std::string::npos) << c.what << ": " << problem;
    }
    // 31 bytes is the longest name that fits.
    Bytes out;
    std::string problem;
    EXPECT_TRUE(txd::writeDictionaryBytes(std::vector{image(std::string(31, 'n'), 1, 1, 0)}, out, problem)) << problem;
    // Reading it back shows that 31 characters and the closing zero fill the 32-byte field
    // exactly; the corruption with 32 letters has no room for that zero.
    EXPECT_NE(txd::readDictionaryBytes(out, problem), nullptr) << problem;
}

}  // namespace
