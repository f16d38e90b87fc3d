// PNG files for pictures, through the simulated host's PNG helpers.
#include "simhost/render/png_io.h"

#include <vector>

#include "simhost/formats/png_file.h"
#include "simhost/files/file_read.h"
#include "simhost/files/safe_write.h"

namespace tarn::simhost::render {

// Larger pictures are refused when read.
constexpr std::uint32_t kMaxReadSide = 16384;

namespace {

// Shared by the one-off and the reusing encoder. `bytes` is assigned only on success, so a failure
// leaves the caller's string as it was.
bool encodeWith(png::Encoder& encoder, const Image& image, std::string& bytes, std::string& error) {
    // Checked before the casts below, which would turn a negative side into a huge unsigned one.
    if (image.width <= 0 || image.height <= 0) {
        error = "empty picture";
        return false;
    }
    std::vector<std::uint8_t> out;
    if (!encoder.encode(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height), image.rgba,
                        out, error)) {
        return false;
    }
    bytes.assign(out.begin(), out.end());
    return true;
}

}  // namespace

bool encodePng(const Image& image, std::string& bytes, std::string& error) {
    // A new encoder for each call, so no state from an earlier picture can carry over.
    png::Encoder once(false, png::Encoder::Pieces::one);
    return encodeWith(once, image, bytes, error);
}

// `encoder_` lives on between calls, so one object should serve one sequence of pictures.
bool PngEncoder::encode(const Image& image, std::string& bytes, std::string& error) {
    return encodeWith(encoder_, image, bytes, error);
}

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0) {
        error = path.string() + ": empty picture";
        return false;
    }
    // The whole PNG is built in memory first, so a failed encode never reaches the file at `path`.
    if (!png::encode(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height), image.rgba, out,
                     error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return writeOutputFile(path, out, error);
}

bool readPng(const std::filesystem::path& path, Image& image, std::string& error) {
    std::string bytes;
    // Decoding runs only if the read succeeded, and whichever step failed has its message prefixed
    // with the path below.
    if (!readRegularBytes(path, kMaxPictureBytes, bytes, error) || !readPngBytes(bytes, image, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// `image` is replaced only at the very end, so it keeps its old picture on any failure.
bool readPngBytes(std::string_view bytes, Image& image, std::string& error) {
    png::Pixels pixels;
    if (!png::readBytes(bytes, pixels, error, kMaxReadSide)) return false;
    if (pixels.width == 0 || pixels.height == 0) {
        error = "empty picture";
        return false;
    }
    // Starting from an empty Image avoids allocating and filling a buffer that the decoded pixels
    // would replace at once.
    Image out;
    out.width = static_cast<int>(pixels.width);
    out.height = static_cast<int>(pixels.height);
    out.rgba = std::move(pixels.rgba);
    // The whole struct is replaced, so the `damage` pointer of `image` becomes null too.
    image = std::move(out);
    return true;
}

}  // namespace tarn::simhost::render
