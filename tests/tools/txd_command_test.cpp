// tarnhud txd list | pack | unpack, run as the built command line; and
// the default dictionaries the build draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/formats/png_file.h"
#include "simhost/files/safe_write.h"
#include "simhost/files/temp_folder.h"
#include "tests/support/command_support.h"
#include "tests/support/folder_support.h"
#include "simhost/formats/txd_format.h"

namespace {

namespace fs = std::filesystem;

using namespace tarn::test;

// Each test's own folder.
struct TempDir : tarn::simhost::TempFolder {
    TempDir() : TempFolder("tarnhud-cli-") {}
};

// Fills the image with a repeatable byte pattern: byte i is seed + i * 13, cut to eight bits.
// pixels(1, 4, 50) starts 50, 63, 76, 89, so the four channels of a pixel differ, alpha included,
// and a swap of channels or rows shows up in a comparison.
tarn::simhost::png::Pixels pixels(std::uint32_t w, std::uint32_t h, std::uint8_t seed) {
    tarn::simhost::png::Pixels p{w, h, {}};
    for (std::uint32_t i = 0; i < w * h * 4; ++i) p.rgba.push_back(static_cast<std::uint8_t>(seed + i * 13));
    return p;
}

// Creates the parent folders itself, so a test can name a folder that does not exist yet. The
// ASSERT macros return from this helper only: the calling test runs on after a failed write,
// though it is already marked as failed.
void writePng(const fs::path& p, const tarn::simhost::png::Pixels& px) {
    fs::create_directories(p.parent_path());
    std::vector<std::uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(tarn::simhost::png::encode(px.width, px.height, px.rgba, bytes, problem)) << problem;
    const tarn::simhost::WriteOutcome written = tarn::simhost::writeFileSafely(p, bytes);
    ASSERT_EQ(written.status, tarn::simhost::WriteStatus::written) << written.reason;
}

// Names and sizes as `txd list` prints them.
std::vector<std::pair<std::string, std::string>> listed(const std::string& output) {
    // Tokens are read in pairs split at white space, so a name with a space in it would shift
    // every later pair. Rows keep the order of the output.
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(output);
    std::string name, size;
    while (in >> name >> size) rows.emplace_back(name, size);
    return rows;
}

TEST(AssetsCli, PackListUnpackRoundTrip) {
    TempDir t;
    const fs::path in = t.path() / "in";
    fs::create_directories(in);
    // Two shapes, 3x2 and 1x4, so that width and height cannot trade places unnoticed, and two
    // seeds, so that the pictures cannot either.
    const auto a = pixels(3, 2, 1), b = pixels(1, 4, 50);
    writePng(in / "siteM16.png", a);
    writePng(in / "0.png", b);
    const fs::path file = t.path() / "out.txd";

    CliRun r = tarnhud("txd pack " + quoted(in) + " -o " + quoted(file));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The whole output is compared, so an extra line, such as a warning, fails the test too.
    EXPECT_EQ(r.output, file.string() + ": 2 textures\n");
    r = tarnhud("txd list " + quoted(file));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The comparison is ordered: 0 has to come before siteM16, although its PNG was written
    // second.
    EXPECT_EQ(listed(r.output), (std::vector<std::pair<std::string, std::string>>{{"0", "1x4"}, {"siteM16", "3x2"}}));

    const fs::path out = t.path() / "unpacked";
    r = tarnhud("txd unpack " + quoted(file) + " -o " + quoted(out));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output, out.string() + ": 2 textures\n");
    // The names are plain character pointers here, hence the std::string around name below before
    // ".png" is added.
    for (const auto& [name, expected] : {std::pair{"siteM16", a}, std::pair{"0", b}}) {
        tarn::simhost::png::Pixels back;
        std::string problem;
        ASSERT_TRUE(tarn::simhost::png::readFile(out / (std::string(name) + ".png"), back, problem, 64)) << problem;
        EXPECT_EQ(back.width, expected.width);
        EXPECT_EQ(back.height, expected.height);
        // Byte for byte, alpha included: packing and unpacking must lose nothing, so a lossy
        // texture encoding would fail here.
        EXPECT_EQ(back.rgba, expected.rgba) << name;
    }
    // The distance from a directory iterator to the end iterator counts the entries: the two PNGs
    // and nothing else beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
}

TEST(AssetsCli, BadInputNamesTheFileExitsTwoAndLeavesTheOutputAlone) {
    TempDir t;
    const fs::path good = t.path() / "good";
    writePng(good / "a.png", pixels(2, 2, 0));
    const fs::path badPng = t.path() / "badpng";
    // A good a.png lies beside the broken file, so the pack has to fail for one bad picture among
    // good ones, not skip it.
    writePng(badPng / "a.png", pixels(2, 2, 0));
    // The text begins with the real eight-byte PNG signature, so looking at the signature alone
    // would accept it; the error has to come from reading on.
    writeText(badPng / "broken.png", "\x89PNG\r\n\x1a\n then nothing a PNG needs");
    const fs::path longName = t.path() / "longname";
    // The texture name is the file name without .png: 32 characters, one more than the limit of 31
    // that the message quotes.
    writePng(longName / (std::string(32, 'n') + ".png"), pixels(1, 1, 0));
    const fs::path wide = t.path() / "wide";
    writePng(wide / "a.png", pixels(1025, 1, 0));
    const fs::path upper = t.path() / "upper";
    // With a valid a.png in the folder, the refusal can only be about star.PNG and not about a
    // lack of pictures.
    writePng(upper / "a.png", pixels(2, 2, 0));
    writePng(upper / "star.PNG", pixels(2, 2, 0));
    const fs::path notes = t.path() / "notes";
    writePng(notes / "a.png", pixels(2, 2, 0));
    writeText(notes / "readme.txt", "not a texture");
    const fs::path text = t.path() / "notes.txd";
    writeText(text, "hello, not a dictionary at all");
    const fs::path existing = t.path() / "existing.txd";
    // The output of the pack cases that pass -o. Its text is read back after each case, so a
    // command that truncates its output before checking its input is caught.
    writeText(existing, "previous contents");

    const struct {
        const char* what;
        std::string args;
        std::string names;     // the file the message must name
        std::string mentions;  // and part of the problem
    } cases[] = {
        {"list of a text file", "txd list " + quoted(text), text.string(), "cut short, or not a texture dictionary"},
        {"list of a missing file", "txd list " + quoted(t.path() / "none.txd"), "none.txd", "no such file"},
        {"unpack of a text file", "txd unpack " + quoted(text) + " -o " + quoted(t.path() / "x"), text.string(),
         "at byte"},
        {"pack of an unreadable PNG", "txd pack " + quoted(badPng) + " -o " + quoted(existing),
         (badPng / "broken.png").string(), "PNG"},
        {"pack of a name too long", "txd pack " + quoted(longName) + " -o " + quoted(existing),
         std::string(32, 'n') + ".png", "limit of 31"},
        {"pack of a PNG too wide", "txd pack " + quoted(wide) + " -o " + quoted(existing), (wide / "a.png").string(),
         "1025x1"},
        {"pack of a folder without PNGs", "txd pack " + quoted(t.path() / "x") + " -o " + quoted(existing), "x",
         "not a folder"},
        {"pack without -o", "txd pack " + quoted(good), "", "--output is required"},
        {"pack of an upper-case .PNG", "txd pack " + quoted(upper) + " -o " + quoted(existing),
         (upper / "star.PNG").string(), "rename it to end in .png"},
        {"pack of a folder with a text file", "txd pack " + quoted(notes) + " -o " + quoted(existing),
         (notes / "readme.txt").string(), "not a .png file"},
        {"an unknown subcommand", "txd shrink " + quoted(good), "", "unknown subcommand 'shrink'"},
    };
    // Expectations and not assertions, so that one failing case does not hide the others; c.what
    // tells them apart in the log. The messages are searched rather than compared whole.
    for (const auto& c : cases) {
        const CliRun r = tarnhud(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.names), std::string::npos) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(readText(existing), "previous contents") << c.what;
    }
    // The failed unpack had x as its output, and a later pack case reads x as its input and
    // expects "not a folder". Both need x never to be created, so a case that made it would also
    // change the outcome of the later one.
    EXPECT_FALSE(fs::exists(t.path() / "x"));
    // Nothing was left aside either.
    for (const auto& e : fs::directory_iterator(t.path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Walks through three exit codes of `txd check`: 0 when there are only notes about sizes, 1 when
// names are lacking, and 2 when the command cannot tell which dictionary the file stands for.
TEST(AssetsCli, TxdCheckListsMissingNamesAndSizesOtherThanTheDefaults) {
    TempDir t;
    const fs::path in = t.path() / "phone";
    // The one texture gets the right name, phone, but a size other than the default, which earns a
    // note and still exits 0.
    writePng(in / "phone.png", pixels(4, 2, 7));
    const fs::path file = t.path() / "phone.txd";
    ASSERT_EQ(tarnhud("txd pack " + quoted(in) + " -o " + quoted(file)).exit_code, 0);
    CliRun r = tarnhud("txd check " + quoted(file));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // The expected text stops before the default size, so redrawing the default at another size
    // does not break this test.
    EXPECT_NE(r.output.find(file.string() + ": note: texture phone is 4x2, the default pack's is"), std::string::npos)
        << r.output;

    // The same file standing for the radio dictionary lacks every station.
    r = tarnhud("txd check " + quoted(file) + " --as radio.txd");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    // The 11 names are the stations 0 to 10; the file holds only phone, so all of them are
    // lacking.
    EXPECT_NE(r.output.find("lacks 11 names the HUD looks up: 0, 1, 2"), std::string::npos) << r.output;

    const fs::path renamed = t.path() / "mine.txd";
    // The bytes stay the same and only the file name changes, so the different result shows that
    // the name selects the dictionary unless --as does.
    fs::copy_file(file, renamed);
    r = tarnhud("txd check " + quoted(renamed));
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find("--as"), std::string::npos) << r.output;
}

TEST(AssetsCli, BuiltDictionariesHoldEveryNameInPowerOfTwoSizes) {
    std::vector<std::string> weapons, rings, stations;
    // Both ends count: 0 to 34 makes 35 names, and the six sight names below bring the list to 41.
    for (int i = 0; i <= 34; ++i) weapons.push_back(std::to_string(i));
    for (const char* n : {"siteM16", "sitesniper", "sitelaser", "viewfinder_128", "siterocket", "laserdot"})
        weapons.push_back(n);
    // Steps of ten from 0 to 200, both included: 21 names, which with the five above make 26 for
    // tarnhud.txd.
    for (int i = 0; i <= 200; i += 10) rings.push_back(std::to_string(i));
    for (int i = 0; i <= 10; ++i) stations.push_back(std::to_string(i));
    std::vector<std::string> main = {"star", "blring", "blfront", "sorvfront", "praloback"};
    main.insert(main.end(), rings.begin(), rings.end());
    const struct {
        const char* file;
        std::vector<std::string> names;
    } dictionaries[] = {
        {"tarnhud.txd", main}, {"weaps.txd", weapons}, {"radio.txd", stations}, {"phone.txd", {"phone"}}};

    const fs::path folder = fs::path(TARNHUD_GAMEFILES_DIR) / tarn::asset_path::kFolder;
    for (const auto& d : dictionaries) {
        const CliRun r = tarnhud("txd list " + quoted(folder / d.file));
        ASSERT_EQ(r.exit_code, 0) << d.file << ": " << r.output;
        std::set<std::string> names;
        for (const auto& [name, size] : listed(r.output)) {
            names.insert(name);
            unsigned w = 0, h = 0;
            ASSERT_EQ(std::sscanf(size.c_str(), "%ux%u", &w, &h), 2) << size;
            for (unsigned side : {w, h}) {
                // A power of two has a single bit set, so side & (side - 1) clears it: 64 & 63 is
                // 0, while 96 & 95 is 64. Zero would pass that test as well, hence the lower bound
                // of 1.
                EXPECT_TRUE(side >= 1 && side <= 256 && (side & (side - 1)) == 0)
                    << d.file << " " << name << " " << size;
            }
        }
        // Comparing sets ignores the order of the listing but fails on an extra name as much as on
        // a missing one.
        EXPECT_EQ(names, std::set<std::string>(d.names.begin(), d.names.end())) << d.file;
    }
}

TEST(AssetsCli, GeneratorDrawsTheSameBytesEveryRun) {
    TempDir t;
    // The generator is looked up beside the command line program, so the build has to put both in
    // one folder.
    const fs::path generator = fs::path(TARNHUD_CLI_PATH).parent_path() / "tarnhud_assetgen";
    ASSERT_EQ(std::system((quoted(generator) + " " + quoted(t.path())).c_str()), 0);
    const fs::path built = fs::path(TARNHUD_GAMEFILES_DIR) / tarn::asset_path::kFolder;
    for (const char* file : {"tarnhud.txd", "weaps.txd", "radio.txd", "phone.txd"}) {
        // Compared inside EXPECT_TRUE, so a failure prints the file name and not two binary files.
        // Anything in the drawing that varies between runs, such as a random seed or the time,
        // would fail here.
        EXPECT_TRUE(readText(t.path() / file) == readText(built / file)) << file;
    }
}

TEST(AssetsCli, GeneratedTexturesAreDistinctAndNotBlank) {
    const fs::path folder = fs::path(TARNHUD_GAMEFILES_DIR) / tarn::asset_path::kFolder;
    for (const char* file : {"tarnhud.txd", "weaps.txd", "radio.txd", "phone.txd"}) {
        const std::string text = readText(folder / file);
        std::string problem;
        const auto d =
            tarn::simhost::txd::readDictionaryBytes(std::vector<std::uint8_t>(text.begin(), text.end()), problem);
        ASSERT_NE(d, nullptr) << file << ": " << problem;
        // Starts empty for each file: a picture may not repeat within one dictionary, while two
        // dictionaries may share one.
        std::set<std::vector<std::uint8_t>> seen;
        for (const auto& t : d->textures) {
            std::size_t painted = 0, clear = 0;
            // Starts at 3 and steps by 4, so only the alpha bytes are visited. Alpha from 1 to 32,
            // a faint edge or glow, counts neither as painted nor as clear.
            for (std::size_t i = 3; i < t->rgba.size(); i += 4) {
                painted += t->rgba[i] > 32;
                clear += t->rgba[i] == 0;
            }
            // More than a fiftieth of the pixels must be painted. A 64x64 texture has 16384 bytes,
            // thus 4096 pixels, and 4096 / 50 is 81, so it needs at least 82.
            EXPECT_GT(painted, t->rgba.size() / 4 / 50) << file << " " << t->name << " is nearly empty";
            EXPECT_GT(clear, 0u) << file << " " << t->name << " has no transparent pixel";
            EXPECT_TRUE(seen.insert(t->rgba).second) << file << " " << t->name << " repeats another texture";
        }
    }
}

}  // namespace
