// The page's edits: a write made from an old version of the file is a
// conflict and writes nothing; undo takes back one edit's lines, many steps
// deep, and refuses when those lines changed since; the default pack and
// files that are not 8-bit text are never written; a move from the picture
// writes the element's own keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/system_support.h"
#include "simhost/formats/png_file.h"
#include "tools/serve/editor.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kLayout = "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini";
constexpr const char* kStart = "# layout\nMONEY_POS_TOP = 30\nMISSION_RIGHT = 20\nZONE_RIGHT = 32\n";

class ServeEditor : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "tarn_hud_zarvel" / "color_configs");
        write(kStart);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& text) { std::ofstream(root_ / kLayout, std::ios::binary) << text; }
    std::string layout() const { return tarn::serve::readWhole(root_ / kLayout); }
    std::string version() const {
        tarn::serve::FileText text;
        std::string why;
        tarn::serve::readSettingsText(root_ / kLayout, text, why);
        return tarn::serve::versionOf(text);
    }
    tarn::serve::Reply set(tarn::serve::Editor& editor, const std::string& key, const std::string& value,
                           const std::string& version) {
        return editor.set(json{{"file", "layout"}, {"key", key}, {"value", value}, {"version", version}});
    }

    fs::path root_ = fs::temp_directory_path() / ("tarnhud-serve-editor-" + std::to_string(::getpid()));
    tarn::serve::Editor editor_{tarn::serve::GameFiles{root_}, ""};
};

TEST_F(ServeEditor, AWriteFromAnOldVersionIsAConflictWithTheCurrentValue) {
    const std::string seen = version();
    write("# layout\nMONEY_POS_TOP = 77\nMISSION_RIGHT = 20\nZONE_RIGHT = 32\n");  // saved by hand meanwhile
    const auto r = set(editor_, "MONEY_POS_TOP", "41", seen);
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(r.body["conflict"]["values"]["MONEY_POS_TOP"], "77");
    EXPECT_EQ(r.body["conflict"]["version"], version());
    EXPECT_EQ(layout(), "# layout\nMONEY_POS_TOP = 77\nMISSION_RIGHT = 20\nZONE_RIGHT = 32\n");
    // Made again from the version the conflict named, it is written.
    EXPECT_EQ(set(editor_, "MONEY_POS_TOP", "41", r.body["conflict"]["version"]).status, 200);
    EXPECT_EQ(layout(), "# layout\nMONEY_POS_TOP = 41\nMISSION_RIGHT = 20\nZONE_RIGHT = 32\n");
}

TEST_F(ServeEditor, UndoTakesBackTheEditsLinesOnlyManyStepsDeep) {
    ASSERT_EQ(set(editor_, "MONEY_POS_TOP", "41", version()).status, 200);
    ASSERT_EQ(set(editor_, "MONEY_POS_TOP", "42", version()).status, 200);
    ASSERT_EQ(set(editor_, "ZONE_BOTTOM", "9", version()).status, 200);  // added at the end
    // A hand edit of another line, and a line put above them all.
    std::string text = layout();
    text.replace(text.find("MISSION_RIGHT = 20"), 18, "MISSION_RIGHT = 77");
    write("# more\n" + text);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(editor_.undo().status, 200) << i;
    EXPECT_EQ(layout(), "# more\n# layout\nMONEY_POS_TOP = 30\nMISSION_RIGHT = 77\nZONE_RIGHT = 32\n");
    EXPECT_EQ(editor_.undo().status, 409);  // nothing left
}

TEST_F(ServeEditor, UndoRefusesWhenTheEditsLinesChangedSince) {
    ASSERT_EQ(set(editor_, "ZONE_RIGHT", "10", version()).status, 200);
    ASSERT_EQ(set(editor_, "MISSION_RIGHT", "21", version()).status, 200);
    const std::string changed = "# layout\nMONEY_POS_TOP = 30\nMISSION_RIGHT = 77\nZONE_RIGHT = 10\n";
    write(changed);
    const auto r = editor_.undo();
    EXPECT_EQ(r.status, 409);
    EXPECT_NE(r.body["error"].get<std::string>().find("MISSION_RIGHT now reads '77'"), std::string::npos)
        << r.body["error"];
    EXPECT_EQ(layout(), changed);
    // The refused step is left out; the one before it is still taken back.
    EXPECT_EQ(editor_.undo().status, 200);
    EXPECT_EQ(layout(), "# layout\nMONEY_POS_TOP = 30\nMISSION_RIGHT = 77\nZONE_RIGHT = 32\n");
}

TEST_F(ServeEditor, SeveralKeysInOneStep) {
    const auto r = editor_.set(
        json{{"file", "layout"}, {"version", version()}, {"values", {{"MONEY_POS_TOP", "12.5"}, {"ZONE_RIGHT", "3"}}}});
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.body["version"], version());
    EXPECT_EQ(layout(), "# layout\nMONEY_POS_TOP = 12.5\nMISSION_RIGHT = 20\nZONE_RIGHT = 3\n");
    EXPECT_EQ(editor_.undo().status, 200);
    EXPECT_EQ(layout(), kStart);
}

// A move from the picture: an element no key moves can still be scaled, but
// neither dragged nor nudged, and says so.
TEST_F(ServeEditor, MovesAndScalesOfElements) {
    struct Case {
        json body;  // without the version
        int status;
        const char* key;  // the key written, or the words of the refusal
        const char* value;
    };
    const Case cases[] = {
        {{{"element", "money"}, {"steps", {0, 2}}}, 200, "MONEY_POS_TOP", "32"},
        {{{"element", "phone clock"}, {"scale", 2}}, 200, "CLOCK_SCALE", "0.62 1.2"},
        {{{"element", "radar"}, {"steps", {1, 0}}}, 400, "that does not move radar", nullptr},
        {{{"element", "phone clock"}, {"pixels", {5, 5}}, {"screen", {640, 480}}}, 400, "that does not move", nullptr},
        {{{"element", "the moon"}, {"scale", 2}}, 400, "no element named the moon", nullptr},
    };
    for (const Case& c : cases) {
        json body = c.body;
        body["version"] = version();
        const std::string before = layout();
        const auto r = editor_.move(body);
        EXPECT_EQ(r.status, c.status) << c.body << r.body;
        if (c.value != nullptr) {
            const std::string line = std::string(c.key) + " = " + c.value + "\n";
            EXPECT_NE(layout().find(line), std::string::npos) << c.body << layout();
        } else {
            EXPECT_NE(r.body["error"].get<std::string>().find(c.key), std::string::npos) << r.body;
            EXPECT_EQ(layout(), before);
        }
    }
}

TEST_F(ServeEditor, FilesThatAreNotEditableStayAsTheyAre) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16", std::string("\xff\xfe"
                               "M\0O\0",
                               6)},
        {"NUL bytes", std::string("MONEY_POS_TOP = 3\0\n", 19)},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        EXPECT_EQ(set(editor_, "MONEY_POS_TOP", "41", version()).status, 409) << c.name;
        EXPECT_EQ(layout(), c.bytes) << c.name;
    }
    // A FIFO is refused at once, never waited on (where the system has them).
    if (!tarn::test::hasFifos()) return;
    fs::remove(root_ / kLayout);
    ASSERT_TRUE(tarn::test::makeFifo(root_ / kLayout));
    const auto r = set(editor_, "MONEY_POS_TOP", "41", "absent");
    EXPECT_EQ(r.status, 409);
    EXPECT_NE(r.body["error"].get<std::string>().find("not a regular file"), std::string::npos) << r.body;
}

TEST_F(ServeEditor, AReadOnlyFolderIsNeverWritten) {
    tarn::serve::Editor readOnly{tarn::serve::GameFiles{root_}, "the default pack"};
    const auto r = set(readOnly, "MONEY_POS_TOP", "41", version());
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.body["error"], "the default pack");
    EXPECT_EQ(readOnly.keys()["readOnly"], "the default pack");
    EXPECT_EQ(layout(), kStart);
}

TEST_F(ServeEditor, ATextureIsReplacedFromTheDictionarysVersionAndUndoneWhole) {
    const fs::path weapons = root_ / "tarn_hud_zarvel" / "weaps.txd";
    fs::copy_file(fs::path(TARNHUD_GAMEFILES_DIR) / "tarn_hud_zarvel" / "weaps.txd", weapons);
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string original = bytesOf(weapons);
    const std::string version = tarn::serve::versionOf({true, original});
    std::vector<std::uint8_t> png;
    std::string why;
    ASSERT_TRUE(tarn::simhost::png::encode(2, 2, std::vector<std::uint8_t>(16, 255), png, why)) << why;
    const std::string bytes(png.begin(), png.end());
    // Refused: a path for a dictionary, a name it lacks, an old version, no PNG.
    EXPECT_EQ(editor_.replaceTexture("../weaps.txd", "22", version, bytes).status, 400);
    EXPECT_EQ(editor_.replaceTexture("weaps.txd", "no_such", version, bytes).status, 400);
    EXPECT_EQ(editor_.replaceTexture("weaps.txd", "22", "0-0", bytes).status, 409);
    EXPECT_EQ(editor_.replaceTexture("weaps.txd", "22", version, "not a png").status, 400);
    EXPECT_EQ(bytesOf(weapons), original);

    const auto r = editor_.replaceTexture("weaps.txd", "22", version, bytes);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_NE(r.body["warning"].get<std::string>().find("128 x 128, this one 2 x 2"), std::string::npos) << r.body;
    const std::string replaced = bytesOf(weapons);
    EXPECT_NE(replaced, original);
    EXPECT_EQ(editor_.undo().status, 200);
    EXPECT_EQ(bytesOf(weapons), original);
    // Changed since: undo refuses and leaves it.
    ASSERT_EQ(editor_.replaceTexture("weaps.txd", "22", version, bytes).status, 200);
    std::ofstream(weapons, std::ios::binary | std::ios::app) << "x";
    EXPECT_EQ(editor_.undo().status, 409);
    EXPECT_EQ(bytesOf(weapons), replaced + "x");
}

TEST(ServeDefaultPack, IsTheFolderBesideTheExecutableAlone) {
    EXPECT_FALSE(tarn::serve::isDefaultPack(fs::temp_directory_path()));
    EXPECT_FALSE(tarn::serve::isDefaultPack("/no/such/folder"));
}

}  // namespace
