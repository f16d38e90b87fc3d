/*
 * Turns short lists of draw calls into pictures and measures the result, so a test can check where
 * ink landed or compare a whole picture with a stored one. The value helpers wrap plain C++ values
 * as call arguments, and the builder strings calls into a trace for frame 1. That trace goes
 * through a renderer made anew for each picture, over a one-colour backdrop. The measuring
 * functions then look for pixels that no longer match that backdrop, so they need the same colour
 * the picture was rendered over.
 */
#include "tests/simhost/render/render_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "simhost/render/png_io.h"

namespace tarn::test {

TraceValue f(float v) { return TraceValue::of(v); }
TraceValue i(std::int64_t v) { return TraceValue::of(v); }
TraceValue b(bool v) { return TraceValue::of(v); }
TraceValue s(std::string v) { return TraceValue::of(std::move(v)); }
TraceValue rgba(int r, int g, int bl, int a) {
    return TraceValue::of(std::vector<TraceValue>{i(r), i(g), i(bl), i(a)});
}
TraceValue rect(float left, float bottom, float right, float top) {
    return TraceValue::of(std::vector<TraceValue>{f(left), f(bottom), f(right), f(top)});
}
TraceValue point(float x, float y) { return TraceValue::of(std::vector<TraceValue>{f(x), f(y)}); }
TraceValue tex(std::shared_ptr<const tarn::simhost::SimTexture> t) { return TraceValue::of(std::move(t)); }

// Entries keep the order of the calls, and the returned reference lets calls be chained.
TraceBuilder& TraceBuilder::op(std::string name, std::vector<TraceValue> args, bool byHost) {
    trace.push_back(
        tarn::simhost::TraceEntry{frame, tarn::simhost::TraceEvent::hudDraw, byHost, std::move(name), std::move(args)});
    return *this;
}

std::shared_ptr<tarn::simhost::SimTexture> makeTexture(int w, int h, const std::function<Colour(int, int)>& fill) {
    auto t = std::make_shared<tarn::simhost::SimTexture>();
    t->name = "test";
    t->width = static_cast<std::uint32_t>(w);
    t->height = static_cast<std::uint32_t>(h);
    // Four bytes a pixel, rows packed without padding: in a texture 4 wide, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    t->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = fill(x, y);
            std::uint8_t* p = t->rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return t;
}

std::shared_ptr<const Image> plainBackdrop(Colour c) { return std::make_shared<Image>(4, 4, c); }

Image renderOver(const tarn::simhost::Trace& trace, int w, int h, Colour backdrop) {
    tarn::simhost::render::HudRenderer renderer;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return an Image.
    EXPECT_EQ(renderer.error(), "");
    renderer.setBackground(plainBackdrop(backdrop));
    return renderer.renderFrame(trace, 1, w, h);
}

// Alpha is ignored, and a difference equal to the tolerance still counts as a match: with 8, 48
// matches 40 and 49 does not.
static bool differs(Colour a, Colour c, int tolerance) {
    return std::abs(a.r - c.r) > tolerance || std::abs(a.g - c.g) > tolerance || std::abs(a.b - c.b) > tolerance;
}

Box changedBoxIn(const Image& image, Colour backdrop, int x0, int y0, int x1, int y1, int tolerance) {
    // Starts inside out, so the first differing pixel sets all four sides.
    Box box{image.width, image.height, -1, -1};
    // The bounds are inclusive and clipped to the image, so a search area may reach past its
    // borders.
    for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x) {
            if (!differs(image.at(x, y), backdrop, tolerance)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (box.right < 0) return Box{};
    return box;
}

Box changedBox(const Image& image, Colour backdrop, int tolerance) {
    return changedBoxIn(image, backdrop, 0, 0, image.width - 1, image.height - 1, tolerance);
}

// A failed ASSERT here leaves only this function; the calling test carries on.
void expectGolden(const std::string& name, const Image& image, int tolerance, double maxOff) {
    const std::string path = std::string(TARNHUD_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    std::string error;
    const char* update = std::getenv("TARNHUD_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(tarn::simhost::render::writePng(path, image, error)) << error;
        return;
    }
    Image golden;
    ASSERT_TRUE(tarn::simhost::render::readPng(path, golden, error))
        << error << " (run the tests with TARNHUD_UPDATE_GOLDEN=1 to make it)";
    // The sizes must agree before the loop reads both pictures at the same coordinates.
    ASSERT_EQ(golden.width, image.width);
    ASSERT_EQ(golden.height, image.height);
    std::size_t off = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (differs(image.at(x, y), golden.at(x, y), tolerance)) ++off;
        }
    }
    // At the default limit of 0.004, a 640 x 120 picture (76800 pixels) may have 307 pixels off.
    const double share = static_cast<double>(off) / (static_cast<double>(image.width) * image.height);
    EXPECT_LE(share, maxOff) << name << ": " << off << " pixels differ from the golden picture";
    if (share > maxOff) {
        const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
        std::string ignored;
        // The test has already failed at this point; the extra failure only reports where the
        // picture was saved, and a failed write is dropped.
        if (tarn::simhost::render::writePng(actual, image, ignored)) ADD_FAILURE() << "the picture drawn: " << actual;
    }
}

}  // namespace tarn::test
