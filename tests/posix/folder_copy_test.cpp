// Copying a folder: what is gone by the time it is copied is left out (a
// link to nothing stands for a temporary removed between the listing and
// the copy); what cannot be copied stops the copy with the error. A run on
// linked files has the game folder's own files, and writes none of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "simhost/files/folder_copy.h"
#include "simhost/files/temp_folder.h"
#include "simhost/scenario/scenario_run.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderCopy, WhatIsGoneIsLeftOutAndWhatCannotBeCopiedStops) {
    tarn::simhost::TempFolder from, to;
    std::string error;
    ASSERT_TRUE(from.make("tarnhud-copy-from-", error)) << error;
    ASSERT_TRUE(to.make("tarnhud-copy-to-", error)) << error;
    fs::create_directories(from.path() / "sub");
    std::ofstream(from.path() / "sub" / "kept.ini") << "A = 1\n";
    fs::create_symlink(from.path() / "removed-since", from.path() / ".layout.ini.tarnhud-0123456789abcdef");

    std::error_code ec;
    tarn::simhost::copyFolderInto(from.path(), to.path(), ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_TRUE(fs::is_regular_file(to.path() / "sub" / "kept.ini"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(to.path() / ".layout.ini.tarnhud-0123456789abcdef")));

    // What is there and cannot be copied still stops it: a file in the
    // way of a folder.
    tarn::simhost::TempFolder blocked;
    ASSERT_TRUE(blocked.make("tarnhud-copy-to-", error)) << error;
    std::ofstream(blocked.path() / "sub") << "in the way\n";
    tarn::simhost::copyFolderInto(from.path(), blocked.path(), ec);
    EXPECT_TRUE(ec);
}

ino_t fileNumber(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderCopy, ARunOnLinkedFilesWritesNoneOfThem) {
    tarn::simhost::TempFolder game;
    std::string error;
    ASSERT_TRUE(tarn::test::copyDefaultGameFolder(game, "tarnhud-linked-game-", error)) << error;
    const fs::path layout = fs::path("tarn_hud_zarvel") / "TARNWEXOHUD_DOVRA.ini";
    const fs::path dictionary = fs::path("tarn_hud_zarvel") / "weaps.txd";
    const std::string before = text(game.path() / layout);

    tarn::simhost::Scenario scenario;
    ASSERT_TRUE(tarn::simhost::parseScenario(
        R"({"frames": 2, "files": {"tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini": "MONEY_POS_TOP = 1\n"},
            "timeline": [{"frame": 2, "files": {"tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini": "MONEY_POS_TOP = 2\n",
                                                "tarn_hud_zarvel/weaps.txd": null}}]})",
        "linked.json", scenario, error))
        << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, {TARNHUD_MODULE_PATH, game.path(), true}, error)) << error;
    const fs::path run = runner.gameFolder();
    EXPECT_EQ(fileNumber(run / dictionary), fileNumber(game.path() / dictionary));
    EXPECT_EQ(text(run / layout), "MONEY_POS_TOP = 1\n");
    ASSERT_TRUE(runner.runNextFrame()) << runner.error();
    ASSERT_TRUE(runner.runNextFrame()) << runner.error();
    EXPECT_EQ(text(run / layout), "MONEY_POS_TOP = 2\n");
    EXPECT_FALSE(fs::exists(run / dictionary));
    runner.finish();
    EXPECT_EQ(text(game.path() / layout), before);
    EXPECT_TRUE(fs::is_regular_file(game.path() / dictionary));
}

}  // namespace
