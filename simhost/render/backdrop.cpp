// The generated backdrop: sky, a skyline with lit windows, and a road
// running to the horizon between pavements and grass.
#include "simhost/render/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnhost::render {

namespace {

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint8_t mix(int a, int b, double t) {
    return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t, 0.0, 255.0));
}

Colour mixColour(Colour a, Colour b, double t) {
    return Colour{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), 255};
}

}  // namespace

Image generatedBackdrop(int width, int height) {
    Image out(width, height);
    if (out.width == 0 || out.height == 0) return out;
    const double w = out.width, h = out.height;
    const double horizon = h * 0.52;
    const double unit = std::min(w, h) / 1080.0;  // scene sizes follow the shorter side
    const Colour skyTop{28, 38, 84, 255}, skyLow{236, 142, 88, 255};
    const Colour grassFar{64, 92, 58, 255}, grassNear{38, 70, 34, 255};
    const Colour road{58, 58, 64, 255}, pavement{128, 122, 114, 255}, line{226, 214, 150, 255};
    const double sunX = w * 0.68, sunY = horizon - 150.0 * unit, sunR = 70.0 * unit;

    // The skyline: one building per column band, its height from a hash.
    const double band = std::max(8.0, 46.0 * unit);
    for (int y = 0; y < out.height; ++y) {
        const double py = y + 0.5;
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const double px = x + 0.5;
            Colour c;
            if (py < horizon) {
                const double t = py / horizon;
                c = mixColour(skyTop, skyLow, t * t);
                const double dx = px - sunX, dy = py - sunY;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < sunR) {
                    c = Colour{255, 214, 140, 255};
                } else if (d < sunR * 3.0) {
                    c = mixColour(Colour{255, 190, 120, 255}, c, (d - sunR) / (sunR * 2.0));
                }
                const auto b = static_cast<std::uint32_t>(static_cast<std::int64_t>(px / band));
                const double top = horizon - (40.0 + static_cast<double>(hash(b) % 260U)) * unit;
                if (py >= top) {
                    c = Colour{34, 30, 46, 255};
                    const double wx = std::fmod(px, band), wy = std::fmod(py - top, 18.0 * unit);
                    const bool window = wx > band * 0.2 && wx < band * 0.8 && std::fmod(wx, 12.0 * unit) < 7.0 * unit &&
                                        wy > 6.0 * unit && wy < 13.0 * unit;
                    const auto cell = static_cast<std::uint32_t>(static_cast<std::int64_t>((py - top) / (18.0 * unit)));
                    const auto col = static_cast<std::uint32_t>(static_cast<std::int64_t>(px / (12.0 * unit)));
                    if (window && hash(cell * 7919U + col * 104729U + b) % 3U == 0U) c = Colour{250, 210, 120, 255};
                }
            } else {
                // Below the horizon: the road narrows towards a vanishing point.
                const double t = (py - horizon) / (h - horizon);
                const double centre = w * 0.5;
                const double halfRoad = w * (0.02 + 0.46 * t);
                const double halfWalk = halfRoad * 1.25;
                const double dx = std::fabs(px - centre);
                if (dx < halfRoad) {
                    c = road;
                    const double depth = 1.0 / std::max(t, 0.01);
                    const bool dash = std::fmod(depth, 2.0) < 1.0;
                    if (dx < halfRoad * 0.018 && dash) c = line;
                    if (std::fabs(dx - halfRoad * 0.94) < halfRoad * 0.012) c = Colour{210, 210, 210, 255};
                } else if (dx < halfWalk) {
                    c = pavement;
                } else {
                    c = mixColour(grassFar, grassNear, t);
                    if (hash(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U) % 7U == 0U) {
                        c = mixColour(c, Colour{20, 40, 20, 255}, 0.4);
                    }
                }
            }
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return out;
}

}  // namespace tarnhost::render
