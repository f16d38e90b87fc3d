// Reading PNG files: a header that claims more pixels than the file could hold is refused.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/formats/png_file.h"

namespace {

namespace fs = std::filesystem;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A well-formed PNG header for width x height at 8-bit RGBA, followed by a
// short deflate stream of zero bytes and the end chunk.
std::vector<std::uint8_t> claimingPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    std::vector<std::uint8_t> zeros(4096, 0);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(zeros.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(zeros.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

class PngFile : public ::testing::Test {
protected:
    fs::path write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_;
    }
    void TearDown() override { fs::remove(path_); }

private:
    // One file per process: ctest runs the tests of this fixture side by side.
    fs::path path_ = fs::temp_directory_path() / ("tarnhud-png-" + std::to_string(::getpid()) + ".png");
};

TEST_F(PngFile, RefusesAHeaderClaimingMorePixelsThanTheFileCouldHold) {
    const std::vector<std::uint8_t> bytes = claimingPng(16384, 16384);
    ASSERT_LT(bytes.size(), 200u);
    tarn::simhost::png::Pixels pixels;
    std::string problem;
    EXPECT_FALSE(tarn::simhost::png::readFile(write(bytes), pixels, problem, 16384));
    EXPECT_NE(problem.find("16384x16384 pixels in a file of"), std::string::npos) << problem;
    EXPECT_TRUE(pixels.rgba.empty());
}

// A chunk's length is what libpng sets aside before it reads the chunk: one
// claiming more than the file holds is refused before libpng sees it, so a
// file of a few bytes cannot have it ask for gigabytes.
TEST_F(PngFile, RefusesAChunkClaimingMoreBytesThanTheFileHolds) {
    std::vector<std::uint8_t> picture;
    std::string problem;
    const std::vector<std::uint8_t> grey = {9, 9, 9, 255};
    ASSERT_TRUE(tarn::simhost::png::encode(1, 1, grey, picture, problem)) << problem;
    // After the header's chunk (33 bytes in), a text chunk claiming 2 GiB less one.
    const std::uint8_t lying[] = {0x7f, 0xff, 0xff, 0xff, 't', 'E', 'X', 't', 'a', 'b'};
    std::vector<std::uint8_t> bytes(picture.begin(), picture.begin() + 33);
    bytes.insert(bytes.end(), std::begin(lying), std::end(lying));
    bytes.insert(bytes.end(), picture.begin() + 33, picture.end());
    tarn::simhost::png::Pixels pixels;
    EXPECT_FALSE(tarn::simhost::png::readFile(write(bytes), pixels, problem, 16384));
    EXPECT_NE(problem.find("chunk at byte 33 claims 2147483647 bytes, past the end of the file"), std::string::npos)
        << problem;
}

TEST_F(PngFile, ReadsTheMostCompressedImagesDeflateCanMake) {
    // An image of one colour packs about as tightly as deflate allows; it
    // must still read.
    for (std::uint32_t side : {1u, 64u, 2048u}) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
        std::vector<std::uint8_t> bytes;
        std::string problem;
        ASSERT_TRUE(tarn::simhost::png::encode(side, side, rgba, bytes, problem)) << problem;
        tarn::simhost::png::Pixels pixels;
        EXPECT_TRUE(tarn::simhost::png::readFile(write(bytes), pixels, problem, 16384)) << side << ": " << problem;
        EXPECT_EQ(pixels.rgba, rgba) << side;
    }
}

TEST_F(PngFile, ReadsTheSameFromMemoryAsFromAFile) {
    std::vector<std::uint8_t> picture;
    std::string problem;
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(tarn::simhost::png::encode(3, 1, rgba, picture, problem)) << problem;
    const std::vector<std::uint8_t> cases[] = {picture, claimingPng(16384, 16384), {'n', 'o', 't'}, {}};
    for (const std::vector<std::uint8_t>& bytes : cases) {
        tarn::simhost::png::Pixels fromFile, fromMemory;
        std::string fileProblem, memoryProblem;
        const bool file = tarn::simhost::png::readFile(write(bytes), fromFile, fileProblem, 16384);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(tarn::simhost::png::readBytes(text, fromMemory, memoryProblem, 16384), file) << fileProblem;
        EXPECT_EQ(memoryProblem, fileProblem);
        EXPECT_EQ(fromMemory.rgba, fromFile.rgba);
    }
}

}  // namespace
