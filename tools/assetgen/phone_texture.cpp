// The phone dictionary: a handset whose screen lies where the clock, the
// mission timer and the counters are printed while the phone rests.
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/designs.h"

namespace tarn::assetgen {

namespace {

// The texture covers the phone body, 256 x 512 units of a 1080-line screen,
// at half resolution. Resting, the body's top edge is 400 units above the
// screen's bottom edge and its right edge 90 units from the right edge. The
// clock ends about 155 units from the right edge, 347 above the bottom; the
// counter row lies 313 and the timer row 277 above the bottom, the bars just
// under the counter row, the labels reach about 290 units from the right
// edge. In texture pixels that is x 30 to 100, y 26 to 85.
constexpr int kWidth = assets::kPhone.size.width;
constexpr int kHeight = assets::kPhone.size.height;
constexpr double kScreenLeft = 16, kScreenTop = 14, kScreenRight = 112, kScreenBottom = 94;

}  // namespace

Textures phoneTextures() {
    Canvas c(kWidth, kHeight);
    const Field body = box(6, 2, 122, 254, 20);
    c.fill(grow(body, 1.5), grey(0.0, 0.85));
    c.fill(body, verticalGradient(0, Colour{0.26, 0.28, 0.32, 1}, kHeight, Colour{0.09, 0.10, 0.12, 1}));
    // A lighter rim along the body's edge, brighter at the top left.
    c.fill(outline(grow(body, -2), 1.0),
           [](double x, double y) { return grey(0.85, std::clamp(0.5 - (x + y) / 600, 0.1, 0.5)); });
    c.fill(capsule(52, 8, 76, 8, 1.8), grey(0.02));

    // The screen: a dark glass pane in a black bezel.
    const Field screen = box(kScreenLeft, kScreenTop, kScreenRight, kScreenBottom, 5);
    c.fill(grow(screen, 2.5), grey(0.02));
    c.fill(screen,
           verticalGradient(kScreenTop, Colour{0.10, 0.24, 0.27, 1}, kScreenBottom, Colour{0.04, 0.11, 0.13, 1}));
    c.fill(intersect(
               {screen,
                polygon({{kScreenLeft, kScreenTop}, {kScreenLeft + 60, kScreenTop}, {kScreenLeft, kScreenTop + 50}})}),
           grey(1.0, 0.07));

    // Call and hang-up keys, the navigation pad, the keypad.
    c.fill(box(16, 102, 42, 116, 6),
           verticalGradient(102, Colour{0.45, 0.85, 0.45, 1}, 116, Colour{0.12, 0.45, 0.15, 1}));
    c.fill(box(86, 102, 112, 116, 6),
           verticalGradient(102, Colour{0.95, 0.45, 0.40, 1}, 116, Colour{0.55, 0.10, 0.08, 1}));
    c.fill(circle(64, 109, 11), verticalGradient(98, grey(0.75), 120, grey(0.35)));
    c.fill(circle(64, 109, 4.5), grey(0.25));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double x = 30 + col * 34, y = 136 + row * 24;
            const Field key = box(x - 14, y - 9, x + 14, y + 9, 5);
            c.fill(grow(key, 1), grey(0.0, 0.6));
            c.fill(key, verticalGradient(y - 9, grey(0.62), y + 9, grey(0.32)));
            c.fill(box(x - 3, y - 1, x + 3, y + 1), grey(0.9, 0.6));
        }
    }
    c.fill(capsule(54, 240, 74, 240, 1.6), grey(0.02));
    Textures out;
    out.push_back(c.texture(assets::kPhone.name));
    return out;
}

}  // namespace tarn::assetgen
