// The host's text engine: the global text state and printing with glyphs
// from three font faces through FreeType.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "simhost/render/image.h"
#include "simhost/render/raster.h"

namespace tarn::simhost::render {

// The whole global text state, as the host starts with it.
struct TextState {
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    Colour colour{255, 255, 255, 255};
    std::int32_t edge = 0;
    Colour edge_colour{0, 0, 0, 255};
    std::int32_t font = 0;
    bool right_align = false;
    bool centre = false;
    bool proportional = true;
    bool background = false;
    Colour background_colour{128, 128, 128, 128};
    // Switches without a visible effect in this host; kept as set.
    bool option_a = false;
    bool option_b = false;
    std::int64_t option_c_calls = 0;  // text_option_c also switches right alignment off
    float wrap_x = 1.0e9f;            // left-aligned lines break before passing this x
    float centre_width = 1.0e9f;      // centred lines are at most this wide
    float right_wrap = 0.0f;          // right-aligned lines start no further left than this x
    float alpha = 255.0f;             // multiplies the text and edge alpha (0..255)
    float rotation = 0.0f;            // radians, anticlockwise on the screen
    float rotation_cx = 0.0f;
    float rotation_cy = 0.0f;
};

// One glyph's picture at one size: coverage one byte a pixel.
struct Glyph {
    int left = 0;  // from the pen to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    double advance = 0.0;  // pixels
    std::vector<std::uint8_t> coverage;
};

// Where one print's ink and box fall, in pixels, before any rotation.
struct TextExtent {
    bool drawn = false;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The host's text engine. Glyph pictures are made once per font, size,
// character and edge and kept for the engine's life.
class TextEngine {
public:
    // The three host fonts, 0, 1 and 2, from `fontDir`.
    explicit TextEngine(const std::filesystem::path& fontDir);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Empty when all three faces loaded, else what failed.
    const std::string& error() const { return error_; }

    // Prints UTF-8 `text` at (x, y) with `state`; null frame: only measures.
    TextExtent print(Image* frame, const TextState& state, float x, float y, std::string_view text);
    // The corners of a print's extent on the screen, turned with the text
    // when `state` turns it; false when a number is not finite.
    static bool extentCorners(const TextState& state, const TextExtent& extent, Corner out[4]);

    // The file each host font comes from.
    static const char* fontFile(int font);

private:
    struct Key {
        std::int32_t font, emx, emy, edge;  // sizes in 1/64 pixel
        char32_t code;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    const Glyph* glyph(int font, std::int32_t emx, std::int32_t emy, char32_t code, std::int32_t edge);

    // The steps of a print: glyphs laid out in lines broken between words,
    // the lines placed, the glyphs drawn (their edge when `edgeSize` > 0).
    struct Size;
    struct Placed;
    struct Line;
    void layOut(const TextState& st, const Size& size, std::string_view text, double limit, std::vector<Line>& lines);
    static TextExtent placeLines(const TextState& st, double x, double y, double lineHeight,
                                 const std::vector<Line>& lines, std::vector<double>& starts);
    void drawGlyphs(Image& frame, const TextState& st, const Size& size, std::int32_t edgeSize, Colour colour, double y,
                    const std::vector<Line>& lines, const std::vector<double>& starts);

    void* library_ = nullptr;                  // FT_Library
    std::vector<unsigned char> fontBytes_[3];  // each face reads its file from here for its life
    void* faces_[3] = {nullptr, nullptr, nullptr};
    std::string error_;
    std::unordered_map<Key, std::unique_ptr<Glyph>, KeyHash> glyphs_;
    // The last print's lines and their starts, kept for their capacity.
    std::vector<Line> lines_;
    std::vector<double> starts_;
};

// UTF-8 to code points; a byte that does not start a valid sequence is U+FFFD.
std::u32string codePoints(std::string_view text);

}  // namespace tarn::simhost::render
