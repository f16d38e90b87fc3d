// The preview's file watch: each way an editor saves (in place, a new file
// renamed over the old, in a subfolder, a file of a single-file root)
// counts as a change; the safe writer's temporary alone does not; the
// watch never makes a save fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "simhost/files/file_system.h"
#include "simhost/files/temp_folder.h"
#include "tools/serve/file_watch.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Long enough for any loaded machine; a change seen returns at once.
constexpr milliseconds kSeenWithin{10000};
// How long a change that should not count is given to show.
constexpr milliseconds kQuiet{300};

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class FileWatchTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(dir_.make("tarnhud-file-watch-", error)) << error;
        fs::create_directories(dir_.path() / "assets" / "colors");
        write(dir_.path() / "assets" / "layout.ini", "A = 1\n");
        write(dir_.path() / "assets" / "colors" / "preset.ini", "C = 1\n");
        write(dir_.path() / "scenario.json", "{}");
    }
    std::vector<fs::path> roots() const { return {dir_.path() / "assets", dir_.path() / "scenario.json"}; }

    tarn::simhost::TempFolder dir_;
};

TEST_F(FileWatchTest, EachWayOfSavingIsAChange) {
    const fs::path assets = dir_.path() / "assets";
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"in place", [&] { write(assets / "layout.ini", "A = 2\n"); }},
        {"renamed over",
         [&] {
             write(assets / "layout.ini.new", "A = 3\n");
             fs::rename(assets / "layout.ini.new", assets / "layout.ini");
         }},
        {"in a subfolder", [&] { write(assets / "colors" / "preset.ini", "C = 22\n"); }},
        {"a new file", [&] { write(assets / "colors" / "other.ini", "C = 3\n"); }},
        {"removed", [&] { fs::remove(assets / "colors" / "other.ini"); }},
        {"the single file", [&] { write(dir_.path() / "scenario.json", R"({"frames": 2})"); }},
    };
    tarn::serve::FileWatch watch(roots());
    for (const auto& [how, save] : saves) {
        SCOPED_TRACE(how);
        const std::uint64_t before = watch.generation();
        save();
        EXPECT_GT(watch.waitPast(before, kSeenWithin), before);
    }
}

TEST_F(FileWatchTest, TheSafeWritersTemporaryIsNoChange) {
    const fs::path file = dir_.path() / "assets" / "layout.ini";
    const fs::path temporary = tarn::simhost::temporaryNameBeside(file);
    ASSERT_TRUE(tarn::simhost::isTemporaryName(temporary));
    tarn::serve::FileWatch watch(roots());
    const std::uint64_t before = watch.generation();
    write(temporary, "A = 9\n");
    EXPECT_EQ(watch.waitPast(before, kQuiet), before);
    fs::rename(temporary, file);
    EXPECT_EQ(watch.waitPast(before, kSeenWithin), before + 1);
}

// An editor saving by rename while the watch looks: the watch must never
// hold the file in a way that makes the save fail (on Windows, a handle on
// the file, however shared, can refuse a rename over it).
TEST_F(FileWatchTest, SavesByRenameNeverFailWhileWatched) {
    const fs::path file = dir_.path() / "assets" / "layout.ini";
    const fs::path aside = dir_.path() / "assets" / "layout.ini.editor~";
    tarn::serve::FileWatch watch(roots());
    for (int save = 0; save < 300; ++save) {
        write(aside, "A = " + std::to_string(save) + "\n");
        std::error_code ec;
        fs::rename(aside, file, ec);
        ASSERT_FALSE(ec) << "save " << save << ": " << ec.message();
    }
}

}  // namespace
