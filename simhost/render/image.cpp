// Pictures: construction, scaling and copying.
#include "simhost/render/image.h"

#include <algorithm>
#include <cstring>

#include "simhost/system.h"

namespace tarn::simhost::render {

namespace {

// Pictures from this size on (a 1024 x 1024 one) fill large pages: their
// page faults cost more than writing them.
constexpr std::size_t kLargePicture = std::size_t{4} << 20;

}  // namespace

// When `bytes` fits the capacity the buffer stays, and its old bytes up to the new size survive,
// so a caller must overwrite them itself.
void resizePixels(std::vector<std::uint8_t>& rgba, std::size_t bytes) {
    if (bytes > rgba.capacity()) {
        std::vector<std::uint8_t> fresh;
        fresh.reserve(bytes);
        // The advice comes between reserve and resize: the memory is allocated by then, but the
        // zero fill of the resize below has not yet touched its pages.
        if (bytes >= kLargePicture) sys::adviseLargePages(fresh.data(), bytes);
        rgba.swap(fresh);
    }
    rgba.resize(bytes);
}

// A negative side counts as 0, which leaves `rgba` empty and the fill skipped.
Image::Image(int w, int h, Colour fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    resizePixels(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Transparent black needs no fill, since growing the new vector has already zeroed it.
    if (rgba.empty() || fill == Colour{0, 0, 0, 0}) return;
    // The first pixel, then the filled part copied onto the rest, doubling.
    std::uint8_t* p = rgba.data();
    p[0] = fill.r;
    p[1] = fill.g;
    p[2] = fill.b;
    p[3] = fill.a;
    // Each copy takes at most the `done` bytes already filled, so source and destination never
    // overlap. Three pixels (12 bytes) take two copies of 4 bytes, at 4 and at 8.
    for (std::size_t done = 4; done < rgba.size(); done *= 2)
        std::memcpy(p + done, p, std::min(done, rgba.size() - done));
}

Image scaledImage(const Image& src, int w, int h) {
    Image out(w, h);
    if (src.width <= 0 || src.height <= 0 || out.width == 0 || out.height == 0) return out;
    // Source position of each destination pixel centre, in 1/256 texels.
    auto axis = [](int dstSize, int srcSize, std::vector<int>& i0, std::vector<int>& frac) {
        i0.resize(static_cast<std::size_t>(dstSize));
        frac.resize(static_cast<std::size_t>(dstSize));
        for (int d = 0; d < dstSize; ++d) {
            // This is (d + 0.5) * srcSize / dstSize - 0.5 in 1/256 units. From 2 texels to 4 it
            // gives -64, 64, 192 and 320, clamped to 0, 64, 192 and 256: texel 0 with weights 0,
            // 64 and 192, then texel 1 with weight 0.
            const std::int64_t pos = ((2 * static_cast<std::int64_t>(d) + 1) * srcSize * 256) / (2 * dstSize) - 128;
            const std::int64_t clamped = std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(srcSize - 1) * 256);
            i0[static_cast<std::size_t>(d)] = static_cast<int>(clamped / 256);
            frac[static_cast<std::size_t>(d)] = static_cast<int>(clamped % 256);
        }
    };
    std::vector<int> x0, fx, y0, fy;
    axis(out.width, src.width, x0, fx);
    axis(out.height, src.height, y0, fy);
    for (int y = 0; y < out.height; ++y) {
        const int sy0 = y0[static_cast<std::size_t>(y)];
        // The last row has no row below it and pairs with itself.
        const int sy1 = std::min(sy0 + 1, src.height - 1);
        const int wy = fy[static_cast<std::size_t>(y)];
        const std::uint8_t* r0 = src.row(sy0);
        const std::uint8_t* r1 = src.row(sy1);
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const int sx0 = x0[static_cast<std::size_t>(x)];
            const int sx1 = std::min(sx0 + 1, src.width - 1);
            const int wx = fx[static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                const int a = r0[sx0 * 4 + c] * (256 - wx) + r0[sx1 * 4 + c] * wx;
                const int b = r1[sx0 * 4 + c] * (256 - wx) + r1[sx1 * 4 + c] * wx;
                // Both weights add up to 256, so the sum is scaled by 65536. 32768 rounds to
                // nearest, and the peak of 255 * 65536 + 32768 fits an int.
                o[x * 4 + c] = static_cast<std::uint8_t>((a * (256 - wy) + b * wy + 32768) >> 16);
            }
        }
    }
    return out;
}

// Replaces pixels, alpha included, without blending. The two pictures must be distinct, as memcpy
// allows no overlap.
void blitImage(Image& dst, const Image& src, int x, int y) {
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + src.width, dst.width);
    if (x1 <= x0) return;
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        // `x0 - x` skips the source columns cut off on the left: at x = -3 a 10-wide source copies
        // its columns 3 to 9 to columns 0 to 6.
        std::memcpy(dst.row(dy) + static_cast<std::size_t>(x0) * 4, src.row(sy) + static_cast<std::size_t>(x0 - x) * 4,
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
}

}  // namespace tarn::simhost::render
