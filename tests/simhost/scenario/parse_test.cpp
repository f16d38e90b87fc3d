// Scenario files: what is refused (with the place of the fault), and what
// a valid scenario sets up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simhost/scenario/scenario.h"

namespace {

using tarn::simhost::Scenario;
using tarn::simhost::SimState;

// Checks how scenario JSON is parsed and then applied to a simulated host state. One table-driven
// test hands faulty scenarios to parseScenario and compares the start of each error. The remaining
// tests parse valid text, mostly turn it into a SimState with applyScenarioStart, and read the
// fields back. Some then call host_vars::apply with Stage::timeline on that same state to imitate
// a later frame, so their checks depend on what the earlier steps left there. stateWith bundles
// parsing and applying for tests that only care about host variables.
struct Refusal {
    const char* scenario;
    // Only this much of the error is compared, so an entry may stop where the JSON library's own
    // wording or a long list of field names would follow.
    const char* message;  // the start of the message after "f.json: "
};

// GoogleTest finds this overload by argument-dependent lookup and shows a failing case as its
// JSON. Without it the struct would be printed as raw bytes, which here are just two pointers.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.scenario; }

// TEST_P takes its parameter type from this fixture. Each table entry becomes a test of its own,
// so one failing entry does not hide the others.
class ScenarioRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ScenarioRefusal, NamesTheFilePlaceAndProblem) {
    Scenario s;
    std::string error;
    // Stops here if the scenario is accepted, because the comparison below needs an error message
    // to look at.
    ASSERT_FALSE(tarn::simhost::parseScenario(GetParam().scenario, "f.json", s, error));
    const std::string expected = std::string("f.json: ") + GetParam().message;
    // substr cuts the count down to what is there, so an error shorter than the expected text
    // gives a plain mismatch instead of an exception.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioRefusal,
    ::testing::Values(
        // Not JSON, or not a scenario.
        Refusal{"{\"frames\": 1,}", "at line 1, column 14: invalid JSON: "},
        Refusal{"{\"frames\": 1,\n \"host\": {\"hud_enabled\": 1", "at line 2, column 27: invalid JSON: "},
        Refusal{"{\"frames\": 1, \"frame_step\": 1e400}", "invalid JSON: number overflow parsing '1e400'"},
        Refusal{"{\"frames\": 1, \"host\": {\"frame_step\": -1e400}}",
                "invalid JSON: number overflow parsing '-1e400'"},
        Refusal{"[]", "at $: expected a scenario (an object), got an array"},
        Refusal{"{\"frames\": 1, \"timeline\": [{\"frame\": 1, \"renderer\": \"reboot\"}]}",
                "at $.timeline[0].renderer: expected \"restart\" or \"ready\", got \"reboot\""},
        Refusal{"{\"frames\": 1, \"timeline\": [{\"frame\": 1, \"renderer\": 1}]}",
                "at $.timeline[0].renderer: expected \"restart\" or \"ready\", got an integer"},
        Refusal{"{\"frames\": 1, \"frames\": 2}", "at $.frames: given twice"},
        Refusal{"{\"frames\": 2, \"timeline\": [{\"frame\": 1}, {\"frame\": 2, \"host\": {\"cameras\": [{}, [], "
                "{\"camera_mode\": 1, \"camera_mode\": 2}]}}]}",
                "at $.timeline[1].host.cameras[2].camera_mode: given twice"},
        Refusal{"{}", "at $: a scenario needs its \"frames\""},
        Refusal{"{\"frames\": 1.0}", "at $.frames: expected an integer 0..1000000, got a number with a fraction"},
        Refusal{"{\"frames\": -1}", "at $.frames: -1 is out of range 0..1000000"},
        Refusal{"{\"frames\": 1, \"scren\": [640, 480]}", "at $.scren: unknown key"},
        Refusal{"{\"frames\": 3, \"show_frame\": 4}", "at $.show_frame: 4 is out of range 1..3"},
        Refusal{"{\"frames\": 3, \"show_frame\": 0}", "at $.show_frame: 0 is out of range 1..3"},
        Refusal{"{\"frames\": 0, \"show_frame\": 1}", "at $.show_frame: the scenario runs no frames"},
        Refusal{"{\"frames\": 1, \"screen\": [640]}", "at $.screen: expected [width, height]"},
        Refusal{"{\"frames\": 1, \"screen\": [0, 480]}", "at $.screen[0]: 0 is out of range 1..65535"},
        Refusal{"{\"frames\": 1, \"clock_ms\": 4294967296}", "at $.clock_ms: 4294967296 is out of range 0..4294967295"},
        Refusal{"{\"frames\": 1, \"frame_step\": 1e39}",
                "at $.frame_step: 1e+39 is out of the range of a single-precision float"},
        Refusal{"{\"frames\": 1, \"frame_step\": \"fast\"}", "at $.frame_step: expected a number (or \"inf\""},
        // Unknown variables and fields.
        Refusal{"{\"frames\": 1, \"host\": {\"hud_enable\": 1}}", "at $.host.hud_enable: unknown host variable"},
        Refusal{"{\"frames\": 1, \"host\": {\"keys_down\": [80]}}", "at $.host.keys_down: unknown host variable"},
        Refusal{"{\"frames\": 1, \"host\": {\"player_records\": [{}, {\"character\": {\"helth\": 5}}]}}",
                "at $.host.player_records[1].character.helth: unknown field (the fields are: health, armour,"},
        Refusal{"{\"frames\": 1, \"host\": {\"controllers\": [{\"current\": {\"start\": 1}}]}}",
                "at $.host.controllers[0].current.start: unknown field"},
        // Types.
        Refusal{"{\"frames\": 1, \"host\": {\"screen_width\": \"wide\"}}",
                "at $.host.screen_width: expected an integer -2147483648..2147483647, got a string"},
        Refusal{"{\"frames\": 1, \"host\": {\"hud_enabled\": true}}",
                "at $.host.hud_enabled: expected an integer 0..255, got a boolean"},
        Refusal{"{\"frames\": 1, \"host\": {\"ammo_display_suppressed\": 1}}",
                "at $.host.ammo_display_suppressed: expected a boolean, got an integer"},
        Refusal{"{\"frames\": 1, \"host\": {\"player_vehicle\": 3}}",
                "at $.host.player_vehicle: expected a record (an object)"},
        Refusal{"{\"frames\": 1, \"host\": {\"subtitle_text\": null}}",
                "at $.host.subtitle_text: expected a text, got null"},
        Refusal{"{\"frames\": 1, \"host\": {\"zone_name_text\": 5}}",
                "at $.host.zone_name_text: expected a text, null or {\"same_as\""},
        // Ranges of integers and floats.
        Refusal{"{\"frames\": 1, \"host\": {\"hud_enabled\": 256}}",
                "at $.host.hud_enabled: 256 is out of range 0..255"},
        Refusal{"{\"frames\": 1, \"host\": {\"hud_enabled\": -1}}", "at $.host.hud_enabled: -1 is out of range 0..255"},
        Refusal{"{\"frames\": 1, \"host\": {\"sight_zoom_counter\": 32768}}",
                "at $.host.sight_zoom_counter: 32768 is out of range -32768..32767"},
        Refusal{"{\"frames\": 1, \"host\": {\"host_clock_ms\": -1}}",
                "at $.host.host_clock_ms: -1 is out of range 0..4294967295"},
        Refusal{"{\"frames\": 1, \"host\": {\"radio_display_patch_word\": 65536}}",
                "at $.host.radio_display_patch_word: 65536 is out of range 0..65535"},
        Refusal{"{\"frames\": 1, \"host\": {\"player_records\": [{\"player_money\": 2147483648}]}}",
                "at $.host.player_records[0].player_money: 2147483648 is out of range"},
        Refusal{"{\"frames\": 1, \"host\": {\"message_slide_values\": [0, -3.5e38]}}",
                "at $.host.message_slide_values[1]: -3.5e+38 is out of the range of a single-precision float"},
        Refusal{"{\"frames\": 1, \"host\": {\"placed_text_records\": [{\"font\": 70000}]}}",
                "at $.host.placed_text_records[0].font: 70000 is out of range 0..65535"},
        Refusal{"{\"frames\": 1, \"host\": {\"placed_text_records\": [{\"centre\": 2.5}]}}",
                "at $.host.placed_text_records[0].centre: expected a boolean or an integer 0..255"},
        // Sizes of arrays, colours and text buffers.
        Refusal{"{\"frames\": 1, \"host\": {\"cameras\": [{}, {}, {}, {}]}}",
                "at $.host.cameras: an array of 4 items; there are only 3"},
        Refusal{"{\"frames\": 1, \"host\": {\"controller_test\": [true, false, true]}}",
                "at $.host.controller_test: an array of 3 items; there are only 2"},
        Refusal{"{\"frames\": 1, \"host\": {\"placed_text_records\": [{}, {\"text_colour\": [1, 2, 3]}]}}",
                "at $.host.placed_text_records[1].text_colour: expected a colour [r, g, b, a]"},
        Refusal{"{\"frames\": 1, \"host\": {\"placed_text_records\": [{\"background_colour\": [1, 2, 3, 256]}]}}",
                "at $.host.placed_text_records[0].background_colour[3]: 256 is out of range 0..255"},
        Refusal{"{\"frames\": 1, \"host\": {\"onscreen_timer\": {\"label\": \"\\u20ac\"}}}",
                "at $.host.onscreen_timer.label: character U+20AC is not an 8-bit (Latin-1) character"},
        Refusal{"{\"frames\": 1, \"host\": {\"onscreen_counters\": [{}, {}, {\"label\": \"ABCDEFGHIJK\"}]}}",
                "at $.host.onscreen_counters[2].label: a text of 11 characters does not fit the buffer of 10"},
        Refusal{"{\"frames\": 1, \"host\": {\"weapon_info\": {\"pistol\": 17}}}",
                "at $.host.weapon_info.pistol: a weapon type is a number 0..1023"},
        Refusal{"{\"frames\": 1, \"host\": {\"weapon_info\": 17}}",
                "at $.host.weapon_info: expected an array or an object"},
        // Names.
        Refusal{"{\"frames\": 1, \"host\": {\"zone_name_text\": {\"same_as\": \"subtitle_text\"}}}",
                "at $.host.zone_name_text.same_as: \"subtitle_text\" is not a name variable"},
        Refusal{"{\"frames\": 1, \"host\": {\"zone_name_text\": {\"same_as\": \"zone_name_text\"}}}",
                "at $.host.zone_name_text.same_as: a name cannot be the same as itself"},
        Refusal{"{\"frames\": 1, \"host\": {\"zone_name_previous\": {\"same_as\": \"zone_name_text\"}, "
                "\"vehicle_name_shown\": {\"same_as\": \"zone_name_previous\"}}}",
                "at $.host.vehicle_name_shown.same_as: \"zone_name_previous\" is itself set by same_as here"},
        // Files.
        Refusal{"{\"frames\": 1, \"files\": {\"../outside.ini\": \"x\"}}",
                "at $.files[\"../outside.ini\"]: \"../outside.ini\" may not have . or .. parts"},
        Refusal{"{\"frames\": 1, \"files\": {\"/etc/passwd\": \"x\"}}",
                "at $.files[\"/etc/passwd\"]: \"/etc/passwd\" is not a relative path"},
        Refusal{"{\"frames\": 1, \"files\": {\"C:\\\\game\\\\a.ini\": \"x\"}}",
                "at $.files[\"C:\\\\game\\\\a.ini\"]: \"C:\\game\\a.ini\" may not name a drive"},
        Refusal{"{\"frames\": 1, \"files\": {\"a.ini\": 5}}",
                "at $.files[\"a.ini\"]: expected the file's text or null"},
        // The timeline.
        Refusal{"{\"frames\": 3, \"timeline\": {}}", "at $.timeline: expected an array of timeline entries"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"host\": {}}]}",
                "at $.timeline[0]: a timeline entry needs its \"frame\""},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 4}]}", "at $.timeline[0].frame: 4 is out of range 1..3"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 0}]}", "at $.timeline[0].frame: 0 is out of range 1..3"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 1, \"keys\": [80]}]}",
                "at $.timeline[0].keys: unknown key"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 1}, {\"frame\": 2, \"host\": {\"radar_mode\": 1.5}}]}",
                "at $.timeline[1].host.radar_mode: expected an integer"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 2, \"keys_down\": [80, 256]}]}",
                "at $.timeline[0].keys_down[1]: 256 is out of range 0..255"},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 2, \"files\": {\"a\\\\..\\\\b\": null}}]}",
                "at $.timeline[0].files[\"a\\\\..\\\\b\"]: "},
        Refusal{"{\"frames\": 3, \"timeline\": [{\"frame\": 2, \"host\": {\"hud_routines_locked\": true}}]}",
                "at $.timeline[0].host.hud_routines_locked: takes effect only when the plugin loads"}));

// Applies `host` to a state that starts from the defaults.
SimState stateWith(const std::string& hostJson) {
    // EXPECT_TRUE is used below because ASSERT_TRUE contains a bare return, which does not compile
    // in a function that returns a value. After a refusal the caller therefore still gets a state,
    // and its own checks run too.
    Scenario s;
    std::string error;
    // The argument is pasted in unchanged, so it must be a complete JSON object. "frames" is there
    // because a scenario without it is refused.
    const std::string text = "{\"frames\": 1, \"host\": " + hostJson + "}";
    EXPECT_TRUE(tarn::simhost::parseScenario(text, "f.json", s, error)) << error;
    SimState state;
    // The state is new, so whatever the host object does not name still has its default when the
    // caller looks at it.
    tarn::simhost::applyScenarioStart(s, state);
    return state;
}

// The same Scenario and SimState go through three rounds, so the later rounds also show that
// parsing and applying replace the values of the round before.
TEST(Scenario, TopLevelValuesAndTheirDefaults) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario("{\"frames\": 3}", "f.json", s, error)) << error;
    SimState state;
    tarn::simhost::applyScenarioStart(s, state);
    EXPECT_EQ(state.screen_width, 1920);
    EXPECT_EQ(state.screen_height, 1080);
    // Exact comparison works because both sides come from the same single-precision division. The
    // same holds for the frame step below.
    EXPECT_EQ(state.host_aspect_ratio, 1920.0f / 1080.0f);
    EXPECT_EQ(state.frame_step, 50.0f / 60.0f);
    EXPECT_EQ(state.host_clock_ms, 100000u);
    EXPECT_EQ(tarn::simhost::shownFrame(s), 3);  // pictures open on the last frame

    // The clock is the largest 32-bit unsigned value, so a detour through a signed 32-bit type
    // would show up in the check below.
    ASSERT_TRUE(tarn::simhost::parseScenario(
        "{\"frames\": 3, \"screen\": [1280, 1024], \"frame_step\": 2.5, \"clock_ms\": 4294967295, \"show_frame\": 2}",
        "f.json", s, error))
        << error;
    // Depends on the parsed scenario alone, which is why it can be checked before the scenario is
    // applied.
    EXPECT_EQ(tarn::simhost::shownFrame(s), 2);
    tarn::simhost::applyScenarioStart(s, state);
    EXPECT_EQ(state.screen_width, 1280);
    // 1280 / 1024 is exactly 1.25 in binary, so no tolerance is needed.
    EXPECT_EQ(state.host_aspect_ratio, 1.25f);  // follows the screen
    EXPECT_EQ(state.frame_step, 2.5f);
    EXPECT_EQ(state.host_clock_ms, 4294967295u);

    // The scenario's host has the last word.
    ASSERT_TRUE(tarn::simhost::parseScenario(
        "{\"frames\": 1, \"screen\": [1280, 1024], \"host\": {\"host_aspect_ratio\": 1.5, \"host_clock_ms\": 7}}",
        "f.json", s, error))
        << error;
    // The screen alone would give 1.25 again. Getting 1.5 proves that the host variables are
    // applied after the values derived from the top-level keys, and the clock of 7 shows the same
    // order.
    tarn::simhost::applyScenarioStart(s, state);
    EXPECT_EQ(state.host_aspect_ratio, 1.5f);
    EXPECT_EQ(state.host_clock_ms, 7u);
}

// Lists of records take the length given, cameras are a fixed set addressed by position, and
// weapon_info behaves differently as an object and as an array. The second half applies an entry
// on top of the first result to tell merging from replacing.
TEST(Scenario, RecordsMergeAndListsTakeTheirLength) {
    SimState state = stateWith(
        "{\"player_records\": [{\"player_money\": -5}, {\"character\": null}],"
        " \"player_vehicle\": {\"radio_station\": 11},"
        " \"cameras\": [{}, {\"camera_mode\": 46}],"
        " \"weapon_info\": {\"22\": 17, \"70\": 3}}");
    // Two items were given, so the list has two. This must hold before the items are indexed
    // below.
    ASSERT_EQ(state.player_records.size(), 2u);
    EXPECT_EQ(state.player_records[0].player_money, -5);
    // The first item never mentions its character, yet has one: a missing key leaves the default
    // record in place, while an explicit null, as in the second item, removes it.
    ASSERT_TRUE(state.player_records[0].character);
    EXPECT_EQ(state.player_records[0].character->record.health, 100.0f);  // untouched field keeps its default
    EXPECT_FALSE(state.player_records[1].character);
    ASSERT_TRUE(state.player_vehicle);
    EXPECT_EQ(state.player_vehicle->radio_station, 11);
    EXPECT_TRUE(state.player_vehicle->vehicle_test_character);  // a new record starts from the defaults
    // The empty object before it in the list is a placeholder that changes nothing and only moves
    // the next item to index 1.
    EXPECT_EQ(state.cameras[1].camera_mode, 46);
    // Object keys are weapon types, so the highest one sets the size: type 70 needs indexes 0..70,
    // which makes 71 entries.
    EXPECT_EQ(state.weapon_clip_sizes.size(), 71u);  // grown to hold type 70
    EXPECT_EQ(state.weapon_clip_sizes[22], 17);
    EXPECT_EQ(state.weapon_clip_sizes[70], 3);

    // A timeline entry merges into what the frames before left.
    tarn::simhost::host_vars::apply(
        tarn::simhost::ScenarioJson::parse("{\"player_records\": [{\"character\": {\"wanted\": null, \"armour\": 50}}],"
                                           " \"weapon_info\": [1, 2]}"),
        state, "$.timeline[0].host", tarn::simhost::host_vars::Stage::timeline);
    // The entry lists one record, so the second one is dropped, although the record that stays is
    // merged and not rebuilt.
    ASSERT_EQ(state.player_records.size(), 1u);
    // The money was set at the start and is not named in the entry, so it must survive.
    EXPECT_EQ(state.player_records[0].player_money, -5);
    EXPECT_EQ(state.player_records[0].character->record.armour, 50.0f);
    // null reaches only the nested record: wanted goes away while its character stays and takes
    // the new armour value.
    EXPECT_FALSE(state.player_records[0].character->wanted);
    // Two items cut the table from 71 entries to 2, where the object form above only set single
    // types.
    EXPECT_EQ(state.weapon_clip_sizes, (std::vector<std::int32_t>{1, 2}));  // an array is the whole table
}

// Covers both kinds of text: UTF-16 buffers, and 8-bit buffers with one byte per Latin-1
// character. A text may use the whole buffer, and then no terminator is stored.
TEST(Scenario, TextsFillTheirBuffersUpToCapacity) {
    // 128 characters is exactly the capacity of one big message buffer.
    const std::string full(128, 'M');
    SimState state = stateWith("{\"big_message_texts\": [\"\", \"" + full +
                               "\"], \"subtitle_text\": \"caf\\u00e9 \\ud83d\\ude00\","
                               " \"onscreen_timer\": {\"label\": \"Z\\u00fcrich\", \"time_text\": \"02:15\"}}");
    // A full buffer has no terminating 0: readers stop at its end.
    EXPECT_EQ(std::u16string(state.big_message_texts[1].begin(), state.big_message_texts[1].end()),
              std::u16string(128, u'M'));
    // The list stops at index 1, so the third buffer keeps its empty default.
    EXPECT_EQ(state.big_message_texts[2][0], 0);
    EXPECT_EQ(std::u16string(state.subtitle_text.data()), u"caf\u00e9 \U0001F600");
    // The character U+00FC must arrive as the single byte 0xFC, not as the two bytes of its UTF-8
    // form.
    EXPECT_STREQ(state.onscreen_timer.label, "Z\xfcrich");  // 8-bit texts are Latin-1
    EXPECT_STREQ(state.onscreen_timer.time_text, "02:15");

    // A shorter text clears what a longer one left.
    tarn::simhost::host_vars::apply(tarn::simhost::ScenarioJson::parse("{\"big_message_texts\": [\"\", \"ab\"]}"),
                                    state, "$", tarn::simhost::host_vars::Stage::timeline);
    // If the old 128 letters were only partly overwritten with no 0 after them, this read would
    // run on into the remaining M's.
    EXPECT_EQ(std::u16string(state.big_message_texts[1].data()), u"ab");
    // The last unit shows that the whole rest of the buffer is zeroed, not just the unit after the
    // new text.
    EXPECT_EQ(state.big_message_texts[1][127], 0);
}

// JSON has no number syntax for infinities or NaN, so they are written as strings. The plain
// integer 3 shows that a float variable also takes a number without a fraction.
TEST(Scenario, FloatsAcceptNonFiniteNames) {
    SimState state = stateWith("{\"camera_fade_value\": \"-inf\", \"text_box_offset\": \"nan\", \"frame_step\": 3}");
    EXPECT_TRUE(std::isinf(state.camera_fade_value) && state.camera_fade_value < 0);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(state.text_box_offset));
    EXPECT_EQ(state.frame_step, 3.0f);
}

// Every assignment of a text makes a new buffer: the plugin sees a new
// pointer even for the same text, and {"same_as": NAME} shares a buffer.
TEST(Scenario, NamesMakeANewBufferOnEveryAssignment) {
    // A NameId is an index into state.names, and -1 means no name. Comparing ids therefore tells
    // whether two variables share a buffer, which comparing texts could not.
    SimState state = stateWith("{\"zone_name_text\": \"Harbour\"}");
    const tarn::simhost::NameId first = state.zone_name_text;
    // Must hold before ids are used as indexes; a negative id cast to size_t would become a huge
    // index.
    ASSERT_GE(first, 0);
    EXPECT_EQ(state.zone_name_previous, -1);

    // The state is captured by reference, so the calls build on one another like successive
    // timeline entries. A refused value leaves apply as a ValueError, which would end the test as
    // a failure.
    auto apply = [&state](const char* json) {
        tarn::simhost::host_vars::apply(tarn::simhost::ScenarioJson::parse(json), state, "$",
                                        tarn::simhost::host_vars::Stage::timeline);
    };
    apply("{\"zone_name_text\": \"Harbour\"}");
    // Same text, different id: an assignment must not reuse the buffer because the contents happen
    // to match.
    EXPECT_NE(state.zone_name_text, first);
    EXPECT_EQ(state.names[static_cast<std::size_t>(state.zone_name_text)], u"Harbour");

    apply("{\"radar_mode\": 2}");  // not named: unchanged
    // Starting point for the next step, in which "Docks" has to get yet another buffer.
    const tarn::simhost::NameId second = state.zone_name_text;

    // same_as takes the buffer the source holds once this entry's texts are
    // set, whatever order the keys come in.
    apply("{\"zone_name_previous\": {\"same_as\": \"zone_name_text\"}, \"zone_name_text\": \"Docks\"}");
    EXPECT_NE(state.zone_name_text, second);
    // Taking the source's buffer at the moment the key is met would have given zone_name_previous
    // the older "Harbour" buffer, since its key comes first.
    EXPECT_EQ(state.zone_name_previous, state.zone_name_text);
    // The source here is allowed because zone_name_previous is not itself set by same_as in this
    // entry; it still holds the "Docks" buffer from the call before.
    apply("{\"vehicle_name_shown\": {\"same_as\": \"zone_name_previous\"}, \"zone_name_text\": null}");
    EXPECT_EQ(state.zone_name_text, -1);
    // Clearing zone_name_text only drops that variable's id. The buffer it pointed to stays shared
    // by the other two.
    EXPECT_EQ(state.vehicle_name_shown, state.zone_name_previous);
}

// The named fields of a placed text record land at their byte offsets in
// the host's raw 244-byte layout.
TEST(Scenario, PlacedTextFieldsLandAtTheirOffsets) {
    // The leading empty object leaves record 0 alone, so all values go to record 1. Nearly every
    // field has a value of its own, so that a swapped offset is noticed.
    SimState state = stateWith(
        "{\"placed_text_records\": [{}, {\"text_scale\": [0.5, 1.25], \"text_colour\": [1, 2, 3, 4],"
        " \"option_a\": true, \"centre\": 7, \"background\": false, \"option_b\": 1, \"centre_width\": 300,"
        " \"background_colour\": [5, 6, 7, 8], \"proportional\": true, \"right_align\": 9, \"font\": 513,"
        " \"x\": 320.5, \"y\": -4, \"text\": \"Hi\"}]}");
    // Record 1 starts one record length, 244 bytes, into the raw storage; all offsets below count
    // from here.
    const std::byte* r = state.placed_text_records.data() + tarn::kPlacedTextRecordBytes;
    // Copies the bytes out because the storage is a plain byte array. Reading it through a float
    // pointer would break the aliasing rules and might be misaligned.
    auto f32 = [r](std::size_t at) {
        float v;
        std::memcpy(&v, r + at, sizeof v);
        return v;
    };
    auto u8 = [r](std::size_t at) { return std::to_integer<int>(r[at]); };
    EXPECT_EQ(f32(0), 0.5f);
    EXPECT_EQ(f32(4), 1.25f);
    EXPECT_EQ((std::array{u8(8), u8(9), u8(10), u8(11)}), (std::array{1, 2, 3, 4}));
    // true and false become 1 and 0, but a number is stored as given: the 7 for centre must not be
    // reduced to 1.
    EXPECT_EQ((std::array{u8(12), u8(13), u8(14), u8(15)}), (std::array{1, 7, 0, 1}));
    // Given as the integer 300 but stored as a float.
    EXPECT_EQ(f32(20), 300.0f);
    EXPECT_EQ((std::array{u8(24), u8(25), u8(26), u8(27)}), (std::array{5, 6, 7, 8}));
    EXPECT_EQ(u8(28), 1);
    EXPECT_EQ(u8(30), 9);
    // 513 is 0x0201. Its two bytes differ and neither is zero, so a lost or swapped byte changes
    // the result.
    std::uint16_t font;
    std::memcpy(&font, r + 32, sizeof font);
    EXPECT_EQ(font, 513);
    EXPECT_EQ(f32(36), 320.5f);
    EXPECT_EQ(f32(40), -4.0f);
    // Three units, not two, so that the terminator after "Hi" is compared as well. The explicit
    // length in the expected string keeps its 0 from being cut off.
    char16_t text[3];
    std::memcpy(text, r + 44, sizeof text);
    EXPECT_EQ(std::u16string(text, 3), std::u16string(u"Hi\0", 3));
    // Bytes no field covers, and the other records, stay zero.
    for (std::size_t at : {16, 17, 18, 19, 29, 31, 34, 35}) EXPECT_EQ(u8(at), 0) << at;
    // One index walks records 0 and 2 together, the neighbours on either side of the record
    // written, so a write past either end of it is caught.
    for (std::size_t i = 0; i < tarn::kPlacedTextRecordBytes; ++i) {
        EXPECT_EQ(std::to_integer<int>(state.placed_text_records[i]), 0) << i;
        EXPECT_EQ(std::to_integer<int>(state.placed_text_records[2 * tarn::kPlacedTextRecordBytes + i]), 0) << i;
    }
}

// Frames 4, 2, 4 in the file have to come out as 2, 4, 4. The different key codes tell the two
// entries for frame 4 apart.
TEST(Scenario, TimelineRunsInFrameOrder) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(tarn::simhost::parseScenario(
        "{\"frames\": 5, \"timeline\": [{\"frame\": 4, \"keys_down\": [1]}, {\"frame\": 2, \"keys_down\": [2]},"
        " {\"frame\": 4, \"keys_down\": [3]}]}",
        "f.json", s, error))
        << error;
    // The entries are indexed below, so the count has to be right before going on.
    ASSERT_EQ(s.timeline.size(), 3u);
    EXPECT_EQ(s.timeline[0].frame, 2);
    // The path keeps the entry's position in the file, not its sorted position, so an error found
    // while running still points at the right place in the text.
    EXPECT_EQ(s.timeline[0].json_path, "$.timeline[1]");
    EXPECT_EQ(*s.timeline[1].keys_down, std::vector<std::int32_t>{1});  // one frame's entries keep file order
    EXPECT_EQ(*s.timeline[2].keys_down, std::vector<std::int32_t>{3});
}

// The table above refuses this variable in a timeline when the start did not set it. Here the
// entry repeats the start value, changes nothing, and is accepted.
TEST(Scenario, LoadOnlyVariableMayRepeatItsValueInTheTimeline) {
    Scenario s;
    std::string error;
    EXPECT_TRUE(
        tarn::simhost::parseScenario("{\"frames\": 2, \"host\": {\"hud_routines_locked\": true},"
                                     " \"timeline\": [{\"frame\": 2, \"host\": {\"hud_routines_locked\": true}}]}",
                                     "f.json", s, error))
        << error;
}

}  // namespace
