// Golden pictures: one element each on a 320 x 224 screen, drawn from
// synthetic traces that make the calls the element makes. Compared with
// tests/golden/*.png with a small tolerance; TARNHUD_UPDATE_GOLDEN=1 in the
// environment writes them anew.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/render_support.h"

namespace tarntest {
namespace {

constexpr int W = 320, H = 224;
constexpr Colour kBackdrop{70, 90, 110, 255};

// The screen's width cancels out, leaving a scale set by the height: sx(v) is about 0.4667 * v, so
// sx(30) is 14 and sx(640) is 298.67, not the full 320.
float sx(float v) { return ((static_cast<float>(W) * v) / 640.0f * 1.3333334f) / (static_cast<float>(W) / H); }
// On this screen sy(v) is v / 2.
float sy(float v) { return (static_cast<float>(H) * v) / 448.0f; }
// Lengths for 1080 lines, cut to whole pixels: sMin(40) is 8.296 and becomes 8. Callers double the
// result after the cut, so their lengths are even.
float sMin(float v) { return std::trunc(static_cast<float>(H) * v / 1080.0f); }

std::shared_ptr<tarnhost::SimTexture> starTexture() {
    return makeTexture(32, 32, [](int x, int y) {
        // A five-pointed star: inside when the radius is below the star's
        // outline at that angle.
        const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
        // The quarter turn makes the angle zero straight towards row 0, where one point of the
        // star lies.
        const double a = std::atan2(dy, dx) + 1.5707963, r = std::sqrt(dx * dx + dy * dy);
        // k is how far the angle has come through its fifth of a turn. At 0 or 1 the edge is 15, a
        // tip; at 0.5 it is 6, a notch between two tips.
        const double k = std::fmod(std::fabs(a) * 5.0 / 6.2831853, 1.0);
        const double edge = 6.0 + 9.0 * std::fabs(k - 0.5) * 2.0;
        return r < edge ? Colour{255, 255, 255, 255} : Colour{255, 255, 255, 0};
    });
}

// The top-left quarter of a scope: an arc and two hair lines.
std::shared_ptr<tarnhost::SimTexture> scopeQuarter() {
    return makeTexture(64, 64, [](int x, int y) {
        // Distances are taken from the bottom right corner, which is the centre of the whole
        // scope.
        const double dx = 64 - x - 0.5, dy = 64 - y - 0.5, r = std::sqrt(dx * dx + dy * dy);
        if (r > 60) return Colour{0, 0, 0, 255};
        // The arc covers radii 56 to 60. The hair lines take the last two columns and rows and
        // stop 8 short of the centre; what remains inside is transparent, and all beyond the arc
        // is black.
        if (r > 56 || (x > 61 && r > 8) || (y > 61 && r > 8)) return Colour{10, 10, 10, 255};
        return Colour{0, 0, 0, 0};
    });
}

std::shared_ptr<tarnhost::SimTexture> ringTexture(Colour c) {
    return makeTexture(64, 64, [c](int x, int y) {
        const double dx = x + 0.5 - 32, dy = y + 0.5 - 32, r = std::sqrt(dx * dx + dy * dy);
        // A band between radii 26 and 31; inside and outside it the texture is fully transparent.
        return r > 26 && r < 31 ? c : Colour{0, 0, 0, 0};
    });
}

std::shared_ptr<tarnhost::SimTexture> dotTexture() {
    return makeTexture(16, 16, [](int x, int y) {
        const double dx = x + 0.5 - 8, dy = y + 0.5 - 8, r = std::sqrt(dx * dx + dy * dy);
        // Brightness falls from 232 at the four middle pixels to 0 at radius 8. The corners, at
        // radius 10.6, would go negative without the max. The fade is in the colour alone, as
        // alpha stays 255.
        const int v = static_cast<int>(std::max(0.0, 255.0 * (1.0 - r / 8.0)));
        return Colour{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 255};
    });
}

Image render(const TraceBuilder& t) { return renderOver(t.trace, W, H, kBackdrop); }

TEST(RenderGolden, Money) {
    TraceBuilder t;
    t.op("set_text_edge", {i(1)});
    t.op("set_text_edge_colour", {rgba(0, 0, 0, 255)});
    t.op("set_text_background", {b(false)});
    t.op("set_text_scale", {f(sx(0.44f) * 2), f(sy(0.859f) * 2)});
    t.op("set_text_right_align", {b(true)});
    t.op("set_text_right_wrap", {f(0)});
    t.op("set_text_font", {i(2)});
    t.op("set_text_proportional", {b(false)});
    t.op("set_text_colour", {rgba(89, 150, 115, 255)});
    // The text is right aligned, so x is where it ends: 320 - 15.4 = 304.6, with y at 15. The
    // calls above set the state this one draws with, so they must come first.
    t.op("print_text", {f(W - sx(33)), f(sy(30)), s("$1234567")});
    expectGolden("money", render(t));
}

TEST(RenderGolden, WantedStars) {
    const auto star = starTexture();
    TraceBuilder t;
    auto drawStar = [&](int n, TraceValue colour) {
        // For star 0 right is 320 - 24 = 296 and left is 320 - 38 = 282; star 1 has its right edge
        // at 282, so the two touch. The row grows leftwards.
        const float right = W - sMin(n * 30.0f + 62.0f) * 2, left = W - sMin(n * 30.0f + (33.33f + 62.0f)) * 2;
        // 16 to 30, which makes each of the first stars 14 by 14.
        const float top = sMin(40) * 2, bottom = sMin(33.33f + 40) * 2;
        t.op("draw_sprite_quad", {tex(star), point(left, bottom), point(right, bottom), point(left, top), point(right, top), colour});
    };
    // All six dark stars come first, and the next loop paints the three gold ones over numbers 0
    // to 2. In the other order the dark ones would cover them.
    for (int n = 0; n < 6; ++n) drawStar(n, rgba(0, 0, 0, 200));
    for (int n = 0; n < 3; ++n) drawStar(n, rgba(255, 190, 60, 255));
    expectGolden("wanted_stars", render(t));
}

TEST(RenderGolden, SniperScopeWithLaserDot) {
    const auto quarter = scopeQuarter();
    // The centre is (160, 112), and a quarter measures 98 by 105.
    const float cx = W * 0.5f, cy = H * 0.5f, dx = sx(210), dy = sy(210);
    TraceBuilder t;
    t.op("set_render_state", {i(9), i(2)});
    t.op("set_render_state", {i(8), i(0)});
    // The rectangle runs left, bottom, right, top: x from 62 to 160 and y from 7 to 112, with the
    // texture's bottom right corner on the centre. The three below swap cx - dx for cx + dx, or cy
    // - dy for cy + dy, to mirror the same quarter.
    t.op("draw_sprite_rect", {tex(quarter), rect(cx - dx, cy, cx, cy - dy), rgba(255, 255, 255)});
    t.op("draw_sprite_rect", {tex(quarter), rect(cx + dx, cy, cx, cy - dy), rgba(255, 255, 255)});
    t.op("draw_sprite_rect", {tex(quarter), rect(cx - dx, cy, cx, cy + dy), rgba(255, 255, 255)});
    t.op("draw_sprite_rect", {tex(quarter), rect(cx + dx, cy, cx, cy + dy), rgba(255, 255, 255)});
    // The first entry spells out std::pair so that the plain braces after it can take its type.
    // The states are set in the order listed.
    for (auto [state, value] : {std::pair{12, 1}, {10, 2}, {11, 2}, {8, 0}, {6, 0}}) t.op("set_render_state", {i(state), i(value)});
    // draw_raster_quad takes no texture argument, so the dot has to be set beforehand.
    t.op("set_render_state", {i(1), tex(dotTexture())});
    t.op("draw_raster_quad", {f(cx), f(cy), f(cx), f(sx(10)), f(sy(10)), i(255), i(0), i(0), i(255), f(1), i(255)});
    expectGolden("sniper_scope", render(t));
}

TEST(RenderGolden, RadarWithRings) {
    // The content area is 44.33 by 43 with a margin of 4 on each side: x from 62 to 114.33, y from
    // 164.5 to 215.5.
    const float left = 62, right = 66 + sx(95) + 4, top = H - sy(111) - 4, bottom = H - sy(111) + sy(86) + 4;
    // Exactly halfway between left and right, (62 + 114.33) / 2 = 88.17, so the two half rings
    // below meet without a gap.
    const float middle = 66 + sx(47.5f);
    TraceBuilder t;
    t.op("set_render_state", {i(11), i(6)});
    t.op("draw_sprite_rect", {tex(ringTexture({20, 20, 20, 220})), rect(left, bottom, right, top), rgba(255, 255, 255)});
    t.op("draw_radar_content", {}, true);
    // White, so that the colour given with each half decides how it looks.
    const auto ring = ringTexture({255, 255, 255, 255});
    // u runs from 0.5 to 1, the right half of the ring, to match a rectangle from middle to right.
    // The next call takes u from 0 to 0.5 for the left half.
    t.op("draw_sprite_rect_uv", {tex(ring), rect(middle, bottom, right, top), rgba(60, 140, 255, 255), f(0.5f), f(0), f(1),
                                 f(0), f(0.5f), f(1), f(1), f(1)});
    t.op("draw_sprite_rect_uv", {tex(ring), rect(left, bottom, middle, top), rgba(240, 60, 60, 255), f(0), f(0), f(0.5f),
                                 f(0), f(0), f(1), f(0.5f), f(1)});
    t.op("draw_radar_overlay", {}, true);
    t.op("draw_radar_extra", {}, true);
    expectGolden("radar", render(t));
}

TEST(RenderGolden, TextBoxWithBackground) {
    TraceBuilder t;
    t.op("set_text_alpha", {f(220)});
    t.op("set_text_centre", {b(false)});
    t.op("set_text_proportional", {b(true)});
    t.op("set_text_scale", {f(sx(0.3739f) * 2), f(sy(0.7245f) * 2)});
    t.op("set_text_wrap_x", {f(sx(196))});
    t.op("set_text_font", {i(1)});
    t.op("set_text_background", {b(true)});
    // Alpha 154 of 255 is about 60 per cent, so the backdrop still shows through the box.
    t.op("set_text_background_colour", {rgba(0, 0, 0, 154)});
    t.op("set_text_colour", {rgba(255, 255, 255, 255)});
    t.op("print_text", {f(sx(26)), f(sy(28)), s("Press the horn to call the phone back to town.")});
    expectGolden("text_box", render(t));
}

TEST(RenderGolden, TurnedClockAndCentredSubtitle) {
    TraceBuilder t;
    t.op("set_text_right_align", {b(true)});
    t.op("set_text_right_wrap", {f(0)});
    t.op("set_text_font", {i(1)});
    t.op("set_text_proportional", {b(false)});
    t.op("set_text_scale", {f(sx(0.31f) * 2), f(sy(0.6f) * 2)});
    // Four degrees in radians with 22/7 for pi: 22/1260 is 22/7 divided by 180, which gives
    // 0.0698.
    t.op("set_text_rotation", {f(4.0f * 22.0f / 1260.0f)});
    // The turn is about (292, 149), five pixels below the point (292, 144) where the text is
    // placed.
    t.op("set_text_rotation_centre", {f(W - sx(60)), f(H - sy(150))});
    t.op("set_text_edge", {i(0)});
    t.op("set_text_colour", {rgba(230, 230, 255, 255)});
    t.op("print_text", {f(W - sx(60)), f(H - sy(160)), s("12:45")});
    // Text state lasts from one print to the next, so without this the subtitle would be turned as
    // well.
    t.op("set_text_rotation", {f(0)});
    t.op("set_text_centre", {b(true)});
    t.op("set_text_centre_width", {f(sx(400))});
    t.op("set_text_edge", {i(1)});
    t.op("set_text_edge_colour", {rgba(0, 0, 0, 255)});
    t.op("set_text_scale", {f(sx(0.3739f) * 2), f(sy(0.7245f) * 2)});
    t.op("set_text_proportional", {b(true)});
    t.op("set_text_colour", {rgba(220, 220, 220, 255)});
    // With centring on, x is the middle of the line, 160, and y is 224 - 45 = 179.
    t.op("print_text", {f(W * 0.5f), f(H - sy(90)), s("Subtitles sit centred above the bottom edge")});
    expectGolden("clock_subtitle", render(t));
}

TEST(RenderGolden, HostStockHud) {
    TraceBuilder t;
    t.op("host_hud_routine_1", {}, true);
    t.op("host_hud_routine_2", {}, true);
    t.op("host_hud_routine_3", {}, true);
    expectGolden("stock_hud", render(t));
}

}  // namespace
}  // namespace tarntest
