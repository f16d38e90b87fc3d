// The radio dictionary: a logo for each station, each a round badge
// in the station's colours with its own emblem.
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/designs.h"

namespace tarn::assetgen {

namespace {

// Paints one square texture for each row of a station table. Each emblem function returns a Field,
// a signed distance that is negative inside the shape, and the table pairs it with two badge
// colours and an emblem colour. The logo step then fills its layers from back to front on a fresh
// Canvas and names the result after the row's index. Most emblem coordinates are literals laid out
// around 64, so they sit centred on the badge only while kM is 64.
constexpr int kLogoSize = assets::kRadioIcons.size.width;
constexpr double kM = kLogoSize / 2.0;
constexpr double kBadgeRadius = 58;

Field wave() {
    std::vector<Vec> points;
    for (int i = 0; i <= 40; ++i) {
        // The 41 points run from x 26 to 102 and cover one sine period. At i = 10, x is 45 and the
        // curve lies 14 below the centre line, since y grows downwards.
        const double x = 26 + i * 1.9;
        points.push_back({x, kM + 14 * std::sin((x - 26) / 76.0 * 2 * kPi)});
    }
    return stroke(points, 5);
}

Field star(double cx, double cy, double outer, double inner) {
    std::vector<Vec> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the two radii. Starting at minus 90
        // degrees makes the first one point straight up.
        const double r = i % 2 == 0 ? outer : inner;
        const double angle = -kPi / 2 + i * kPi / 5;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return polygon(points);
}

Field note() {
    return unite({rotated(ellipse(50, 86, 12, 8.5), 50, 86, -0.4), box(58, 32, 64, 86),
                  polygon({{58, 30}, {64, 30}, {90, 44}, {90, 56}, {64, 42}})});
}

Field bolt() { return polygon({{70, 20}, {40, 70}, {60, 70}, {52, 108}, {88, 54}, {67, 54}, {80, 20}}); }

Field heart() { return unite({circle(50, 52, 16), circle(78, 52, 16), polygon({{36, 60}, {92, 60}, {64, 96}})}); }

Field diamond() {
    const Field outer = polygon({{64, 24}, {100, 64}, {64, 104}, {28, 64}});
    return subtract(outer, polygon({{64, 42}, {82, 64}, {64, 86}, {46, 64}}));
}

Field equaliser() {
    const double heights[] = {22, 40, 30, 52, 34, 18};
    // A distance of 1e9 is outside everywhere, so the union starts out empty.
    Field f = [](double, double) { return 1e9; };
    for (int i = 0; i < 6; ++i) {
        // Bars are 8 wide at a pitch of 12, from x 30 to 98, and stand on y 92; the height 52 puts
        // a top at y 40.
        const double x = 30 + i * 12;
        f = unite({f, box(x, 92 - heights[i], x + 8, 92, 2)});
    }
    return f;
}

Field microphone() {
    // The field 56 - y is negative below y 56, which keeps the lower half of the ring as a cradle.
    return unite({box(52, 22, 76, 70, 12), intersect({ring(64, 56, 22, 3.5), [](double, double y) { return 56 - y; }}),
                  box(62, 78, 66, 96), box(48, 94, 80, 100, 3)});
}

Field play() { return unite({grow(polygon({{48, 34}, {96, 64}, {48, 94}}), 3), box(30, 34, 38, 94, 2)}); }

Field moon() { return subtract(circle(62, 64, 34), circle(80, 54, 30)); }

Field speech() { return unite({box(24, 30, 104, 84, 18), polygon({{42, 80}, {60, 80}, {36, 104}})}); }

struct Station {
    Colour inner, outer;
    Field emblem;
    Colour emblemColour;
};

tarn::simhost::txd::TextureImage logo(int number, const Station& s) {
    Canvas c(kLogoSize, kLogoSize);
    c.fill(circle(kM, kM, kBadgeRadius + 3), grey(0.04, 0.9));
    c.fill(circle(kM, kM, kBadgeRadius), radialGradient(kM - 14, kM - 18, 0, s.inner, kBadgeRadius + 20, s.outer));
    c.fill(ring(kM, kM, kBadgeRadius - 5, 1.5), grey(1.0, 0.75));
    // The grown copy must come before the emblem, which covers its middle and leaves a dark halo.
    c.fill(grow(s.emblem, 2.5), grey(0.0, 0.45));
    c.fill(s.emblem, s.emblemColour);
    // Gloss over the upper half.
    c.fill(intersect({circle(kM, kM, kBadgeRadius - 7), ellipse(kM, kM - 30, 46, 26)}), grey(1.0, 0.12));
    return c.texture(std::to_string(number));
}

}  // namespace

Textures radioTextures() {
    const Colour white = grey(1.0);
    const Station stations[] = {
        {{0.30, 0.60, 1.00, 1}, {0.05, 0.15, 0.45, 1}, wave(), white},
        {{1.00, 0.35, 0.30, 1}, {0.45, 0.05, 0.05, 1}, star(kM, kM + 3, 36, 15), white},
        {{0.75, 0.45, 1.00, 1}, {0.25, 0.05, 0.40, 1}, note(), white},
        {{1.00, 0.70, 0.25, 1}, {0.55, 0.22, 0.02, 1}, bolt(), white},
        {{1.00, 0.55, 0.80, 1}, {0.50, 0.08, 0.30, 1}, heart(), white},
        {{0.45, 0.95, 0.55, 1}, {0.05, 0.35, 0.12, 1}, diamond(), white},
        {{0.35, 0.95, 0.95, 1}, {0.02, 0.32, 0.36, 1}, equaliser(), white},
        {{1.00, 0.92, 0.30, 1}, {0.55, 0.45, 0.02, 1}, microphone(), grey(0.1)},
        {{0.55, 0.55, 0.60, 1}, {0.10, 0.10, 0.12, 1}, play(), Colour{0.3, 1.0, 0.6, 1}},
        {{0.30, 0.35, 0.75, 1}, {0.03, 0.04, 0.20, 1}, moon(), Colour{1.0, 0.95, 0.7, 1}},
        {{0.85, 0.65, 0.45, 1}, {0.35, 0.20, 0.08, 1}, speech(), white},
    };
    Textures out;
    static_assert(std::size(stations) == assets::kRadioIconCount);
    // The index becomes the texture's name, so reordering the table renumbers the logos.
    for (int i = 0; i < static_cast<int>(assets::kRadioIconCount); ++i) out.push_back(logo(i, stations[i]));
    return out;
}

}  // namespace tarn::assetgen
