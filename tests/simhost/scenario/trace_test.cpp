// Trace lines and variable snapshots: their exact form, floats that read
// back to the same value, and snapshots that seed a scenario again.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "simhost/scenario/scenario_run.h"
#include "simhost/formats/trace_json.h"

namespace {

using tarn::simhost::SimState;
using tarn::simhost::TraceValue;

// Checks the text that leaves the simulated host and, for snapshots, that it can be read in again.
// Floats and whole trace lines are compared with exact strings. Snapshots make a round trip:
// host_vars::write turns a SimState into JSON, that JSON becomes the host object of a new
// scenario, and the state seeded from it must write the same text. The state comes once from
// unusualState, filled by hand with awkward values, and once from a real ScenarioRunner run.
TEST(TraceJson, FloatsReadBackToTheSameSingle) {
    // Covers values without an exact decimal form, the largest and smallest magnitudes and a
    // subnormal. All are finite because the text is pasted into JSON as a bare number, where inf
    // or nan would not parse.
    const float cases[] = {0.1f,
                           1.0f / 3.0f,
                           50.0f / 60.0f,
                           16777217.0f,  // rounds to 16777216
                           1e10f,
                           -2.5e-20f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           0.0f};
    for (const float f : cases) {
        const std::string text = tarn::simhost::formatFloat(f);
        // Through the scenario reader, as a snapshot is read back.
        const auto state = [&] {
            SimState s;
            tarn::simhost::host_vars::apply(tarn::simhost::ScenarioJson::parse("{\"camera_fade_value\": " + text + "}"),
                                            s, "$", tarn::simhost::host_vars::Stage::initial);
            return s;
        }();
        // Compares bits, since == would treat 0.0 and -0.0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(state.camera_fade_value), std::bit_cast<std::uint32_t>(f)) << text;
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    }
    // As few digits as still identify the value: 0.1 already reads back to the same float, so
    // 0.100000001 would be needlessly long.
    EXPECT_EQ(tarn::simhost::formatFloat(0.1f), "0.1");
    EXPECT_EQ(tarn::simhost::formatFloat(-0.0f), "-0.0");  // "-0" would read back as the integer 0
    // The bare name. Inside a trace line it appears in quotes, as the "inf" argument in the next
    // test shows.
    EXPECT_EQ(tarn::simhost::formatFloat(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(tarn::simhost::formatFloat(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(tarn::simhost::formatFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(TraceJson, EntryLinesInTheirExactForm) {
    // TraceValue::of picks the kind of value from the argument's type. These helpers fix that
    // type, so f(1080) is a float that prints without a fraction, while i(255) is an integer.
    auto list = [](std::vector<TraceValue> items) { return TraceValue::of(std::move(items)); };
    auto i = [](std::int64_t v) { return TraceValue::of(v); };
    auto f = [](float v) { return TraceValue::of(v); };
    struct Case {
        tarn::simhost::TraceEntry entry;
        const char* line;
    };
    // by_host appears only when it is true. The bytes C3 A9 are valid UTF-8 and pass through as é,
    // the control byte 01 is escaped, and a lone FC is not UTF-8, so it is read as Latin-1 ü.
    const Case cases[] = {
        {{3,
          tarn::simhost::TraceEvent::hudDraw,
          false,
          "draw_sprite_rect",
          {TraceValue::null(), list({f(1.5f), f(-0.0f), f(2e-7f), f(1080)}), list({i(255), i(0), i(7), i(128)})}},
         R"({"frame": 3, "event": "hudDraw", "op": "draw_sprite_rect", "args": [null, [1.5, -0.0, 2e-07, 1080], [255, 0, 7, 128]]})"},
        {{1, tarn::simhost::TraceEvent::hudDraw, true, "host_hud_routine_2", {}},
         R"({"frame": 1, "event": "hudDraw", "by_host": true, "op": "host_hud_routine_2", "args": []})"},
        {{2,
          tarn::simhost::TraceEvent::overlayDraw,
          false,
          "print_text",
          {f(std::numeric_limits<float>::infinity()), f(std::nanf("")),
           TraceValue::of(std::string("say \"hi\"\n\\ caf\xc3\xa9\x01"))}},
         R"({"frame": 2, "event": "overlayDraw", "op": "print_text", "args": ["inf", "nan", "say \"hi\"\n\\ café\u0001"]})"},
        // 8-bit text that is not UTF-8 is shown as Latin-1, so the line stays valid JSON.
        {{0,
          tarn::simhost::TraceEvent::rendererReady,
          false,
          "widen_text",
          {TraceValue::of(std::string("Z\xfc"
                                      "rich"))}},
         R"({"frame": 0, "event": "rendererReady", "op": "widen_text", "args": ["Zürich"]})"},
        {{4, tarn::simhost::TraceEvent::frameProcess, false, "set_text_right_align", {TraceValue::of(true)}},
         R"({"frame": 4, "event": "frameProcess", "op": "set_text_right_align", "args": [true]})"},
    };
    for (const Case& c : cases) {
        // A new string for each case, because appendTraceLine adds to what is there. It also ends
        // the line itself, hence the newline in the expected text.
        std::string out;
        tarn::simhost::appendTraceLine(out, c.entry);
        EXPECT_EQ(out, std::string(c.line) + "\n");
    }
}

// A state that uses what the snapshot must carry: odd floats, full text
// buffers, missing records, shared and unshared name buffers, flag bytes
// that are not 0 or 1.
SimState unusualState() {
    SimState s;
    s.screen_width = 1366;
    s.host_aspect_ratio = std::numeric_limits<float>::infinity();
    s.host_clock_ms = 4294967290u;
    s.frame_step = 0.1f;
    s.frame_counter = 255;
    s.player_records.resize(3);
    // The lowest 32-bit integer, spelled as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    s.player_records[0].player_money = -2147483647 - 1;
    s.player_records[0].character->record.health = -0.0f;
    s.player_records[0].character->record.current_weapon_slot = 200;
    s.player_records[0].character->record.weapon_slots[12] = {35, -1, 2147483647};
    // A character without its wanted record; the next line removes a whole character. A snapshot
    // must keep these two kinds of absence apart.
    s.player_records[0].character->wanted.reset();
    s.player_records[1].character.reset();
    s.player_records[2].character->wanted = tarn::WantedRecord{6, 4294967295u};
    s.player_vehicle = tarn::simhost::SimVehicle{10, false};
    s.weapon_clip_sizes = {0, 17, -3};
    s.pad_state_bytes[4] = 255;
    s.controllers[1].previous.hud_toggle_button = -32768;
    s.controller_test = {false, true};
    s.zone_name_text = s.makeName(u"Harbour");
    s.zone_name_previous = s.zone_name_text;       // the same buffer
    s.vehicle_name_text = s.makeName(u"Harbour");  // the same text, another buffer
    s.vehicle_name_shown = s.makeName(u"Old \U0001F697");
    s.vehicle_name_previous = s.vehicle_name_shown;
    s.big_message_texts[5].fill(u'W');  // no terminating 0
    s.message_in_use_times[2] = std::numeric_limits<float>::quiet_NaN();
    s.message_slide_values[0] = std::numeric_limits<float>::denorm_min();
    // memcpy, since a string copy would also write a terminator, one byte past the 10-byte buffer.
    std::memcpy(s.onscreen_timer.label, "ABCDEFGHIJ", 10);  // full, no terminating 0
    s.onscreen_counters[1].display_kind = 65535;
    s.onscreen_counters[1].value_text[0] = static_cast<char>(0xE9);
    // Takes effect only at load, so it can be restored because a snapshot is used as the
    // scenario's starting host object.
    s.hud_routines_locked = true;
    // Record 47 lies far into the array, so a snapshot that stopped at the first records would
    // lose it.
    std::byte* r = s.placed_text_records.data() + 47 * tarn::kPlacedTextRecordBytes;
    const float scale[2] = {0.48f, 1.12f};
    std::memcpy(r, scale, sizeof scale);
    r[13] = std::byte{2};  // centre flag byte that is neither 0 nor 1
    r[28] = std::byte{1};
    const char16_t text[] = u"Line";
    // sizeof includes the terminating 0, so five units are copied.
    std::memcpy(r + 44, text, sizeof text);
    return s;
}

std::string varsOf(const SimState& s) {
    std::string out;
    // The writer appends to out, so out has to be declared before it and outlive it.
    tarn::simhost::JsonWriter w(out);
    tarn::simhost::host_vars::write(w, s);
    return out;
}

TEST(TraceJson, SnapshotSeedsAScenarioToTheSameState) {
    const SimState original = unusualState();
    const std::string vars = varsOf(original);
    // These look at the text itself because the round trip cannot notice what the writer drops:
    // both snapshots would lack it and still match.
    ASSERT_NE(vars.find("\"zone_name_previous\": {\"same_as\": \"zone_name_text\"}"), std::string::npos) << vars;
    ASSERT_NE(vars.find("\"vehicle_name_text\": \"Harbour\""), std::string::npos);
    ASSERT_NE(vars.find("\"centre\": 2"), std::string::npos);

    tarn::simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario("{\"frames\": 1, \"host\": " + vars + "}", "seed.json", scenario, error))
        << error;
    SimState seeded;
    tarn::simhost::applyScenarioStart(scenario, seeded);
    // Comparing text also copes with the NaN in the state, which would never compare equal as a
    // number.
    EXPECT_EQ(varsOf(seeded), vars);

    // What the plugin would see, field by field where text cannot show it.
    EXPECT_EQ(seeded.zone_name_previous, seeded.zone_name_text);
    // Both names read "Harbour", so only the ids reveal whether two separate buffers were wrongly
    // merged into one.
    EXPECT_NE(seeded.vehicle_name_text, seeded.zone_name_text);
    EXPECT_EQ(seeded.vehicle_name_previous, seeded.vehicle_name_shown);
    // -0.0f == 0.0f is true, so the sign has to be tested on its own.
    EXPECT_TRUE(std::signbit(seeded.player_records[0].character->record.health));
    EXPECT_EQ(seeded.message_slide_values[0], std::numeric_limits<float>::denorm_min());
    // Compares every byte of every record, including bytes that no named field covers.
    EXPECT_EQ(std::memcmp(seeded.placed_text_records.data(), original.placed_text_records.data(),
                          original.placed_text_records.size()),
              0);
}

// A snapshot taken after the plugin ran, where the plugin wrote the name
// pointers and advanced element state, seeds the same state again.
TEST(TraceJson, SnapshotOfAPluginRunSeedsTheSameState) {
    tarn::simhost::Scenario scenario;
    std::string error;
    // The name changes at frame 3 of 4, so the plugin still runs with the new name before the
    // snapshot is taken.
    ASSERT_TRUE(tarn::simhost::parseScenario(
        R"({"frames": 4, "host": {"zone_name_text": "Harbour", "vehicle_name_text": "Bus",
            "player_vehicle": {"radio_station": 3}, "player_records": [{"player_money": 250}]},
            "timeline": [{"frame": 3, "host": {"zone_name_text": "Docks"}}]})",
        "run.json", scenario, error))
        << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::defaultRunOptions(), error)) << error;
    // runNextFrame returns false once no frame is left; the check after it makes sure that all
    // four ran and the loop did not end early.
    while (runner.runNextFrame()) {}
    EXPECT_EQ(runner.frame(), 4);
    // Taken while the runner is still live; finish() is called only after the last use of its
    // results.
    const std::string vars = varsOf(runner.host().state);

    // The seed has no timeline: "Docks" must come from the snapshot alone.
    tarn::simhost::Scenario seed;
    ASSERT_TRUE(tarn::simhost::parseScenario("{\"frames\": 1, \"host\": " + vars + "}", "seed.json", seed, error))
        << error;
    SimState seeded;
    tarn::simhost::applyScenarioStart(seed, seeded);
    EXPECT_EQ(varsOf(seeded), vars);
    runner.finish();
}

}  // namespace
