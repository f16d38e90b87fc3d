// The renderer's sprites and render states, on small synthetic traces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/simhost/render/render_support.h"

namespace tarn::test {
namespace {

// Builds short traces by hand, has the renderer draw them over a grey backdrop and checks single
// pixels or the box of changed pixels against values worked out beforehand. Render states act on
// the draw operations after them in the trace, so the order in which a test adds its entries is
// part of its meaning. The row blending and damage tests use no trace: they call the drawing
// primitives directly and compare with a formula or with the marked area. The last test keeps one
// renderer across frames and compares it with fresh ones.
constexpr Colour kGrey{40, 40, 40, 255};
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A sight quarter: red in its top-left texel, white elsewhere.
std::shared_ptr<tarn::simhost::SimTexture> quarterTexture() {
    // The red part is a block of 2 x 2 texels out of 8 x 8. Drawn 40 pixels wide, a texel covers 5
    // pixels, so the red corner is 10 x 10 pixels on the screen.
    return makeTexture(8, 8, [](int x, int y) {
        return x < 2 && y < 2 ? Colour{255, 0, 0, 255} : Colour{255, 255, 255, 255};
    });
}

// The tolerance is inclusive and holds for each colour channel by itself. Alpha is not compared,
// so a test that cares about it has to check it separately.
bool near(Colour a, Colour b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST(RenderSprites, RectsGivenBackwardsMirrorTheTexture) {
    // The four quarters of a sight around the centre of a 200 x 160 screen,
    // each rect given as (left, bottom, right, top) like the sights do.
    const float cx = 100, cy = 80, dx = 40, dy = 40;
    TraceBuilder t;
    // State 9 picks the filter, and 1 is nearest, so a probe reads the colour of one texel and no
    // blend of neighbours.
    t.op("set_render_state", {i(9), i(1)});
    const auto q = quarterTexture();
    t.op("draw_sprite_rect", {tex(q), rect(cx - dx, cy, cx, cy - dy), rgba(255, 255, 255)});
    // Here left is 140 and right is 100. The texture's left edge goes where `left` says, so its
    // red corner lands at the outer right. The two rects below do the same with bottom 80 and top
    // 120, which turns the texture upside down.
    t.op("draw_sprite_rect", {tex(q), rect(cx + dx, cy, cx, cy - dy), rgba(255, 255, 255)});
    t.op("draw_sprite_rect", {tex(q), rect(cx - dx, cy, cx, cy + dy), rgba(255, 255, 255)});
    t.op("draw_sprite_rect", {tex(q), rect(cx + dx, cy, cx, cy + dy), rgba(255, 255, 255)});
    const Image img = renderOver(t.trace, 200, 160);
    struct Case {
        const char* quarter;
        int redX, redY;      // the outer corner, where the red texel lands
        int whiteX, whiteY;  // the corner at the centre
    };
    // The square spans 60 to 140 across and 40 to 120 down with the far edge left out, so its last
    // pixels are 139 and 119. Pixels 99 and 100 lie on either side of the centre line.
    const Case cases[] = {
        {"top-left", 60, 40, 99, 79},
        {"top-right", 139, 40, 100, 79},
        {"bottom-left", 60, 119, 99, 80},
        {"bottom-right", 139, 119, 100, 80},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(img.at(c.redX, c.redY), {255, 0, 0, 255})) << c.quarter;
        EXPECT_TRUE(near(img.at(c.whiteX, c.whiteY), {255, 255, 255, 255})) << c.quarter;
    }
    // Exactly the 80 x 80 square is drawn, nothing outside it.
    const Box box = changedBox(img, kGrey);
    EXPECT_EQ(box.left, 60);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.right, 139);
    EXPECT_EQ(box.bottom, 119);
}

TEST(RenderSprites, BlendStatesAndVertexAlpha) {
    const auto white = makeTexture(4, 4, [](int, int) { return Colour{255, 255, 255, 255}; });
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> states;
        int r, g, b, intensity, alpha;
        // Worked from the backdrop's 40: additive gives 40 + 100 = 140 and 40 + 200 = 240, and 40
        // + 250 stops at 255. Intensity 128 first scales 200 to about 100, giving 140. Source
        // alpha 128 gives (240 * 128 + 40 * 127) / 255, about 140. With vertex alpha off the same
        // quad is opaque and stays 240.
        Colour expected;
    };
    // Over the grey backdrop (40, 40, 40).
    const Case cases[] = {
        {"additive adds to the backdrop", {{12, 1}, {10, 2}, {11, 2}}, 100, 200, 100, 255, 255, {140, 240, 140, 255}},
        {"additive saturates", {{12, 1}, {10, 2}, {11, 2}}, 250, 250, 250, 255, 255, {255, 255, 255, 255}},
        {"intensity scales the colour", {{12, 1}, {10, 2}, {11, 2}}, 200, 200, 200, 128, 255, {140, 140, 140, 255}},
        {"source alpha over", {{12, 1}, {10, 5}, {11, 6}}, 240, 240, 240, 255, 128, {140, 140, 140, 255}},
        {"vertex alpha off ignores the alpha",
         {{12, 0}, {10, 5}, {11, 6}},
         240,
         240,
         240,
         255,
         128,
         {240, 240, 240, 255}},
    };
    for (const Case& c : cases) {
        TraceBuilder t;
        for (auto [state, value] : c.states) t.op("set_render_state", {i(state), i(value)});
        // The raster quad has no texture argument: it takes the one set in state 1, so this must
        // come before the draw.
        t.op("set_render_state", {i(1), tex(white)});
        t.op("draw_raster_quad",
             {f(50), f(50), f(50), f(10), f(10), i(c.r), i(c.g), i(c.b), i(c.intensity), f(1), i(c.alpha)});
        const Image img = renderOver(t.trace, 100, 100);
        EXPECT_TRUE(near(img.at(50, 50), c.expected)) << c.name << ": got " << int(img.at(50, 50).r) << ","
                                                      << int(img.at(50, 50).g) << "," << int(img.at(50, 50).b);
        // The quad is centred on 50 with half sizes of 10, so it covers 40 to 59 both ways. Row 39
        // is the first above it, and column 40, probed next, is its first column.
        EXPECT_TRUE(near(img.at(50, 39), kGrey)) << c.name << ": the quad reaches past its half height";
        EXPECT_TRUE(near(img.at(40, 45), c.expected)) << c.name << ": the quad's left column is missing";
    }
}

TEST(RenderSprites, FilterAndAddressing) {
    // A 2 x 1 texture, black then white, stretched over 40 pixels.
    const auto bw = makeTexture(2, 1, [](int x, int) {
        return x == 0 ? Colour{0, 0, 0, 255} : Colour{255, 255, 255, 255};
    });
    auto draw = [&](int filter, int addressing, float u1) {
        TraceBuilder t;
        t.op("set_render_state", {i(9), i(filter)});
        t.op("set_render_state", {i(2), i(addressing)});
        // The texture coordinates come as u, v pairs for top-left, top-right, bottom-left and
        // bottom-right. `u1` belongs to both right corners, so a value of 2 runs across the
        // texture twice.
        t.op("draw_sprite_rect_uv",
             {tex(bw), rect(0, 10, 40, 0), rgba(255, 255, 255), f(0), f(0), f(u1), f(0), f(0), f(1), f(u1), f(1)});
        return renderOver(t.trace, 40, 10);
    };
    auto greys = [](const Image& img) {
        int mid = 0;
        for (int x = 0; x < 40; ++x) mid += img.at(x, 5).r > 10 && img.at(x, 5).r < 245 ? 1 : 0;
        return mid;
    };
    EXPECT_EQ(greys(draw(1, 3, 1)), 0) << "nearest filtering has only black and white";
    // The texel centres lie at x = 10 and x = 30, and linear filtering ramps from black to white
    // between them. About 18 columns of that ramp fall strictly between 10 and 245.
    EXPECT_GT(greys(draw(2, 3, 1)), 10) << "linear filtering blends the two texels";
    // u from 0 to 2: clamped, the second half is white; wrapped, it repeats.
    const Image clamped = draw(1, 3, 2), wrapped = draw(1, 1, 2);
    // Pixel 12 has u = 2 * 12.5 / 40 = 0.625, the white texel in both modes. Pixel 25 has u =
    // 1.275: clamping holds it at the white end, while wrapping takes it to 0.275, in the black
    // texel.
    EXPECT_EQ(clamped.at(12, 5).r, 255);
    EXPECT_EQ(clamped.at(25, 5).r, 255);
    EXPECT_EQ(wrapped.at(12, 5).r, 255);
    EXPECT_EQ(wrapped.at(25, 5).r, 0);
}

TEST(RenderSprites, QuadCornersMapTheTextureInTheirOrder) {
    // Red top-left quadrant of the texture. Corners (left, bottom),
    // (right, bottom), (left, top), (right, top).
    const auto t4 = makeTexture(4, 4, [](int x, int y) {
        return x < 2 && y < 2 ? Colour{255, 0, 0, 255} : Colour{0, 0, 255, 255};
    });
    {
        TraceBuilder t;
        t.op("set_render_state", {i(9), i(1)});
        t.op("draw_sprite_quad",
             {tex(t4), point(20, 60), point(60, 60), point(20, 20), point(60, 20), rgba(255, 255, 255)});
        const Image img = renderOver(t.trace, 80, 80);
        EXPECT_TRUE(near(img.at(25, 25), {255, 0, 0, 255}));
        EXPECT_TRUE(near(img.at(55, 55), {0, 0, 255, 255}));
    }
    {
        // The same square turned a quarter anticlockwise: its top-left corner
        // is now at the bottom left, and a diamond is drawn for a turned one.
        TraceBuilder t;
        t.op("set_render_state", {i(9), i(1)});
        // The third point is the texture's top-left corner, here (20, 60), so red shows at the
        // bottom left of the screen square. The second, its bottom-right corner, is (60, 20), so
        // blue shows at the top right.
        t.op("draw_sprite_quad",
             {tex(t4), point(60, 60), point(60, 20), point(20, 60), point(20, 20), rgba(255, 255, 255)});
        t.op("draw_sprite_quad",
             {tex(t4), point(120, 60), point(140, 40), point(100, 40), point(120, 20), rgba(255, 255, 255)});
        const Image img = renderOver(t.trace, 160, 80);
        EXPECT_TRUE(near(img.at(25, 55), {255, 0, 0, 255}));
        EXPECT_TRUE(near(img.at(55, 25), {0, 0, 255, 255}));
        // The four quadrants of the texture meet at the diamond's centre, so rounding may pick
        // either colour; the check is that the pixel is covered at all.
        EXPECT_TRUE(near(img.at(120, 40), {255, 0, 0, 255}) || near(img.at(120, 40), {0, 0, 255, 255}));
        // Both probes lie inside the diamond's bounding box, 100 to 140 by 20 to 60, so filling
        // that box instead of the turned shape would fail here.
        EXPECT_TRUE(near(img.at(102, 22), kGrey)) << "outside the diamond";
        EXPECT_TRUE(near(img.at(138, 58), kGrey)) << "outside the diamond";
    }
}

TEST(RenderSprites, SpriteWithoutTextureDrawsFlatInItsColour) {
    TraceBuilder t;
    t.op("draw_sprite_rect", {TraceValue::null(), rect(10, 30, 30, 10), rgba(200, 100, 50)});
    t.op("draw_filled_rect", {rect(40, 30, 60, 10), rgba(10, 220, 10, 255)});
    const Image img = renderOver(t.trace, 80, 40);
    EXPECT_TRUE(near(img.at(20, 20), {200, 100, 50, 255}));
    EXPECT_TRUE(near(img.at(50, 20), {10, 220, 10, 255}));
}

TEST(RenderSprites, RingHalvesFromTextureCoordinates) {
    // Left half of the texture red, right half green; the health half uses
    // u 0 to 0.5 for its top-left, top-right, bottom-left, bottom-right.
    const auto rg = makeTexture(4, 2, [](int x, int) {
        return x < 2 ? Colour{255, 0, 0, 255} : Colour{0, 255, 0, 255};
    });
    TraceBuilder t;
    t.op("draw_sprite_rect_uv",
         {tex(rg), rect(0, 20, 20, 0), rgba(255, 255, 255), f(0), f(0), f(0.5f), f(0), f(0), f(1), f(0.5f), f(1)});
    t.op("draw_sprite_rect_uv",
         {tex(rg), rect(20, 20, 40, 0), rgba(255, 255, 255), f(0.5f), f(0), f(1), f(0), f(0.5f), f(1), f(1), f(1)});
    const Image img = renderOver(t.trace, 40, 20);
    // No filter is set in this trace. Even under linear filtering the texel centres beside the
    // seam are at x = 15 and x = 25, so the probes at 12 and 27 stay clear of the mix of red and
    // green.
    EXPECT_TRUE(near(img.at(3, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.at(12, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.at(27, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.at(37, 10), {0, 255, 0, 255}));
}

TEST(RenderSprites, AnyFloatIsDrawnOrSkippedAndClippedToTheFrame) {
    const auto white = makeTexture(2, 2, [](int, int) { return Colour{255, 255, 255, 255}; });
    struct Case {
        const char* name;
        TraceValue r;
        bool fillsFrame;
    };
    // Huge but finite corners must be clipped as floats, because converting an out-of-range float
    // to int is undefined in C++. For the largest floats even right minus left, 6.8e38, overflows
    // to infinity, yet the frame must still be filled. Corners that are NaN or infinite draw
    // nothing.
    const Case cases[] = {
        {"NaN corner", rect(kNaN, 30, 30, 0), false},
        {"infinite corner", rect(-kInf, kInf, kInf, -kInf), false},
        {"huge rect covers the frame", rect(-1e30f, 1e30f, 1e30f, -1e30f), true},
        {"far off screen", rect(1e30f, 2e30f, 3e30f, 1.5e30f), false},
        {"largest floats", rect(-3.4e38f, 3.4e38f, 3.4e38f, -3.4e38f), true},
        {"empty rect", rect(10, 10, 10, 10), false},
    };
    for (const Case& c : cases) {
        TraceBuilder t;
        t.op("draw_sprite_rect", {tex(white), c.r, rgba(255, 255, 255)});
        t.op("draw_sprite_quad",
             {tex(white), point(kNaN, 0), point(kInf, 0), point(0, -kInf), point(1e38f, 1e38f), rgba(255, 255, 255)});
        // This rect is a valid single pixel at the top left, and just its texture coordinates are
        // unusable. Whether it is drawn is left open, which is why the check below allows a change
        // at (0, 0).
        t.op("draw_sprite_rect_uv", {tex(white), rect(0, 1, 1, 0), rgba(255, 255, 255), f(kNaN), f(kInf), f(-kInf),
                                     f(1e38f), f(kNaN), f(kNaN), f(kInf), f(0)});
        t.op("set_render_state", {i(1), tex(white)});
        t.op("draw_raster_quad",
             {f(kNaN), f(5), f(0), f(kInf), f(1e30f), i(255), i(255), i(255), i(-5), f(kNaN), i(255)});
        const Image img = renderOver(t.trace, 40, 30);
        const Box box = changedBox(img, kGrey);
        if (c.fillsFrame) {
            EXPECT_EQ(box.left, 0) << c.name;
            EXPECT_EQ(box.top, 0) << c.name;
            EXPECT_EQ(box.right, 39) << c.name;
            EXPECT_EQ(box.bottom, 29) << c.name;
        } else {
            // Only the one-pixel rect_uv at the corner may have been drawn.
            EXPECT_TRUE(box.empty() || (box.right == 0 && box.bottom == 0)) << c.name;
        }
    }
}

// Src-alpha over of one pixel, the host's formula: colour (r, g, b) with
// alpha a over the frame pixel d, each channel rounded to the nearest of
// 255ths, the frame's alpha kept.
Colour overPixel(Colour d, int r, int g, int b, int a) {
    // Adding 128 and then v >> 8 before the last shift divides by 255 with rounding, without a
    // division. For s = 200, dc = 40 and a = 128, v is 30808, v >> 8 is 120, and 30928 >> 8 gives
    // 120; the exact value is 120.3.
    auto mix = [a](int s, int dc) {
        const int v = s * a + dc * (255 - a) + 128;
        return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    };
    return Colour{mix(r, d.r), mix(g, d.g), mix(b, d.b), d.a};
}

// A frame of varied pixels, some with an alpha below 255.
Image variedFrame(int w, int h) {
    Image frame(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto v = [&](int m, int k) { return static_cast<std::uint8_t>((x * m + y * k) % 256); };
            frame.set(x, y, Colour{v(3, 11), v(5, 7), v(17, 1), static_cast<std::uint8_t>(x % 3 == 0 ? 200 : 255)});
        }
    }
    return frame;
}

TEST(RenderBlend, RowPrimitivesGiveTheOnePixelFormula) {
    // Masks, flat rects and pictures are blended a row at a time: every
    // coverage and picture alpha against colours with the edge alphas.
    const Colour colours[] = {{200, 100, 50, 255}, {10, 20, 30, 1},   {255, 255, 255, 128},
                              {0, 0, 0, 254},      {90, 180, 45, 77}, {7, 250, 128, 0}};
    constexpr int kW = 257;  // every coverage once, and an odd count
    std::vector<std::uint8_t> coverage(kW);
    Image picture(kW, 1);
    for (int x = 0; x < kW; ++x) {
        coverage[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x % 256);
        picture.set(x, 0,
                    Colour{static_cast<std::uint8_t>(x * 7 % 256), static_cast<std::uint8_t>(x * 13 % 256),
                           static_cast<std::uint8_t>(x * 29 % 256), static_cast<std::uint8_t>(255 - x % 256)});
    }
    // Coverage times colour alpha is rounded to a single alpha first, and that alpha is rounded
    // again in the blend. Joining the two steps could differ by one, and the comparison below has
    // no tolerance.
    const auto div255 = [](int v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    for (const Colour c : colours) {
        const Image before = variedFrame(kW, 3);
        Image frame = before;
        // Each primitive gets a row of its own, so one that spilled into a neighbouring row would
        // spoil that row's check. The rect's far edges are exclusive: 1 to 2 is row 1 alone.
        tarn::simhost::render::drawMask(frame, {kW, 1, coverage.data()}, 0, 0, c);
        tarn::simhost::render::fillRect(frame, 0, 1, kW, 2, c);
        tarn::simhost::render::drawImage(frame, picture, 0, 2);
        for (int x = 0; x < kW; ++x) {
            const Colour p = picture.at(x, 0);
            const int maskAlpha = c.a == 0 ? 0 : div255(coverage[static_cast<std::size_t>(x)] * c.a);
            EXPECT_EQ(frame.at(x, 0), overPixel(before.at(x, 0), c.r, c.g, c.b, maskAlpha)) << "mask at " << x;
            EXPECT_EQ(frame.at(x, 1), overPixel(before.at(x, 1), c.r, c.g, c.b, c.a)) << "rect at " << x;
            EXPECT_EQ(frame.at(x, 2), overPixel(before.at(x, 2), p.r, p.g, p.b, p.a)) << "picture at " << x;
        }
    }
}

TEST(RenderDamage, RestorePutsBackEveryMarkedPixelAndNothingFarFromThem) {
    // A frame of no whole number of tiles either way.
    constexpr int kW = 70, kH = 20;
    constexpr int kReach = 32;  // no restored pixel lies further than a tile from a marked one
    const struct {
        const char* name;
        int x0, y0, x1, y1;
    } cases[] = {{"one pixel", 3, 2, 3, 2},
                 {"across tiles", 20, 5, 45, 12},
                 {"right and bottom edges", 60, 15, 69, 19},
                 {"past the frame", -10, -10, 100, 100},
                 {"empty", 5, 5, 4, 5},
                 {"wholly outside", 80, 0, 90, 5}};
    for (const auto& c : cases) {
        const Image from(kW, kH, Colour{1, 2, 3, 255});
        Image to(kW, kH, Colour{9, 9, 9, 255});
        tarn::simhost::render::Damage damage;
        damage.reset(kW, kH);
        damage.mark(c.x0, c.y0, c.x1, c.y1);
        damage.restore(from, to);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool marked = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                // Pixels that are neither marked nor far go unchecked, since restoring whole tiles
                // may touch them. For the mark at (3, 2) that leaves columns up to 35 open, and
                // column 36 must keep its 9s. An empty mark, or one that starts right of the
                // frame, makes every pixel far, so nothing may be restored.
                const bool far = x < c.x0 - kReach || x > c.x1 + kReach || y < c.y0 - kReach || y > c.y1 + kReach ||
                                 c.x1 < c.x0 || c.x0 >= kW;
                if (marked) {
                    EXPECT_EQ(to.at(x, y), from.at(x, y)) << c.name << " at " << x << "," << y;
                } else if (far) {
                    EXPECT_EQ(to.at(x, y), (Colour{9, 9, 9, 255})) << c.name << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RenderSprites, StatesCarryAcrossFramesAndOnlyTheChosenFrameIsDrawn) {
    const auto white = makeTexture(2, 2, [](int, int) { return Colour{255, 255, 255, 255}; });
    tarn::simhost::Trace trace;
    auto add = [&](std::int32_t frame, std::string op, std::vector<TraceValue> args) {
        trace.push_back(tarn::simhost::TraceEntry{frame, tarn::simhost::TraceEvent::hudDraw, false, std::move(op),
                                                  std::move(args)});
    };
    add(1, "set_render_state", {i(10), i(2)});
    add(1, "set_render_state", {i(11), i(2)});
    add(1, "draw_filled_rect", {rect(0, 10, 10, 0), rgba(255, 0, 0)});
    add(2, "draw_sprite_rect", {tex(white), rect(10, 10, 20, 0), rgba(0, 50, 0)});
    tarn::simhost::render::HudRenderer renderer;
    renderer.setBackground(plainBackdrop(kGrey));
    // Frame 2 is asked for first and sets no states itself, so the renderer has to take in frame
    // 1's states without drawing its red rect.
    const Image second = renderer.renderFrame(trace, 2, 20, 10);
    EXPECT_TRUE(near(second.at(5, 5), kGrey)) << "frame 1's drawing is not in frame 2";
    // Additive blending gives 40 + 50 = 90 in green and leaves the other channels at 40.
    EXPECT_TRUE(near(second.at(15, 5), {40, 90, 40, 255})) << "frame 1's additive blend is still in force";
    const Image first = renderer.renderFrame(trace, 1, 20, 10);
    EXPECT_TRUE(near(first.at(5, 5), {255, 40, 40, 255}));
    EXPECT_TRUE(near(first.at(15, 5), kGrey));
    // The renderer resumes from the frame drawn last: the same pixels as a
    // fresh renderer's.
    auto freshSecond = [&] {
        tarn::simhost::render::HudRenderer fresh;
        fresh.setBackground(plainBackdrop(kGrey));
        return fresh.renderFrame(trace, 2, 20, 10);
    };
    EXPECT_EQ(renderer.renderFrame(trace, 2, 20, 10).rgba, freshSecond().rgba);
    EXPECT_EQ(renderer.renderFrame(trace, 2, 20, 10).rgba, second.rgba);
    // The trace changed in place (frame 1 back to src-alpha over): after
    // forgetTrace the renderer replays it from its first entry.
    trace[1].args =
        tarn::simhost::TraceArgs(std::vector<TraceValue>{i(11), i(tarn::simhost::render::kBlendInvSrcAlpha)});
    // The edit keeps the trace's address and its number of entries, so neither can tell the
    // renderer that what it has already taken in is out of date.
    renderer.forgetTrace();
    const Image changed = renderer.renderFrame(trace, 2, 20, 10);
    // With an opaque source the backdrop's share is now zero, so the sprite's own (0, 50, 0)
    // remains instead of the sum with 40.
    EXPECT_TRUE(near(changed.at(15, 5), {0, 50, 0, 255}));
    // `freshSecond` reads the trace by reference and renders anew at each call, so this compares
    // with the changed trace, not with the earlier picture.
    EXPECT_EQ(changed.rgba, freshSecond().rgba);
}

}  // namespace
}  // namespace tarn::test
