// The preview's pictures: a view is drawn once for each generation of the
// files, however many tabs ask for it, and one drawn ahead is the one then
// asked for; another frame, screen or generation is drawn anew. The runs
// leave the game folder's files as they were (the watch would see their
// change times move) and follow their changes.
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
