// tarnhud check: what each broken settings line is reported as, a clean
// folder reported clean, missing files and dictionaries, and the values the
// check names agreeing with what the plugin draws.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "simhost/render/png_io.h"
#include "simhost/files/temp_folder.h"
#include "simhost/formats/txd_format.h"
#include "tests/support/folder_support.h"
#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/status/status_support.h"
#include "tests/support/system_support.h"
#include "tools/check/check.h"
#include "tools/check/settings_check.h"
#include "tools/check/texture_names.h"

namespace {

namespace fs = std::filesystem;
using tarn::check::Finding;
using tarn::check::Level;

// These paths are relative to the game folder and spelled with '/', the same form the findings
// carry in their file field, so the tests compare the two directly.
const std::string kLayout = "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini";
const std::string kDovra = "tarn_hud_zarvel/color_configs/DovraColors.ini";
const std::string kSorv = "tarn_hud_zarvel/color_configs/SorvColors.ini";

// A fresh copy of the default game folder.
class GameFolder {
public:
    // Throws because gtest's fatal assertions cannot be used in a constructor.
    GameFolder() {
        std::string error;
        if (!tarn::test::copyDefaultGameFolder(folder_, "tarnhud-check-", error)) throw std::runtime_error(error);
    }
    // Replaces the whole file, so the shipped lines are gone and a key not in bytes falls back to
    // its default. Binary mode keeps line ends and NUL bytes as given. No folders are made: the
    // file's folder must already be part of the copy.
    void write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(path_ / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A name that does not exist is no error for fs::remove, so a mistyped path passes here
    // unnoticed and shows only in the findings.
    void remove(const std::string& relative) const { fs::remove(path_ / relative); }
    // As tarnhud check does it: with the plugin, which places the elements.
    tarn::check::Report check() const { return tarn::check::checkGameFolder(path_, {}, TARNHUD_MODULE_PATH); }
    const fs::path& path() const { return path_; }

private:
    tarn::simhost::TempFolder folder_;
    // Bound before the constructor's body makes the folder, so it has to be a reference: a copy
    // taken here would keep the path from before that. It stays declared after folder_, because
    // members are initialised in the order of their declaration.
    const fs::path& path_ = folder_.path();
};

// Text for the message of a failed assertion, one finding a line, such as "  a.ini:2: warning
// [section] ...". An empty list gives "(none)", so that the message still says what was found.
std::string listed(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings) {
        s += "  " + f.file + ":" + std::to_string(f.line) + ": " + tarn::check::levelName(f.level) + " [" + f.code +
             "] " + f.message + "\n";
    }
    return s.empty() ? "  (none)\n" : s;
}

// A doc that cannot be opened gives an empty string. The tests then fail and do not pass by
// default, since they search it for codes or ask for a minimum number of examples.
std::string readDoc() {
    std::ifstream in(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "check.md");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the first finding with this code, or null. The pointer leads into the caller's vector, so
// the report has to stay alive and unchanged while it is used; that is why the tests keep the
// report in a variable first.
const Finding* findingOf(const std::vector<Finding>& findings, const std::string& code) {
    for (const Finding& f : findings) {
        if (f.code == code) return &f;
    }
    return nullptr;
}

TEST(Check, DefaultFolderAndEveryShippedPresetHaveNoFinding) {
    // Run without the plugin module, so nothing is placed by the plugin in this first part; the
    // loop below passes the module through GameFolder::check.
    const tarn::check::Report r = tarn::check::checkGameFolder(TARNHUD_GAMEFILES_DIR);
    EXPECT_TRUE(r.game_folder);
    EXPECT_TRUE(r.findings.empty()) << listed(r.findings);
    EXPECT_EQ(tarn::check::exitCode(r), 0);
    for (int radarType = 1; radarType <= 4; ++radarType) {
        GameFolder g;
        // The layout file becomes this single line, so the other layout keys take their defaults
        // while the type varies. A finding here would mean that a default or a shipped preset
        // breaks a rule of the check.
        g.write(kLayout, "RADAR_TYPE = " + std::to_string(radarType) + "\n");
        const tarn::check::Report typed = g.check();
        EXPECT_TRUE(typed.findings.empty()) << "RADAR_TYPE " << radarType << "\n" << listed(typed.findings);
    }
}

// One broken settings file: what it must be reported as.
struct BrokenLine {
    // Shown through SCOPED_TRACE to tell which case failed.
    const char* what;
    std::string file;
    // A std::string and not a C string, because some cases hold NUL bytes, which would end a C
    // string early.
    std::string bytes;
    // Also looked up in docs/check.md between backquotes, so a code added here needs its entry
    // there.
    std::string code;
    // Counted from 1; the UTF-16 cases expect 0, as their finding is about the file and not one of
    // its lines.
    int line;
    // Settles the expected exit code too: 0 for a note, 1 for a warning.
    Level level;
    std::vector<std::string> says;  // parts of the message, each must appear
};

TEST(Check, EachBrokenLineGivesItsFinding) {
    // Values in force follow one pattern: what can be read counts, and the rest keeps its default,
    // so HUD_SCALE = 0.8,1.6 gives 0.8 and the default 0.859. Colour channels wrap within a byte:
    // 300 - 256 = 44 and -5 + 256 = 251. Where a text holds NUL bytes, the number after it is the
    // length in bytes and has to change with the text: the marked UTF-16 case has 2 bytes of mark
    // and 4 letters of 2 bytes, 10 in all.
    const BrokenLine cases[] = {
        {"a typo",
         kLayout,
         "HUD_SCLAE = 1 1\n",
         "unknown-key",
         1,
         Level::warning,
         {"'HUD_SCLAE'", "did you mean HUD_SCALE?"}},
        {"letter case",
         kLayout,
         "# c\nmoney_pos_top = 3\n",
         "unknown-key",
         2,
         Level::warning,
         {"did you mean MONEY_POS_TOP?", "case-sensitive"}},
        {"a colon",
         kLayout,
         "MONEY_POS_TOP: 200\n",
         "unknown-key",
         1,
         Level::warning,
         {"':' is part of it", "write MONEY_POS_TOP = 200"}},
        {"no near key", kLayout, "FROBNICATE = 1\n", "unknown-key", 1, Level::warning, {"'FROBNICATE', ignored"}},
        {"a key written as words",
         kLayout,
         "MONEY POS RIGHT = 20\n",
         "unknown-key",
         1,
         Level::warning,
         {"'MONEY'", "first space", "did you mean MONEY_POS_RIGHT?"}},
        {"a section", kLayout, "[Colors]\n", "section", 1, Level::note, {"no sections"}},
        {"quotes",
         kDovra,
         "MONEY_COLOR = \"255 0 0 255\"\n",
         "no-value",
         1,
         Level::warning,
         {"no number can be read", "default 89 115 150 255", "quotation marks"}},
        {"a hex colour",
         kDovra,
         "MONEY_COLOR = #FF0000\n",
         "hex-colour",
         1,
         Level::warning,
         {"'#' starts a comment", "default 89 115 150 255"}},
        {"a word", kLayout, "MONEY_POS_TOP = abc\n", "no-value", 1, Level::warning, {"default 30 is in force"}},
        {"nan", kLayout, "MONEY_POS_TOP = nan\n", "no-value", 1, Level::warning, {"'nan' and 'inf'"}},
        {"an empty value", kLayout, "MONEY_POS_TOP =\n", "no-value", 1, Level::warning, {"has no value", "default 30"}},
        {"a float too large", kLayout, "CLOCK_SLANT = 1e40\n", "no-value", 1, Level::warning, {"too large"}},
        {"an integer too large",
         kLayout,
         "RADAR_TYPE = 99999999999\n",
         "no-value",
         1,
         Level::warning,
         {"default 4", "too large"}},
        {"comma-separated pair",
         kLayout,
         "HUD_SCALE = 0.8,1.6\n",
         "partial-value",
         1,
         Level::warning,
         {"only 0.8 is read", "',1.6' is ignored", "in force: 0.8 0.859", "spaces, not commas"}},
        {"comma-separated colour",
         kDovra,
         "MONEY_COLOR = 255,0,0,255\n",
         "partial-value",
         1,
         Level::warning,
         {"only 255 is read", "in force: 255 115 150 255", "default 89 115 150 255"}},
        {"fractions as a colour",
         kDovra,
         "MONEY_COLOR = 1.0 0.0 0.0 1.0\n",
         "partial-value",
         1,
         Level::warning,
         {"in force: 1 115 150 255", "not fractions"}},
        {"a decimal comma",
         kLayout,
         "HUD_SCALE = 0,8 1,6\n",
         "partial-value",
         1,
         Level::warning,
         {"only 0 is read", "in force: 0 0.859", "full stop"}},
        {"a decimal comma's scale of 0", kLayout, "HUD_SCALE = 0,8 1,6\n", "no-size", 1, Level::warning, {"no size"}},
        {"semicolons between channels",
         kDovra,
         "MONEY_COLOR = 255;0;0;255\n",
         "partial-value",
         1,
         Level::warning,
         {"MONEY_COLOR = 255;0;0;255", "';0;0;255' is ignored", "in force: 255 115 150 255", "';' starts a comment"}},
        {"a semicolon in a pair",
         kLayout,
         "HUD_SCALE = 0.8;1.6\n",
         "partial-value",
         1,
         Level::warning,
         {"only 0.8 is read", "in force: 0.8 0.859", "';' starts a comment"}},
        {"a unit after the number",
         kLayout,
         "MONEY_POS_TOP = 40px\n",
         "partial-value",
         1,
         Level::warning,
         {"only 40 is read", "'px' is ignored"}},
        {"more numbers than taken",
         kLayout,
         "HUD_SCALE = 1 1 1\n",
         "partial-value",
         1,
         Level::warning,
         {"'1' is ignored", "in force: 1 1"}},
        {"a hex key code",
         kLayout,
         "RELOAD_SETTINGS = 0x74\n",
         "partial-value",
         1,
         Level::warning,
         {"only 0 is read", "in force: 0", "hexadecimal"}},
        {"channels that wrap",
         kDovra,
         "MONEY_COLOR = 300 -5 0 255\n",
         "channel-range",
         1,
         Level::warning,
         {"red 300 wraps to 44", "green -5 wraps to 251", "in force: 44 251 0 255"}},
        {"three channels",
         kDovra,
         "MONEY_COLOR = 255 0 0\n",
         "few-channels",
         1,
         Level::note,
         {"3 of 4", "in force: 255 0 0 255"}},
        {"two channels",
         kDovra,
         "MONEY_COLOR = 255 0\n",
         "few-channels",
         1,
         Level::warning,
         {"2 of 4", "blue and alpha keep the default (89 115 150 255)", "in force: 255 0 150 255"}},
        {"one number of a pair", kLayout, "HUD_SCALE = 0.5\n", "one-number", 1, Level::note, {"in force: 0.5 0.859"}},
        {"a duplicate",
         kLayout,
         "MONEY_POS_TOP = 10\nMONEY_POS_TOP = 90\n",
         "duplicate-key",
         2,
         Level::warning,
         {"first, on line 1, wins", "in force: 10"}},
        {"a colour in the layout",
         kLayout,
         "MONEY_COLOR = 255 0 0 255\n",
         "wrong-file",
         1,
         Level::warning,
         {"belongs in a colour preset file", "DovraColors.ini"}},
        {"a position in a preset",
         kDovra,
         "MONEY_POS_TOP = 3\n",
         "wrong-file",
         1,
         Level::warning,
         {"belongs in the layout file"}},
        {"off the top",
         kLayout,
         "MONEY_POS_TOP = -500\n",
         "off-screen",
         1,
         Level::warning,
         {"MONEY_POS_TOP -500", "top anchor", "640x480, 1920x1080, 2560x1080, 1080x1920"}},
        {"off to the left",
         kLayout,
         "MONEY_POS_RIGHT = -500\n",
         "off-screen",
         1,
         Level::warning,
         {"640x480, 1920x1080, 2560x1080, 1080x1920"}},
        {"off the right only when tall",
         kLayout,
         "MONEY_POS_RIGHT = 300\n",
         "off-screen",
         1,
         Level::warning,
         {"at 1080x1920"}},
        {"off the bottom", kLayout, "ZONE_BOTTOM = 449\n", "off-screen", 1, Level::warning, {"bottom anchor"}},
        {"wanted stars in line units",
         kLayout,
         "WANTED_POS_RIGHT = 1200\n",
         "off-screen",
         1,
         Level::warning,
         {"at 1080x1920"}},
        {"money past the right edge",
         kLayout,
         "MONEY_POS_RIGHT = -50\n",
         "leaves-screen",
         1,
         Level::warning,
         {"MONEY_POS_RIGHT -50: '$", "reaches past the right edge at 640x480, 1920x1080, 2560x1080, 1080x1920"}},
        {"stars onto the radio icons",
         kLayout,
         "WANTED_POS_RIGHT = 600\n",
         "overlap",
         1,
         Level::warning,
         {"WANTED_POS_RIGHT 600: 'star' overlaps '", "at 640x480"}},
        {"a sprite size of 0", kLayout, "WEAPON_ICON_SCALE = 0\n", "no-size", 1, Level::warning, {"draws nothing"}},
        {"a sprite size below 0",
         kLayout,
         "WEAPON_ICON_SCALE = -1\n",
         "flipped",
         1,
         Level::warning,
         {"WEAPON_ICON_SCALE -1", "turned half round"}},
        {"a star height below 0", kLayout, "WANTED_STAR_SCALE = 30 -30\n", "flipped", 1, Level::warning, {"30 -30"}},
        {"a text scale of 0", kLayout, "SUBTEXT_SCALE = 0.3 0\n", "no-size", 1, Level::warning, {"nothing shows"}},
        {"stars on one place", kLayout, "WANTED_STAR_SPACE = 0\n", "stacked", 1, Level::warning, {"one place"}},
        {"stars to the right", kLayout, "WANTED_STAR_SPACE = -1\n", "stacked", 1, Level::note, {"rightwards"}},
        {"radio icons with no spacing",
         kLayout,
         "RADIO_ICON_SPACE = 0\n",
         "side-icons",
         1,
         Level::note,
         {"infinitely far", "only the current station's shows"}},
        {"radio icons swapped", kLayout, "RADIO_ICON_SPACE = -1000\n", "side-icons", 1, Level::note, {"swaps"}},
        {"the odd-job result above the top",
         kLayout,
         "ODDJOB_RESULT_CENTRE = 300\n",
         "off-screen",
         1,
         Level::warning,
         {"middle anchor", "640x480, 1920x1080, 2560x1080, 1080x1920"}},
        {"Off for a boolean",
         kLayout,
         "USING_CLASSIC_AXIS = Off\n",
         "reads-true",
         1,
         Level::warning,
         {"reads as true", "in force: true"}},
        {"off for the reload key",
         kLayout,
         "RELOAD_SETTINGS = off\n",
         "reads-true",
         1,
         Level::warning,
         {"in force: -1"}},
        {"a key's name for the reload key",
         kLayout,
         "RELOAD_SETTINGS = F5\n",
         "reload-key",
         1,
         Level::warning,
         {"every frame", "in force: -1", "116 for F5"}},
        {"an unknown radar type", kLayout, "RADAR_TYPE = 7\n", "radar-type", 1, Level::note, {"DovraColors.ini"}},
        {"a byte-order mark",
         kLayout,
         "\xEF\xBB\xBFHUD_SCALE = 1 1\n",
         "byte-order-mark",
         1,
         Level::warning,
         {"HUD_SCALE is not found", "default 0.44 0.859"}},
        {"a byte-order mark before a comment",
         kLayout,
         "\xEF\xBB\xBF# notes\nHUD_SCALE = 0.44 0.859\n",
         "byte-order-mark",
         1,
         Level::note,
         {"hides no key here"}},
        {"a NUL byte",
         kLayout,
         std::string("MONEY_POS_TOP = 1\nMONEY\0_POS_RIGHT = 2\n", 38),
         "nul-byte",
         2,
         Level::warning,
         {"hides the key MONEY_POS_RIGHT"}},
        {"UTF-16", kLayout, std::string("\xFF\xFEH\0U\0D\0_\0", 10), "utf-16", 0, Level::warning, {"UTF-16"}},
        {"UTF-16 without a mark",
         kDovra,
         std::string("M\0O\0N\0E\0Y\0", 10),
         "utf-16",
         0,
         Level::warning,
         {"every default"}},
    };
    const std::string doc = readDoc();
    for (const BrokenLine& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that one case's broken file cannot add findings to the
        // next.
        GameFolder g;
        g.write(c.file, c.bytes);
        const tarn::check::Report r = g.check();
        // Other findings may stand beside the expected one: HUD_SCALE = 0,8 1,6 gives both
        // partial-value and no-size, and the table has a case for each. Only the first finding
        // with the code is compared.
        const Finding* f = findingOf(r.findings, c.code);
        // Fatal because f is dereferenced next; it ends the whole test, so the cases after a
        // failing one are not run.
        ASSERT_NE(f, nullptr) << listed(r.findings);
        EXPECT_EQ(f->file, c.file);
        EXPECT_EQ(f->line, c.line);
        EXPECT_EQ(f->level, c.level);
        for (const std::string& part : c.says)
            EXPECT_NE(f->message.find(part), std::string::npos) << part << "\n" << f->message;
        // The exit code covers the whole report, so a case expected as a note also fails when a
        // warning turns up beside it.
        EXPECT_EQ(tarn::check::exitCode(r), c.level == Level::note ? 0 : 1) << listed(r.findings);
        EXPECT_NE(doc.find("`" + c.code + "`"), std::string::npos) << "docs/check.md does not explain " << c.code;
    }
}

// An example of docs/check.md: the settings lines written, and the finding
// the doc shows for them.
struct DocExample {
    // Already free of the doc's indent and asides, with bracketed bytes decoded, so they can be
    // written to a file as they are.
    std::vector<std::string> lines;
    std::string file, finding;  // the finding from its level on: "warning: ..."
};

// A doc line with bytes written as hexadecimal in brackets, "(EF BB BF)" or
// "(00)", as those bytes.
std::string withBytes(const std::string& shown) {
    // Copies the text through, character by character, and replaces only those brackets that hold
    // nothing but two-digit bytes separated by single spaces.
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t close = shown.find(')', i);
        // Each byte takes three characters, its two digits and the bracket or space before them:
        // in "(EF BB BF)" the closing bracket is 9 past the opening one, and 9 % 3 is 0. The first
        // character that is neither a digit nor a space must be that same bracket. "(scale)"
        // passes the count, 6 % 3 being 0, but fails on its letters and stays text.
        const bool bytes = shown[i] == '(' && close != std::string::npos && (close - i) % 3 == 0 &&
                           shown.find_first_not_of("0123456789ABCDEF ", i + 1) == close;
        if (!bytes) {
            out += shown[i];
            continue;
        }
        // Visits the first digit of each byte: offsets 1, 4 and 7 in "(EF BB BF)", whose closing
        // bracket is at 9.
        for (std::size_t at = i + 1; at < close; at += 3) {
            out += static_cast<char>(std::stoi(shown.substr(at, 2), nullptr, 16));
        }
        // The loop's own step then moves past the closing bracket.
        i = close;
    }
    return out;
}

// The indented examples of the doc: a run of lines written at the top of a
// file, then the finding "FILE:N: ..." or "PRESET:N: ...". Examples with a
// file deleted are left to the tests above.
std::vector<DocExample> docExamples(const std::string& doc) {
    // The doc is read line by line with two pieces of state: the settings lines gathered since the
    // last break, and whether they can be replayed. A finding line turns them into an example and
    // starts afresh.
    std::vector<DocExample> examples;
    std::vector<std::string> written;
    // Turns false when an aside says that something was deleted, since writing lines cannot set up
    // such an example. A finding or an unindented line makes it true again.
    bool usable = true;
    std::istringstream in(doc);
    for (std::string line; std::getline(in, line);) {
        // A blank line counts as unindented too, so lines with no finding after them are dropped
        // and cannot leak into the next example.
        if (!line.starts_with("    ")) {
            written.clear();
            usable = true;
            continue;
        }
        line = line.substr(4);
        const bool layout = line.starts_with("FILE:"), preset = line.starts_with("PRESET:");
        const std::size_t colon = line.find(':');
        // A finding is told from a settings line by the digit right after its first colon, as in
        // "FILE:1: ". The prefix is tested first because it proves that there is a colon; without
        // one, colon + 1 would wrap to 0. The cast is needed because isdigit is undefined for
        // negative values of char.
        if ((layout || preset) && colon + 1 < line.size() &&
            std::isdigit(static_cast<unsigned char>(line[colon + 1]))) {
            if (usable && !written.empty()) {
                // FILE is replayed as the layout file and PRESET as the Dovra preset. The text
                // after the first space is kept: "FILE:1: note: x" leaves "note: x", the form the
                // test builds from a finding's level and message.
                examples.push_back({written, layout ? kLayout : kDovra, line.substr(line.find(' ') + 1)});
            }
            written.clear();
            usable = true;
            continue;
        }
        // Three spaces and a bracket open an aside to the reader, which is no part of the settings
        // line. Bracketed bytes with fewer spaces before them are left for withBytes.
        const std::size_t aside = line.find("   (");
        if (aside != std::string::npos) {
            usable = usable && line.find("deleted", aside) == std::string::npos;
            // Cuts at the last character before the aside that is not a space. If there is none,
            // npos + 1 is 0 and the line becomes empty.
            line = line.substr(0, line.find_last_not_of(' ', aside) + 1);
        }
        written.push_back(withBytes(line));
    }
    return examples;
}

TEST(Check, EveryExampleOfTheDocIsWhatTheCheckSays) {
    const std::vector<DocExample> examples = docExamples(readDoc());
    // If the doc's layout changes so that docExamples no longer recognises it, the loop below
    // would have little or nothing to test and would pass; this count makes that a failure.
    ASSERT_GT(examples.size(), 20u);
    for (const DocExample& e : examples) {
        // front() is valid here because docExamples leaves out examples without lines.
        SCOPED_TRACE(e.lines.front());
        GameFolder g;
        // The shipped file without its own lines of the keys the example writes.
        std::ifstream shipped(g.path() / e.file);
        std::string bytes;
        for (const std::string& w : e.lines) bytes += w + "\n";
        for (std::string line; std::getline(shipped, line);) {
            bool replaced = false;
            // Compares the key together with the space after it: "HUD_SCALE = 1 1" looks for lines
            // that begin with "HUD_SCALE ", so a longer key with the same beginning stays. A
            // shipped line left beside the example's own would bring in a duplicate-key finding.
            for (const std::string& w : e.lines) replaced = replaced || line.starts_with(w.substr(0, w.find(' ') + 1));
            if (!replaced) bytes += line + "\n";
        }
        g.write(e.file, bytes);
        const tarn::check::Report r = g.check();
        bool found = false;
        for (const Finding& f : r.findings) {
            // The doc has to show the whole message, where the table of broken lines asks only for
            // parts of it. Addition binds tighter than ==, so the joined text is what is compared.
            // Further findings for the same file are allowed.
            found = found || std::string(tarn::check::levelName(f.level)) + ": " + f.message == e.finding;
        }
        EXPECT_TRUE(found) << "docs/check.md shows: " << e.finding << "\nthe check says:\n" << listed(r.findings);
    }
}

TEST(Check, ValuesAtOrBelowZeroThatStillDrawAreNotReported) {
    // A text box narrower than its base still draws; a slant or a shift
    // below 0 goes the other way; a flag below 0 is true.
    for (const char* line :
         {"TEXT_BOX_WIDTH = -20\n", "TEXT_BOX_WIDTH = 0\n", "CLOCK_SLANT = -10\n", "WEAPON_AMMO_TRANSITION_GAP = -5\n",
          "MISSIONTIMERS_SLANT = 0\n", "ODDJOB_CENTRE = -20\n", "USING_CLASSIC_AXIS = -1\n"}) {
        SCOPED_TRACE(line);
        GameFolder g;
        g.write(kLayout, line);
        // The list has to be empty, so even a note fails the case; an exit code of 0 would let
        // notes through.
        EXPECT_TRUE(g.check().findings.empty()) << listed(g.check().findings);
    }
}

TEST(Check, AnElementMovedWhereItMeetsNothingIsNotReported) {
    GameFolder g;
    // The default of MONEY_POS_TOP is 30, so 31 is a real change of one unit. The check must react
    // to what a move leads to and not to the move itself.
    g.write(kLayout, "MONEY_POS_TOP = 31\nVEHICLE_BOTTOM = 62\n");
    EXPECT_TRUE(g.check().findings.empty()) << listed(g.check().findings);
}

TEST(Check, MissingFilesSayWhatIsUsedInstead) {
    {
        GameFolder g;
        g.remove(kLayout);
        const auto r = g.check();
        const Finding* f = findingOf(r.findings, "missing-file");
        ASSERT_NE(f, nullptr) << listed(r.findings);
        EXPECT_NE(f->message.find("every layout default"), std::string::npos);
    }
    {
        // Saved by an editor that adds .txt, hidden by Windows; a dictionary in capitals.
        GameFolder g;
        // The file keeps its contents and only its name changes, so the finding has to come from
        // looking at what else the folder holds.
        fs::rename(g.path() / kLayout, g.path() / (kLayout + ".txt"));
        fs::rename(g.path() / "tarn_hud_zarvel/radio.txd", g.path() / "tarn_hud_zarvel/RADIO.TXD");
        const auto r = g.check();
        const Finding* f = findingOf(r.findings, "missing-file");
        ASSERT_NE(f, nullptr) << listed(r.findings);
        EXPECT_NE(f->message.find("the folder holds TARNWEXOHUD_DOVRA.ini.txt, but the plugin opens only the name "
                                  "TARNWEXOHUD_DOVRA.ini"),
                  std::string::npos)
            << f->message;
        const Finding* d = findingOf(r.findings, "missing-dictionary");
        // Where the file system ignores letter case, RADIO.TXD still opens as radio.txd, so the
        // same folder rightly gives different findings on different systems.
        if (tarn::test::namesIgnoreLetterCase()) {
            // Opened there as the game opens it: nothing is missing.
            EXPECT_EQ(d, nullptr) << listed(r.findings);
        } else {
            ASSERT_NE(d, nullptr) << listed(r.findings);
            EXPECT_NE(d->message.find("RADIO.TXD, named in another letter case: the game on Windows opens it"),
                      std::string::npos)
                << d->message;
        }
    }
    {
        GameFolder g;
        g.write(kLayout, "# colours\nRADAR_TYPE = 2\n");
        g.remove(kSorv);
        const auto r = g.check();
        const Finding* f = findingOf(r.findings, "missing-preset");
        ASSERT_NE(f, nullptr) << listed(r.findings);
        EXPECT_EQ(f->file, kLayout);
        EXPECT_EQ(f->line, 2);
        EXPECT_NE(f->message.find("SorvColors.ini, which does not exist: the built-in colours"), std::string::npos)
            << f->message;
    }
}

TEST(Check, EditsToAPresetNotPickedAreNotedAsUnread) {
    GameFolder g;
    g.write(kSorv, "MONEY_COLOR = 255 0 0 255\n");
    // The second argument is the folder with the shipped files, against which an edited preset is
    // recognised. The copied layout still has type 4, so the Dovra preset is in force and the edit
    // to the Sorv one has no effect.
    auto r = tarn::check::checkGameFolder(g.path(), TARNHUD_GAMEFILES_DIR);
    const Finding* f = findingOf(r.findings, "unread-preset");
    ASSERT_NE(f, nullptr) << listed(r.findings);
    EXPECT_EQ(f->file, kSorv);
    EXPECT_EQ(f->level, Level::note);
    EXPECT_NE(f->message.find("RADAR_TYPE 4 picks DovraColors.ini, so the colours of this file are not read"),
              std::string::npos)
        << f->message;
    EXPECT_EQ(r.findings.size(), 1u) << listed(r.findings);
    // Picked, the same file is read, and the shipped one it replaced is untouched.
    g.write(kLayout, "RADAR_TYPE = 2\n");
    r = tarn::check::checkGameFolder(g.path(), TARNHUD_GAMEFILES_DIR);
    EXPECT_TRUE(r.findings.empty()) << listed(r.findings);
    // The default folder against itself: nothing.
    EXPECT_TRUE(tarn::check::checkGameFolder(TARNHUD_GAMEFILES_DIR, TARNHUD_GAMEFILES_DIR).findings.empty());
}

TEST(Check, NotAGameFolderIsExitTwoWithAHintOneLevelTooDeep) {
    GameFolder g;
    // A path that does not exist. The exit code is 2, apart from the 0 and 1 given for a game
    // folder that could be checked, so a script can tell a wrong path from bad settings.
    const auto plain = tarn::check::checkGameFolder(g.path() / "nowhere");
    EXPECT_FALSE(plain.game_folder);
    EXPECT_EQ(tarn::check::exitCode(plain), 2);
    // This folder does exist, but it is the one inside the game folder, so its only finding has to
    // say so.
    const auto deep = tarn::check::checkGameFolder(g.path() / "tarn_hud_zarvel");
    EXPECT_EQ(tarn::check::exitCode(deep), 2);
    // Fatal because the next line indexes the first finding.
    ASSERT_EQ(deep.findings.size(), 1u);
    EXPECT_NE(deep.findings[0].message.find("the asset folder itself"), std::string::npos);
}

TEST(Check, DictionariesMissingUnreadableOrLackingNames) {
    GameFolder g;
    // Three dictionaries are spoiled in three ways, one missing, one unreadable and one
    // incomplete, so each code must appear for its own file. The count of 3 at the end shows that
    // no file is reported twice.
    g.remove("tarn_hud_zarvel/phone.txd");
    g.write("tarn_hud_zarvel/radio.txd", "not a dictionary");
    // A weapon dictionary without slot 16's icon and the M16 sight.
    std::vector<tarn::simhost::txd::TextureImage> textures;
    // The names come from the check's own list for RADAR_TYPE 4, so the two that are skipped are
    // the only ones the new dictionary lacks.
    for (const std::string& name : *tarn::check::namesLookedUp("weaps.txd", 4)) {
        if (name == "16" || name == "siteM16") continue;
        // One pixel is enough, as this test is about names and not pictures.
        textures.push_back({name, 1, 1, {0, 0, 0, 255}});
    }
    std::vector<std::uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(tarn::simhost::txd::writeDictionaryBytes(textures, bytes, problem)) << problem;
    // Built from a range of bytes, so the zero bytes in the dictionary do not cut it short.
    g.write("tarn_hud_zarvel/weaps.txd", std::string(bytes.begin(), bytes.end()));

    const auto r = g.check();
    const Finding* missing = findingOf(r.findings, "missing-dictionary");
    ASSERT_NE(missing, nullptr) << listed(r.findings);
    EXPECT_EQ(missing->file, "tarn_hud_zarvel/phone.txd");
    const Finding* unreadable = findingOf(r.findings, "unreadable-dictionary");
    ASSERT_NE(unreadable, nullptr) << listed(r.findings);
    EXPECT_EQ(unreadable->file, "tarn_hud_zarvel/radio.txd");
    const Finding* lacking = findingOf(r.findings, "missing-texture");
    ASSERT_NE(lacking, nullptr) << listed(r.findings);
    EXPECT_EQ(lacking->file, "tarn_hud_zarvel/weaps.txd");
    EXPECT_NE(lacking->message.find("lacks 2 names the HUD looks up: 16, siteM16"), std::string::npos)
        << lacking->message;
    EXPECT_EQ(r.findings.size(), 3u) << listed(r.findings);
}

TEST(Check, APngSavedAsADictionaryIsNamedAsOne) {
    GameFolder g;
    std::string png, problem;
    // Real PNG bytes made by the encoder, so the file is recognised by its contents even though
    // its name ends in .txd.
    ASSERT_TRUE(tarn::simhost::render::encodePng(tarn::simhost::render::Image(4, 4), png, problem)) << problem;
    g.write("tarn_hud_zarvel/weaps.txd", png);
    const auto r = g.check();
    const Finding* f = findingOf(r.findings, "png-as-dictionary");
    ASSERT_NE(f, nullptr) << listed(r.findings);
    EXPECT_EQ(f->file, "tarn_hud_zarvel/weaps.txd");
    EXPECT_EQ(f->level, Level::warning);
    EXPECT_NE(f->message.find("`tarnhud txd pack FOLDER -o weaps.txd`"), std::string::npos) << f->message;
    // The more exact finding takes the place of the general one; both together would report one
    // mistake twice.
    EXPECT_EQ(findingOf(r.findings, "unreadable-dictionary"), nullptr) << listed(r.findings);
    EXPECT_NE(readDoc().find("`png-as-dictionary`"), std::string::npos);
}

TEST(Check, NearKeysByEditDistanceIgnoringCase) {
    // Two swapped letters count as two edits, one for each place that differs, and not as a single
    // swap.
    EXPECT_EQ(tarn::check::keyDistance("HUD_SCLAE", "HUD_SCALE"), 2u);
    EXPECT_EQ(tarn::check::keyDistance("hud_scale", "HUD_SCALE"), 0u);
    EXPECT_EQ(tarn::check::keyDistance("", "ABC"), 3u);
    // ZONE_ is shared, and turning RIGHT into BOTTOM takes five replacements and one insertion.
    EXPECT_EQ(tarn::check::keyDistance("ZONE_RIGHT", "ZONE_BOTTOM"), 6u);
    EXPECT_EQ(tarn::check::keyDistance(std::string(100, 'A'), std::string(99, 'a') + "B"), 1u);  // past the stack row
}

TEST(Check, BoundedEditDistanceIsTheFullOneCutAtItsLimit) {
    // Random keys over a few letters, so that near and far pairs both occur.
    std::mt19937 random(7);
    auto key = [&] {
        // Lengths run from 0 to 11, so empty keys are compared as well.
        std::string s(random() % 12, ' ');
        // Both cases of the same two letters, so many pairs differ only in a way the distance
        // ignores.
        for (char& c : s) c = "abAB_"[random() % 5];
        return s;
    };
    for (int n = 0; n < 5000; ++n) {
        const std::string a = key(), b = key();
        const std::size_t full = tarn::check::keyDistance(a, b);
        for (std::size_t limit : {0u, 1u, 2u, 5u}) {
            // Within the limit the exact distance is expected, and beyond it limit + 1, whatever
            // the true number: with a limit of 2, a distance of 1 gives 1 and a distance of 6
            // gives 3.
            ASSERT_EQ(tarn::check::keyDistance(a, b, limit), std::min(full, limit + 1))
                << "'" << a << "' '" << b << "' within " << limit;
        }
    }
}

// Every known key mistyped a few ways: the key the check suggests is the
// first of the nearest ones, as a search of every key finds it.
TEST(Check, DidYouMeanNamesTheNearestKey) {
    // For RADAR_TYPE the variants are radar_type, RADARTYPE, ARDAR_TYPE, RADAR_TYPQ, RQzADAR_TYPE
    // and RADAR_TYPEXYZ. The last is 3 edits away, past what the check suggests, so it covers keys
    // that should get no suggestion unless another key happens to be nearer.
    const auto mistyped = [](std::string key) {
        std::string lowered = key;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string dropped = key, swapped = key, changed = key, grown = key;
        dropped.erase(key.size() / 2, 1);
        std::swap(swapped[0], swapped[1]);
        // A key that already ends in Q gets a Z, so the last letter changes in either case.
        changed.back() = changed.back() == 'Q' ? 'Z' : 'Q';
        grown.insert(1, "Qz");
        return std::vector<std::string>{lowered, dropped, swapped, changed, grown, key + "XYZ"};
    };
    for (const tarn::check::KeyInfo& k : tarn::check::knownKeys()) {
        for (const std::string& typo : mistyped(std::string(k.key))) {
            // A typo can turn out to be another known key, which would not be reported as unknown,
            // so it is left out.
            if (tarn::check::findKey(typo) != nullptr) continue;
            std::string nearest;
            std::size_t best = 3;  // the check suggests keys up to 2 edits away
            for (const tarn::check::KeyInfo& other : tarn::check::knownKeys()) {
                const std::size_t d = tarn::check::keyDistance(typo, other.key);
                // Strictly less, so that of several keys equally near the first in the list is
                // kept. If none is closer than 3, nearest stays empty, which means that no
                // suggestion is expected.
                if (d < best) {
                    best = d;
                    nearest = other.key;
                }
            }
            // The line is parsed from memory and checked on its own, without a game folder, so its
            // one finding can only be about the mistyped key.
            const tarn::check::IniFile file = tarn::check::iniFromBytes(typo + " = 1\n");
            const std::vector<Finding> found =
                tarn::check::checkSettingsFile(file, tarn::check::Owner::layout, kLayout, tarn::check::defaultLayout());
            ASSERT_EQ(found.size(), 1u) << typo;
            const std::string& message = found[0].message;
            const std::size_t at = message.find("did you mean ");
            // "did you mean " is 13 characters long, and the key runs from there up to the
            // question mark. A message without the phrase gives an empty string, which matches an
            // empty nearest.
            const std::string suggested =
                at == std::string::npos ? "" : message.substr(at + 13, message.find('?', at) - at - 13);
            EXPECT_EQ(suggested, nearest) << typo << ": " << message;
        }
    }
}

TEST(Check, JsonCarriesEveryFindingAndSurvivesAnyByte) {
    GameFolder g;
    // The byte C3 opens a two-byte UTF-8 character, but 28 is a plain '(' and cannot complete it.
    // The second key is therefore not valid UTF-8, and a JSON text that copied it raw would be
    // rejected.
    g.write(kLayout, "HUD_SCLAE = 1\n\xC3\x28 = 2\n");
    const auto r = g.check();
    // The parser throws on malformed UTF-8, so getting past this line already shows that the
    // report was written as valid JSON.
    const auto doc = nlohmann::json::parse(tarn::check::reportJson(r));
    EXPECT_EQ(doc["warnings"], 2);
    ASSERT_EQ(doc["findings"].size(), 2u);
    EXPECT_EQ(doc["findings"][0]["file"], kLayout);
    EXPECT_EQ(doc["findings"][0]["line"], 1);
    EXPECT_EQ(doc["findings"][0]["level"], "warning");
    EXPECT_EQ(doc["findings"][0]["code"], "unknown-key");
    EXPECT_EQ(doc["findings"][0]["key"], "HUD_SCLAE");
    // The file named the system's way.
    EXPECT_EQ(tarn::check::formatFinding(r.findings[0], "/game"),
              (fs::path("/game") / kLayout).make_preferred().string() + ":1: warning: " + r.findings[0].message);
}

// ---- the check and the plugin agree

using namespace tarn::test::status;

// Turns a horizontal setting, counted on a screen 640 wide, into pixels and corrects it for the
// screen's shape. At 1920x1080 the steps are v * 3, then * 1.3333334, then / 1.7777778, so 20
// becomes about 45. Apart from rounding, w cancels out and only the height matters. The results
// are compared with exact equality, so the order of the operations must not be rearranged.
float sx(float v, float w, float h) { return ((w * v) / 640.0f * 1.3333334f) / (w / h); }
// Vertical settings count 448 to the screen's height: at 1080 a value of 30 becomes about 72.3.
float sy(float v, float h) { return (h * v) / 448.0f; }

TEST(Check, ValuesInForceAreThoseThePluginDraws) {
    struct Case {
        const char* layout;
        const char* preset;
    };
    // No expected numbers are listed: what the plugin draws is compared with what the check
    // reports as in force, so both have to read these malformed lines alike.
    const Case cases[] = {
        {"HUD_SCALE = 0.8,1.6\nMONEY_POS_TOP = 40px\n", "MONEY_COLOR = 300 -5 0 255\n"},
        {"HUD_SCALE = 0,8 1,6\nMONEY_POS_RIGHT = abc\n", "MONEY_COLOR = 255,0,0,255\n"},
        {"\xEF\xBB\xBFHUD_SCALE = 2 2\nMONEY_POS_TOP = 10\nMONEY_POS_TOP = 99\n", "MONEY_COLOR = 1.0 0.0 0.0 1.0\n"},
        {"hud_scale = 2 2\nMONEY_POS_TOP = 1e40\nMONEY_POS_RIGHT = +12.5e1\n", "MONEY_COLOR = 10 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        tarn::test::PluginHost h;
        h.state().keys_down = {kKeyEscape};
        h.start();
        // Written after start, so frame 1 can agree with the check only if the running plugin
        // takes up the changed files.
        h.writeFile(tarn::asset_path::kLayout.text, c.layout);
        h.writeFile(tarn::asset_path::kDovraPreset.text, c.preset);
        h.host().runFrame();
        const tarn::check::Report r = tarn::check::checkGameFolder(h.gameFolder());
        const tarn::HudLayout& s = r.in_force;

        const auto entries = hudEntries(h, 1);
        const auto first = findText(entries, "widen_text", "$0");
        ASSERT_TRUE(first.has_value());
        // Narrows the trace to the entries from the money text's widening to its printing, so that
        // the scale and colour found are those of the money. The search for the print call begins
        // at the first match, and an earlier one cannot be picked up.
        const auto block = slice(entries, *first, *findText(entries, "print_text", "$0", *first));
        // Must equal the simulated screen's size, as the expected positions are scaled by these
        // numbers.
        const float w = 1920.0f, hh = 1080.0f;
        const auto scale = withOp(block, "set_text_scale");
        ASSERT_EQ(scale.size(), 1u);
        EXPECT_EQ(real(scale[0].args[0]), sx(s.HUD_SCALE.x, w, hh));
        EXPECT_EQ(real(scale[0].args[1]), sy(s.HUD_SCALE.y, hh));
        const TraceValue& at = block.back().args[0];
        // MONEY_POS_RIGHT is a distance from the right edge, so it is taken from the width;
        // MONEY_POS_TOP below counts from the top and is used as it is.
        EXPECT_EQ(real(at), w - sx(s.MONEY_POS_RIGHT, w, hh));
        EXPECT_EQ(real(block.back().args[1]), sy(s.MONEY_POS_TOP, hh));
        // The money takes red, then green and blue crossed.
        const auto colour = withOp(block, "set_text_colour");
        ASSERT_EQ(colour.size(), 1u);
        const auto& channels = colour[0].args[0].items;
        EXPECT_EQ(channels[0].integer, s.colours.MONEY_COLOR.r);
        EXPECT_EQ(channels[1].integer, s.colours.MONEY_COLOR.b);
        EXPECT_EQ(channels[2].integer, s.colours.MONEY_COLOR.g);
    }
}

// The preset the check reads is the one the plugin reads, however
// RADAR_TYPE is written: the radar frame looked up and the money's colour
// come from the type the check names.
TEST(Check, RadarTypeInForceIsTheOneThePluginUses) {
    // Spellings that two readers could easily take differently: a fraction, a trailing comment, a
    // semicolon, a hexadecimal number, a word, a number that no type has, and the key given twice.
    const char* written[] = {
        "RADAR_TYPE = 2.5", "RADAR_TYPE = 3 # pralo",        "RADAR_TYPE = 1;2", "RADAR_TYPE = 0x2", "RADAR_TYPE = two",
        "RADAR_TYPE = 9",   "RADAR_TYPE = 2\nRADAR_TYPE = 3"};
    // The radar frame's names of every type.
    const auto frameOf = [](std::int32_t radarType) {
        std::set<std::string> names;
        for (const std::string& name : *tarn::check::namesLookedUp("tarnhud.txd", radarType)) {
            // Leaves out the names made of digits alone, which are the ring's steps, and the star;
            // neither tells one radar type from another.
            if (name.find_first_not_of("0123456789") != std::string::npos && name != "star") names.insert(name);
        }
        return names;
    };
    std::set<std::string> anyFrame;
    // Joins the frames of all four types, so that a lookup for the wrong type is also collected
    // from the trace and fails the comparison. With the expected type's names alone it would go
    // unnoticed.
    for (std::int32_t t = 1; t <= 4; ++t) anyFrame.merge(frameOf(t));
    for (const char* layout : written) {
        SCOPED_TRACE(layout);
        tarn::test::PluginHost h;
        h.state().keys_down = {kKeyEscape};
        // Written before start, so the type is already in place when the plugin loads.
        h.writeFile(tarn::asset_path::kLayout.text, std::string(layout) + "\n");
        h.start();
        h.host().runFrame();
        const tarn::check::Report r = tarn::check::checkGameFolder(h.gameFolder());

        std::set<std::string> frameNames;
        // Goes through the whole trace and not just frame 1, so lookups made during loading count
        // too.
        for (const auto& e : h.host().trace) {
            if (e.op == "find_texture" && anyFrame.count(std::string(e.args.at(0).text))) {
                frameNames.insert(std::string(e.args.at(0).text));
            }
        }
        EXPECT_EQ(frameNames, frameOf(r.in_force.RADAR_TYPE)) << "RADAR_TYPE in force " << r.in_force.RADAR_TYPE;

        const auto entries = hudEntries(h, 1);
        const auto first = findText(entries, "widen_text", "$0");
        ASSERT_TRUE(first.has_value());
        const auto colour =
            withOp(slice(entries, *first, *findText(entries, "print_text", "$0", *first)), "set_text_colour");
        ASSERT_EQ(colour.size(), 1u);
        EXPECT_EQ(colour[0].args[0].items[0].integer, r.in_force.colours.MONEY_COLOR.r);
        // The second channel drawn is compared with blue, because the money's green and blue are
        // crossed, as in the test before.
        EXPECT_EQ(colour[0].args[0].items[1].integer, r.in_force.colours.MONEY_COLOR.b);
    }
}

// The names the check expects in the dictionaries are the names the plugin
// looks up: at load, and for the radar frame of each RADAR_TYPE while drawing.
TEST(Check, DictionaryNamesAreThoseThePluginLooksUp) {
    for (int radarType = 1; radarType <= 4; ++radarType) {
        SCOPED_TRACE(radarType);
        tarn::test::PluginHost h;
        h.writeFile(tarn::asset_path::kLayout.text, "RADAR_TYPE = " + std::to_string(radarType) + "\n");
        h.start();
        h.host().runFrame();
        // A set, because a name may be looked up more than once and only whether it was matters
        // here.
        std::set<std::string> lookedUp;
        for (const auto& e : h.host().trace) {
            if (e.op == "find_texture") lookedUp.insert(e.args.at(0).text);
        }
        std::set<std::string> expected;
        // Joins the names of the dictionaries into one set, so this test does not tell in which
        // file the plugin sought a name.
        for (const char* file : tarn::check::dictionaryFiles()) {
            for (const std::string& name : *tarn::check::namesLookedUp(file, radarType)) expected.insert(name);
        }
        // Every name the plugin looked up is one the check expects; the ring
        // steps beyond the health shown are looked up only when drawn.
        for (const std::string& name : lookedUp) EXPECT_TRUE(expected.count(name)) << name;
        for (const std::string& name : *tarn::check::namesLookedUp("tarnhud.txd", radarType)) {
            // The reverse comparison skips names made of digits alone: such a ring step may
            // rightly be absent from a single frame, while the other names of this dictionary must
            // have been looked up by then.
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                EXPECT_TRUE(lookedUp.count(name)) << name;
            }
        }
    }
}

}  // namespace
