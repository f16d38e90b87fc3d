// The renderer's text engine: alignment, wrapping, box, edge, alpha,
// rotation and the three fonts, on small synthetic traces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/simhost/render/render_support.h"

namespace tarn::test {
namespace {

// Must equal the default backdrop of renderOver, or changedBox would take untouched pixels for
// ink.
constexpr Colour kGrey{40, 40, 40, 255};

// A text setup: scale, font, colour, then the calls of `extra`, then one print.
tarn::simhost::Trace textTrace(float x, float y, const std::string& text,
                               std::vector<tarn::simhost::TraceEntry> extra = {}, int font = 1, float scale = 1.0f) {
    TraceBuilder t;
    t.op("set_text_scale", {f(scale * 0.5f), f(scale)});
    t.op("set_text_font", {i(font)});
    t.op("set_text_colour", {rgba(255, 255, 255)});
    // The extra calls come after the defaults and before the print, so a test can override the
    // scale, font or colour set above.
    for (auto& e : extra) t.trace.push_back(e);
    t.op("print_text", {f(x), f(y), s(text)});
    return t.trace;
}

// The frame is fixed at 1, the one renderOver draws.
tarn::simhost::TraceEntry call(std::string op, std::vector<TraceValue> args) {
    return tarn::simhost::TraceEntry{1, tarn::simhost::TraceEvent::hudDraw, false, std::move(op), std::move(args)};
}

TEST(RenderText, RightAlignedTextEndsAtXAndCentredTextIsCentredOnX) {
    struct Case {
        const char* text;
        int font;
        bool proportional;
        float x;
    };
    const Case cases[] = {
        {"$1234", 2, false, 250.0f},  {"$-250", 2, false, 180.5f}, {"Vice Beach", 0, true, 300.0f},
        {"12:45", 1, false, 123.75f}, {"W", 1, true, 64.0f},
    };
    // Each text is drawn twice at the same x, once right aligned and once centred, with both fixed
    // and proportional spacing among the cases and some x values between pixels.
    for (const Case& c : cases) {
        const Image right =
            renderOver(textTrace(c.x, 40, c.text,
                                 {call("set_text_right_align", {b(true)}), call("set_text_right_wrap", {f(0)}),
                                  call("set_text_proportional", {b(c.proportional)})},
                                 c.font),
                       640, 120);
        const Box r = changedBox(right, kGrey);
        ASSERT_FALSE(r.empty()) << c.text;
        // Pixel columns are inclusive, so the last inked one lies just left of x rounded to the
        // nearest whole: 250 gives 249, 180.5 gives 180 and 123.75 gives 123.
        EXPECT_EQ(r.right, static_cast<int>(std::floor(c.x + 0.5f)) - 1) << c.text << " ends at x";
        // Guards against a stray sliver of ink passing as the text.
        EXPECT_LT(r.left, r.right - 5) << c.text;

        const Image centred =
            renderOver(textTrace(c.x, 40, c.text,
                                 {call("set_text_centre", {b(true)}), call("set_text_centre_width", {f(600)}),
                                  call("set_text_proportional", {b(c.proportional)})},
                                 c.font),
                       640, 120);
        const Box m = changedBox(centred, kGrey);
        ASSERT_FALSE(m.empty()) << c.text;
        // The + 1 turns the inclusive right column into the outer edge of the ink: columns 10 to
        // 19 have their middle at 15. The slack of 1.5 leaves room for glyphs that do not fill
        // their cells evenly.
        EXPECT_NEAR((m.left + m.right + 1) / 2.0, c.x, 1.5) << c.text << " centred on x";
    }
}

TEST(RenderText, MoneyColourWhereItsTextEnds) {
    // The money's setup: edge 1 in opaque black, fixed spacing, font 2,
    // right aligned, in (89, 150, 115).
    const float x = 280;
    // The colour given here comes after the white set by textTrace and replaces it.
    const Image img = renderOver(
        textTrace(x, 30, "$1200",
                  {call("set_text_edge", {i(1)}), call("set_text_edge_colour", {rgba(0, 0, 0, 255)}),
                   call("set_text_right_align", {b(true)}), call("set_text_right_wrap", {f(0)}),
                   call("set_text_proportional", {b(false)}), call("set_text_colour", {rgba(89, 150, 115, 255)})},
                  2, 1.2f),
        320, 120);
    // The last digit, just left of x: the text colour inside, the black edge
    // around it, nothing past x.
    int coloured = 0, black = 0;
    for (int y = 0; y < 120; ++y) {
        // Scans columns 268 to 283: twelve left of x for the digit and its edge, and four from x
        // on that must still show the backdrop.
        for (int px = static_cast<int>(x) - 12; px < static_cast<int>(x) + 4; ++px) {
            const Colour c = img.at(px, y);
            if (px >= static_cast<int>(x) && (c.r != kGrey.r || c.g != kGrey.g))
                ADD_FAILURE() << "ink past x at " << px;
            // Only pixels fully covered by the text match exactly; those blended at the rim of a
            // glyph count for neither total unless they are nearly black.
            if (c.r == 89 && c.g == 150 && c.b == 115) ++coloured;
            if (c.r < 8 && c.g < 8 && c.b < 8) ++black;
        }
    }
    EXPECT_GT(coloured, 20);
    EXPECT_GT(black, 10);
}

TEST(RenderText, WrapsAtWrapXRightWrapAndCentreWidth) {
    const std::string text = "one two three four five six";
    const Image single = renderOver(textTrace(10, 10, text), 320, 224);
    // The tolerance of 60 leaves out the faint rims of smoothed glyphs, so the box follows the
    // solid ink. The same value is used for the wrapped pictures below, which keeps the heights
    // comparable.
    const Box one = changedBox(single, kGrey, 60);
    const int lineHeight = one.bottom - one.top;

    struct Case {
        const char* name;
        std::vector<tarn::simhost::TraceEntry> setup;
        float x;
        int minLeft, maxRight;  // where the ink must stay
    };
    // Left aligned text runs from x = 10 to the wrap at 150, right aligned text from the wrap at
    // 160 to x = 300. Centred text may spread half its width to each side: 160 - 70 = 90 and 160 +
    // 70 = 230.
    const Case cases[] = {
        {"left at wrap x", {call("set_text_wrap_x", {f(150)})}, 10, 10, 150},
        {"right at right wrap",
         {call("set_text_right_align", {b(true)}), call("set_text_right_wrap", {f(160)})},
         300,
         160,
         300},
        {"centred within centre width",
         {call("set_text_centre", {b(true)}), call("set_text_centre_width", {f(140)})},
         160,
         90,
         230},
    };
    for (const Case& c : cases) {
        const Image img = renderOver(textTrace(c.x, 10, text, c.setup), 320, 224);
        const Box box = changedBox(img, kGrey, 60);
        EXPECT_GE(box.left, c.minLeft) << c.name;
        EXPECT_LE(box.right, c.maxRight) << c.name;
        // The height is measured against the unwrapped picture rather than a fixed number of
        // pixels, so it follows the font's own size.
        EXPECT_GT(box.bottom - box.top, 2 * lineHeight) << c.name << ": not broken into three lines or more";
    }
}

TEST(RenderText, BackgroundEdgeAndAlpha) {
    const std::vector<tarn::simhost::TraceEntry> box = {call("set_text_background", {b(true)}),
                                                        call("set_text_background_colour", {rgba(0, 0, 200, 255)})};
    const Image boxed = renderOver(textTrace(20, 20, "Box", box), 200, 100);
    const Box ink = changedBox(boxed, kGrey, 60);
    // The same text without the box is the reference for both the background and the edge checks,
    // so all of them must print at the same place and scale.
    const Box text = changedBox(renderOver(textTrace(20, 20, "Box"), 200, 100), kGrey, 60);
    EXPECT_LT(ink.left, text.left);
    EXPECT_GT(ink.right, text.right);
    // One pixel in from the left side at mid height lies in the margin between box and glyphs, so
    // it must be the pure background colour.
    EXPECT_EQ(boxed.at(ink.left + 1, (ink.top + ink.bottom) / 2), (Colour{0, 0, 200, 255}));

    // An edge of 3 pixels in red reaches 3 pixels past the plain text.
    const Image edged = renderOver(
        textTrace(20, 20, "Box", {call("set_text_edge", {i(3)}), call("set_text_edge_colour", {rgba(255, 0, 0, 255)})}),
        200, 100);
    const Box e = changedBox(edged, kGrey, 60);
    // Left, right and bottom are held to exactly 3 pixels; the top is not checked.
    EXPECT_EQ(e.left, text.left - 3);
    EXPECT_EQ(e.right, text.right + 3);
    EXPECT_EQ(e.bottom, text.bottom + 3);
    // Green must be 0: the backdrop has 40 and the text 255, so any mix with either would show.
    EXPECT_EQ(edged.at(e.left, (text.top + text.bottom) / 2).g, 0) << "the edge is red";

    // Text alpha 0 hides the text and its edge; 128 halves it.
    const Image hidden =
        renderOver(textTrace(20, 20, "Box", {call("set_text_edge", {i(2)}), call("set_text_alpha", {f(0)})}), 200, 100);
    // Tolerance 0 makes even a one-step change in a channel count as ink.
    EXPECT_TRUE(changedBox(hidden, kGrey, 0).empty());
    const Image half = renderOver(textTrace(20, 20, "Box", {call("set_text_alpha", {f(128)})}), 200, 100);
    // The brightest pixel stands for full glyph coverage, since smoothed rims are dimmer.
    int brightest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) brightest = std::max<int>(brightest, half.at(x, y).r);
    // White at half alpha over grey 40 comes to 40 + 107 = 147; the slack of 3 covers 128 / 255
    // being slightly over a half, and rounding.
    EXPECT_NEAR(brightest, 40 + (255 - 40) / 2, 3);
}

// The angle is a quarter turn in radians. The text is printed at y = 92, a little above the centre
// at y = 100, so that the line's height straddles the centre and the turned line stays near x =
// 100.
TEST(RenderText, RotationTurnsAboutTheRotationCentre) {
    // A line starting at the rotation centre and running right.
    const std::vector<tarn::simhost::TraceEntry> turn = {call("set_text_rotation_centre", {f(100), f(100)}),
                                                         call("set_text_rotation", {f(1.5707964f)})};
    const Image flat = renderOver(textTrace(100, 92, "ROTATED"), 200, 200);
    const Image turned = renderOver(textTrace(100, 92, "ROTATED", turn), 200, 200);
    const Box a = changedBox(flat, kGrey, 60), r = changedBox(turned, kGrey, 60);
    EXPECT_GT(a.right - a.left, a.bottom - a.top);
    EXPECT_GT(r.bottom - r.top, r.right - r.left) << "a quarter turn stands the line up";
    // Anticlockwise on the screen: the line now runs up from the centre.
    EXPECT_LE(r.bottom, 101);
    // The line's reach to the right becomes its reach upwards: if the flat text ended at x = 160,
    // the turned one would have its top near 100 - 60 = 40.
    EXPECT_NEAR(r.top, 100 - (a.right - 100), 2);
    EXPECT_GE(r.left, 90);
    EXPECT_LE(r.right, 110);
}

TEST(RenderText, FontsSpacingAndScale) {
    const Image f0 = renderOver(textTrace(10, 10, "Agm 42", {}, 0), 200, 60);
    const Image f1 = renderOver(textTrace(10, 10, "Agm 42", {}, 1), 200, 60);
    const Image f2 = renderOver(textTrace(10, 10, "Agm 42", {}, 2), 200, 60);
    // Whole pixel buffers are compared, so this shows only that the three fonts draw differently,
    // not what each looks like.
    EXPECT_NE(f0.rgba, f1.rgba);
    EXPECT_NE(f1.rgba, f2.rgba);
    EXPECT_NE(f0.rgba, f2.rgba);

    // The letter i is narrow, so a row of them shows the gap between the two spacings clearly.
    const Box prop =
        changedBox(renderOver(textTrace(10, 10, "iiiiii", {call("set_text_proportional", {b(true)})}), 300, 60), kGrey);
    const Box fixed = changedBox(
        renderOver(textTrace(10, 10, "iiiiii", {call("set_text_proportional", {b(false)})}), 300, 60), kGrey);
    EXPECT_LT(prop.right - prop.left, fixed.right - fixed.left) << "fixed spacing gives every character the same width";

    const Box small = changedBox(renderOver(textTrace(10, 10, "H", {}, 1, 1.0f), 200, 200), kGrey, 60);
    const Box big = changedBox(renderOver(textTrace(10, 10, "H", {}, 1, 2.0f), 200, 200), kGrey, 60);
    // textTrace derives the horizontal scale from the vertical one, so going from 1 to 2 doubles
    // both width and height. The 3 pixels of slack allow for rounding at the glyph rims.
    EXPECT_NEAR(big.bottom - big.top, 2 * (small.bottom - small.top), 3);
    EXPECT_NEAR(big.right - big.left, 2 * (small.right - small.left), 3);
}

TEST(RenderText, AnyFloatInTheTextStateDrawsWithoutFault) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Not a number, infinities, negative and huge values, an edge of the largest 32-bit integer
    // and a negative font number. A scale given here replaces the ordinary one from textTrace.
    const std::vector<std::vector<tarn::simhost::TraceEntry>> setups = {
        {call("set_text_scale", {f(nan), f(1)})},
        {call("set_text_scale", {f(inf), f(inf)})},
        {call("set_text_scale", {f(-1), f(1)})},
        {call("set_text_scale", {f(1e30f), f(1e30f)})},
        {call("set_text_rotation", {f(nan)}), call("set_text_rotation_centre", {f(inf), f(0)})},
        {call("set_text_rotation", {f(1e30f)})},
        {call("set_text_wrap_x", {f(nan)}), call("set_text_alpha", {f(nan)})},
        {call("set_text_right_align", {b(true)}), call("set_text_right_wrap", {f(inf)})},
        {call("set_text_centre", {b(true)}), call("set_text_centre_width", {f(-inf)})},
        {call("set_text_edge", {i(2147483647)}), call("set_text_font", {i(-7)})},
    };
    for (const auto& setup : setups) {
        // Each setup is also drawn at bad print positions, and at x = 100, where the setup alone
        // is at fault.
        for (const float x : {nan, inf, -1e30f, 100.0f}) {
            // The text is bad too: the bytes ff and fe never occur in UTF-8, and e2 82 is a
            // three-byte character cut short at the end of the string.
            const Image img = renderOver(textTrace(x, 20, "Text \xff\xfe bad \xe2\x82", setup), 200, 60);
            // What is drawn is left open; the call only has to return with a picture of the width
            // asked for.
            EXPECT_EQ(img.width, 200);
        }
    }
}

}  // namespace
}  // namespace tarn::test
