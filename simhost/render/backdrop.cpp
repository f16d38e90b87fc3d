// The generated backdrop: sky, a skyline with lit windows, and a road
// running to the horizon between pavements and grass.
#include "simhost/render/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarn::simhost::render {

namespace {

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint8_t mix(int a, int b, double t) { return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t, 0.0, 255.0)); }

Colour mixColour(Colour a, Colour b, double t) {
    return Colour{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), 255};
}

// The scene's sizes and colours for one picture size.
struct Scene {
    double w, h, horizon, unit;
    double sunX, sunY, sunR;
    double band;  // the skyline's building width
};

constexpr Colour kSkyTop{28, 38, 84, 255}, kSkyLow{236, 142, 88, 255};
constexpr Colour kSun{255, 214, 140, 255}, kGlow{255, 190, 120, 255};
constexpr Colour kBuilding{34, 30, 46, 255}, kWindow{250, 210, 120, 255};
constexpr Colour kGrassFar{64, 92, 58, 255}, kGrassNear{38, 70, 34, 255}, kGrassDark{20, 40, 20, 255};
constexpr Colour kRoad{58, 58, 64, 255}, kPavement{128, 122, 114, 255}, kLine{226, 214, 150, 255};
constexpr Colour kKerb{210, 210, 210, 255};

void put(std::uint8_t* row, int x, Colour c) {
    std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

// One skyline column: its building's band, roof and whether it holds a
// column of windows.
struct Column {
    std::uint32_t band;
    double top;
    bool windows;
    std::uint32_t windowColumn;
};

Column column(const Scene& s, double px) {
    Column c{};
    c.band = static_cast<std::uint32_t>(static_cast<std::int64_t>(px / s.band));
    c.top = s.horizon - (40.0 + static_cast<double>(hash(c.band) % 260U)) * s.unit;
    const double wx = std::fmod(px, s.band);
    c.windows = wx > s.band * 0.2 && wx < s.band * 0.8 && std::fmod(wx, 12.0 * s.unit) < 7.0 * s.unit;
    c.windowColumn = static_cast<std::uint32_t>(static_cast<std::int64_t>(px / (12.0 * s.unit)));
    return c;
}

// A sky row: the gradient, the sun with its glow (only near the sun's
// rows and columns: further out the distance passes the glow's reach),
// and the skyline with its lit windows.
void skyRow(std::uint8_t* row, int width, double py, const Scene& s, const std::vector<Column>& columns) {
    const double t = py / s.horizon;
    const Colour sky = mixColour(kSkyTop, kSkyLow, t * t);
    const double dy = py - s.sunY, reach = s.sunR * 3.0;
    const bool sunRow = std::fabs(dy) < reach + 1.0;
    for (int x = 0; x < width; ++x) {
        const double px = x + 0.5;
        Colour c = sky;
        if (sunRow) {
            const double dx = px - s.sunX;
            if (std::fabs(dx) < reach + 1.0) {
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < s.sunR) {
                    c = kSun;
                } else if (d < reach) {
                    c = mixColour(kGlow, c, (d - s.sunR) / (s.sunR * 2.0));
                }
            }
        }
        const Column& k = columns[static_cast<std::size_t>(x)];
        if (py >= k.top) {
            c = kBuilding;
            if (k.windows) {
                const double wy = std::fmod(py - k.top, 18.0 * s.unit);
                const auto cell = static_cast<std::uint32_t>(static_cast<std::int64_t>((py - k.top) / (18.0 * s.unit)));
                if (wy > 6.0 * s.unit && wy < 13.0 * s.unit &&
                    hash(cell * 7919U + k.windowColumn * 104729U + k.band) % 3U == 0U) {
                    c = kWindow;
                }
            }
        }
        put(row, x, c);
    }
}

// A row below the horizon: the road narrowing towards a vanishing point,
// its centre dashes and kerb lines, the pavements and speckled grass.
void groundRow(std::uint8_t* row, int width, int y, double py, const Scene& s) {
    const double t = (py - s.horizon) / (s.h - s.horizon);
    const double centre = s.w * 0.5;
    const double halfRoad = s.w * (0.02 + 0.46 * t);
    const double halfWalk = halfRoad * 1.25;
    const double depth = 1.0 / std::max(t, 0.01);
    const bool dash = std::fmod(depth, 2.0) < 1.0;
    const Colour grass = mixColour(kGrassFar, kGrassNear, t);
    const Colour speckle = mixColour(grass, kGrassDark, 0.4);
    for (int x = 0; x < width; ++x) {
        const double dx = std::fabs(x + 0.5 - centre);
        Colour c;
        if (dx < halfRoad) {
            c = kRoad;
            if (dx < halfRoad * 0.018 && dash) c = kLine;
            if (std::fabs(dx - halfRoad * 0.94) < halfRoad * 0.012) c = kKerb;
        } else if (dx < halfWalk) {
            c = kPavement;
        } else {
            const bool dark =
                hash(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U) % 7U == 0U;
            c = dark ? speckle : grass;
        }
        put(row, x, c);
    }
}

}  // namespace

Image generatedBackdrop(int width, int height) {
    Image out(width, height);
    if (out.width == 0 || out.height == 0) return out;
    Scene s{};
    s.w = out.width;
    s.h = out.height;
    s.horizon = s.h * 0.52;
    s.unit = std::min(s.w, s.h) / 1080.0;  // scene sizes follow the shorter side
    s.sunX = s.w * 0.68;
    s.sunY = s.horizon - 150.0 * s.unit;
    s.sunR = 70.0 * s.unit;
    s.band = std::max(8.0, 46.0 * s.unit);
    std::vector<Column> columns(static_cast<std::size_t>(out.width));
    for (int x = 0; x < out.width; ++x) columns[static_cast<std::size_t>(x)] = column(s, x + 0.5);
    for (int y = 0; y < out.height; ++y) {
        const double py = y + 0.5;
        if (py < s.horizon) {
            skyRow(out.row(y), out.width, py, s, columns);
        } else {
            groundRow(out.row(y), out.width, y, py, s);
        }
    }
    return out;
}

}  // namespace tarn::simhost::render
