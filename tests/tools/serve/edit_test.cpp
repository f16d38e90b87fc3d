// The preview page's settings edits: one line rewritten, every other byte
// kept; values checked before they reach a file; keys listed with their
// values in force and defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/serve/settings_edit.h"

namespace {

namespace fs = std::filesystem;
using tarn::serve::ValueKind;

// Setting the key to 7 in the first text must give exactly the second; the name only labels a
// failure.
struct RewriteCase {
    const char* name;
    const char* before;
    const char* key;
    const char* after;
};

// A present key keeps its own separator and line end, and only the value changes. A key alone on
// its line gains " = ", while one followed by a comment gains just a space. When a comment touches
// the old value, a space is put before it, so "5;note" becomes "7 ;note". Of two equal keys the
// first is rewritten. A key that is absent, commented out or only the start of a longer key is
// appended under a marker line, after a newline if the last line lacks one.
const RewriteCase kRewrites[] = {
    {"plain", "# head\nA = 1\nKEY = 5\nB = 2\n", "KEY", "# head\nA = 1\nKEY = 7\nB = 2\n"},
    {"comment after the value", "KEY = 5   # note\n", "KEY", "KEY = 7   # note\n"},
    {"comment right after the value", "KEY = 5;note\n", "KEY", "KEY = 7 ;note\n"},
    {"no spaces", "KEY=5\n", "KEY", "KEY=7\n"},
    {"no equals sign", "KEY 5\n", "KEY", "KEY 7\n"},
    {"indented, doubled equals", "  KEY == 5\n", "KEY", "  KEY == 7\n"},
    {"value with spaces and equals", "KEY = 1 2 = 3\n", "KEY", "KEY = 7\n"},
    {"empty value after equals", "KEY =\n", "KEY", "KEY =7\n"},
    {"key alone", "KEY\nB = 2\n", "KEY", "KEY = 7\nB = 2\n"},
    {"key and comment only", "KEY # note\n", "KEY", "KEY 7 # note\n"},
    {"CRLF lines kept", "A = 1\r\nKEY = 5\r\nB = 2\r\n", "KEY", "A = 1\r\nKEY = 7\r\nB = 2\r\n"},
    {"the first of two", "KEY = 5\nKEY = 6\n", "KEY", "KEY = 7\nKEY = 6\n"},
    {"last line without newline", "A = 1\nKEY = 5", "KEY", "A = 1\nKEY = 7"},
    {"a longer key is another key", "KEY_X = 1\n", "KEY", "KEY_X = 1\n# KEY: added by tarnhud serve.\nKEY = 7\n"},
    {"commented out is absent", "# KEY = 5\n", "KEY", "# KEY = 5\n# KEY: added by tarnhud serve.\nKEY = 7\n"},
    {"absent, no final newline", "A = 1", "KEY", "A = 1\n# KEY: added by tarnhud serve.\nKEY = 7\n"},
    {"empty file", "", "KEY", "# KEY: added by tarnhud serve.\nKEY = 7\n"},
};

TEST(ServeEdit, RewritesOneLineAndKeepsEveryOtherByte) {
    for (const RewriteCase& c : kRewrites) {
        EXPECT_EQ(tarn::serve::rewriteValue(c.before, c.key, "7").text, c.after) << c.name;
    }
}

TEST(ServeEdit, RewrittenValueIsWhatTheReaderReads) {
    for (const RewriteCase& c : kRewrites) {
        std::istringstream in(tarn::serve::rewriteValue(c.before, c.key, "7").text);
        // Reading the result back ties the editor to the plugin's own parser: with the key given
        // twice, lookup must return the rewritten first line, 7, and not the 6 below it.
        tarn::SettingsFile file(in);
        EXPECT_EQ(file.lookup(c.key).value, "7") << c.name;
    }
}

struct ValueCase {
    ValueKind kind;
    const char* value;
    bool accepted;
};

// The whole text must fit the kind, with no leading space, comment or newline; "1\nB = 2" would
// otherwise put a second setting into the file. Numbers must be finite. A pair may be one number
// or two with a single space between. An integer must fit 32 signed bits, so 2147483648 is one too
// many. A colour has three or four channels from 0 to 255.
const ValueCase kValues[] = {
    {ValueKind::number, "1.5", true},
    {ValueKind::number, "-2e3", true},
    {ValueKind::number, "abc", false},
    {ValueKind::number, "1 2", false},
    {ValueKind::number, "inf", false},
    {ValueKind::number, "nan", false},
    {ValueKind::number, "", false},
    {ValueKind::number, " 1", false},
    {ValueKind::number, "1 # x", false},
    {ValueKind::number, "1\nB = 2", false},
    {ValueKind::pair, "0.5 0.9", true},
    {ValueKind::pair, "0.5", true},
    {ValueKind::pair, "1 2 3", false},
    {ValueKind::pair, "1  2", false},
    {ValueKind::integer, "-1", true},
    {ValueKind::integer, "2.5", false},
    {ValueKind::integer, "2147483648", false},
    {ValueKind::boolean, "true", true},
    {ValueKind::boolean, "false", true},
    {ValueKind::boolean, "1", false},
    {ValueKind::boolean, "yes", false},
    {ValueKind::colour, "255 0 0", true},
    {ValueKind::colour, "1 2 3 4", true},
    {ValueKind::colour, "256 0 0", false},
    {ValueKind::colour, "-1 0 0", false},
    {ValueKind::colour, "1 2 3 4 5", false},
    {ValueKind::colour, "1;2", false},
};

TEST(ServeEdit, ValuesAreCheckedByKind) {
    for (const ValueCase& c : kValues) {
        // Only acceptance is checked here, not the text that checkedValue hands back.
        EXPECT_EQ(tarn::serve::checkedValue(c.kind, c.value).has_value(), c.accepted)
            << tarn::serve::valueKindName(c.kind) << " '" << c.value << "'";
    }
}

TEST(ServeEdit, KindsFollowTheFileAKeyBelongsTo) {
    using tarn::serve::FileId;
    // kindOf returns an optional, and an empty one equals no kind, so an unknown key fails these
    // comparisons too.
    EXPECT_EQ(tarn::serve::kindOf(FileId::layout, "HUD_SCALE"), ValueKind::pair);
    EXPECT_EQ(tarn::serve::kindOf(FileId::layout, "MONEY_POS_TOP"), ValueKind::number);
    EXPECT_EQ(tarn::serve::kindOf(FileId::layout, "USING_CLASSIC_AXIS"), ValueKind::boolean);
    EXPECT_EQ(tarn::serve::kindOf(FileId::preset, "MONEY_COLOR"), ValueKind::colour);
    // A colour key belongs to the preset file, where the plugin reads it.
    EXPECT_FALSE(tarn::serve::kindOf(FileId::layout, "MONEY_COLOR"));
    EXPECT_FALSE(tarn::serve::kindOf(FileId::preset, "HUD_SCALE"));
    EXPECT_FALSE(tarn::serve::kindOf(FileId::layout, "../../etc/passwd"));
}

class ServeKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test in this process gets the same folder name, so TearDown has to empty it for the
        // next one.
        root_ = fs::temp_directory_path() / ("tarnhud-serve-keys-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "tarn_hud_zarvel" / "color_configs");
    }
    void TearDown() override { fs::remove_all(root_); }
    // The file is replaced and closed within the statement. A stream creates no folders and
    // reports no failure here, so the parent must be one SetUp made.
    void write(const char* relative, const char* text) { std::ofstream(root_ / relative) << text; }
    // The reference points into the caller's vector, which must outlive it. A missing key throws
    // with its name, so the test fails there instead of going on without an entry.
    const tarn::serve::KeyInfo& find(const std::vector<tarn::serve::KeyInfo>& keys, const char* key) {
        for (const auto& k : keys) {
            if (k.key == key) return k;
        }
        throw std::runtime_error(key);
    }
    fs::path root_;
};

TEST_F(ServeKeys, ListsValuesInForceDefaultsAndLines) {
    // HUD_SCALE gets one number on purpose, to show how a half-given pair is filled up.
    write("tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini", "# layout\nMONEY_POS_TOP = 50\nHUD_SCALE = 0.5\nRADAR_TYPE = 2\n");
    write("tarn_hud_zarvel/color_configs/SorvColors.ini", "\nMONEY_COLOR = 1 2 3\n");
    // The other preset holds different numbers, so reading the wrong file would show up as 9 9 9.
    write("tarn_hud_zarvel/color_configs/DovraColors.ini", "MONEY_COLOR = 9 9 9\n");
    const auto keys = tarn::serve::listKeys(tarn::serve::GameFiles{root_});
    const auto& top = find(keys, "MONEY_POS_TOP");
    EXPECT_EQ(top.inForce, "50");
    EXPECT_EQ(top.fallback, "30");
    EXPECT_EQ(top.line, 2);
    const auto& scale = find(keys, "HUD_SCALE");
    // The first number comes from the file, the second from the default pair 0.44 0.859.
    EXPECT_EQ(scale.inForce, "0.5 0.859");
    EXPECT_EQ(scale.fallback, "0.44 0.859");
    EXPECT_EQ(find(keys, "ZONE_RIGHT").line, 0);
    // RADAR_TYPE 2 picks SorvColors.ini.
    const auto& money = find(keys, "MONEY_COLOR");
    EXPECT_EQ(money.file, tarn::serve::FileId::preset);
    // The file gives three channels; the fourth is filled in as 255.
    EXPECT_EQ(money.inForce, "1 2 3 255");
    EXPECT_EQ(money.fallback, "89 115 150 255");
    EXPECT_EQ(money.line, 2);
    // Neither file sets this key, yet it is listed with a value in force.
    EXPECT_EQ(find(keys, "RELOAD_SETTINGS").inForce, "0");
}

}  // namespace
