// Golden pictures: what the built plugin draws in small scenarios, one
// element each on a 320 x 224 screen over a plain backdrop: the scenario
// runs in the simulated host and its last frame's trace is drawn. A change
// in an element or in the renderer shows here. Compared with
// tests/golden/NAME.png with a small tolerance; TARNHUD_UPDATE_GOLDEN=1 in
// the environment writes them anew.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "simhost/scenario/scenario_run.h"
#include "tests/simhost/render/render_support.h"

namespace tarn::test {
namespace {

constexpr Colour kBackdrop{70, 90, 110, 255};

struct GoldenCase {
    const char* name;
    const char*
        scenario;  // JSON; the radar is kept off the last frame (radar_mode 8, frame_counter 0) unless it is the subject
    friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }
};

const GoldenCase kCases[] = {
    {"money",  // the money, Escape held
     R"({"screen": [320, 224], "frames": 3, "clock_ms": 100000,
       "host": {"player_records": [{"player_money": 1234567}]},
       "timeline": [{"frame": 1, "keys_down": [27]}, {"frame": 3, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
    {"wanted_stars",  // three of six wanted stars, past their flashing
     R"({"screen": [320, 224], "frames": 10, "clock_ms": 100000,
       "host": {"player_records": [{"character": {"wanted": {"wanted_level": 3, "time_stamp": 100000}}}]},
       "timeline": [{"frame": 9, "host": {"host_clock_ms": 102001}}, {"frame": 10, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
    {"sniper_scope",  // the sniper scope of a rifle in the sniper camera
     R"({"screen": [320, 224], "frames": 3, "clock_ms": 102173,
       "host": {"cameras": [{"camera_mode": 7}, {"camera_mode": 0}, {"camera_mode": 0}], "active_camera_index": 0,
                "player_records": [{"character": {"current_weapon_slot": 0, "weapon_slots": [{"weapon_type": 29, "ammo_in_clip": 1,
                                                                  "ammo_total": 4}]}}]},
       "timeline": [{"frame": 3, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
    {"radar",  // the radar frame with the host's map, its health and armour rings and the extra item
     R"({"screen": [320, 224], "frames": 3,
       "host": {"radar_extra_enabled": 1,
                "player_records": [{"player_max_health": 100, "player_max_armour": 100, "character": {"health": 45, "armour": 100}}]}})"},
    {"text_box",  // the text box on its background
     R"({"screen": [320, 224], "frame_step": 1.0, "frames": 3,
       "host": {"text_box_text": "Press the horn to call the phone back to town."},
       "timeline": [{"frame": 3, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
    {"clock_subtitle",  // the phone slid up with its turned clock, and a centred subtitle
     R"({"screen": [320, 224], "frames": 60,
       "host": {"clock_hours": 12, "clock_minutes": 45, "subtitle_text": "Subtitles sit centred above the bottom edge"},
       "timeline": [{"frame": 1, "keys_down": [80]}, {"frame": 2, "keys_down": []}, {"frame": 60, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
    {"stock_hud",  // the host's stock HUD, drawn in the first frame before the patch takes effect
     R"({"screen": [320, 224], "frames": 1,
       "timeline": [{"frame": 1, "host": {"radar_mode": 8, "frame_counter": 0}}]})"},
};

class RenderGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(RenderGolden, MatchesThePicture) {
    const GoldenCase& c = GetParam();
    tarn::simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario(c.scenario, c.name, scenario, error)) << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, error))
        << error;
    while (runner.runNextFrame()) {}
    ASSERT_EQ(runner.error(), "");
    const tarn::simhost::Trace trace = runner.host().trace;
    const std::int32_t last = runner.frames();
    runner.finish();

    tarn::simhost::render::HudRenderer renderer;
    ASSERT_EQ(renderer.error(), "");
    renderer.setBackground(plainBackdrop(kBackdrop));
    const Image picture = renderer.renderFrame(trace, last, scenario.screen_width, scenario.screen_height);
    expectGolden(c.name, picture, 24, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Elements, RenderGolden, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarn::test
