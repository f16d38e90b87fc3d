// The rasterizer: textured and flat quads with the host's render states,
// and coverage masks (glyphs) in a colour, into an RGBA frame. Every input
// float may be infinite or not a number; whatever is drawn is clipped to
// the frame. Pixels are sampled at their centres, so a quad with edges on
// whole pixel coordinates covers exactly the pixels between them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/render/image.h"

namespace tarn::simhost {
struct SimTexture;
}  // namespace tarn::simhost

namespace tarn::simhost::render {

// Blend factors of render states 10 and 11 (tarn::render_value).
enum Blend : std::int32_t {
    kBlendZero = tarn::render_value::kBlendZero,
    kBlendOne = tarn::render_value::kBlendOne,
    kBlendSrcColour = tarn::render_value::kBlendSourceColour,
    kBlendInvSrcColour = tarn::render_value::kBlendInverseSourceColour,
    kBlendSrcAlpha = tarn::render_value::kBlendSourceAlpha,
    kBlendInvSrcAlpha = tarn::render_value::kBlendInverseSourceAlpha,
    kBlendDestAlpha = tarn::render_value::kBlendDestAlpha,
    kBlendInvDestAlpha = tarn::render_value::kBlendInverseDestAlpha,
    kBlendDestColour = tarn::render_value::kBlendDestColour,
    kBlendInvDestColour = tarn::render_value::kBlendInverseDestColour,
};

// Texture addressing of render state 2.
enum Address : std::int32_t {
    kAddressWrap = tarn::render_value::kAddressWrap,
    kAddressMirror = tarn::render_value::kAddressMirror,
    kAddressClamp = tarn::render_value::kAddressClamp,
};
// Texture filter of render state 9.
enum Filter : std::int32_t {
    kFilterNearest = tarn::render_value::kFilterNearest,
    kFilterLinear = tarn::render_value::kFilterLinear,
};

// The render states the pictures depend on, as the host starts with them.
struct RenderStates {
    std::int32_t filter = kFilterLinear;
    std::int32_t addressing = kAddressClamp;
    std::int32_t src_blend = kBlendSrcAlpha;
    std::int32_t dst_blend = kBlendInvSrcAlpha;
    bool vertex_alpha = true;
    std::shared_ptr<const SimTexture> raster;  // state 1, for draw_raster_quad
    // Kept as set; they change nothing in a 2D picture.
    std::int64_t depth_test = tarn::render_value::kOn;
    std::int64_t shading = tarn::render_value::kShadingGouraud;
    std::int64_t depth_write = tarn::render_value::kOn;
};

// One corner of a quad: position in pixels and texture coordinates.
struct Corner {
    double x = 0, y = 0, u = 0, v = 0;
};

// A quad from four corners in the order (left, bottom), (right, bottom),
// (left, top), (right, top), drawn as the triangles 0-1-2 and 1-3-2; each
// pixel is drawn at most once. The texture (null: none) is modulated by
// `colour`; a quad without a texture, or with a texture that holds no
// pixels, is drawn flat in `colour`.
void drawQuad(Image& frame, const Corner corners[4], const SimTexture* texture, Colour colour,
              const RenderStates& states);

// A flat axis-aligned rectangle between two corners, blended src-alpha over.
void fillRect(Image& frame, double x0, double y0, double x1, double y1, Colour colour);

// An RGBA picture with its own alpha, src-alpha over, top-left at (x, y).
void drawImage(Image& frame, const Image& picture, int x, int y);

// A coverage mask (one byte a pixel, 255 covered) in `colour`, src-alpha
// over, its top-left pixel at (x, y).
struct Mask {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;
};
void drawMask(Image& frame, const Mask& mask, int x, int y, Colour colour);

// The same mask turned by `radians` about (cx, cy) after being placed at
// (x, y): filtered, so a turned text stays smooth.
void drawMaskTurned(Image& frame, const Mask& mask, double x, double y, double radians, double cx, double cy,
                    Colour colour);

// The corners of the box [x0, x1] x [y0, y1] turned by `radians` about
// (cx, cy), where the turned drawings put them; false when a number is not
// finite.
bool turnedCorners(double x0, double y0, double x1, double y1, double radians, double cx, double cy, Corner out[4]);

// A flat rectangle turned by `radians` about (cx, cy), src-alpha over.
void fillRectTurned(Image& frame, double x0, double y0, double x1, double y1, double radians, double cx, double cy,
                    Colour colour);

// The parts of a frame that drawing may have changed, in tiles, so that the
// frame can be put back to its backdrop tile by tile.
class Damage {
public:
    // Nothing drawn yet in a width x height frame.
    void reset(int width, int height);
    // The pixels from (x0, y0) to (x1, y1) inclusive may have changed.
    void mark(int x0, int y0, int x1, int y1);
    // The marked tiles of `from` copied into `to`, both of the size reset for.
    void restore(const Image& from, Image& to) const;

private:
    // A tile: whole cache lines of a row, few rows, so that a glyph marks
    // little more than itself.
    static constexpr int kTileWidth = 32, kTileHeight = 8;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> marked_;
};

}  // namespace tarn::simhost::render
