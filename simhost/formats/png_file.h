// PNG files of 8-bit RGBA pixels through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::simhost::png {

struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha
};

// Reads any PNG as RGBA. False with `problem` when the file cannot be read,
// is not a PNG, is wider or taller than `maxSide`, or claims more pixels
// than a file of its size could hold (both checked before the pixels are
// allocated).
bool readFile(const std::filesystem::path& path, Pixels& out, std::string& problem, std::uint32_t maxSide);
// The same for a file's bytes already in memory.
bool readBytes(std::string_view file, Pixels& out, std::string& problem, std::uint32_t maxSide);

// Encodes RGBA pixels as a PNG file's bytes, in one piece on this thread:
// the least processor time, for a picture made once.
bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
            std::vector<std::uint8_t>& out, std::string& problem);

// Encodes pictures as encode() does, in pieces of rows deflated side by
// side; one that keeps the pixels of each piece (`keep`) deflates again only
// the pieces whose rows changed since the picture before, of the same size.
class Encoder {
public:
    // Side by side, or one piece (as encode()).
    enum class Pieces { sideBySide, one };
    explicit Encoder(bool keep, Pieces pieces = Pieces::sideBySide);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                std::vector<std::uint8_t>& out, std::string& problem);

    struct Piece;

private:
    void makePieces(std::uint32_t width, const std::uint8_t* rgba);
    bool joinPieces(std::uint32_t width, std::vector<std::uint8_t>& stream, std::string& problem) const;

    bool keep_;
    Pieces split_;
    std::uint32_t width_ = 0, height_ = 0;
    std::vector<Piece> pieces_;
};

}  // namespace tarn::simhost::png
