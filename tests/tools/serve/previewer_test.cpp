// The preview's pictures: a view is drawn once for each generation of the
// files, however many tabs ask for it, and one drawn ahead is the one then
// asked for; another frame, screen or generation is drawn anew. The runs
// leave the game folder's files as they were (the watch would see their
// change times move) and follow their changes. The elements no key moves
// that print texts are found by what they print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/folder_support.h"
#include "simhost/files/temp_folder.h"
#include "tools/system.h"

#include "tools/serve/previewer.h"

namespace {

using tarn::serve::Previewer;
using tarn::serve::View;
using tarn::serve::ViewRequest;

TEST(Previewer, EachViewIsDrawnOncePerGeneration) {
    Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, {});
    const ViewRequest shown{"", 640, 480, 0};
    const View first = previewer.view(shown, 1);
    ASSERT_EQ(first.error, "");
    // Twenty tabs of it.
    for (int tab = 0; tab < 20; ++tab) EXPECT_EQ(previewer.view(shown, 1).png, first.png);
    EXPECT_EQ(previewer.draws(), 1u);

    const std::pair<const char*, ViewRequest> others[] = {
        {"another frame", {"", 640, 480, 3}},
        {"another screen", {"", 320, 240, 0}},
    };
    std::uint64_t draws = 1;
    for (const auto& [what, request] : others) {
        SCOPED_TRACE(what);
        EXPECT_EQ(previewer.view(request, 1).error, "");
        EXPECT_EQ(previewer.draws(), ++draws);
        previewer.view(request, 1);
        EXPECT_EQ(previewer.draws(), draws);
    }
    // The files changed: the view asked for last is drawn ahead, and then
    // given; the one before it is drawn when asked for.
    previewer.drawAhead(2);
    EXPECT_EQ(previewer.draws(), ++draws);
    EXPECT_EQ(previewer.view(others[1].second, 2).error, "");
    EXPECT_EQ(previewer.draws(), draws);
    EXPECT_EQ(previewer.view(shown, 2).png, first.png);
    EXPECT_EQ(previewer.draws(), ++draws);
}

// The big message and the text box, which no key moves and no texture
// names, are told by the texts they print: each holds its own print, also
// beside another element printing the same words, in the frames that
// print it and in no other.
TEST(Previewer, TextsNoKeyMovesAreFoundByWhatTheyPrint) {
    Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, {});
    std::string error;
    const std::string help = "Hold R to flip through the radio stations.";
    const std::string moment = previewer.addMoment(R"({
      "frames": 12,
      "host": {"big_message_texts": ["MISSION PASSED", "The Harbour Job"], "text_box_text": ")" +
                                                       help + R"(", "subtitle_text": ")" + help + R"("},
      "timeline": [{"frame": 8, "host": {"big_message_texts": [""], "text_box_text": ""}}]
    })",
                                                   error);
    ASSERT_NE(moment, "") << error;
    struct Case {
        std::int32_t frame;
        const char* bigMessage;  // the text each prints in that frame; null: not drawn
        const char* textBox;
    };
    // The big message starts on its first frame and prints from the next.
    const Case cases[] = {{1, nullptr, help.c_str()}, {5, "MISSION PASSED", help.c_str()}, {10, nullptr, nullptr}};
    std::uint64_t generation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        const ViewRequest request{moment, 640, 480, c.frame};
        const View view = previewer.view(request, ++generation);
        ASSERT_EQ(view.error, "");
        const tarn::serve::ElementsView found = previewer.elements(request, generation);
        ASSERT_EQ(found.error, "");
        std::map<std::string, tarn::serve::PlacedElement> byName;
        for (const auto& e : found.elements) byName[e.name] = e;
        ASSERT_EQ(byName.count("subtitle"), 1u);
        for (const auto& [name, text] : {std::pair{"big message", c.bigMessage}, std::pair{"text box", c.textBox}}) {
            SCOPED_TRACE(name);
            if (text == nullptr) {
                EXPECT_EQ(byName.count(name), 0u);
                continue;
            }
            ASSERT_EQ(byName.count(name), 1u);
            const tarn::serve::PlacedElement& e = byName[name];
            ASSERT_EQ(e.calls.size(), 1u);
            const tarn::serve::DrawCall& call = view.calls[static_cast<std::size_t>(e.calls[0])];
            EXPECT_EQ(call.label, text);
            const std::vector<double> box{e.left, e.top, e.right, e.bottom};
            EXPECT_EQ(box, (std::vector<double>{call.left, call.top, call.right, call.bottom}));
            for (const char* other : {"subtitle", "mission title"}) {
                if (byName.count(other) != 0) {
                    EXPECT_NE(byName[other].calls, e.calls) << other;
                }
            }
        }
        // Not dragged: no key moves them.
        EXPECT_NE(previewer.moved(request, generation, "text box", 5, 5).error, "");
    }
}

namespace fs = std::filesystem;

std::map<fs::path, tarn::cli::sys::FileStamp> stamps(const fs::path& folder) {
    std::map<fs::path, tarn::cli::sys::FileStamp> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) tarn::cli::sys::fileStamp(entry.path(), out[entry.path()]);
    }
    return out;
}

TEST(Previewer, RunsLeaveTheFilesAsTheyWereAndFollowTheirChanges) {
    tarn::simhost::TempFolder game;
    std::string error;
    ASSERT_TRUE(tarn::test::copyDefaultGameFolder(game, "tarnhud-previewer-", error)) << error;
    const auto before = stamps(game.path());
    Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, game.path()}, {});
    const ViewRequest shown{"", 640, 480, 0};
    const View first = previewer.view(shown, 1);
    ASSERT_EQ(first.error, "");
    EXPECT_TRUE(stamps(game.path()) == before);

    const fs::path preset = game.path() / "tarn_hud_zarvel" / "color_configs" / "DovraColors.ini";
    std::ifstream in(preset, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const std::size_t line = text.find("MONEY_COLOR");
    ASSERT_NE(line, std::string::npos);
    text.replace(line, text.find('\n', line) - line, "MONEY_COLOR = 255 0 255 255");
    std::ofstream(preset, std::ios::binary | std::ios::trunc) << text;
    const View changed = previewer.view(shown, 2);
    ASSERT_EQ(changed.error, "");
    EXPECT_TRUE(changed.png != first.png) << "the new colour is not drawn";
    fs::remove(preset);
    const View gone = previewer.view(shown, 3);
    ASSERT_EQ(gone.error, "");
    EXPECT_TRUE(gone.png != changed.png) << "the preset is still drawn from";
}

}  // namespace
