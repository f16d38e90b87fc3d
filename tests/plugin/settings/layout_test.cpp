// The layout record: layout keys, the colour preset RADAR_TYPE selects, and
// the settings files shipped in the default game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/settings/hud_layout.h"
#include "simhost/files/temp_folder.h"
#include "tests/support/host_fixture.h"

namespace tarn {

// Readable failure messages: every field, in record order.
static void PrintTo(const Rgba& c, std::ostream* os) { *os << +c.r << ' ' << +c.g << ' ' << +c.b << ' ' << +c.a; }
// GoogleTest finds these overloads by argument-dependent lookup, so they have to be in the same
// namespace as the types they print. Each stands before the overloads that call it.
static void PrintTo(const FloatPair& p, std::ostream* os) { *os << p.x << ' ' << p.y; }
// Prints each colour as four numbers in brackets, such as "(89 115 150 255)". The list is kept by
// hand: a colour added to the palette shows in failure messages only once it is added here as
// well.
static void PrintTo(const HudPalette& p, std::ostream* os) {
    for (const Rgba* c :
         {&p.MONEY_COLOR, &p.AMMO_COLOR, &p.AMMO_CLIP_COLOR, &p.WANTED_COLOR, &p.ZONE_COLOR, &p.VEHICLE_COLOR,
          &p.CLOCK_COLOR, &p.TIMER_COLOR, &p.COUNTER_COLOR, &p.RADAR_HEALTH_COLOR, &p.RADAR_ARMOR_COLOR,
          &p.BIGMESSAGE_COLOR, &p.ODDJOB_COLOR, &p.ODDJOB2_COLOR, &p.MISSIONTITLE_COLOR}) {
        *os << '(';
        PrintTo(*c, os);
        *os << ") ";
    }
}
// Values are printed mostly without their names, so a difference between two records is found by
// its position in the list. Pairs and single floats go through separate loops, which is why the
// loops break off wherever the type changes in the record.
static void PrintTo(const HudLayout& l, std::ostream* os) {
    for (const FloatPair* p : {&l.HUD_SCALE, &l.AMMO_SCALE, &l.BIGTEXT_SCALE, &l.SUBTEXT_SCALE}) {
        PrintTo(*p, os);
        *os << ", ";
    }
    for (float f : {l.ZONE_BOTTOM, l.ZONE_RIGHT, l.VEHICLE_BOTTOM, l.VEHICLE_RIGHT, l.MISSION_BOTTOM, l.MISSION_RIGHT,
                    l.CLOCK_SLANT}) {
        *os << f << ", ";
    }
    PrintTo(l.CLOCK_SCALE, os);
    *os << ", ";
    for (float f :
         {l.SUBTITLE_BOTTOM, l.ODDJOB_CENTRE, l.ODDJOB_RESULT_CENTRE, l.WEAPON_AMMO_POS_TOP, l.WEAPON_AMMO_POS_RIGHT,
          l.WEAPON_ICON_POS_TOP, l.WEAPON_ICON_POS_RIGHT, l.WEAPON_ICON_SCALE, l.WEAPON_AMMO_TRANSITION_GAP,
          l.MONEY_POS_TOP, l.MONEY_POS_RIGHT, l.WANTED_POS_TOP, l.WANTED_POS_RIGHT}) {
        *os << f << ", ";
    }
    PrintTo(l.WANTED_STAR_SCALE, os);
    *os << ", " << l.WANTED_STAR_SPACE << ", " << l.RADIO_ICON_SPACE << ", " << l.TEXT_BOX_WIDTH << ", ";
    PrintTo(l.TEXT_BOX_TEXT_SCALE, os);
    *os << ", " << l.MISSIONTIMERS_POS_BOTTOM << ", " << l.MISSIONTIMERS_POS_RIGHT << ", " << l.MISSIONTIMERS_SLANT
        << ", ";
    PrintTo(l.MISSIONTIMERS_SCALE, os);
    *os << ", RADAR_TYPE " << l.RADAR_TYPE << ", USING_CLASSIC_AXIS " << l.USING_CLASSIC_AXIS << ", colours ";
    PrintTo(l.colours, os);
    *os << ", RELOAD_SETTINGS " << l.RELOAD_SETTINGS;
}

}  // namespace tarn

namespace {

namespace fs = std::filesystem;
using tarn::HudLayout;
using tarn::HudPalette;
using tarn::Rgba;

// Spelled out here and not taken from the plugin, so a change to the plugin's own defaults makes
// the tests fail. The tests start from this palette and change only the channels that a preset
// file gives.
constexpr HudPalette kDefaultPalette{
    .MONEY_COLOR = {89, 115, 150, 255},
    .AMMO_COLOR = {255, 255, 255, 255},
    .AMMO_CLIP_COLOR = {100, 100, 100, 255},
    .WANTED_COLOR = {193, 164, 120, 255},
    .ZONE_COLOR = {152, 154, 82, 255},
    .VEHICLE_COLOR = {194, 165, 120, 255},
    .CLOCK_COLOR = {194, 165, 120, 255},
    .TIMER_COLOR = {186, 101, 50, 255},
    .COUNTER_COLOR = {0, 106, 164, 255},
    .RADAR_HEALTH_COLOR = {186, 101, 50, 255},
    .RADAR_ARMOR_COLOR = {124, 140, 95, 255},
    .BIGMESSAGE_COLOR = {85, 119, 133, 255},
    .ODDJOB_COLOR = {89, 115, 150, 255},
    .ODDJOB2_COLOR = {156, 91, 40, 255},
    .MISSIONTITLE_COLOR = {220, 172, 2, 255},
};

// The record expected when neither file gives a value, again written out independently of the
// plugin. Both numbers of a pair matter on their own: with "HUD_SCALE = 0.5" the second stays
// 0.859. RADAR_TYPE 4 means that the Dovra preset is the one asked for when the layout names none.
constexpr HudLayout kDefaultLayout{
    .HUD_SCALE = {0.44f, 0.859f},
    .AMMO_SCALE = {0.4263f, 0.82f},
    .BIGTEXT_SCALE = {0.45f, 1.0f},
    .SUBTEXT_SCALE = {0.3739f, 0.7245f},
    .ZONE_BOTTOM = 40.0f,
    .ZONE_RIGHT = 32.0f,
    .VEHICLE_BOTTOM = 60.0f,
    .VEHICLE_RIGHT = 32.0f,
    .MISSION_BOTTOM = 40.0f,
    .MISSION_RIGHT = 20.0f,
    .CLOCK_SLANT = 4.0f,
    .CLOCK_SCALE = {0.31f, 0.6f},
    .SUBTITLE_BOTTOM = 50.0f,
    .ODDJOB_CENTRE = 40.0f,
    .ODDJOB_RESULT_CENTRE = 20.0f,
    .WEAPON_AMMO_POS_TOP = 75.0f,
    .WEAPON_AMMO_POS_RIGHT = 32.0f,
    .WEAPON_ICON_POS_TOP = 60.0f,
    .WEAPON_ICON_POS_RIGHT = 25.0f,
    .WEAPON_ICON_SCALE = 114.0f,
    .WEAPON_AMMO_TRANSITION_GAP = 20.0f,
    .MONEY_POS_TOP = 30.0f,
    .MONEY_POS_RIGHT = 33.0f,
    .WANTED_POS_TOP = 40.0f,
    .WANTED_POS_RIGHT = 62.0f,
    .WANTED_STAR_SCALE = {33.33f, 33.33f},
    .WANTED_STAR_SPACE = 30.0f,
    .RADIO_ICON_SPACE = 10.0f,
    .TEXT_BOX_WIDTH = 50.0f,
    .TEXT_BOX_TEXT_SCALE = {0.3739f, 0.7245f},
    .MISSIONTIMERS_POS_BOTTOM = 115.0f,
    .MISSIONTIMERS_POS_RIGHT = 65.0f,
    .MISSIONTIMERS_SLANT = 2.0f,
    .MISSIONTIMERS_SCALE = {0.31f, 0.6f},
    .RADAR_TYPE = 4,
    .USING_CLASSIC_AXIS = false,
    .colours = kDefaultPalette,
    .RELOAD_SETTINGS = 0,
};

// Paths relative to the game folder, in the exact spelling the settings reader asks for. The tests
// compare requests with them unchanged; only the helpers that touch the disk pass them through
// slashed().
constexpr const char* kLayout = tarn::asset_path::kLayout.text;
constexpr const char* kTarn = tarn::asset_path::kTarnPreset.text;
constexpr const char* kSorv = tarn::asset_path::kSorvPreset.text;
constexpr const char* kPralo = tarn::asset_path::kPraloPreset.text;
constexpr const char* kDovra = tarn::asset_path::kDovraPreset.text;

// In the order of the palette's fields, which EveryKeyFillsItsOwnField depends on: it gives the
// key at index i the channels expected of the field at that position. The shipped presets must
// hold these keys and no others.
const char* const kColourKeys[] = {
    "MONEY_COLOR",       "AMMO_COLOR",       "AMMO_CLIP_COLOR", "WANTED_COLOR",  "ZONE_COLOR",
    "VEHICLE_COLOR",     "CLOCK_COLOR",      "TIMER_COLOR",     "COUNTER_COLOR", "RADAR_HEALTH_COLOR",
    "RADAR_ARMOR_COLOR", "BIGMESSAGE_COLOR", "ODDJOB_COLOR",    "ODDJOB2_COLOR", "MISSIONTITLE_COLOR",
};

// Turns backslashes into forward slashes. Elsewhere than on Windows a backslash is an ordinary
// character in a file name, so the whole path would name a single file; the forward slash
// separates folders on Windows as well.
std::string slashed(std::string_view relative) {
    std::string out(relative);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// A game folder of its own; reads the settings from it as the plugin does.
class SettingsFolder : public ::testing::Test {
protected:
    // A folder that could not be made ends the test here, before anything is written relative to
    // an empty path.
    void SetUp() override {
        std::string error;
        folder_ = tarn::simhost::makeTempFolder("tarnhud-layout-", error);
        ASSERT_FALSE(folder_.empty()) << error;
    }
    void TearDown() override {
        // With an error code, a removal that fails does not throw and leaves the test's result
        // alone.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Creates the folders on the way, so a test can write any of the relative paths first. An
    // existing file is replaced whole, which lets a loop over cases rewrite the same file.
    void write(std::string_view relative, const std::string& text) {
        const fs::path p = folder_ / slashed(relative);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Four preset files, each with its own MONEY_COLOR red channel.
    void writePresets() {
        // Only three channels are given, so alpha comes from the default of 255. The red channel
        // tells which of the four files was really read.
        write(kTarn, "MONEY_COLOR = 1 0 0\n");
        write(kSorv, "MONEY_COLOR = 2 0 0\n");
        write(kPralo, "MONEY_COLOR = 3 0 0\n");
        write(kDovra, "MONEY_COLOR = 4 0 0\n");
    }
    // Runs the reader with a callback that turns a relative path into one in this folder. The list
    // of requests is cleared first, so afterwards it holds those of this one call.
    HudLayout read() {
        requested.clear();
        return tarn::readSettings([this](std::string_view relative) {
            // Recorded as asked for, before slashed() changes it, so it can be compared directly
            // with the path constants.
            requested.emplace_back(relative);
            return (folder_ / slashed(relative)).string();
        });
    }

    fs::path folder_;
    // The relative paths requested by the latest read(), in the order they were asked for.
    std::vector<std::string> requested;
};

// An empty file is present but sets nothing, so RADAR_TYPE stays 4 and the Dovra preset applies.
// Its "4 0 0" replaces three channels of MONEY_COLOR and leaves alpha at 255.
TEST_F(SettingsFolder, EmptyLayoutFileGivesExactlyTheDefaultsAndTheDovraPreset) {
    writePresets();
    write(kLayout, "");
    HudLayout expected = kDefaultLayout;
    expected.colours.MONEY_COLOR = {4, 0, 0, 255};
    EXPECT_EQ(read(), expected);
    // Exactly two requests, the layout first, since its RADAR_TYPE decides which preset is read;
    // the other three presets are not asked for.
    EXPECT_EQ(requested, (std::vector<std::string>{kLayout, kDovra}));
}

// Each file can be absent without affecting the other: first both are missing, then only the
// presets, then only the layout.
TEST_F(SettingsFolder, MissingFilesGiveDefaults) {
    EXPECT_EQ(read(), kDefaultLayout);

    write(kLayout, "HUD_SCALE = 0.5\nRELOAD_SETTINGS = 116\n");
    HudLayout expected = kDefaultLayout;
    // One number was given for a pair, so the second keeps its default.
    expected.HUD_SCALE = {0.5f, 0.859f};
    expected.RELOAD_SETTINGS = 116;
    EXPECT_EQ(read(), expected);

    // With the layout gone, 0.5 and 116 from the step before must not linger, and the default type
    // 4 still leads to the Dovra preset.
    fs::remove(folder_ / slashed(kLayout));
    writePresets();
    expected = kDefaultLayout;
    expected.colours.MONEY_COLOR = {4, 0, 0, 255};
    EXPECT_EQ(read(), expected);
}

// The values differ from field to field and from the defaults, so a key stored in its neighbour's
// field, or not read at all, shows up. The fractions .5 and .25 are exact in binary.
TEST_F(SettingsFolder, EveryKeyFillsItsOwnField) {
    write(kLayout,
          "HUD_SCALE = 1.5 1.25\n"
          "AMMO_SCALE = 2.5 2.25\n"
          "BIGTEXT_SCALE = 3.5 3.25\n"
          "SUBTEXT_SCALE = 4.5 4.25\n"
          "ZONE_BOTTOM = 5\n"
          "ZONE_RIGHT = 6\n"
          "VEHICLE_BOTTOM = 7\n"
          "VEHICLE_RIGHT = 8\n"
          "MISSION_BOTTOM = 9\n"
          "MISSION_RIGHT = 10\n"
          "CLOCK_SLANT = 11\n"
          "CLOCK_SCALE = 12.5 12.25\n"
          "SUBTITLE_BOTTOM = 13\n"
          "ODDJOB_CENTRE = 14\n"
          "ODDJOB_RESULT_CENTRE = 15\n"
          "WEAPON_AMMO_POS_TOP = 16\n"
          "WEAPON_AMMO_POS_RIGHT = 17\n"
          "WEAPON_ICON_POS_TOP = 18\n"
          "WEAPON_ICON_POS_RIGHT = 19\n"
          "WEAPON_ICON_SCALE = 20\n"
          "WEAPON_AMMO_TRANSITION_GAP = 21\n"
          "MONEY_POS_TOP = 22\n"
          "MONEY_POS_RIGHT = 23\n"
          "WANTED_POS_TOP = 24\n"
          "WANTED_POS_RIGHT = 25\n"
          "WANTED_STAR_SCALE = 26.5 26.25\n"
          "WANTED_STAR_SPACE = 27\n"
          "RADIO_ICON_SPACE = 28\n"
          "TEXT_BOX_WIDTH = 29\n"
          "TEXT_BOX_TEXT_SCALE = 30.5 30.25\n"
          "MISSIONTIMERS_POS_BOTTOM = 31\n"
          "MISSIONTIMERS_POS_RIGHT = 32\n"
          "MISSIONTIMERS_SLANT = 33\n"
          "MISSIONTIMERS_SCALE = 34.5 34.25\n"
          "RADAR_TYPE = 3\n"
          "USING_CLASSIC_AXIS = 1\n"
          "RELOAD_SETTINGS = 117\n");
    std::string preset;
    // For index 0 this writes "1 101 201 41" and for index 14 "15 115 215 55". The four channel
    // ranges do not overlap and stay below 256, so swapped channels or swapped colours show and
    // nothing is cut to 8 bits.
    for (int i = 0; i < 15; ++i) {
        preset += std::string(kColourKeys[i]) + " = " + std::to_string(i + 1) + " " + std::to_string(i + 101) + " " +
                  std::to_string(i + 201) + " " + std::to_string(i + 41) + "\n";
    }
    // Goes to the Pralo file because the layout above sets RADAR_TYPE = 3; in another preset file
    // the colours would not be read.
    write(kPralo, preset);

    // Designated initializers have to follow the order in which the fields are declared, so a
    // field moved in the record has to move here too.
    const HudLayout expected{
        .HUD_SCALE = {1.5f, 1.25f},
        .AMMO_SCALE = {2.5f, 2.25f},
        .BIGTEXT_SCALE = {3.5f, 3.25f},
        .SUBTEXT_SCALE = {4.5f, 4.25f},
        .ZONE_BOTTOM = 5,
        .ZONE_RIGHT = 6,
        .VEHICLE_BOTTOM = 7,
        .VEHICLE_RIGHT = 8,
        .MISSION_BOTTOM = 9,
        .MISSION_RIGHT = 10,
        .CLOCK_SLANT = 11,
        .CLOCK_SCALE = {12.5f, 12.25f},
        .SUBTITLE_BOTTOM = 13,
        .ODDJOB_CENTRE = 14,
        .ODDJOB_RESULT_CENTRE = 15,
        .WEAPON_AMMO_POS_TOP = 16,
        .WEAPON_AMMO_POS_RIGHT = 17,
        .WEAPON_ICON_POS_TOP = 18,
        .WEAPON_ICON_POS_RIGHT = 19,
        .WEAPON_ICON_SCALE = 20,
        .WEAPON_AMMO_TRANSITION_GAP = 21,
        .MONEY_POS_TOP = 22,
        .MONEY_POS_RIGHT = 23,
        .WANTED_POS_TOP = 24,
        .WANTED_POS_RIGHT = 25,
        .WANTED_STAR_SCALE = {26.5f, 26.25f},
        .WANTED_STAR_SPACE = 27,
        .RADIO_ICON_SPACE = 28,
        .TEXT_BOX_WIDTH = 29,
        .TEXT_BOX_TEXT_SCALE = {30.5f, 30.25f},
        .MISSIONTIMERS_POS_BOTTOM = 31,
        .MISSIONTIMERS_POS_RIGHT = 32,
        .MISSIONTIMERS_SLANT = 33,
        .MISSIONTIMERS_SCALE = {34.5f, 34.25f},
        .RADAR_TYPE = 3,
        .USING_CLASSIC_AXIS = true,
        .colours =
            {
                .MONEY_COLOR = {1, 101, 201, 41},
                .AMMO_COLOR = {2, 102, 202, 42},
                .AMMO_CLIP_COLOR = {3, 103, 203, 43},
                .WANTED_COLOR = {4, 104, 204, 44},
                .ZONE_COLOR = {5, 105, 205, 45},
                .VEHICLE_COLOR = {6, 106, 206, 46},
                .CLOCK_COLOR = {7, 107, 207, 47},
                .TIMER_COLOR = {8, 108, 208, 48},
                .COUNTER_COLOR = {9, 109, 209, 49},
                .RADAR_HEALTH_COLOR = {10, 110, 210, 50},
                .RADAR_ARMOR_COLOR = {11, 111, 211, 51},
                .BIGMESSAGE_COLOR = {12, 112, 212, 52},
                .ODDJOB_COLOR = {13, 113, 213, 53},
                .ODDJOB2_COLOR = {14, 114, 214, 54},
                .MISSIONTITLE_COLOR = {15, 115, 215, 55},
            },
        .RELOAD_SETTINGS = 117,
    };
    EXPECT_EQ(read(), expected);
}

// A value that cannot be read leaves its field at the default without disturbing the other keys.
TEST_F(SettingsFolder, UnreadableValuesAndPartPairsKeepTheDefaults) {
    write(kLayout,
          "HUD_SCALE = 0.5\n"
          "AMMO_SCALE = 0.5, 0.9\n"
          "BIGTEXT_SCALE = big\n"
          "ZONE_BOTTOM = 40px\n"
          "ZONE_RIGHT = \"12\"\n"
          "VEHICLE_BOTTOM =\n"
          "WANTED_STAR_SCALE = 20\n"
          "Money_Pos_Top = 99\n");
    // Only three fields change. "0.5, 0.9" stops at the comma and replaces just the first number,
    // "40px" reads as 40, which is the default anyway, and the quoted 12 is no number, so 32
    // stays. Money_Pos_Top differs in case from the real key and is not looked at.
    HudLayout expected = kDefaultLayout;
    expected.HUD_SCALE = {0.5f, 0.859f};
    expected.AMMO_SCALE = {0.5f, 0.82f};
    expected.WANTED_STAR_SCALE = {20.0f, 33.33f};
    EXPECT_EQ(read(), expected);
}

// Three outcomes: a readable number is taken as it is; a value that is no number but counts as
// true gives -1; no value, or one of the false words, gives 0. So "F5" and the too large
// 99999999999 give -1, while "0x74" gives 0 because its leading 0 is read as the number.
TEST_F(SettingsFolder, ReloadSettingsValues) {
    struct Case {
        const char* line;  // null: no such line
        std::int32_t expected;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"RELOAD_SETTINGS = 116", 116},
        {"RELOAD_SETTINGS = true", -1},
        {"RELOAD_SETTINGS = yes", -1},
        {"RELOAD_SETTINGS = F5", -1},
        {"RELOAD_SETTINGS = -1", -1},
        {"RELOAD_SETTINGS = 99999999999", -1},
        {"RELOAD_SETTINGS = 0", 0},
        {"RELOAD_SETTINGS = no", 0},
        {"RELOAD_SETTINGS = NO", 0},
        {"RELOAD_SETTINGS =", 0},
        {"RELOAD_SETTINGS # off for now", 0},
        {"RELOAD_SETTINGS = 0x74", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "(no line)");
        // The folder is shared by all cases, so the file is rewritten each time; the case without
        // a line gets an empty file and not the previous case's line.
        write(kLayout, c.line != nullptr ? std::string(c.line) + "\n" : "");
        EXPECT_EQ(read().RELOAD_SETTINGS, c.expected);
    }
}

// The boolean rules seen through the layout: no line, no value or one of the exact false words
// gives false, and other text gives true. "Off" is not among those words and so switches the axis
// on.
TEST_F(SettingsFolder, UsingClassicAxisValues) {
    struct Case {
        const char* line;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false},
        {"USING_CLASSIC_AXIS = 1", true},
        {"USING_CLASSIC_AXIS = FALSE", false},
        {"USING_CLASSIC_AXIS = Off", true},
        {"USING_CLASSIC_AXIS = 0", false},
        {"USING_CLASSIC_AXIS = no", false},
        {"USING_CLASSIC_AXIS =", false},
        {"USING_CLASSIC_AXIS = yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "(no line)");
        write(kLayout, c.line != nullptr ? std::string(c.line) + "\n" : "");
        EXPECT_EQ(read().USING_CLASSIC_AXIS, c.expected);
    }
}

// Types 1 to 4 each have a preset; any other number falls back to Dovra for the file, yet the
// record keeps the number as read, such as 0, 5 or -1.
TEST_F(SettingsFolder, RadarTypeSelectsThePresetFile) {
    struct Case {
        const char* line;
        std::int32_t radarType;
        const char* preset;
        std::uint8_t moneyRed;
    };
    // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and select the Tarn preset, but it
    // counts as no number and gives the default 4. "2.9" is read up to the dot and selects type 2.
    const Case cases[] = {
        {nullptr, 4, kDovra, 4},
        {"RADAR_TYPE = 1", 1, kTarn, 1},
        {"RADAR_TYPE = 2", 2, kSorv, 2},
        {"RADAR_TYPE = 3", 3, kPralo, 3},
        {"RADAR_TYPE = 4", 4, kDovra, 4},
        {"RADAR_TYPE = 0", 0, kDovra, 4},
        {"RADAR_TYPE = 5", 5, kDovra, 4},
        {"RADAR_TYPE = -1", -1, kDovra, 4},
        {"RADAR_TYPE = 2.9", 2, kSorv, 2},
        {"RADAR_TYPE = two", 4, kDovra, 4},
        {"RADAR_TYPE = 4294967297", 4, kDovra, 4},
    };
    writePresets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "(no line)");
        write(kLayout, c.line != nullptr ? std::string(c.line) + "\n" : "");
        const HudLayout layout = read();
        EXPECT_EQ(layout.RADAR_TYPE, c.radarType);
        EXPECT_EQ(layout.colours.MONEY_COLOR, (Rgba{c.moneyRed, 0, 0, 255}));
        // The colour shows which file's content arrived; this shows that no other preset was asked
        // for along the way.
        EXPECT_EQ(requested, (std::vector<std::string>{kLayout, c.preset}));
    }
}

// The folder has no layout file, so the default type applies and the Dovra preset is the one read.
TEST_F(SettingsFolder, PresetValuesReplaceLeadingChannels) {
    write(kDovra,
          "MONEY_COLOR = 255 0 0\n"
          "AMMO_COLOR = 255 0 0 128\n"
          "AMMO_CLIP_COLOR = grey\n"
          "WANTED_COLOR = 10 20\n"
          "ZONE_COLOR = 300 -1 0 256\n"
          "VEHICLE_COLOR =\n");
    // WANTED_COLOR takes 10 and 20 and keeps blue 120 and alpha 255. In ZONE_COLOR only the low 8
    // bits count: 300 becomes 44, -1 becomes 255 and 256 becomes 0. "grey" and the empty value
    // change nothing.
    HudPalette expected = kDefaultPalette;
    expected.MONEY_COLOR = {255, 0, 0, 255};
    expected.AMMO_COLOR = {255, 0, 0, 128};
    expected.WANTED_COLOR = {10, 20, 120, 255};
    expected.ZONE_COLOR = {44, 255, 0, 0};
    EXPECT_EQ(read().colours, expected);
}

// A colour in the layout file and a scale in the preset file are both ignored. RADAR_TYPE = 1
// inside the preset comes too late to select another file and does not alter the field either.
TEST_F(SettingsFolder, KeysOnlyCountInTheirOwnFile) {
    write(kLayout, "MONEY_COLOR = 1 2 3 4\nRADAR_TYPE = 4\n");
    write(kDovra, "HUD_SCALE = 0.9 0.9\nRADAR_TYPE = 1\nMISSIONTITLE_COLOR = 9 9 9 9\n");
    HudLayout expected = kDefaultLayout;
    expected.colours.MISSIONTITLE_COLOR = {9, 9, 9, 9};
    EXPECT_EQ(read(), expected);
}

// loadSettings itself, on the folder of a running simulated host: the real
// paths, and every field rewritten on every call.
TEST(LoadSettings, FollowsEditsOfBothFilesFromOneLoadToTheNext) {
    tarn::test::PluginHost game;
    game.load();
    // Two presets with different colours, so the step from type 1 to type 2 shows in MONEY_COLOR.
    game.writeFile(kTarn, "MONEY_COLOR = 1 1 1 1\n");
    game.writeFile(kSorv, "MONEY_COLOR = 2 2 2 2\n");

    game.writeFile(kLayout, "RADAR_TYPE = 1\nHUD_SCALE = 0.5 0.6\nRELOAD_SETTINGS = 116\n");
    // The result goes into the global g_layout, which each later call overwrites.
    tarn::loadSettings();
    EXPECT_EQ(tarn::g_layout.RADAR_TYPE, 1);
    EXPECT_EQ(tarn::g_layout.HUD_SCALE, (tarn::FloatPair{0.5f, 0.6f}));
    EXPECT_EQ(tarn::g_layout.RELOAD_SETTINGS, 116);
    EXPECT_EQ(tarn::g_layout.colours.MONEY_COLOR, (Rgba{1, 1, 1, 1}));

    // RELOAD_SETTINGS is gone and HUD_SCALE is unreadable. Both must return to their defaults, 0
    // and the default pair, and not keep 116 and 0.5 0.6 from the load before.
    game.writeFile(kLayout, "RADAR_TYPE = 2\nHUD_SCALE = wide\n");
    tarn::loadSettings();
    EXPECT_EQ(tarn::g_layout.RADAR_TYPE, 2);
    EXPECT_EQ(tarn::g_layout.HUD_SCALE, kDefaultLayout.HUD_SCALE);
    EXPECT_EQ(tarn::g_layout.RELOAD_SETTINGS, 0);
    EXPECT_EQ(tarn::g_layout.colours.MONEY_COLOR, (Rgba{2, 2, 2, 2}));

    // One channel only: the other three must come from the defaults 115, 150 and 255, not from the
    // 2s loaded a moment ago.
    game.writeFile(kSorv, "MONEY_COLOR = 3\n");
    tarn::loadSettings();
    EXPECT_EQ(tarn::g_layout.colours.MONEY_COLOR, (Rgba{3, 115, 150, 255}));

    // Bytes of the same length, only the preset changed: read anew all the same.
    game.writeFile(kSorv, "MONEY_COLOR = 4\n");
    tarn::loadSettings();
    EXPECT_EQ(tarn::g_layout.colours.MONEY_COLOR, (Rgba{4, 115, 150, 255}));
    // The layout file was left alone, and its type still selects the preset just edited.
    EXPECT_EQ(tarn::g_layout.RADAR_TYPE, 2);

    // Without a layout the type goes back to 4, so the Dovra preset has to be removed too for the
    // whole record to equal the defaults. The two presets written above still exist but are not
    // selected.
    game.removeFile(kLayout);
    game.removeFile(kDovra);
    tarn::loadSettings();
    EXPECT_EQ(tarn::g_layout, kDefaultLayout);
}

// The settings files shipped in the default game folder.
class ShippedSettings : public ::testing::Test {
protected:
    // Points into the source tree, so the tests read the files that are shipped and not a copy.
    // Being static, it can be handed to readSettings as a plain function.
    static std::string path(std::string_view relative) {
        return std::string(TARNHUD_SOURCE_DIR) + "/gamefiles/" + slashed(relative);
    }
};

// Ties the shipped files to the defaults: changing a value in the layout or in the Dovra preset
// means changing the default as well.
TEST_F(ShippedSettings, ReadToExactlyTheDefaults) {
    EXPECT_EQ(tarn::readSettings(path), kDefaultLayout);

    tarn::SettingsFile layout(path(kLayout));
    // A key with an empty value would silently fall back to its default and pass the check above,
    // so each entry must carry a value. A line of blanks alone fails here too, as it gives an
    // entry with an empty key and value.
    for (const tarn::SettingsEntry& e : layout.entries()) EXPECT_FALSE(e.value.empty()) << e.key;
}

TEST_F(ShippedSettings, EveryPresetSetsEveryColourAndThePresetsDiffer) {
    std::vector<HudPalette> palettes;
    for (const char* file : {kTarn, kSorv, kPralo, kDovra}) {
        SCOPED_TRACE(file);
        tarn::SettingsFile preset(path(file));
        for (const char* key : kColourKeys) {
            // For an absent key this lookup adds an entry, so the missing mark has to be checked
            // as well as the count below.
            const tarn::SettingsEntry& e = preset.lookup(key);
            EXPECT_FALSE(e.missing) << key;
            // Read with two defaults that differ in every channel: one that the file leaves out
            // would be 0 in one result and 1 in the other. "5 6 7", for example, gives alpha 0 and
            // then alpha 1.
            EXPECT_EQ(e.asColour(Rgba{0, 0, 0, 0}), e.asColour(Rgba{1, 1, 1, 1}))
                << key << ": not all four channels given";
        }
        // With all the keys known to be present, an equal count rules out duplicates, unknown keys
        // and stray blank lines.
        EXPECT_EQ(preset.entries().size(), std::size(kColourKeys));
        // The empty path makes the layout read as having no entries, and any other request is
        // answered with this file. The preset at hand is therefore loaded whatever type the
        // defaults select.
        palettes.push_back(tarn::readSettings([&](std::string_view relative) {
                               return relative == kLayout ? std::string() : path(file);
                           }).colours);
    }
    // Compares each pair of the four palettes once, six in all, so that choosing another type
    // always changes at least one colour.
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        for (std::size_t j = i + 1; j < palettes.size(); ++j) EXPECT_NE(palettes[i], palettes[j]) << i << " " << j;
    }
}

}  // namespace
