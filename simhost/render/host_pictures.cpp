// The host's own pictures.
#include "simhost/render/host_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "simhost/render/raster.h"

namespace tarn::simhost::render {

namespace {

// The 640 x 448 virtual screen, as the plugin converts it.
double virtualX(double W, double H, double v) { return ((W * v) / 640.0 * 1.3333334) / (W / H); }
// Since virtualX divides by W / H, the width cancels and both directions depend on the height
// alone: about H / 480 across and H / 448 down. At 1920 x 1080, 95 units across are about 214
// pixels and 86 down about 207.
double virtualY(double H, double v) { return (H * v) / 448.0; }

Colour withAlpha(Colour c, int a) {
    // Clamped before narrowing, because 300 would otherwise wrap to 44.
    c.a = static_cast<std::uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// A filled triangle in one colour, as a quad with two equal corners.
void fillTriangle(Image& frame, double ax, double ay, double bx, double by, double cx, double cy, Colour colour) {
    const Corner k[4] = {{ax, ay, 0, 0}, {bx, by, 0, 0}, {cx, cy, 0, 0}, {cx, cy, 0, 0}};
    drawQuad(frame, k, nullptr, colour, RenderStates{});
}

// Hard-edged: a pixel belongs to the disc when its centre lies within r, and each one is filled
// exactly once, so a translucent colour is not laid over itself.
void fillDisc(Image& frame, double cx, double cy, double r, Colour colour) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(r > 0.0)) return;
    // The box is cut to the frame, and a disc wholly outside gives an empty range: cx = -50 with r
    // = 10 yields x0 = 0 and x1 = -40.
    const int x0 = static_cast<int>(std::max(0.0, std::floor(cx - r)));
    const int x1 = static_cast<int>(std::min(frame.width - 1.0, std::ceil(cx + r)));
    const int y0 = static_cast<int>(std::max(0.0, std::floor(cy - r)));
    const int y1 = static_cast<int>(std::min(frame.height - 1.0, std::ceil(cy + r)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) fillRect(frame, x, y, x + 1, y + 1, colour);
        }
    }
}

}  // namespace

// Centre and radii of the radar ellipse in pixels, shared by the radar drawing here so that the
// pieces line up. At 1920 x 1080 the centre is near (173, 916) with radii of about 98 and 95; the
// factor 0.92 keeps the rim inside the frame.
RadarPlace radarPlace(int width, int height) {
    const double W = width, H = height;
    // The inner area of the plugin's radar frame.
    const double left = 66.0, right = 66.0 + virtualX(W, H, 95.0);
    const double top = H - virtualY(H, 111.0), bottom = top + virtualY(H, 86.0);
    return RadarPlace{(left + right) / 2.0, (top + bottom) / 2.0, (right - left) / 2.0 * 0.92,
                      (bottom - top) / 2.0 * 0.92};
}

void HostPictures::radarContent(Image& frame) {
    const RadarPlace p = radarPlace(frame.width, frame.height);
    // Also catches the NaN radius of a zero-width frame, and keeps the divisions by rx and ry
    // below sound.
    if (!(p.rx >= 1.0) || !(p.ry >= 1.0)) return;
    // The map depends only on the frame size, so it is built once and rebuilt when either
    // dimension changes.
    if (!map_ || mapFor_[0] != frame.width || mapFor_[1] != frame.height) {
        // The two extra pixels, with the origin moved back by one, leave room for the whole
        // ellipse after rounding.
        const int w = static_cast<int>(std::ceil(p.rx * 2.0)) + 2, h = static_cast<int>(std::ceil(p.ry * 2.0)) + 2;
        map_ = std::make_unique<Image>(w, h, Colour{0, 0, 0, 0});
        mapX_ = static_cast<int>(std::floor(p.cx - p.rx)) - 1;
        mapY_ = static_cast<int>(std::floor(p.cy - p.ry)) - 1;
        mapFor_[0] = frame.width;
        mapFor_[1] = frame.height;
        const double turn = 0.35, c = std::cos(turn), s = std::sin(turn);
        // Ties the map to the radius, so the same 120 units reach from centre to rim at every
        // resolution.
        const double scale = 120.0 / p.ry;  // map units per pixel
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double px = mapX_ + x + 0.5 - p.cx, py = mapY_ + y + 0.5 - p.cy;
                const double d = std::sqrt((px / p.rx) * (px / p.rx) + (py / p.ry) * (py / p.ry));
                const double cover = std::clamp((1.0 - d) * p.ry, 0.0, 1.0);  // soft rim, one pixel wide
                if (cover <= 0.0) continue;
                const double mx = (px * c - py * s) * scale + 37.0, my = (px * s + py * c) * scale - 11.0;
                Colour col{96, 128, 86, 255};                                                // land
                // Later tests paint over earlier ones: streets cross the water, and the highway
                // covers both.
                if (my + 40.0 * std::sin(mx * 0.02) > 70.0) col = Colour{58, 98, 150, 255};  // water
                // Distance from the middle of a 60-unit cell, 0 to 30. Above 27 means within 3
                // units of a grid line: mx = 58 gives 28, a street.
                const double gx = std::fabs(std::fmod(std::fabs(mx), 60.0) - 30.0);
                const double gy = std::fabs(std::fmod(std::fabs(my), 45.0) - 22.5);
                if (gx > 27.0 || gy > 20.0) col = Colour{206, 204, 196, 255};                  // streets
                if (std::fabs(my - mx * 0.45 + 10.0) < 4.0) col = Colour{232, 200, 110, 255};  // the highway
                map_->set(x, y, withAlpha(col, static_cast<int>(std::lround(cover * 235.0))));
            }
        }
    }
    // The map, then the player's arrow at its centre.
    drawImage(frame, *map_, mapX_, mapY_);
    // The arrow has a notched tail, so it is drawn as two triangles sharing the edge from tip to
    // notch, the right one slightly darker.
    const double a = p.ry * 0.16;
    fillTriangle(frame, p.cx, p.cy - a, p.cx - a * 0.7, p.cy + a * 0.8, p.cx, p.cy + a * 0.4,
                 Colour{255, 255, 255, 255});
    fillTriangle(frame, p.cx, p.cy - a, p.cx, p.cy + a * 0.4, p.cx + a * 0.7, p.cy + a * 0.8,
                 Colour{220, 220, 220, 255});
}

void HostPictures::radarOverlay(Image& frame) {
    const RadarPlace p = radarPlace(frame.width, frame.height);
    if (!(p.rx >= 1.0) || !(p.ry >= 1.0)) return;
    // The floor of 2 pixels keeps the marks visible on small frames; at 1080 lines r is about 6.7.
    const double r = std::max(2.0, p.ry * 0.07);
    // North on the rim, and two mission blips.
    fillDisc(frame, p.cx, p.cy - p.ry, r * 1.3, Colour{20, 20, 20, 230});
    // Drawn after the dark disc, which would otherwise cover it.
    fillTriangle(frame, p.cx, p.cy - p.ry - r, p.cx - r * 0.8, p.cy - p.ry + r * 0.8, p.cx + r * 0.8,
                 p.cy - p.ry + r * 0.8, Colour{240, 240, 240, 255});
    fillRect(frame, p.cx + p.rx * 0.35 - r, p.cy - p.ry * 0.3 - r, p.cx + p.rx * 0.35 + r, p.cy - p.ry * 0.3 + r,
             Colour{230, 60, 60, 255});
    fillRect(frame, p.cx - p.rx * 0.4 - r, p.cy + p.ry * 0.25 - r, p.cx - p.rx * 0.4 + r, p.cy + p.ry * 0.25 + r,
             Colour{80, 160, 240, 255});
}

void HostPictures::radarExtra(Image& frame) {
    const RadarPlace p = radarPlace(frame.width, frame.height);
    if (!(p.rx >= 1.0) || !(p.ry >= 1.0)) return;
    const double r = std::max(2.0, p.ry * 0.09);
    // 0.7071 is the cosine and sine of 45 degrees, which puts the mark on the rim at the lower
    // right.
    const double x = p.cx + p.rx * 0.7071, y = p.cy + p.ry * 0.7071;
    fillDisc(frame, x, y, r, Colour{20, 20, 20, 240});
    fillDisc(frame, x, y, r * 0.65, Colour{236, 88, 200, 255});
}

// Draws one stock piece per call, chosen by `which` from 1 to 3; other values draw nothing. The
// text state is local, so a case may change it freely.
void HostPictures::stockHud(Image& frame, TextEngine& text, int which) {
    const double W = frame.width, H = frame.height;
    const double u = H / 448.0;  // one virtual unit down
    TextState st;
    st.font = 1;
    st.edge = 1;
    st.proportional = false;
    st.right_align = true;
    st.right_wrap = 0.0f;
    st.scale_x = static_cast<float>(virtualX(W, H, 0.5));
    st.scale_y = static_cast<float>(virtualY(H, 1.0));
    switch (which) {
        case 1: {
            // The stock money and clock, top right.
            st.colour = Colour{60, 150, 60, 255};
            text.print(&frame, st, static_cast<float>(W - virtualX(W, H, 20.0)), static_cast<float>(24.0 * u),
                       "$00000000");
            st.colour = Colour{200, 200, 200, 255};
            text.print(&frame, st, static_cast<float>(W - virtualX(W, H, 20.0)), static_cast<float>(4.0 * u), "12:00");
            break;
        }
        case 2: {
            // The stock weapon box and health and armour bars.
            const double right = W - virtualX(W, H, 110.0), size = virtualX(W, H, 54.0);
            // The height reuses the horizontal size, which keeps the box square.
            fillRect(frame, right - size, 6.0 * u, right, 6.0 * u + size, Colour{30, 30, 30, 200});
            // The border is 3 real pixels, not virtual units, so it does not scale with the frame.
            fillRect(frame, right - size + 3.0, 6.0 * u + 3.0, right - 3.0, 6.0 * u + size - 3.0,
                     Colour{90, 90, 90, 200});
            const double barRight = W - virtualX(W, H, 20.0), barLeft = barRight - virtualX(W, H, 80.0);
            fillRect(frame, barLeft, 46.0 * u, barRight, 52.0 * u, Colour{180, 40, 40, 255});
            fillRect(frame, barLeft, 56.0 * u, barRight, 62.0 * u, Colour{200, 200, 200, 255});
            break;
        }
        case 3: {
            // The stock radar disc, bottom left.
            const RadarPlace p = radarPlace(frame.width, frame.height);
            // Both radii come from ry, so this is a true circle, unlike the map's ellipse; the
            // darker disc shows as a ring 0.1 ry wide.
            fillDisc(frame, p.cx, p.cy, p.ry * 1.08, Colour{20, 20, 20, 200});
            fillDisc(frame, p.cx, p.cy, p.ry * 0.98, Colour{110, 110, 110, 200});
            // Undoes the right alignment set above for the money and clock, as this label is
            // centred on the disc.
            st.right_align = false;
            st.centre = true;
            st.colour = Colour{230, 230, 230, 255};
            text.print(&frame, st, static_cast<float>(p.cx), static_cast<float>(p.cy - 8.0 * u), "HOST");
            break;
        }
        default: break;
    }
}

}  // namespace tarn::simhost::render
