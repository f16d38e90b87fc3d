// Encoding PNGs: the pixels come back the same through libpng, whatever the
// shape of the picture, and the same pixels give the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "simhost/formats/png_file.h"
#include "simhost/files/safe_write.h"

namespace {

namespace fs = std::filesystem;

// Pixels that neither repeat nor stay flat: every channel and alpha value,
// runs of transparent pixels among them.
std::vector<std::uint8_t> pixels(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < out.size(); ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<std::uint8_t>((i / 4) % 97 < 30 ? 0 : x >> 24);
    }
    return out;
}

class PngEncode : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarnhud-png-encode-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Encodes, writes and reads back through libpng.
    tarn::simhost::png::Pixels roundTrip(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& rgba,
                                         std::vector<std::uint8_t>& bytes) {
        std::string problem;
        EXPECT_TRUE(tarn::simhost::png::encode(w, h, rgba, bytes, problem)) << problem;
        const fs::path file = dir_ / "p.png";
        const tarn::simhost::WriteOutcome written = tarn::simhost::writeFileSafely(file, bytes);
        EXPECT_EQ(written.status, tarn::simhost::WriteStatus::written) << written.reason;
        tarn::simhost::png::Pixels back;
        EXPECT_TRUE(tarn::simhost::png::readFile(file, back, problem, 1u << 14)) << problem;
        return back;
    }

    fs::path dir_;
};

TEST_F(PngEncode, PixelsComeBackTheSameForAnyShape) {
    struct Size {
        std::uint32_t w, h;
    };
    // One pixel; short and tall pictures of odd widths; a 1-pixel-wide column.
    for (const Size s : {Size{1, 1}, Size{3, 63}, Size{5, 64}, Size{7, 130}, Size{33, 1001}, Size{1, 700}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const std::vector<std::uint8_t> rgba = pixels(s.w, s.h);
        std::vector<std::uint8_t> bytes;
        const tarn::simhost::png::Pixels back = roundTrip(s.w, s.h, rgba, bytes);
        EXPECT_EQ(back.width, s.w);
        EXPECT_EQ(back.height, s.h);
        EXPECT_TRUE(back.rgba == rgba);
        std::vector<std::uint8_t> again;
        std::string problem;
        ASSERT_TRUE(tarn::simhost::png::encode(s.w, s.h, rgba, again, problem));
        EXPECT_TRUE(again == bytes);
        // In pieces side by side: other bytes, the same pixels.
        std::vector<std::uint8_t> pieced;
        ASSERT_TRUE(tarn::simhost::png::Encoder(false).encode(s.w, s.h, rgba, pieced, problem)) << problem;
        tarn::simhost::png::Pixels fromPieces;
        const std::string_view text(reinterpret_cast<const char*>(pieced.data()), pieced.size());
        ASSERT_TRUE(tarn::simhost::png::readBytes(text, fromPieces, problem, 1u << 14)) << problem;
        EXPECT_TRUE(fromPieces.rgba == rgba);
    }
}

// An encoder keeping its pieces gives, picture after picture, the bytes a
// fresh encoding gives: the same picture again, a pixel changed in the
// first, a middle and the last row, then another size.
TEST_F(PngEncode, AnEncoderKeepingItsPiecesGivesTheSameBytes) {
    constexpr std::uint32_t w = 37, h = 700;
    std::vector<std::uint8_t> rgba = pixels(w, h);
    const auto touched = [&](std::size_t row) {
        rgba[row * w * 4 + 5] ^= 0x5a;
        return rgba;
    };
    const std::vector<std::vector<std::uint8_t>> pictures = {rgba, rgba, touched(0), touched(h / 2), touched(h - 1)};
    tarn::simhost::png::Encoder kept(true);
    std::string problem;
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        std::vector<std::uint8_t> fresh, again;
        ASSERT_TRUE(tarn::simhost::png::Encoder(false).encode(w, h, pictures[n], fresh, problem)) << problem;
        ASSERT_TRUE(kept.encode(w, h, pictures[n], again, problem)) << problem;
        EXPECT_TRUE(again == fresh);
    }
    std::vector<std::uint8_t> bytes, again;
    ASSERT_TRUE(tarn::simhost::png::Encoder(false).encode(w + 1, h - 1, pixels(w + 1, h - 1), bytes, problem));
    ASSERT_TRUE(kept.encode(w + 1, h - 1, pixels(w + 1, h - 1), again, problem)) << problem;
    EXPECT_TRUE(again == bytes);
}

TEST_F(PngEncode, RefusesPixelsThatDoNotMatchTheSize) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    EXPECT_FALSE(tarn::simhost::png::encode(2, 2, std::vector<std::uint8_t>(15), bytes, problem));
    EXPECT_NE(problem.find("2x2"), std::string::npos) << problem;
    EXPECT_FALSE(tarn::simhost::png::encode(0, 1, {}, bytes, problem));
}

}  // namespace
