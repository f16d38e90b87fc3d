// The scenario runner's copy of the game folder: every file of its asset
// folder, byte for byte, and nothing else of the install, wherever the
// folder stands, also beside the copy in the temporary folder (on Windows,
// on the same drive).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/folder_support.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each file under `folder` by its path inside it, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().lexically_relative(folder).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(ScenarioGameFolder, TheAssetFolderInTheTemporaryFolderIsCopiedWhole) {
    tarn::simhost::TempFolder game;
    std::string error;
    ASSERT_TRUE(tarn::test::copyDefaultGameFolder(game, "tarnhud-source-", error)) << error;
    const fs::path deep = game.path() / "tarn_hud_zarvel" / "color_configs" / "spare" / "empty";
    fs::create_directories(deep);
    std::ofstream(deep.parent_path() / "Notes.ini", std::ios::binary) << "KEY = 1\r\n";
    // The rest of a player's install: never copied, only the asset folder is read.
    const std::map<std::string, std::string> assets = filesUnder(game.path());
    fs::create_directories(game.path() / "models");
    std::ofstream(game.path() / "models" / "gta3.img", std::ios::binary) << std::string(4096, 'm');
    std::ofstream(game.path() / "game.exe", std::ios::binary) << "MZ";

    tarn::simhost::Scenario scenario;
    ASSERT_TRUE(tarn::simhost::parseScenario(R"({"frames": 1})", "one.json", scenario, error)) << error;
    tarn::simhost::ScenarioRunner runner;
    ASSERT_TRUE(runner.prepare(scenario, tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, game.path()}, error)) << error;
    EXPECT_EQ(filesUnder(runner.gameFolder()), assets);
    EXPECT_TRUE(fs::is_directory(runner.gameFolder() / deep.lexically_relative(game.path())));
    EXPECT_TRUE(runner.runNextFrame()) << runner.error();
    EXPECT_EQ(runner.host().counters.dictionaries_live, 4);
    runner.finish();
}

}  // namespace
