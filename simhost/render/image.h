// An RGBA picture, 8 bits a channel, rows top to bottom: the frame the
// workbench draws into, a backdrop, a glyph's coverage as grey.
#pragma once

#include <cstdint>
#include <vector>

namespace tarn::simhost::render {

class Damage;

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    // While set, every drawing primitive marks in it the pixels it may change
    // in this picture (raster.h).
    Damage* damage = nullptr;

    Image() = default;
    Image(int w, int h, Colour fill = {0, 0, 0, 255});

    std::uint8_t* row(int y) { return rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
    const std::uint8_t* row(int y) const {
        return rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }
    Colour at(int x, int y) const {
        const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
        return Colour{p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Colour c) {
        std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// `rgba` holding `bytes` bytes, for a picture about to be written whole:
// what it held is not kept when it must grow.
void resizePixels(std::vector<std::uint8_t>& rgba, std::size_t bytes);

// `src` scaled to w x h with bilinear filtering (an empty source gives black).
Image scaledImage(const Image& src, int w, int h);

// Copies `src` into `dst` with its top-left corner at (x, y), clipped.
void blitImage(Image& dst, const Image& src, int x, int y);

}  // namespace tarn::simhost::render
