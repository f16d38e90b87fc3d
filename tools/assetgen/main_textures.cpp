// The main dictionary: the wanted star, the health and armour ring fill
// steps, and the radar frame's back plates and front bezels.
#include <algorithm>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/designs.h"

namespace tarn::assetgen {

namespace {

constexpr int kStarSize = assets::kStar.size.width;
constexpr int kFrameSize = assets::kRingSteps.size.width;  // the ring steps and the radar frames share it
static_assert(assets::kBlring.size.width == kFrameSize && assets::kPraloback.size.width == kFrameSize &&
              assets::kBlfront.size.width == kFrameSize && assets::kSorvfront.size.width == kFrameSize);
constexpr double kCentre = kFrameSize / 2.0;
// Radii of the radar frame layers, in texture pixels from the centre. The
// host's radar picture reaches about 108 to 114 pixels out (more on wider
// screens), so its rim lies under the front bezel's inner line.
constexpr double kRadarRadius = 102;  // inside it the back plates are transparent
constexpr double kRadarRim = 111.5;   // the front bezel's inner line, over the radar's rim
constexpr double kGaugeInner = 113;   // the ring gauges' band
constexpr double kGaugeOuter = 121.5;
constexpr double kBezelInner = 122.5;  // the front bezel's outer rim
constexpr double kBezelOuter = 127;
constexpr double kGaugeGapDegrees = 3.5;  // between the two half-rings, top and bottom

tarn::simhost::txd::TextureImage star() {
    Canvas c(kStarSize, kStarSize);
    const double cx = kStarSize / 2.0, cy = kStarSize / 2.0 + 1.5;
    std::vector<Vec> points;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 30.0 : 12.5;
        const double angle = -kPi / 2 + i * kPi / 5;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    const Field shape = polygon(points);
    c.fill(shape, grey(0.62));
    c.fill(grow(shape, -1.6), radialGradient(cx, cy - 4, 0, grey(1.0), 26, grey(0.84)));
    return c.texture(assets::kStar.name);
}

// Angle from the bottom of the circle towards the top, 0 to pi, on either half.
double angleFromBottom(double x, double y) { return std::atan2(std::abs(x - kCentre), y - kCentre); }

tarn::simhost::txd::TextureImage ringStep(int step) {
    Canvas c(kFrameSize, kFrameSize);
    const double gap = kGaugeGapDegrees * kPi / 180;
    const double mid = (kGaugeInner + kGaugeOuter) / 2, half = (kGaugeOuter - kGaugeInner) / 2;
    const double fillEnd = gap + (kPi - 2 * gap) * step / static_cast<double>(assets::kRingSteps.last);
    auto band = [=](double endAngle) -> Field {
        return [=](double x, double y) {
            const double r = std::hypot(x - kCentre, y - kCentre);
            const double a = angleFromBottom(x, y);
            return std::max({std::abs(r - mid) - half, (gap - a) * r, (a - endAngle) * r});
        };
    };
    // The empty track, faint, then the filled part, both white so the palette tints them.
    c.fill(band(kPi - gap), grey(1.0, 0.22));
    if (step > 0) {
        c.fill(band(fillEnd), [=](double x, double y) {
            const double r = std::hypot(x - kCentre, y - kCentre);
            return grey(1.0 - 0.18 * std::abs(r - mid) / half);
        });
    }
    return c.texture(std::to_string(step));
}

tarn::simhost::txd::TextureImage blring() {
    Canvas c(kFrameSize, kFrameSize);
    const Field plate = subtract(circle(kCentre, kCentre, kBezelOuter), circle(kCentre, kCentre, kRadarRadius - 2));
    c.fill(plate, radialGradient(kCentre, kCentre, kRadarRadius, Colour{0.03, 0.04, 0.06, 0.82}, kBezelOuter,
                                 Colour{0.10, 0.11, 0.14, 0.9}));
    // A darker groove under the gauges.
    c.fill(ring(kCentre, kCentre, (kGaugeInner + kGaugeOuter) / 2, (kGaugeOuter - kGaugeInner) / 2 + 1),
           Colour{0.0, 0.0, 0.0, 0.55});
    return c.texture(assets::kBlring.name);
}

tarn::simhost::txd::TextureImage praloback() {
    Canvas c(kFrameSize, kFrameSize);
    const Field square = box(3, 3, kFrameSize - 3, kFrameSize - 3, 46);
    const Field plate = subtract(square, circle(kCentre, kCentre, kRadarRadius - 2));
    c.fill(plate, verticalGradient(0, Colour{0.16, 0.13, 0.20, 0.85}, kFrameSize, Colour{0.05, 0.04, 0.08, 0.9}));
    c.fill(outline(grow(square, -5), 0.9), Colour{0.75, 0.65, 0.95, 0.55});
    c.fill(ring(kCentre, kCentre, (kGaugeInner + kGaugeOuter) / 2, (kGaugeOuter - kGaugeInner) / 2 + 1.5),
           Colour{0.0, 0.0, 0.0, 0.6});
    // Small corner studs.
    for (double sx : {26.0, kFrameSize - 26.0}) {
        for (double sy : {26.0, kFrameSize - 26.0}) {
            c.fill(circle(sx, sy, 4.5), verticalGradient(sy - 4.5, grey(0.85), sy + 4.5, grey(0.35)));
        }
    }
    return c.texture(assets::kPraloback.name);
}

Paint metal(double top, double bottom) {
    return verticalGradient(kCentre - kBezelOuter, grey(top), kCentre + kBezelOuter, grey(bottom));
}

// The separators between the health and the armour half-rings.
Field separators(double halfWidth) {
    return unite({box(kCentre - halfWidth, kCentre - kBezelInner - 1, kCentre + halfWidth, kCentre - kRadarRim + 1),
                  box(kCentre - halfWidth, kCentre + kRadarRim - 1, kCentre + halfWidth, kCentre + kBezelInner + 1)});
}

tarn::simhost::txd::TextureImage blfront() {
    Canvas c(kFrameSize, kFrameSize);
    const Field outer = ring(kCentre, kCentre, (kBezelInner + kBezelOuter) / 2, (kBezelOuter - kBezelInner) / 2);
    const Field inner = ring(kCentre, kCentre, kRadarRim, 1.4);
    const Field frame = unite({outer, inner, separators(2.0)});
    c.fill(grow(frame, 1.0), grey(0.05, 0.8));
    c.fill(frame, metal(0.95, 0.5));
    c.fill(ring(kCentre, kCentre, kBezelOuter - 1.5, 0.5), grey(1.0, 0.6));
    return c.texture(assets::kBlfront.name);
}

tarn::simhost::txd::TextureImage sorvfront() {
    Canvas c(kFrameSize, kFrameSize);
    const Field outer = ring(kCentre, kCentre, (kBezelInner + kBezelOuter) / 2, (kBezelOuter - kBezelInner) / 2);
    // Four brackets reaching into the corners, at the diagonals.
    Field brackets = [](double, double) { return 1e9; };
    for (int k = 0; k < 4; ++k) {
        const double angle = kPi / 4 + k * kPi / 2;
        const Field tab =
            rotated(box(kCentre + kBezelInner - 2, kCentre - 8, kCentre + kBezelOuter + 24, kCentre + 8, 3), kCentre,
                    kCentre, angle);
        brackets = unite({brackets, tab});
    }
    const Field rim = intersect({unite({outer, brackets}), box(1, 1, kFrameSize - 1, kFrameSize - 1, 8)});
    const Field inner = ring(kCentre, kCentre, kRadarRim, 1.2);
    const Field frame = unite({rim, inner, separators(2.6)});
    c.fill(grow(frame, 1.2), grey(0.0, 0.85));
    c.fill(frame, [](double x, double y) {
        const double t = std::clamp((y - (kCentre - kBezelOuter)) / (2 * kBezelOuter), 0.0, 1.0);
        return mix(Colour{0.55, 0.60, 0.64, 1}, Colour{0.20, 0.23, 0.26, 1}, t + 0.15 * std::sin(x * 0.05));
    });
    // Screw heads on the brackets.
    for (int k = 0; k < 4; ++k) {
        const double angle = kPi / 4 + k * kPi / 2;
        const double sx = kCentre + (kBezelOuter + 13) * std::cos(angle),
                     sy = kCentre + (kBezelOuter + 13) * std::sin(angle);
        c.fill(circle(sx, sy, 3.8), verticalGradient(sy - 4, grey(0.9), sy + 4, grey(0.4)));
        c.fill(rotated(box(sx - 3.2, sy - 0.7, sx + 3.2, sy + 0.7), sx, sy, angle + kPi / 4), grey(0.15));
    }
    return c.texture(assets::kSorvfront.name);
}

}  // namespace

Textures mainTextures() {
    Textures out;
    out.push_back(star());
    const assets::NumberedTextures& steps = assets::kRingSteps;
    for (std::int32_t step = steps.first; step <= steps.last; step += steps.step) out.push_back(ringStep(step));
    out.push_back(blring());
    out.push_back(blfront());
    out.push_back(sorvfront());
    out.push_back(praloback());
    return out;
}

}  // namespace tarn::assetgen
