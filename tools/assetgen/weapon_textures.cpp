// The weapon dictionary: one pictogram per weapon type and the images of
// the weapon sights.
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/designs.h"

namespace tarn::assetgen {

namespace {

// Builds every weapon pictogram and sight from signed distance Fields, negative inside a shape,
// which are combined and then filled layer by layer on a Canvas. A weapon function describes a
// silhouette and a list of coloured accents in drawing coordinates, and pictogram turns, shrinks,
// outlines and paints them and names the texture by its number. The sights skip pictogram and
// paint their own Canvas, taking their names from the asset table entries bound here. The scope
// and viewfinder textures hold one quarter of the view, with the centre at their bottom-right
// corner.
constexpr const assets::Texture& kCrosshair = sight(assets::kSiteM16Slot);
constexpr const assets::Texture& kSniperScope = sight(assets::kSiteSniperSlot);
constexpr const assets::Texture& kLaserScope = sight(assets::kSiteLaserSlot);
constexpr const assets::Texture& kViewfinder = sight(assets::kViewfinderSlot);
constexpr const assets::Texture& kRocketSight = sight(assets::kSiteRocketSlot);
constexpr const assets::Texture& kLaserDot = sight(assets::kLaserDotSlot);

constexpr int kIconSize = assets::kWeaponIcons.size.width;
constexpr double kIconCentre = kIconSize / 2.0;
constexpr int kCrosshairSize = kCrosshair.size.width;
constexpr int kScopeQuarterSize = kSniperScope.size.width;  // the scope's centre is the quarter's bottom-right corner
constexpr int kRocketSightSize = kRocketSight.size.width;
constexpr int kLaserDotSize = kLaserDot.size.width;
// The three quarter textures share kQ and the code built on it, so their widths must agree.
static_assert(kLaserScope.size.width == kScopeQuarterSize && kViewfinder.size.width == kScopeQuarterSize);

constexpr double kOutlineWidth = 3.0;
// With a centre of 64, drawing coordinate 0 lands at 64 - 64 * 0.93 = 4.48, which leaves room for
// the 3 pixel outline.
constexpr double kIconFill = 0.93;  // the drawings' scale: a margin for the outline
constexpr Colour kSilhouetteTop = grey(1.0);
constexpr Colour kSilhouetteBottom = grey(0.76);
constexpr Colour kOutline = grey(0.05, 0.88);
constexpr Colour kDetail = grey(0.28);
constexpr Colour kWood{0.80, 0.58, 0.36, 1};
constexpr Colour kSteel{0.62, 0.66, 0.70, 1};
constexpr Colour kRed{0.92, 0.16, 0.12, 1};
constexpr Colour kFlame{1.0, 0.62, 0.12, 1};

Field below(double y0) {
    // Negative where y is greater than y0, so intersecting with it keeps the part lower on the
    // screen.
    return [y0](double, double y) { return y0 - y; };
}
Field none() {
    // The empty shape: 1e9 is far outside at every point, which makes it the starting value for
    // unions built in loops.
    return [](double, double) { return 1e9; };
}

// A part painted over the silhouette: clipped to it unless `free`.
struct Accent {
    Field shape;
    // The default lets an accent be written as a shape alone, which then gets the dark detail
    // grey.
    Colour colour = kDetail;
    // A free part may lie beyond the silhouette; pictogram then includes it in the outline as
    // well.
    bool free = false;
};

// Paints in a fixed order: the outline, the body's gradient, then the accents as listed, so a
// later accent covers an earlier one. The turn is in radians about the icon's centre and applies
// to the shape and the accents alike, which keeps them aligned.
tarn::simhost::txd::TextureImage pictogram(int number, Field shape, std::vector<Accent> accents = {}, double turn = 0) {
    // Turned, then shrunk a little about the centre so the outline stays inside the texture.
    auto turned = [turn](const Field& f) {
        const Field t = turn == 0 ? f : rotated(f, kIconCentre, kIconCentre, turn);
        return Field([t](double x, double y) {
            // Dividing the offsets by kIconFill shrinks the drawing. Multiplying the result by it
            // turns the distance back into texture pixels; without that, growing by 3 would give
            // an outline of only 3 * 0.93 = 2.79 pixels.
            return t(kIconCentre + (x - kIconCentre) / kIconFill, kIconCentre + (y - kIconCentre) / kIconFill) *
                   kIconFill;
        });
    };
    Canvas c(kIconSize, kIconSize);
    const Field body = turned(shape);
    Field freeParts = none();
    for (const Accent& a : accents) {
        // Free parts are gathered before anything is painted because the outline has to surround
        // them together with the body and lie beneath both.
        if (a.free) freeParts = unite({freeParts, turned(a.shape)});
    }
    c.fill(grow(unite({body, freeParts}), kOutlineWidth), kOutline);
    c.fill(body, verticalGradient(16, kSilhouetteTop, 112, kSilhouetteBottom));
    for (const Accent& a : accents) {
        const Field part = turned(a.shape);
        // Clipping to the body lets the drawings use rough, oversized boxes to colour a region:
        // the part outside the silhouette is dropped.
        c.fill(a.free ? part : intersect({part, body}), a.colour);
    }
    return c.texture(std::to_string(number));
}

// A slanted pistol grip hanging from (x, y).
Field grip(double x, double y, double w, double h, double slant) {
    // The bottom edge is shifted left by slant. For grip(40, 58, 18, 36, 6) the top runs from x 40
    // to 58 at y 58 and the bottom from 34 to 52 at y 94, before growing adds 1.5 all round and
    // rounds the corners.
    return grow(polygon({{x, y}, {x + w, y}, {x + w - slant, y + h}, {x - slant, y + h}}), 1.5);
}

// The lower half of a trigger guard.
Field guard(double cx, double cy, double r) { return intersect({ring(cx, cy, r, 2.0), below(cy - 2)}); }

// Vertical grooves from x0, `count` of them, `step` apart.
Field grooves(double x0, double y0, double y1, int count, double step) {
    Field f = none();
    // Each groove is 1.6 wide, so step must exceed that for the grooves to stay separate.
    for (int i = 0; i < count; ++i) f = unite({f, box(x0 + i * step, y0, x0 + i * step + 1.6, y1)});
    return f;
}

Field holes(double x0, double y, int count, double step, double r) {
    Field f = none();
    // x0 is the centre of the first hole, not its edge: holes(74, 58, 5, 5.5, 1.7) has centres
    // from x 74 to 96.
    for (int i = 0; i < count; ++i) f = unite({f, circle(x0 + i * step, y, r)});
    return f;
}

// ---- Fists, melee and tools

tarn::simhost::txd::TextureImage fist() {
    // Neighbouring circles overlap, and the middle two sit 3 higher to give the row an arch; the
    // thin accent lines then mark the gaps between the fingers.
    const Field knuckles = unite({circle(42, 50, 9), circle(56, 47, 9.5), circle(70, 47, 9.5), circle(84, 50, 9)});
    const Field shape = unite({knuckles, box(34, 48, 92, 90, 12), capsule(40, 76, 72, 70, 8), box(46, 86, 82, 114, 6)});
    return pictogram(0, shape,
                     {{unite({box(48.5, 40, 50, 62), box(62.5, 38, 64, 62), box(76.5, 40, 78, 62)})},
                      {outline(capsule(40, 76, 72, 70, 8), 0.8)},
                      {box(46, 92, 82, 94)}});
}

tarn::simhost::txd::TextureImage knuckleDuster() {
    Field rings = none(), fingerHoles = none();
    for (int i = 0; i < 4; ++i) {
        // The rings are 22 apart but 25 across, so neighbours overlap by 3 and join. The holes, 15
        // across, stay 7 apart.
        rings = unite({rings, circle(31 + i * 22, 52, 12.5)});
        fingerHoles = unite({fingerHoles, circle(31 + i * 22, 52, 7.5)});
    }
    const Field bar = grow(polygon({{24, 62}, {104, 62}, {94, 88}, {34, 88}}), 3);
    // The holes are cut after the bar is joined on. The grown bar starts at y 59 and the holes
    // reach 59.5, so cutting the rings alone would let the bar fill the bottom of each hole.
    return pictogram(1, subtract(unite({rings, bar}), fingerHoles), {{box(36, 72, 92, 74.5), kSteel}});
}

tarn::simhost::txd::TextureImage screwdriver() {
    const Field shape = unite({capsule(12, 64, 50, 64, 9), box(50, 60, 58, 68, 1), box(58, 62, 108, 66),
                               polygon({{108, 61}, {118, 63}, {118, 65}, {108, 67}})});
    // The steel box is taller than the shaft and relies on clipping; it starts at x 58, so the
    // handle and collar keep the silhouette's gradient.
    return pictogram(2, shape, {{grooves(18, 58, 70, 4, 7)}, {box(58, 60, 120, 70), kSteel}}, -0.6);
}

tarn::simhost::txd::TextureImage golfClub() {
    const Field shape = unite({capsule(26, 12, 40, 34, 5), capsule(40, 34, 84, 100, 2.2),
                               grow(polygon({{76, 96}, {104, 99}, {108, 110}, {74, 109}}), 1.5)});
    // The grip capsule is repeated as an accent with the same numbers, so a change to one has to
    // be made in both places.
    return pictogram(3, shape, {{capsule(26, 12, 40, 34, 5), grey(0.35)}, {box(82, 100, 104, 102)}});
}

tarn::simhost::txd::TextureImage nightstick() {
    const Field shape = unite({capsule(12, 64, 116, 64, 6.5), capsule(40, 64, 40, 90, 5)});
    // The dark box spans the whole drawing but stops at y 70, so the side handle keeps its light
    // colour below the shaft. The lighter grooves come second in order to show on it.
    return pictogram(4, shape, {{box(0, 58, 128, 70), grey(0.3)}, {grooves(20, 56, 72, 3, 5), grey(0.55)}}, -0.6);
}

tarn::simhost::txd::TextureImage knife() {
    const Field blade = polygon({{54, 56}, {106, 56}, {122, 61}, {104, 70}, {54, 70}});
    const Field shape = unite({blade, box(46, 50, 54, 76, 2), box(12, 57, 46, 69, 5)});
    // The handle's wood comes before the two rivets, which would otherwise be painted over.
    return pictogram(5, shape,
                     {{box(12, 57, 46, 69, 5), kWood},
                      {circle(22, 63, 2)},
                      {circle(36, 63, 2)},
                      {box(56, 59, 104, 60.5), grey(0.6)}},
                     -0.6);
}

tarn::simhost::txd::TextureImage baseballBat() {
    const Field shape =
        unite({circle(14, 64, 7), grow(polygon({{16, 61}, {58, 60}, {112, 55}, {112, 73}, {58, 68}, {16, 67}}), 1),
               capsule(106, 64, 112, 64, 9.5)});
    return pictogram(6, shape, {{box(10, 50, 34, 78), grey(0.3)}, {grooves(18, 56, 72, 3, 5), grey(0.6)}}, -0.65);
}

tarn::simhost::txd::TextureImage hammer() {
    const Field head = unite({box(38, 22, 78, 40, 3), polygon({{78, 24}, {102, 18}, {96, 30}, {78, 36}})});
    const Field shape = unite({head, capsule(58, 38, 58, 112, 5.5)});
    // Only the lower part of the handle, from y 84 down, is coloured as wood; above that the
    // silhouette's gradient shows.
    return pictogram(7, shape, {{head, kSteel}, {box(50, 84, 66, 114), kWood}}, 0.35);
}

tarn::simhost::txd::TextureImage cleaver() {
    // The hole is cut from the blade before the union, and the handle ends far to its left, so the
    // hole stays open in the silhouette. It is also open in the steel accent, which reuses this
    // field.
    const Field blade = subtract(box(48, 34, 116, 82, 4), circle(104, 44, 4.5));
    const Field shape = unite({blade, capsule(12, 48, 48, 48, 6.5)});
    return pictogram(
        8, shape, {{blade, kSteel}, {box(48, 76, 116, 82), grey(0.95)}, {circle(22, 48, 1.8)}, {circle(36, 48, 1.8)}},
        -0.45);
}

tarn::simhost::txd::TextureImage machete() {
    const Field blade = polygon({{42, 58}, {96, 54}, {114, 48}, {122, 52}, {112, 64}, {92, 70}, {42, 70}});
    const Field shape = unite({blade, box(36, 52, 42, 76, 2), capsule(8, 64, 36, 64, 6)});
    // The small guard between blade and handle has no accent, so it stays light and separates the
    // two colours.
    return pictogram(9, shape, {{blade, kSteel}, {capsule(8, 64, 36, 64, 6), grey(0.25)}}, -0.6);
}

tarn::simhost::txd::TextureImage katana() {
    std::vector<Vec> edge;
    for (int i = 0; i <= 12; ++i) {
        const double x = 44 + i * 6.4;
        // The curve rises with the square of the distance from the guard: at the last point x is
        // 120.8, t is 0.96 and the blade lies about 8.3 above y 64.
        const double t = (x - 44) / 80.0;
        edge.push_back({x, 64 - 9 * t * t});
    }
    const Field shape = unite({stroke(edge, 3.2), ellipse(42, 64, 3.5, 10), capsule(4, 64, 38, 64, 4.5)});
    Field wrap = none();
    // Each 3 by 4 box is rotated by about 45 degrees around its own centre, 9.5 + i * 6, so it
    // turns in place and the pattern stays evenly spaced.
    for (int i = 0; i < 5; ++i)
        wrap = unite({wrap, rotated(box(8 + i * 6, 62, 11 + i * 6, 66), 9.5 + i * 6, 64, 0.78)});
    // The guard is painted last so that it covers the end of the steel blade.
    return pictogram(10, shape, {{stroke(edge, 3.2), kSteel}, {wrap}, {ellipse(42, 64, 3.5, 10), grey(0.3)}}, -0.62);
}

tarn::simhost::txd::TextureImage chainsaw() {
    const Field bar = box(54, 54, 122, 72, 9);
    const Field engine = box(12, 44, 58, 84, 8);
    // Taking the outline of the box rather than the box itself leaves an opening in the handle.
    const Field handle = outline(box(18, 28, 52, 50, 8), 3);
    const Field shape = unite({bar, engine, handle, box(4, 58, 14, 72, 3)});
    Field teeth = none();
    // The teeth are centred on the bar's top and bottom edges, y 54 and 72. Clipping removes their
    // outer halves, so they show as notches along the rim and do not widen the silhouette.
    for (int i = 0; i < 9; ++i) teeth = unite({teeth, circle(60 + i * 7, 54, 1.8), circle(60 + i * 7, 72, 1.8)});
    // Shrinking the bar by 4 for the steel leaves a light rim around it, on which the dark teeth
    // stand out.
    return pictogram(11, shape, {{engine, Colour{0.95, 0.55, 0.15, 1}}, {grow(bar, -4), kSteel}, {teeth, grey(0.2)}});
}

// ---- Thrown

tarn::simhost::txd::TextureImage grenade() {
    const Field bodyShape = ellipse(58, 76, 27, 32);
    const Field shape = unite({bodyShape, box(48, 36, 68, 48, 2),
                               grow(polygon({{64, 38}, {80, 40}, {86, 74}, {80, 72}}), 1.5), ring(44, 36, 8, 2.4)});
    Field grid = none();
    // The grid lines run past the oval on purpose and are trimmed to the silhouette by pictogram.
    // They follow the body colour in the accent list, which would otherwise hide them.
    for (double y : {64.0, 78.0, 92.0}) grid = unite({grid, box(28, y, 88, y + 1.8)});
    for (double x : {46.0, 58.0, 70.0}) grid = unite({grid, box(x, 44, x + 1.8, 110)});
    return pictogram(12, shape, {{bodyShape, Colour{0.55, 0.66, 0.42, 1}}, {grid, Colour{0.25, 0.32, 0.18, 1}}});
}

tarn::simhost::txd::TextureImage remoteGrenade() {
    const Field bodyShape = box(26, 56, 102, 104, 8);
    const Field shape = unite({bodyShape, capsule(86, 56, 100, 16, 2.4), circle(100, 16, 4)});
    // The band and the red lamp come after the body colour because they lie on top of it; the
    // aerial has no accent and stays light.
    return pictogram(
        13, shape,
        {{bodyShape, Colour{0.78, 0.72, 0.55, 1}}, {box(26, 72, 102, 84), grey(0.3)}, {circle(40, 64, 4), kRed}});
}

tarn::simhost::txd::TextureImage tearGas() {
    const Field can = box(42, 38, 86, 112, 9);
    const Field shape =
        unite({can, box(48, 26, 80, 40, 3), grow(polygon({{78, 28}, {92, 30}, {94, 70}, {88, 68}}), 1.5)});
    const Field puffs = unite({circle(28, 30, 9), circle(18, 44, 7), circle(30, 16, 6)});
    // The puffs lie mostly beside the can, so they have to be free; clipped to the silhouette they
    // would all but vanish.
    return pictogram(14, shape,
                     {{can, Colour{0.50, 0.56, 0.62, 1}},
                      {box(42, 62, 86, 76), Colour{0.95, 0.85, 0.2, 1}},
                      {puffs, grey(0.85, 0.9), true}});
}

tarn::simhost::txd::TextureImage molotov() {
    const Field bottle = unite({box(42, 62, 86, 116, 12), ellipse(64, 66, 22, 14), box(56, 32, 72, 62, 4)});
    // The ellipse rounds the foot of the flame and the triangle, whose base is the ellipse's
    // widest line at y 22, draws the tip up to y 2.
    const Field flame = unite({ellipse(64, 22, 9, 13), polygon({{56, 22}, {64, 2}, {72, 22}})});
    // The silhouette is the bottle alone, so both flame parts are free. The pale inner ellipse
    // lies within the orange flame and has to follow it.
    return pictogram(15, bottle,
                     {{bottle, Colour{0.45, 0.68, 0.40, 1}},
                      {box(42, 82, 86, 100), Colour{0.95, 0.9, 0.75, 1}},
                      {box(56, 30, 72, 38, 2), Colour{0.95, 0.9, 0.75, 1}},
                      {flame, kFlame, true},
                      {ellipse(64, 24, 4, 7), Colour{1.0, 0.92, 0.5, 1}, true}});
}

tarn::simhost::txd::TextureImage rocket() {
    const Field shape = unite({capsule(24, 64, 98, 64, 9), polygon({{96, 55}, {122, 64}, {96, 73}}),
                               polygon({{12, 48}, {36, 56}, {36, 72}, {12, 80}})});
    return pictogram(16, shape, {{polygon({{96, 55}, {122, 64}, {96, 73}}), kRed}, {box(60, 54, 63, 74)}}, -0.5);
}

tarn::simhost::txd::TextureImage detonator() {
    const Field bodyShape = box(28, 70, 100, 112, 6);
    const Field shape = unite({bodyShape, box(60, 34, 68, 72), capsule(36, 32, 92, 32, 5.5)});
    // The number 34 sets the texture's name, whatever the function's place here. The cable begins
    // on the body's right edge at (100, 100) and runs outside it, hence the free flag.
    return pictogram(34, shape,
                     {{bodyShape, Colour{0.85, 0.35, 0.2, 1}},
                      {box(28, 84, 100, 94), grey(0.95)},
                      {stroke({{100, 100}, {112, 96}, {118, 84}, {122, 70}}, 1.6), grey(0.9), true}});
}

// ---- Guns, muzzles to the right

tarn::simhost::txd::TextureImage pistol() {
    const Field shape =
        unite({box(34, 42, 96, 56, 3), box(34, 54, 84, 62, 2), grip(40, 58, 18, 36, 6), guard(64, 62, 8)});
    return pictogram(17, shape, {{grooves(40, 43, 55, 4, 4)}, {box(66, 45, 78, 49, 1)}});
}

tarn::simhost::txd::TextureImage revolver() {
    const Field handle = grow(polygon({{32, 58}, {50, 60}, {46, 92}, {28, 90}, {24, 70}}), 1.5);
    const Field shape = unite({box(60, 44, 110, 52, 2), box(44, 41, 68, 63, 5), box(32, 42, 50, 60, 3), handle,
                               capsule(34, 43, 27, 35, 3), guard(56, 66, 7), box(104, 40, 108, 44)});
    // The wood is the handle shrunk by 2.5, which leaves a light border around it.
    return pictogram(18, shape, {{box(44, 48, 68, 49.5)}, {box(44, 55, 68, 56.5)}, {grow(handle, -2.5), kWood}});
}

tarn::simhost::txd::TextureImage pumpShotgun() {
    const Field stock = grow(polygon({{6, 54}, {34, 50}, {34, 64}, {8, 76}}), 1.5);
    const Field shape = unite({stock, box(32, 48, 58, 62, 2), box(56, 48, 122, 53, 1.5), box(56, 55, 106, 60, 2),
                               box(66, 53, 94, 64, 3), guard(44, 64, 6)});
    // The fore-end is coloured before its grooves, whose darker brown would be lost under the wood
    // in the opposite order.
    return pictogram(
        19, shape,
        {{stock, kWood}, {box(66, 53, 94, 64, 3), kWood}, {grooves(70, 55, 62, 5, 4), Colour{0.5, 0.34, 0.2, 1}}});
}

tarn::simhost::txd::TextureImage combatShotgun() {
    // Two strokes share the corner at (6, 50) and form an open frame stock instead of a solid one.
    const Field stock = unite({stroke({{6, 50}, {32, 50}}, 2.6), stroke({{6, 50}, {10, 66}, {32, 60}}, 2.6)});
    const Field shape = unite({stock, box(30, 46, 62, 62, 2), grip(36, 60, 14, 26, 5), box(60, 47, 120, 52),
                               box(60, 54, 112, 60, 2), box(68, 52, 98, 64, 3), guard(54, 64, 6)});
    // The five holes, centred from x 74 to 96, stay within the fore-end, which spans 68 to 98.
    return pictogram(20, shape, {{holes(74, 58, 5, 5.5, 1.7)}, {box(30, 46, 62, 50, 1), grey(0.45)}});
}

tarn::simhost::txd::TextureImage sawnOff() {
    const Field stock = grow(polygon({{10, 52}, {48, 48}, {48, 62}, {26, 78}, {12, 74}}), 2);
    const Field shape = unite({stock, box(46, 47, 102, 54, 1.5), box(46, 54, 102, 61, 1.5), guard(40, 64, 6)});
    // The two barrels meet at y 54 and merge in the silhouette, so the thin dark strip from 53.5
    // to 54.8 is what shows them as a pair.
    return pictogram(21, shape, {{stock, kWood}, {box(46, 53.5, 102, 54.8)}, {box(98, 47, 102, 61), grey(0.5)}});
}

tarn::simhost::txd::TextureImage machinePistol() {
    const Field shape = unite({box(34, 44, 90, 56, 2), box(86, 45, 114, 53, 2), grip(40, 55, 14, 30, 3),
                               grow(polygon({{62, 55}, {70, 55}, {74, 92}, {66, 92}}), 1), guard(56, 60, 6)});
    // The holes sit at x 92, 98, 104 and 110, inside the barrel shroud that spans 86 to 114.
    return pictogram(22, shape, {{holes(92, 49, 4, 6, 1.8)}, {box(34, 44, 90, 47, 1), grey(0.5)}});
}

tarn::simhost::txd::TextureImage uzi() {
    const Field shape = unite({box(30, 42, 96, 60, 4), box(96, 47, 108, 53, 1),
                               grow(polygon({{50, 58}, {64, 58}, {63, 98}, {49, 98}}), 1.5),
                               stroke({{30, 46}, {10, 50}, {12, 60}, {30, 56}}, 2.4), guard(72, 60, 6)});
    // The line at y 84 marks off the foot of the magazine; its box is as wide as the ungrown
    // magazine, so the rounded rim stays light.
    return pictogram(23, shape, {{box(40, 42, 90, 46, 2), grey(0.45)}, {box(49, 84, 64, 86)}});
}

tarn::simhost::txd::TextureImage silencedSmg() {
    const Field shape = unite({box(30, 46, 80, 58, 2), box(78, 45, 122, 57, 4), grip(36, 56, 12, 24, 4),
                               grow(polygon({{56, 56}, {64, 56}, {66, 92}, {58, 92}}), 1),
                               stroke({{30, 50}, {6, 52}, {8, 62}, {30, 56}}, 2.2)});
    // The light stripe lies inside the dark barrel sleeve and has to follow it in the list.
    return pictogram(24, shape, {{box(78, 45, 122, 57, 4), grey(0.35)}, {box(80, 50, 120, 51.5), grey(0.6)}});
}

tarn::simhost::txd::TextureImage mp() {
    const Field stock = grow(polygon({{6, 46}, {36, 46}, {36, 56}, {10, 64}, {6, 62}}), 1.5);
    const Field shape =
        unite({stock, box(34, 44, 96, 56, 3), box(94, 48, 108, 52), box(80, 46, 104, 59, 4),
               grow(polygon({{66, 55}, {74, 55}, {84, 88}, {74, 91}}), 1), grip(44, 55, 12, 24, 4), guard(60, 59, 5)});
    // The last groove ends at x 99.1, inside the fore-end, which runs from 80 to 104.
    return pictogram(25, shape, {{stock, grey(0.35)}, {grooves(84, 49, 56, 4, 4.5)}});
}

tarn::simhost::txd::TextureImage assaultRifle() {
    const Field stock = grow(polygon({{4, 48}, {24, 46}, {26, 60}, {6, 66}}), 1.5);
    const Field shape =
        unite({stock, box(22, 48, 36, 55), box(34, 42, 78, 56, 2), box(40, 32, 70, 38, 2), box(44, 36, 48, 43),
               box(64, 36, 68, 43), box(76, 43, 106, 55, 3), box(104, 47, 122, 50), box(98, 35, 102, 44),
               grow(polygon({{56, 54}, {66, 54}, {72, 84}, {62, 86}}), 1), grip(40, 55, 10, 22, 5), guard(52, 58, 5)});
    return pictogram(26, shape, {{stock, grey(0.35)}, {holes(82, 49, 4, 6, 1.6)}});
}

tarn::simhost::txd::TextureImage carbine() {
    const Field stock = grow(polygon({{4, 50}, {42, 50}, {48, 56}, {42, 62}, {10, 72}, {4, 70}}), 1.5);
    const Field shape = unite({stock, box(40, 46, 78, 56, 2), box(76, 47, 122, 51), box(60, 52, 102, 59, 3),
                               box(56, 56, 66, 74, 1), guard(50, 58, 5)});
    // The fore-end box appears in both the silhouette and the wood accent and must keep the same
    // numbers in both.
    return pictogram(27, shape, {{stock, kWood}, {box(60, 52, 102, 59, 3), kWood}, {box(40, 46, 78, 48), grey(0.5)}});
}

tarn::simhost::txd::TextureImage sniperRifle() {
    const Field stock =
        subtract(grow(polygon({{2, 50}, {44, 50}, {50, 56}, {42, 64}, {30, 64}, {24, 74}, {4, 74}}), 1.5),
                 ellipse(32, 58, 5, 3.5));
    const Field scopeShape =
        unite({box(44, 34, 84, 41, 3), box(38, 32, 48, 43, 2), box(80, 31, 92, 44, 2), box(58, 40, 64, 48)});
    const Field shape = unite({stock, scopeShape, box(44, 47, 80, 56, 2), box(78, 49, 126, 52),
                               capsule(62, 56, 66, 62, 2.5), guard(54, 58, 5)});
    // The blue strip starts at x 91 and the scope's end stops at 92, so about one pixel of lens
    // shows after clipping. It follows the dark scope colour in order to be visible.
    return pictogram(28, shape,
                     {{stock, kWood}, {scopeShape, grey(0.3)}, {box(91, 33, 92.5, 42), Colour{0.5, 0.8, 1.0, 1}}});
}

tarn::simhost::txd::TextureImage laserSniper() {
    const Field stock = unite({stroke({{4, 48}, {40, 50}}, 2.4), stroke({{4, 48}, {6, 70}, {38, 60}}, 2.4)});
    const Field scopeShape = unite({box(40, 30, 90, 40, 4), box(52, 38, 58, 47), box(72, 38, 78, 47)});
    const Field laser = box(76, 56, 100, 62, 2);
    const Field shape = unite({stock, scopeShape, box(38, 46, 82, 57, 2), box(80, 48, 124, 52), laser,
                               grip(44, 56, 12, 22, 5), box(96, 52, 100, 57)});
    // The red dot is clipped to the body, so it shows on the laser's end at x 100. The beam
    // continues from there to x 126 beyond the silhouette and is therefore free.
    return pictogram(29, shape,
                     {{stock, grey(0.4)},
                      {scopeShape, grey(0.25)},
                      {laser, grey(0.25)},
                      {circle(100, 59, 2.2), kRed},
                      {box(100, 58, 126, 60), withAlpha(kRed, 0.9), true}});
}

tarn::simhost::txd::TextureImage rocketLauncher() {
    const Field tube = unite({box(10, 48, 116, 60, 4), box(4, 45, 14, 63, 2), box(110, 46, 120, 62, 2)});
    const Field shape = unite({tube, grip(50, 58, 10, 20, 3), grip(74, 58, 9, 16, 2), box(56, 38, 68, 48, 2),
                               polygon({{120, 49}, {126, 54}, {120, 59}})});
    // The tube's green comes first, then two dark bands across it. The sight, the grips and the
    // pointed tip keep the silhouette's gradient.
    return pictogram(
        30, shape,
        {{tube, Colour{0.52, 0.60, 0.40, 1}}, {box(30, 48, 32, 60), grey(0.3)}, {box(90, 48, 92, 60), grey(0.3)}});
}

tarn::simhost::txd::TextureImage flamethrower() {
    const Field tank = box(24, 62, 62, 82, 9);
    const Field shape = unite(
        {box(34, 50, 112, 57, 2), box(26, 48, 50, 60, 3), tank, grip(56, 56, 10, 20, 3), box(108, 48, 116, 59, 2)});
    // The flame begins at x 114, just inside the nozzle's end at 116, so the two touch; being
    // free, it is outlined along with the weapon.
    const Field flame = unite({ellipse(120, 53.5, 6, 4), polygon({{116, 50}, {128, 53.5}, {116, 57}})});
    return pictogram(31, shape, {{tank, kRed}, {box(24, 70, 62, 72.5), grey(0.95)}, {flame, kFlame, true}});
}

tarn::simhost::txd::TextureImage machineGun() {
    const Field stock = grow(polygon({{4, 46}, {32, 46}, {34, 58}, {8, 68}, {4, 66}}), 1.5);
    const Field shape =
        unite({stock, box(32, 42, 84, 58, 2), box(82, 45, 122, 53, 2), box(48, 58, 68, 74, 2), grip(38, 57, 10, 20, 4),
               stroke({{100, 53}, {92, 78}}, 1.8), stroke({{100, 53}, {110, 78}}, 1.8), box(56, 34, 72, 42, 2)});
    return pictogram(
        32, shape,
        {{stock, grey(0.35)}, {holes(86, 49, 5, 6.5, 1.7)}, {box(48, 58, 68, 74, 2), Colour{0.5, 0.56, 0.4, 1}}});
}

tarn::simhost::txd::TextureImage minigun() {
    Field barrels = none();
    // Barrels 5 high at a pitch of 7 leave gaps of 2 between them. The upright boxes around x 73
    // and 99 span y 40 to 68 and tie the three together.
    for (double y : {44.0, 51.0, 58.0}) barrels = unite({barrels, box(60, y, 124, y + 5, 2)});
    const Field shape = unite({barrels, box(30, 38, 64, 68, 6), box(96, 40, 102, 68, 2), box(70, 40, 76, 68, 2),
                               stroke({{34, 38}, {40, 26}, {58, 26}, {62, 38}}, 2.6), box(36, 66, 56, 84, 3)});
    return pictogram(33, shape,
                     {{box(30, 38, 64, 68, 6), grey(0.35)}, {box(36, 66, 56, 84, 3), Colour{0.5, 0.56, 0.4, 1}}});
}

// ---- Sights

tarn::simhost::txd::TextureImage crosshair() {
    Canvas c(kCrosshairSize, kCrosshairSize);
    const double m = kCrosshairSize / 2.0;
    // The literals mirror each other about 64 (6 with 122, 40 with 88), so the marks are
    // symmetrical only while m is 64.
    const Field marks = unite({ring(m, m, 34, 2.2), box(m - 1.8, 6, m + 1.8, 40), box(m - 1.8, 88, m + 1.8, 122),
                               box(6, m - 1.8, 40, m + 1.8), box(88, m - 1.8, 122, m + 1.8), circle(m, m, 3)});
    // The grown dark copy goes underneath, so the white marks keep a dark edge on bright
    // backgrounds.
    c.fill(grow(marks, 1.6), grey(0.0, 0.7));
    c.fill(marks, grey(1.0));
    return c.texture(kCrosshair.name);
}

// The scope quarters: the centre of the whole scope is (256, 256), so the
// crosshair runs along the right and bottom edges, half its width inside.
constexpr double kQ = kScopeQuarterSize;

// Covers all that lies outside the lens. The box reaches 4 pixels past the texture, so its own
// edges fall outside the picture and only the circle's edge is visible.
Field scopeMask(double radius) { return subtract(box(-4, -4, kQ + 4, kQ + 4), circle(kQ, kQ, radius)); }

tarn::simhost::txd::TextureImage sniperScope() {
    Canvas c(kScopeQuarterSize, kScopeQuarterSize);
    const double radius = 248;
    // Darkening towards the edge of the lens, then the tube around it.
    c.fill(circle(kQ, kQ, radius), [=](double x, double y) {
        const double r = std::hypot(x - kQ, y - kQ);
        // The darkening starts 40 pixels inside the lens edge: at r = 208 the alpha is 0, at 228
        // it is 0.275 and at 248 it reaches 0.55, where the opaque tube takes over.
        return grey(0.0, 0.55 * std::clamp((r - (radius - 40)) / 40, 0.0, 1.0));
    });
    c.fill(scopeMask(radius), grey(0.0));
    // Thick posts outside, fine hair inside, dots along the hair.
    const Field posts = unite({box(0, kQ - 4, kQ - 110, kQ + 1), box(kQ - 4, 0, kQ + 1, kQ - 110)});
    // The hair begins at kQ - 110, where the posts end, so the lines continue without a break.
    // Reaching 1 past kQ keeps their ends outside the texture, at the seam with the other
    // quarters.
    const Field hair = unite({box(kQ - 110, kQ - 0.9, kQ + 1, kQ + 1), box(kQ - 0.9, kQ - 110, kQ + 1, kQ + 1)});
    Field dots = none();
    // Each distance is used twice, once along the horizontal hair and once along the vertical one,
    // which keeps the spacing equal on both.
    for (double d : {22.0, 44.0, 66.0, 88.0}) dots = unite({dots, circle(kQ - d, kQ, 2.6), circle(kQ, kQ - d, 2.6)});
    c.fill(unite({posts, hair, dots}), grey(0.0, 0.95));
    return c.texture(kSniperScope.name);
}

tarn::simhost::txd::TextureImage laserScope() {
    Canvas c(kScopeQuarterSize, kScopeQuarterSize);
    const double radius = 240;
    c.fill(scopeMask(radius), grey(0.0));
    // A ring takes its middle radius and half its width, so this one covers 234 to 240 and its
    // outer edge meets the mask exactly.
    c.fill(ring(kQ, kQ, radius - 3, 3),
           verticalGradient(0, Colour{0.35, 0.38, 0.45, 1}, kQ, Colour{0.12, 0.13, 0.16, 1}));
    c.fill(ring(kQ, kQ, 150, 0.9), Colour{0.9, 0.2, 0.15, 0.7});
    c.fill(ring(kQ, kQ, 60, 0.9), Colour{0.9, 0.2, 0.15, 0.6});
    // The hair stops short of the centre, where the laser dot sits.
    const Field hair = unite({box(8, kQ - 1.1, kQ - 24, kQ + 1), box(kQ - 1.1, 8, kQ + 1, kQ - 24)});
    c.fill(hair, Colour{0.95, 0.18, 0.12, 0.95});
    // Chevrons pointing in along the diagonal.
    for (double d : {90.0, 170.0}) {
        // Here d is the distance from the view's centre along the diagonal, so each axis moves by
        // d / sqrt(2): for d = 90 that is about 63.6. The triangle's right-angled corner is at (p,
        // p), its point nearest the centre.
        const double p = kQ - d / std::sqrt(2.0);
        c.fill(outline(polygon({{p - 22, p}, {p, p}, {p, p - 22}}), 1.2), Colour{0.95, 0.3, 0.2, 0.9});
    }
    return c.texture(kLaserScope.name);
}

tarn::simhost::txd::TextureImage viewfinder() {
    Canvas c(kScopeQuarterSize, kScopeQuarterSize);
    // A soft vignette in the far corner.
    c.fill(box(-4, -4, kQ + 4, kQ + 4), [](double x, double y) {
        const double r = std::hypot(kQ - x, kQ - y);
        // The alpha stays 0 up to 250 pixels from the centre and climbs to 0.6 at 360, so at r =
        // 305 it is 0.3. The middle of the picture remains clear.
        return grey(0.0, 0.6 * std::clamp((r - 250) / 110, 0.0, 1.0));
    });
    const Field bracket = unite({box(28, 28, 92, 32.5), box(28, 28, 32.5, 92)});
    const Field centre = unite({box(kQ - 22, kQ - 1.2, kQ + 1, kQ + 1), box(kQ - 1.2, kQ - 22, kQ + 1, kQ + 1)});
    const Field focus = intersect({ring(kQ, kQ, 54, 1.1), [](double x, double y) {
                                       // Dashed: every other 10 degrees.
                                       const double a = std::atan2(kQ - y, kQ - x) * 180 / kPi;
                                       // The sign alone decides: the first 5 of every 10 degrees
                                       // are inside. An angle of 12 leaves 2 and is drawn, 17
                                       // leaves 7 and is a gap. Within this quarter the angle runs
                                       // from 0 to 90, so fmod gets no negative input.
                                       return std::fmod(a, 10.0) < 5.0 ? -1.0 : 1.0;
                                   }});
    const Field grid =
        unite({box(kQ * 2 / 3 - 0.6, 8, kQ * 2 / 3 + 0.6, 18), box(8, kQ * 2 / 3 - 0.6, 18, kQ * 2 / 3 + 0.6)});
    const Field marks = unite({bracket, centre, focus, grid});
    c.fill(grow(marks, 1.2), grey(0.0, 0.6));
    c.fill(marks, grey(1.0, 0.95));
    return c.texture(kViewfinder.name);
}

tarn::simhost::txd::TextureImage rocketSight() {
    Canvas c(kRocketSightSize, kRocketSightSize);
    const double m = kRocketSightSize / 2.0;
    Field arrows = none();
    for (int k = 0; k < 4; ++k) {
        // The triangle hangs from the top with its tip at y 20, towards the centre; quarter turns
        // about the centre place the other three.
        arrows = unite({arrows, rotated(polygon({{m - 7, 6}, {m + 7, 6}, {m, 20}}), m, m, k * kPi / 2)});
    }
    const Field dashes = intersect({ring(m, m, 30, 1.6), [m](double x, double y) {
                                        // Adding 180 moves the angle from -180..180 to 0..360.
                                        // Without it fmod would return negative values for part of
                                        // the circle, which all pass the test below and would
                                        // close the gaps there.
                                        const double a = std::atan2(y - m, x - m) * 180 / kPi + 180;
                                        // Dashes are 15 degrees long and centred on multiples of
                                        // 30: at 0 the sum is 7.5 and is drawn, at 10 it is 17.5
                                        // and is a gap. The offset of 7.5 also makes the dash
                                        // across 0 and 360 join up.
                                        return std::fmod(a + 7.5, 30.0) < 15.0 ? -1.0 : 1.0;
                                    }});
    // Everything is one white layer without a dark copy beneath, unlike the crosshair and the
    // viewfinder.
    c.fill(unite({ring(m, m, 50, 2.4), arrows, dashes, circle(m, m, 2.5)}), grey(1.0));
    return c.emissiveTexture(kRocketSight.name);
}

tarn::simhost::txd::TextureImage laserDot() {
    Canvas c(kLaserDotSize, kLaserDotSize);
    const double m = kLaserDotSize / 2.0;
    c.fill(circle(m, m, m), [m](double x, double y) {
        // Dividing by m makes r run from 0 at the centre to 1 at the edge, so the glow keeps its
        // proportions at any texture size.
        const double r = std::hypot(x - m, y - m) / m;
        // The colour is plain white and the alpha carries the shape. The exponential gives about
        // 0.105 at r = 0.5 and almost nothing at 1, so the disc has no visible rim. Inside r =
        // 0.12 the added 1 is clamped, which makes a solid core.
        return grey(1.0, std::clamp(std::exp(-r * r * 9.0) + (r < 0.12 ? 1.0 : 0.0), 0.0, 1.0));
    });
    return c.emissiveTexture(kLaserDot.name);
}

}  // namespace

Textures weaponTextures() {
    // The pictograms are listed in the order of their numbers, 0 to 34, followed by the sights. A
    // new pictogram has to be added here as well as given its own number, since the number passed
    // to pictogram, not the position in this list, becomes its name.
    return {fist(),           knuckleDuster(),
            screwdriver(),    golfClub(),
            nightstick(),     knife(),
            baseballBat(),    hammer(),
            cleaver(),        machete(),
            katana(),         chainsaw(),
            grenade(),        remoteGrenade(),
            tearGas(),        molotov(),
            rocket(),         pistol(),
            revolver(),       pumpShotgun(),
            combatShotgun(),  sawnOff(),
            machinePistol(),  uzi(),
            silencedSmg(),    mp(),
            assaultRifle(),   carbine(),
            sniperRifle(),    laserSniper(),
            rocketLauncher(), flamethrower(),
            machineGun(),     minigun(),
            detonator(),      crosshair(),
            sniperScope(),    laserScope(),
            viewfinder(),     rocketSight(),
            laserDot()};
}

}  // namespace tarn::assetgen
