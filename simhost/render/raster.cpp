// The rasterizer.
#include "simhost/render/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "simhost/host/textures.h"

namespace tarn::simhost::render {

namespace {

// Pixels (x0, y0) to (x1, y1) of `frame` are about to be drawn.
void noteDrawn(const Image& frame, int x0, int y0, int x1, int y1) {
    if (frame.damage != nullptr) frame.damage->mark(x0, y0, x1, y1);
}

// Texel indices and clip bounds are computed in double precision and
// brought into this range before any conversion to an integer.
constexpr double kIndexLimit = 1.0e15;

// floor(v) for v brought into [-kIndexLimit, kIndexLimit] (not a number: 0),
// without a library call.
[[gnu::always_inline]] inline double floorIn(double v) {
    if (!(v >= -kIndexLimit)) return v != v ? 0.0 : -kIndexLimit;
    if (v > kIndexLimit) return kIndexLimit;
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1.0 : t;
}

[[gnu::always_inline]] inline std::int64_t toIndex(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -kIndexLimit, kIndexLimit));
}

// The filter weight in 1/256 of the fraction `f` of a texel past a texel
// centre: f is below 1 for coordinates within reach; one further out
// (floorIn clamped its base) weighs in full.
[[gnu::always_inline]] inline std::uint32_t texelWeight(double f) {
    return static_cast<std::uint32_t>(std::clamp(f, 0.0, 1.0) * 256.0);
}

// v / 255 rounded, for v from 0 to 255 * 255 + 255.
[[gnu::always_inline]] inline int div255(int v) {
    const auto u = static_cast<std::uint32_t>(v) + 128u;
    return static_cast<int>((u + (u >> 8)) >> 8);
}

// The pixel span whose centres lie within [lo, hi], clipped to [0, size).
bool span(double lo, double hi, int size, int& first, int& last) {
    if (!(lo <= hi) || size <= 0) return false;
    const double f = std::ceil(lo - 0.5);
    const double l = std::floor(hi - 0.5);
    if (l < 0.0 || f > static_cast<double>(size - 1)) return false;
    first = static_cast<int>(std::max(f, 0.0));
    last = static_cast<int>(std::min(l, static_cast<double>(size - 1)));
    return first <= last;
}

int factor(std::int32_t mode, int channelSrc, int alphaSrc, int channelDst) {
    switch (mode) {
        case kBlendZero: return 0;
        case kBlendOne: return 255;
        case kBlendSrcColour: return channelSrc;
        case kBlendInvSrcColour: return 255 - channelSrc;
        case kBlendSrcAlpha: return alphaSrc;
        case kBlendInvSrcAlpha: return 255 - alphaSrc;
        case kBlendDestAlpha: return 255;  // the frame is opaque
        case kBlendInvDestAlpha: return 0;
        case kBlendDestColour: return channelDst;
        case kBlendInvDestColour: return 255 - channelDst;
        default: return 255;
    }
}

// Blends one source pixel (straight alpha) into an opaque frame pixel.
[[gnu::always_inline]] inline void blend(std::uint8_t* d, const int s[4], std::int32_t srcMode, std::int32_t dstMode) {
    if (srcMode == kBlendSrcAlpha && dstMode == kBlendInvSrcAlpha) {
        const int a = s[3];
        if (a == 0) return;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(div255(s[c] * a + d[c] * (255 - a)));
        return;
    }
    if (srcMode == kBlendOne && dstMode == kBlendOne) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::min(255, s[c] + d[c]));
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const int sf = factor(srcMode, s[c], s[3], d[c]);
        const int df = factor(dstMode, s[c], s[3], d[c]);
        d[c] = static_cast<std::uint8_t>(std::min(255, div255(s[c] * sf + d[c] * df)));
    }
}

// A source pixel held in registers.
struct Px {
    int r, g, b, a;
};

// A texel as one 32-bit value, red in the low byte.
[[gnu::always_inline]] inline std::uint32_t packed(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// p and q mixed with q's weight w in 1/256, two channels at a time: each
// 16-bit lane holds at most 255 * 256, so no lane carries into the next.
[[gnu::always_inline]] inline std::uint32_t mixPacked(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    const std::uint32_t rb = (((p & 0x00FF00FFu) * (256u - w) + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ga =
        ((((p >> 8) & 0x00FF00FFu) * (256u - w) + ((q >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | ga << 8;
}

// A packed texel value times `colour` / 255 where a channel of the colour
// is not 255.
[[gnu::always_inline]] inline Px modulated(std::uint32_t v, const int colour[4]) {
    auto mod = [&](int value, int c) { return colour[c] == 255 ? value : div255(value * colour[c]); };
    return Px{mod(static_cast<int>(v & 0xFF), 0), mod(static_cast<int>((v >> 8) & 0xFF), 1),
              mod(static_cast<int>((v >> 16) & 0xFF), 2), mod(static_cast<int>(v >> 24), 3)};
}

// Four texels filtered with weights wx across and wy down (1/256), times
// `colour` / 255.
[[gnu::always_inline]] inline Px filtered(const std::uint8_t* t00, const std::uint8_t* t10, const std::uint8_t* t01,
                                          const std::uint8_t* t11, int wx, int wy, const int colour[4]) {
    const auto ux = static_cast<std::uint32_t>(wx), uy = static_cast<std::uint32_t>(wy);
    return modulated(mixPacked(mixPacked(packed(t00), packed(t10), ux), mixPacked(packed(t01), packed(t11), ux), uy),
                     colour);
}

[[gnu::always_inline]] inline void blend(std::uint8_t* d, Px s, std::int32_t srcMode, std::int32_t dstMode) {
    if (srcMode == kBlendSrcAlpha && dstMode == kBlendInvSrcAlpha) {
        if (s.a == 0) return;
        const int ia = 255 - s.a;
        d[0] = static_cast<std::uint8_t>(div255(s.r * s.a + d[0] * ia));
        d[1] = static_cast<std::uint8_t>(div255(s.g * s.a + d[1] * ia));
        d[2] = static_cast<std::uint8_t>(div255(s.b * s.a + d[2] * ia));
        return;
    }
    const int src[4] = {s.r, s.g, s.b, s.a};
    blend(d, src, srcMode, dstMode);
}

// ---- Src-alpha over along a run, two pixels at a time

// A packed texel's white without alpha.
constexpr std::uint32_t kWhiteTexel = 0x00FFFFFFu;

// Room for one row of `count` packed texels, kept for the thread (it grows
// only), for the primitives that blend a row through overSpan.
std::uint32_t* rowTexels(std::size_t count) {
    thread_local std::vector<std::uint32_t> texels;
    if (texels.size() < count) texels.resize(count);
    return texels.data();
}

// The channels of two pixels as 16-bit lanes: every product of two
// channels, and the sums the blend makes of them, fit in 16 bits.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using LaneBytes = std::uint8_t __attribute__((vector_size(8)));

[[gnu::always_inline]] inline Lanes div255(Lanes v) {
    const Lanes u = v + 128;
    return (u + (u >> 8)) >> 8;
}

[[gnu::always_inline]] inline Lanes lanesOf(const std::uint32_t* pq) {
    if constexpr (std::endian::native == std::endian::little) {
        // Packed red-first texels lie in memory as the frame's bytes do.
        LaneBytes bytes;
        std::memcpy(&bytes, pq, sizeof bytes);
        return __builtin_convertvector(bytes, Lanes);
    }
    const std::uint32_t p = pq[0], q = pq[1];
    return Lanes{static_cast<std::uint16_t>(p & 0xFF),         static_cast<std::uint16_t>((p >> 8) & 0xFF),
                 static_cast<std::uint16_t>((p >> 16) & 0xFF), static_cast<std::uint16_t>(p >> 24),
                 static_cast<std::uint16_t>(q & 0xFF),         static_cast<std::uint16_t>((q >> 8) & 0xFF),
                 static_cast<std::uint16_t>((q >> 16) & 0xFF), static_cast<std::uint16_t>(q >> 24)};
}

// The packed source pixels `top` mixed down towards `bottom` with weight
// `wy` (1/256, as mixPacked does), times `colour` / 255, blended src-alpha
// over the `count` frame pixels from `d`; the frame's alpha is kept. The
// same as blend() with that blend for each pixel: a source alpha of 0
// leaves a pixel as it was (d * 255 / 255), one of 255 replaces it.
void overSpan(std::uint8_t* d, const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t wy,
              std::size_t count, const int colour[4]) {
    const auto c = [&](int i) { return static_cast<std::uint16_t>(colour[i]); };
    const Lanes col{c(0), c(1), c(2), c(3), c(0), c(1), c(2), c(3)};
    const Lanes frameAlpha{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    const auto down = static_cast<std::uint16_t>(wy), up = static_cast<std::uint16_t>(256 - wy);
    std::size_t n = 0;
    for (; n + 2 <= count; n += 2, d += 8) {
        if (((top[n] | top[n + 1] | bottom[n] | bottom[n + 1]) >> 24) == 0) continue;  // no alpha to mix
        const Lanes v = wy == 0 ? lanesOf(top + n) : (lanesOf(top + n) * up + lanesOf(bottom + n) * down) >> 8;
        const Lanes s = div255(v * col);
        const Lanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        LaneBytes bytes;
        std::memcpy(&bytes, d, sizeof bytes);
        const Lanes dst = __builtin_convertvector(bytes, Lanes);
        const Lanes out = (div255(s * a + dst * (255 - a)) & ~frameAlpha) | (dst & frameAlpha);
        bytes = __builtin_convertvector(out, LaneBytes);
        std::memcpy(d, &bytes, sizeof bytes);
    }
    if (n < count) {
        const std::uint32_t v = wy == 0 ? top[n] : mixPacked(top[n], bottom[n], wy);
        const int s[3] = {div255(static_cast<int>(v & 0xFF) * colour[0]),
                          div255(static_cast<int>((v >> 8) & 0xFF) * colour[1]),
                          div255(static_cast<int>((v >> 16) & 0xFF) * colour[2])};
        const int a = div255(static_cast<int>(v >> 24) * colour[3]);
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(div255(s[k] * a + d[k] * (255 - a)));
    }
}

[[gnu::always_inline]] inline std::int64_t address(std::int64_t i, std::int64_t n, std::int32_t mode) {
    switch (mode) {
        case kAddressWrap: {
            const std::int64_t m = i % n;
            return m < 0 ? m + n : m;
        }
        case kAddressMirror: {
            std::int64_t m = i % (2 * n);
            if (m < 0) m += 2 * n;
            return m < n ? m : 2 * n - 1 - m;
        }
        default: return std::clamp<std::int64_t>(i, 0, n - 1);
    }
}

// A texture as the rasterizer samples it.
struct Sampler {
    const std::uint8_t* pixels = nullptr;
    std::int64_t w = 0, h = 0;
    std::int32_t filter = kFilterLinear;
    std::int32_t addressing = kAddressClamp;

    const std::uint8_t* texel(std::int64_t x, std::int64_t y) const {
        return pixels + (address(y, h, addressing) * w + address(x, w, addressing)) * 4;
    }

    // The filtered texel at (u, v) times `colour` / 255.
    Px sample(double u, double v, const int colour[4]) const {
        if (!std::isfinite(u)) u = 0.0;
        if (!std::isfinite(v)) v = 0.0;
        const double fu = u * static_cast<double>(w);
        const double fv = v * static_cast<double>(h);
        if (filter == kFilterNearest) {
            const std::uint8_t* t = addressing == kAddressClamp
                                        ? pixels + (clampIndex(fv, h) * w + clampIndex(fu, w)) * 4
                                        : texel(toIndex(floorIn(fu)), toIndex(floorIn(fv)));
            return filtered(t, t, t, t, 0, 0, colour);
        }
        const double gu = fu - 0.5, gv = fv - 0.5;
        const double bu = floorIn(gu), bv = floorIn(gv);
        const auto wx = static_cast<int>(texelWeight(gu - bu));
        const auto wy = static_cast<int>(texelWeight(gv - bv));
        const std::uint8_t *t00, *t10, *t01, *t11;
        if (addressing == kAddressClamp) {
            const std::int64_t x0 = clampIndex(bu, w), x1 = clampIndex(bu + 1.0, w);
            const std::int64_t y0 = clampIndex(bv, h) * w, y1 = clampIndex(bv + 1.0, h) * w;
            t00 = pixels + (y0 + x0) * 4;
            t10 = pixels + (y0 + x1) * 4;
            t01 = pixels + (y1 + x0) * 4;
            t11 = pixels + (y1 + x1) * 4;
        } else {
            const std::int64_t x0 = toIndex(bu), y0 = toIndex(bv);
            t00 = texel(x0, y0);
            t10 = texel(x0 + 1, y0);
            t01 = texel(x0, y0 + 1);
            t11 = texel(x0 + 1, y0 + 1);
        }
        return filtered(t00, t10, t01, t11, wx, wy, colour);
    }

    // The texel index nearest below `f`, clamped to [0, n): the same as
    // clamping floor(f).
    static std::int64_t clampIndex(double f, std::int64_t n) {
        if (!(f >= 0.0)) return 0;
        if (f >= static_cast<double>(n)) return n - 1;
        return static_cast<std::int64_t>(f);
    }
};

bool usable(const SimTexture* t) {
    return t != nullptr && t->width > 0 && t->height > 0 &&
           t->rgba.size() >= static_cast<std::size_t>(t->width) * t->height * 4;
}

// Source pixel: the texel (or white) modulated by the colour.
[[gnu::always_inline]] inline Px shade(const Sampler* sampler, double u, double v, const int colour[4]) {
    if (sampler == nullptr) return Px{colour[0], colour[1], colour[2], colour[3]};
    return sampler->sample(u, v, colour);
}

bool finite(const Corner& c) { return std::isfinite(c.x) && std::isfinite(c.y); }

// What one quad is drawn with: its sampler (null: flat), the colour that
// modulates it and the blend factors.
struct Paint {
    const Sampler* sampler;
    int colour[4];
    std::int32_t src, dst;
    bool over() const { return src == kBlendSrcAlpha && dst == kBlendInvSrcAlpha; }
};

// The frame pixels a quad may touch, inclusive.
struct Bounds {
    int x0, x1, y0, y1;
};

// Src-alpha over with a source pixel `src` that is known to be covered:
// opaque pixels are stored as they are.
[[gnu::always_inline]] inline void put(std::uint8_t* d, Px src, const Paint& paint) {
    if (paint.over() && src.a == 255) {
        d[0] = static_cast<std::uint8_t>(src.r);
        d[1] = static_cast<std::uint8_t>(src.g);
        d[2] = static_cast<std::uint8_t>(src.b);
        return;
    }
    blend(d, src, paint.src, paint.dst);
}

// ---- Quads whose edges run along the frame's rows and columns

bool axisAligned(const Corner k[4]) {
    return k[0].y == k[1].y && k[2].y == k[3].y && k[0].x == k[2].x && k[1].x == k[3].x && k[0].u == k[2].u &&
           k[1].u == k[3].u && k[0].v == k[1].v && k[2].v == k[3].v;
}

// The two texels a texture coordinate reads along one axis, and the
// weight of the second in 1/256.
struct Tap {
    std::int64_t i0, i1;
    std::uint32_t w;
};

Tap tapAt(double coordinate, std::int64_t size, const Sampler& sampler) {
    if (!std::isfinite(coordinate)) coordinate = 0.0;
    const double f = coordinate * static_cast<double>(size);
    if (sampler.filter == kFilterNearest) {
        const std::int64_t i = address(toIndex(floorIn(f)), size, sampler.addressing);
        return Tap{i, i, 0};
    }
    const double g = f - 0.5, base = floorIn(g);
    const std::int64_t i = toIndex(base);
    return Tap{address(i, size, sampler.addressing), address(i + 1, size, sampler.addressing), texelWeight(g - base)};
}

// Buffers of the aligned path, kept between quads so that drawing one
// allocates nothing once they have grown.
struct AlignedScratch {
    std::vector<Tap> columns;
    // One texture row filtered across at every column, for the texture
    // rows `rowOf[0]` and `rowOf[1]` (-1: none yet).
    std::vector<std::uint32_t> across[2];
    std::int64_t rowOf[2] = {-1, -1};
    std::vector<std::uint32_t> mixed;  // the two mixed down
};

// Texture row `textureRow` filtered across at every column: kept from the
// frame row before when it read that texture row too, as magnified and
// slightly minified textures do.
const std::uint32_t* filteredAcross(AlignedScratch& scratch, const Sampler& sampler, std::int64_t textureRow,
                                    int slotHint) {
    for (int n = 0; n < 2; ++n) {
        if (scratch.rowOf[n] == textureRow) return scratch.across[n].data();
    }
    // Replace the slot the other row does not need.
    const int n = slotHint;
    scratch.rowOf[n] = textureRow;
    std::uint32_t* out = scratch.across[n].data();
    const std::uint8_t* texels = sampler.pixels + textureRow * sampler.w * 4;
    for (const Tap& c : scratch.columns) *out++ = mixPacked(packed(texels + c.i0 * 4), packed(texels + c.i1 * 4), c.w);
    return scratch.across[n].data();
}

// One frame row of an aligned textured quad: the two filtered texture rows
// mixed down with weight `wy`, modulated and blended.
void alignedTexturedRow(std::uint8_t* row, int x0, const std::uint32_t* top, const std::uint32_t* bottom,
                        std::uint32_t wy, std::size_t count, const Paint& paint, std::uint32_t* mixed) {
    std::uint8_t* d = row + static_cast<std::size_t>(x0) * 4;
    if (paint.over()) {
        overSpan(d, top, bottom, wy, count, paint.colour);
        return;
    }
    const std::uint32_t* src = top;
    if (wy != 0) {
        for (std::size_t n = 0; n < count; ++n) mixed[n] = mixPacked(top[n], bottom[n], wy);
        src = mixed;
    }
    for (std::size_t n = 0; n < count; ++n, d += 4) put(d, modulated(src[n], paint.colour), paint);
}

// A quad whose corners lie on two rows and two columns, its u following x
// and its v following y; a rect given right to left or bottom to top
// mirrors the texture. Taps are found once per column and per row.
void drawAlignedQuad(Image& frame, const Corner k[4], const Paint& paint, const Bounds& b) {
    const double dx = k[1].x - k[0].x, dy = k[0].y - k[2].y;
    if (dx == 0.0 || dy == 0.0) return;
    if (paint.sampler == nullptr) {
        for (int y = b.y0; y <= b.y1; ++y) {
            std::uint8_t* row = frame.row(y);
            for (int x = b.x0; x <= b.x1; ++x)
                blend(row + static_cast<std::size_t>(x) * 4, paint.colour, paint.src, paint.dst);
        }
        return;
    }
    const Sampler& sampler = *paint.sampler;
    thread_local AlignedScratch scratch;
    const auto count = static_cast<std::size_t>(b.x1 - b.x0 + 1);
    scratch.columns.resize(count);
    for (auto& a : scratch.across) a.resize(count);
    scratch.mixed.resize(count);
    scratch.rowOf[0] = scratch.rowOf[1] = -1;
    for (int x = b.x0; x <= b.x1; ++x) {
        const double t = (x + 0.5 - k[0].x) / dx;
        scratch.columns[static_cast<std::size_t>(x - b.x0)] = tapAt(k[0].u + t * (k[1].u - k[0].u), sampler.w, sampler);
    }
    for (int y = b.y0; y <= b.y1; ++y) {
        const double t = (y + 0.5 - k[2].y) / dy;
        const Tap r = tapAt(k[2].v + t * (k[0].v - k[2].v), sampler.h, sampler);
        const std::uint32_t* top = filteredAcross(scratch, sampler, r.i0, scratch.rowOf[1] == r.i1 ? 0 : 1);
        const std::uint32_t* bottom =
            r.w == 0 ? top : filteredAcross(scratch, sampler, r.i1, top == scratch.across[0].data() ? 1 : 0);
        alignedTexturedRow(frame.row(y), b.x0, top, bottom, r.w, count, paint, scratch.mixed.data());
    }
}

// ---- Any other quad: two triangles

// A triangle's barycentric weights of corners a and b as A * px + B * py + C,
// and its corners' texture coordinates.
struct Tri {
    double a0, b0, c0, a1, b1, c1;
    double ua, ub, uc, va, vb, vc;
    bool ok;
};

Tri triangle(const Corner& a, const Corner& b, const Corner& c) {
    Tri t{};
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    t.ok = area != 0.0 && std::isfinite(area);
    if (!t.ok) return t;
    t.a0 = (b.y - c.y) / area;
    t.b0 = (c.x - b.x) / area;
    t.c0 = (b.x * c.y - b.y * c.x) / area;
    t.a1 = (c.y - a.y) / area;
    t.b1 = (a.x - c.x) / area;
    t.c1 = (c.x * a.y - c.y * a.x) / area;
    t.ua = a.u, t.ub = b.u, t.uc = c.u, t.va = a.v, t.vb = b.v, t.vc = c.v;
    return t;
}

// Narrows [lo, hi] to the pixel centres px with A * px + K >= 0.
void clipRun(double A, double K, double& lo, double& hi) {
    if (A > 0.0) {
        lo = std::max(lo, -K / A);
    } else if (A < 0.0) {
        hi = std::min(hi, -K / A);
    } else if (K < 0.0) {
        hi = lo - 1.0;
    }
}

// One triangle's run of pixels on a row: columns from..to, with the row's
// terms of the weights, and the columns skipFrom..skipTo the first triangle
// already drew.
struct Run {
    const Tri& t;
    double k0, k1;
    int from, to, skipFrom, skipTo;
    bool skips(int x) const { return x >= skipFrom && x <= skipTo; }
};

// The run of triangle `t` on the row through py within [x0, x1]; false
// when it covers no pixel centre.
bool runOnRow(const Tri& t, double py, const Bounds& b, double& k0, double& k1, int& from, int& to) {
    k0 = t.b0 * py + t.c0;
    k1 = t.b1 * py + t.c1;
    double lo = b.x0 + 0.5, hi = b.x1 + 0.5;
    clipRun(t.a0, k0, lo, hi);
    clipRun(t.a1, k1, lo, hi);
    clipRun(-t.a0 - t.a1, 1.0 - k0 - k1, lo, hi);
    if (!(lo <= hi)) return false;
    from = static_cast<int>(std::max(std::ceil(lo - 0.5), static_cast<double>(b.x0)));
    to = static_cast<int>(std::min(std::floor(hi - 0.5), static_cast<double>(b.x1)));
    return true;
}

// Texture coordinates further out than this many texels take the sampled path.
constexpr double kFixedReach = 1073741824.0;
// One texel in the 32.32 fixed point of clamped runs.
constexpr double kFixedOne = 4294967296.0;

// The filtered texel at 32.32 fixed-point texel coordinates (fu, fv),
// clamped to the texture.
[[gnu::always_inline]] inline std::uint32_t texelAt(const Sampler& s, std::int64_t fu, std::int64_t fv,
                                                    std::int64_t wMax, std::int64_t hMax, bool nearest, bool over) {
    const std::int64_t ix = fu >> 32, iy = fv >> 32;
    const std::int64_t x0 = std::clamp<std::int64_t>(ix, 0, wMax), y0 = std::clamp<std::int64_t>(iy, 0, hMax);
    const std::uint8_t* r0 = s.pixels + y0 * s.w * 4;
    if (nearest) return packed(r0 + x0 * 4);
    const std::int64_t x1 = std::clamp<std::int64_t>(ix + 1, 0, wMax);
    const std::int64_t y1 = std::clamp<std::int64_t>(iy + 1, 0, hMax);
    const std::uint8_t* r1 = s.pixels + y1 * s.w * 4;
    const std::uint32_t t00 = packed(r0 + x0 * 4), t10 = packed(r0 + x1 * 4);
    const std::uint32_t t01 = packed(r1 + x0 * 4), t11 = packed(r1 + x1 * 4);
    // Under src-alpha over, texels without alpha add nothing: 0 stands for them.
    if (over && ((t00 | t10 | t01 | t11) >> 24) == 0) return 0;
    const auto wx = static_cast<std::uint32_t>((fu >> 24) & 0xFF), wy = static_cast<std::uint32_t>((fv >> 24) & 0xFF);
    return mixPacked(mixPacked(t00, t10, wx), mixPacked(t01, t11, wx), wy);
}

// A run of a textured triangle with clamped addressing, its texture
// coordinates stepped along the row in 32.32 fixed point texels. False
// when the run is not one (the caller then samples pixel by pixel).
bool clampedRun(const Run& run, std::uint8_t* row, const Paint& paint) {
    const Sampler* s = paint.sampler;
    if (s == nullptr || s->addressing != kAddressClamp) return false;
    if (run.to < run.from) return true;  // no pixel centre on the row
    const Tri& t = run.t;
    const bool nearest = s->filter == kFilterNearest;
    const double shift = nearest ? 0.0 : 0.5;
    auto at = [&](double px, double ua, double ub, double uc, double size) {
        const double w0 = t.a0 * px + run.k0, w1 = t.a1 * px + run.k1, w2 = 1.0 - w0 - w1;
        return (w0 * ua + w1 * ub + w2 * uc) * size - shift;
    };
    const double w = static_cast<double>(s->w), h = static_cast<double>(s->h);
    const double u0 = at(run.from + 0.5, t.ua, t.ub, t.uc, w), v0 = at(run.from + 0.5, t.va, t.vb, t.vc, h);
    const double u1 = at(run.to + 0.5, t.ua, t.ub, t.uc, w), v1 = at(run.to + 0.5, t.va, t.vb, t.vc, h);
    for (double c : {u0, v0, u1, v1}) {
        if (!(std::fabs(c) < kFixedReach)) return false;
    }
    const double steps = run.to > run.from ? static_cast<double>(run.to - run.from) : 1.0;
    auto fu = static_cast<std::int64_t>(floorIn(u0 * kFixedOne));
    auto fv = static_cast<std::int64_t>(floorIn(v0 * kFixedOne));
    const auto du = static_cast<std::int64_t>(floorIn((u1 - u0) / steps * kFixedOne));
    const auto dv = static_cast<std::int64_t>(floorIn((v1 - v0) / steps * kFixedOne));
    const std::int64_t wMax = s->w - 1, hMax = s->h - 1;
    const bool over = paint.over();
    // Visits each column the run draws with its filtered texel.
    auto each = [&](auto visit) {
        for (int x = run.from; x <= run.to; ++x, fu += du, fv += dv) {
            if (!run.skips(x)) visit(x, texelAt(*s, fu, fv, wMax, hMax, nearest, over));
        }
    };
    if (over) {
        // Gathered (a column the first triangle drew keeps 0: no alpha, so
        // it stays as it is) and blended as an aligned row is.
        const auto count = static_cast<std::size_t>(run.to - run.from + 1);
        std::uint32_t* texels = rowTexels(count);
        std::fill(texels, texels + count, 0u);
        each([&](int x, std::uint32_t v) { texels[x - run.from] = v; });
        overSpan(row + static_cast<std::size_t>(run.from) * 4, texels, texels, 0, count, paint.colour);
        return true;
    }
    each(
        [&](int x, std::uint32_t v) { put(row + static_cast<std::size_t>(x) * 4, modulated(v, paint.colour), paint); });
    return true;
}

// A run sampled pixel by pixel from the barycentric weights.
void sampledRun(const Run& run, std::uint8_t* row, const Paint& paint) {
    const Tri& t = run.t;
    for (int x = run.from; x <= run.to; ++x) {
        if (run.skips(x)) continue;
        const double px = x + 0.5;
        const double w0 = t.a0 * px + run.k0, w1 = t.a1 * px + run.k1, w2 = 1.0 - w0 - w1;
        blend(row + static_cast<std::size_t>(x) * 4,
              shade(paint.sampler, w0 * t.ua + w1 * t.ub + w2 * t.uc, w0 * t.va + w1 * t.vb + w2 * t.vc, paint.colour),
              paint.src, paint.dst);
    }
}

// The triangles 0-1-2 and 1-3-2. On each row a triangle covers one run of
// pixels, found from its three edges; the second triangle draws only the
// pixels of its run that the first left.
void drawTriangles(Image& frame, const Corner k[4], const Paint& paint, const Bounds& b) {
    const Tri tris[2] = {triangle(k[0], k[1], k[2]), triangle(k[1], k[3], k[2])};
    for (int y = b.y0; y <= b.y1; ++y) {
        const double py = y + 0.5;
        std::uint8_t* row = frame.row(y);
        int firstFrom = 1, firstTo = 0;  // the first triangle's run on this row
        for (int n = 0; n < 2; ++n) {
            const Tri& t = tris[n];
            double k0, k1;
            int from, to;
            if (!t.ok || !runOnRow(t, py, b, k0, k1, from, to)) continue;
            const Run run{t, k0, k1, from, to, n == 1 ? firstFrom : 1, n == 1 ? firstTo : 0};
            if (!clampedRun(run, row, paint)) sampledRun(run, row, paint);
            if (n == 0) {
                firstFrom = from;
                firstTo = to;
            }
        }
    }
}

}  // namespace

void drawQuad(Image& frame, const Corner k[4], const SimTexture* texture, Colour colour, const RenderStates& states) {
    for (int i = 0; i < 4; ++i) {
        if (!finite(k[i])) return;
    }
    Sampler sampler;
    // Without vertex alpha the colour's alpha is not used; a texture's own
    // alpha still is.
    Paint paint{nullptr,
                {colour.r, colour.g, colour.b, states.vertex_alpha ? colour.a : 255},
                states.src_blend,
                states.dst_blend};
    if (usable(texture)) {
        sampler.pixels = texture->rgba.data();
        sampler.w = texture->width;
        sampler.h = texture->height;
        sampler.filter = states.filter == kFilterNearest ? kFilterNearest : kFilterLinear;
        sampler.addressing = states.addressing;
        paint.sampler = &sampler;
    }
    Bounds b{};
    if (!span(std::min({k[0].x, k[1].x, k[2].x, k[3].x}), std::max({k[0].x, k[1].x, k[2].x, k[3].x}), frame.width, b.x0,
              b.x1) ||
        !span(std::min({k[0].y, k[1].y, k[2].y, k[3].y}), std::max({k[0].y, k[1].y, k[2].y, k[3].y}), frame.height,
              b.y0, b.y1))
        return;
    noteDrawn(frame, b.x0, b.y0, b.x1, b.y1);
    if (axisAligned(k)) {
        drawAlignedQuad(frame, k, paint, b);
    } else {
        drawTriangles(frame, k, paint, b);
    }
}

void fillRect(Image& frame, double ax, double ay, double bx, double by, Colour colour) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
    int x0, x1, y0, y1;
    if (!span(std::min(ax, bx), std::max(ax, bx), frame.width, x0, x1) ||
        !span(std::min(ay, by), std::max(ay, by), frame.height, y0, y1))
        return;
    noteDrawn(frame, x0, y0, x1, y1);
    // White texels modulated by the colour are the colour.
    const int paint[4] = {colour.r, colour.g, colour.b, colour.a};
    const auto count = static_cast<std::size_t>(x1 - x0 + 1);
    std::uint32_t* white = rowTexels(count);
    std::fill(white, white + count, kWhiteTexel | 0xFF000000u);
    for (int y = y0; y <= y1; ++y)
        overSpan(frame.row(y) + static_cast<std::size_t>(x0) * 4, white, white, 0, count, paint);
}

void drawImage(Image& frame, const Image& picture, int x, int y) {
    const int cx0 = std::max(0, -x), cx1 = std::min(picture.width, frame.width - x);
    const int cy0 = std::max(0, -y), cy1 = std::min(picture.height, frame.height - y);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    noteDrawn(frame, x + cx0, y + cy0, x + cx1 - 1, y + cy1 - 1);
    // The picture's pixels as texels, modulated by white: themselves.
    constexpr int kWhite[4] = {255, 255, 255, 255};
    const auto count = static_cast<std::size_t>(cx1 - cx0);
    std::uint32_t* texels = rowTexels(count);
    for (int py = cy0; py < cy1; ++py) {
        std::memcpy(texels, picture.row(py) + static_cast<std::size_t>(cx0) * 4, count * 4);
        overSpan(frame.row(y + py) + static_cast<std::size_t>(x + cx0) * 4, texels, texels, 0, count, kWhite);
    }
}

void drawMask(Image& frame, const Mask& mask, int x, int y, Colour colour) {
    if (colour.a == 0 || mask.pixels == nullptr) return;
    const int cx0 = std::max(0, -x), cx1 = std::min(mask.width, frame.width - x);
    const int cy0 = std::max(0, -y), cy1 = std::min(mask.height, frame.height - y);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    noteDrawn(frame, x + cx0, y + cy0, x + cx1 - 1, y + cy1 - 1);
    // A covered pixel is the colour with its alpha times the coverage: a
    // white texel with the coverage as alpha, modulated by the colour and
    // blended as a row of a quad is (white times a channel is the channel).
    const int paint[4] = {colour.r, colour.g, colour.b, colour.a};
    const auto count = static_cast<std::size_t>(cx1 - cx0);
    std::uint32_t* texels = rowTexels(count);
    for (int my = cy0; my < cy1; ++my) {
        const std::uint8_t* m = mask.pixels + static_cast<std::size_t>(my) * static_cast<std::size_t>(mask.width) + cx0;
        for (std::size_t n = 0; n < count; ++n) texels[n] = kWhiteTexel | static_cast<std::uint32_t>(m[n]) << 24;
        overSpan(frame.row(y + my) + static_cast<std::size_t>(x + cx0) * 4, texels, texels, 0, count, paint);
    }
}

namespace {

// Turning about a centre: screen y grows downwards, so a positive angle
// turns anticlockwise as seen on the screen.
struct Turn {
    double c, s, cx, cy;
    void forward(double x, double y, double& ox, double& oy) const {
        const double dx = x - cx, dy = y - cy;
        ox = cx + dx * c + dy * s;
        oy = cy - dx * s + dy * c;
    }
    void back(double x, double y, double& ox, double& oy) const {
        const double dx = x - cx, dy = y - cy;
        ox = cx + dx * c - dy * s;
        oy = cy + dx * s + dy * c;
    }
};

// Visits the frame pixels inside the turned box [x0, x1] x [y0, y1] with the
// unturned position of each pixel centre.
template <class Visit>
void visitTurned(Image& frame, double x0, double y0, double x1, double y1, const Turn& turn, Visit visit) {
    double xs[4], ys[4];
    turn.forward(x0, y0, xs[0], ys[0]);
    turn.forward(x1, y0, xs[1], ys[1]);
    turn.forward(x0, y1, xs[2], ys[2]);
    turn.forward(x1, y1, xs[3], ys[3]);
    int fx0, fx1, fy0, fy1;
    if (!span(*std::min_element(xs, xs + 4) - 1.0, *std::max_element(xs, xs + 4) + 1.0, frame.width, fx0, fx1) ||
        !span(*std::min_element(ys, ys + 4) - 1.0, *std::max_element(ys, ys + 4) + 1.0, frame.height, fy0, fy1))
        return;
    noteDrawn(frame, fx0, fy0, fx1, fy1);
    for (int y = fy0; y <= fy1; ++y) {
        std::uint8_t* row = frame.row(y);
        for (int x = fx0; x <= fx1; ++x) {
            double ux, uy;
            turn.back(x + 0.5, y + 0.5, ux, uy);
            visit(row + static_cast<std::size_t>(x) * 4, ux, uy);
        }
    }
}

// Empty pixels around a mask: a position within reach reads the texels
// from one before its first column (row) to two after its last.
constexpr int kBorderBefore = 1, kBorderAfter = 2;

// `mask` copied inside its empty border, kept for the thread; the pointer
// is to the mask's first pixel, rows kBorderBefore + width + kBorderAfter apart.
const std::uint8_t* bordered(const Mask& mask) {
    thread_local std::vector<std::uint8_t> copy;
    const auto stride = static_cast<std::size_t>(mask.width + kBorderBefore + kBorderAfter);
    copy.assign(stride * static_cast<std::size_t>(mask.height + kBorderBefore + kBorderAfter), 0);
    std::uint8_t* first = copy.data() + stride * kBorderBefore + kBorderBefore;
    for (int my = 0; my < mask.height; ++my) {
        std::memcpy(first + stride * static_cast<std::size_t>(my),
                    mask.pixels + static_cast<std::size_t>(my) * static_cast<std::size_t>(mask.width),
                    static_cast<std::size_t>(mask.width));
    }
    return first;
}

bool makeTurn(double radians, double cx, double cy, Turn& turn) {
    if (!std::isfinite(radians) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    turn = Turn{std::cos(radians), std::sin(radians), cx, cy};
    return true;
}

}  // namespace

void drawMaskTurned(Image& frame, const Mask& mask, double x, double y, double radians, double cx, double cy,
                    Colour colour) {
    Turn turn{};
    if (colour.a == 0 || mask.pixels == nullptr || !std::isfinite(x) || !std::isfinite(y) ||
        !makeTurn(radians, cx, cy, turn))
        return;
    if (mask.width <= 0 || mask.height <= 0) return;
    const std::uint8_t* at = bordered(mask);
    const std::int64_t stride = mask.width + kBorderBefore + kBorderAfter;
    auto coverage = [&](std::int64_t mx, std::int64_t my) -> int { return at[my * stride + mx]; };
    visitTurned(frame, x, y, x + mask.width, y + mask.height, turn, [&](std::uint8_t* p, double ux, double uy) {
        const double gx = ux - x - 0.5, gy = uy - y - 0.5;
        const double bx = floorIn(gx), by = floorIn(gy);
        if (bx < -1.0 || by < -1.0 || bx > mask.width || by > mask.height) return;
        const int wx = static_cast<int>((gx - bx) * 256.0), wy = static_cast<int>((gy - by) * 256.0);
        const std::int64_t ix = static_cast<std::int64_t>(bx), iy = static_cast<std::int64_t>(by);
        const int top = coverage(ix, iy) * (256 - wx) + coverage(ix + 1, iy) * wx;
        const int bottom = coverage(ix, iy + 1) * (256 - wx) + coverage(ix + 1, iy + 1) * wx;
        const int cov = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        if (cov == 0) return;
        const int src[4] = {colour.r, colour.g, colour.b, div255(cov * colour.a)};
        blend(p, src, kBlendSrcAlpha, kBlendInvSrcAlpha);
    });
}

bool turnedCorners(double x0, double y0, double x1, double y1, double radians, double cx, double cy, Corner out[4]) {
    Turn turn{};
    if (!makeTurn(radians, cx, cy, turn)) return false;
    const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y1, y1, y0, y0};
    for (int i = 0; i < 4; ++i) turn.forward(xs[i], ys[i], out[i].x, out[i].y);
    return true;
}

void fillRectTurned(Image& frame, double x0, double y0, double x1, double y1, double radians, double cx, double cy,
                    Colour colour) {
    Turn turn{};
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !makeTurn(radians, cx, cy, turn))
        return;
    const double lx = std::min(x0, x1), hx = std::max(x0, x1), ly = std::min(y0, y1), hy = std::max(y0, y1);
    const int src[4] = {colour.r, colour.g, colour.b, colour.a};
    visitTurned(frame, lx, ly, hx, hy, turn, [&](std::uint8_t* p, double ux, double uy) {
        if (ux >= lx && ux < hx && uy >= ly && uy < hy) blend(p, src, kBlendSrcAlpha, kBlendInvSrcAlpha);
    });
}

void Damage::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kTileWidth - 1) / kTileWidth;
    rows_ = (height_ + kTileHeight - 1) / kTileHeight;
    marked_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void Damage::mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    for (int ty = y0 / kTileHeight; ty <= y1 / kTileHeight; ++ty) {
        std::uint8_t* row = marked_.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_);
        std::fill(row + x0 / kTileWidth, row + x1 / kTileWidth + 1, std::uint8_t{1});
    }
}

void Damage::restore(const Image& from, Image& to) const {
    for (int ty = 0; ty < rows_; ++ty) {
        const std::uint8_t* row = marked_.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_);
        for (int tx = 0; tx < columns_;) {
            if (row[tx] == 0) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < columns_ && row[tx] != 0) ++tx;
            // Tiles first..tx-1: the same columns of each of their rows.
            const auto x0 = static_cast<std::size_t>(first) * kTileWidth;
            const std::size_t bytes =
                (std::min(static_cast<std::size_t>(tx) * kTileWidth, static_cast<std::size_t>(width_)) - x0) * 4;
            for (int y = ty * kTileHeight; y < std::min((ty + 1) * kTileHeight, height_); ++y) {
                std::memcpy(to.row(y) + x0 * 4, from.row(y) + x0 * 4, bytes);
            }
        }
    }
}

}  // namespace tarn::simhost::render
