// The default phone texture: the clock, the mission timer and the counters
// of the resting phone are printed over the handset's screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "simhost/host/textures.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::simhost::TraceEvent;

constexpr std::int32_t kKeyP = tarn::virtual_key::kP;

// The handset's screen is dark teal glass: blue and green well above red.
bool onScreen(const tarn::simhost::SimTexture& t, double u, double v) {
    if (!(u >= 0 && v >= 0 && u < t.width && v < t.height)) return false;
    const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(v) * t.width + static_cast<std::size_t>(u)) * 4];
    return p[3] == 255 && p[1] >= p[0] + 10 && p[2] >= p[0] + 10 && p[1] < 110;
}

TEST(AssetsPhoneScreen, ClockTimerAndCountersOfTheRestingPhoneLieOnItsScreen) {
    const struct { std::int32_t w, h; } screens[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {640, 448}};
    for (const auto& s : screens) {
        tarn::test::PluginHost h;
        h.state().screen_width = s.w;
        h.state().screen_height = s.h;
        h.state().host_aspect_ratio = static_cast<float>(s.w) / static_cast<float>(s.h);
        auto& timer = h.state().onscreen_timer;
        std::snprintf(timer.label, sizeof timer.label, "T");
        std::snprintf(timer.time_text, sizeof timer.time_text, "02:15");
        timer.active = 1;
        auto& counter = h.state().onscreen_counters[0];
        std::snprintf(counter.value_text, sizeof counter.value_text, "75");
        counter.display_kind = 1;  // a bar
        std::snprintf(counter.label, sizeof counter.label, "HP");
        counter.active = 1;
        h.state().keys_down = {kKeyP};
        h.start();
        h.host().runFrame();
        h.state().keys_down.clear();
        for (int i = 0; i < 80; ++i) h.host().runFrame();  // past the slide and the timers' blinking

        const auto entries = h.frameEntries(h.host().frameNumber(), TraceEvent::overlayDraw);
        const tarn::simhost::SimTexture* phone = nullptr;
        float left = 0, top = 0, right = 0, bottom = 0;
        for (const auto& e : entries) {
            if (e.op == "draw_sprite_rect" && e.args.at(0).texture && e.args[0].texture->name == "phone") {
                phone = e.args[0].texture.get();
                left = e.args[1].items.at(0).real;
                bottom = e.args[1].items.at(1).real;
                right = e.args[1].items.at(2).real;
                top = e.args[1].items.at(3).real;
            }
        }
        ASSERT_NE(phone, nullptr) << s.w << "x" << s.h;
        const auto u = [&](double x) { return (x - left) / (right - left) * phone->width; };
        const auto v = [&](double y) { return (y - top) / (bottom - top) * phone->height; };
        // Each right-aligned text ends at its x; a point just left of it and
        // just below its top is inside the printed text.
        int texts = 0, bars = 0;
        for (const auto& e : entries) {
            if (e.op == "print_text") {
                const double x = e.args.at(0).real, y = e.args.at(1).real;
                const double inX = x - (right - left) * 0.02, inY = y + (bottom - top) * 0.01;
                EXPECT_TRUE(onScreen(*phone, u(inX), v(inY)))
                    << s.w << "x" << s.h << " '" << e.args.at(2).text << "' at " << u(inX) << ", " << v(inY);
                ++texts;
            }
            if (e.op == "draw_filled_rect") {
                const auto& r = e.args.at(0).items;
                for (double x : {r.at(0).real + 1.0, r.at(2).real - 1.0}) {
                    for (double y : {r.at(1).real - 1.0, r.at(3).real + 1.0}) {
                        EXPECT_TRUE(onScreen(*phone, u(x), v(y)))
                            << s.w << "x" << s.h << " bar corner " << u(x) << ", " << v(y);
                    }
                }
                ++bars;
            }
        }
        // The clock and its shadow, the timer and its label, the counter's label; the bar's back and fill.
        EXPECT_EQ(texts, 5) << s.w << "x" << s.h;
        EXPECT_EQ(bars, 2) << s.w << "x" << s.h;
    }
}

}  // namespace
