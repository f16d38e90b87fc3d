// tarnhud install and uninstall, run as the built command line: the record
// of what install wrote, updates over an earlier install that keep the
// player's edits (FILE.new beside them), --dry-run, uninstall, bad records.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "boundary/host_game.h"
#include "simhost/files/temp_folder.h"
#include "tests/support/command_support.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;

using namespace tarn::test;

// Every file under a folder with its bytes, by relative path.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = readText(e.path());
    }
    return files;
}

bool says(const CliRun& r, const std::string& words) { return r.output.find(words) != std::string::npos; }

const fs::path kShipped = fs::path(TARNHUD_GAMEFILES_DIR) / tarn::asset_path::kFolder;
constexpr const char* kRecord = "tarn_hud_zarvel/installed-files.txt";

// A game folder with a fresh install, a module beside it.
struct Installed : tarn::simhost::TempFolder {
    fs::path game = path() / "game";
    fs::path assets = game / tarn::asset_path::kFolder;
    fs::path module = path() / "tarnhud-plugin.dll";
    Installed() : TempFolder("tarnhud-install-") {
        fs::create_directories(game);
        writeText(module, "a module");
        const CliRun r = install("");
        EXPECT_EQ(r.exit_code, 0) << r.output;
    }
    CliRun install(const std::string& options) const {
        return tarnhud("install " + quoted(game) + " --module " + quoted(module) + " " + options);
    }
    // Makes `relative` look installed by an older version: its bytes, and
    // its line of the record, those of `older`.
    void installedBefore(const std::string& relative, const std::string& older) const {
        writeText(game / relative, older);
        const CliRun sum = runShell("cd " + quoted(game) + " && sha256sum " + quoted(fs::path(relative)));
        std::string record = readText(game / kRecord);
        const std::size_t line = record.find("  " + relative + "\n");
        if (line == std::string::npos) {
            record += sum.output;
        } else {
            record.replace(line - 64, 64, sum.output.substr(0, 64));
        }
        writeText(game / kRecord, record);
    }
};

TEST(InstallCli, AFreshInstallCopiesThePackAndRecordsEveryFileItWrote) {
    const Installed t;
    std::map<std::string, std::string> expected = tree(kShipped);
    std::map<std::string, std::string> found = tree(t.assets);
    ASSERT_EQ(found.erase("installed-files.txt"), 1u);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(readText(t.game / "tarnhud-plugin.dll"), "a module");
    // The record is what sha256sum checks, file by file, from the game folder.
    const CliRun check = runShell("cd " + quoted(t.game) + " && sha256sum -c " + kRecord);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_TRUE(says(check, "tarnhud-plugin.dll: OK")) << check.output;
    EXPECT_TRUE(says(check, "tarn_hud_zarvel/color_configs/SorvColors.ini: OK")) << check.output;

    const CliRun again = t.install("");
    EXPECT_EQ(again.exit_code, 0) << again.output;
    EXPECT_TRUE(says(again, "0 copied, 0 updated, 0 kept, 0 removed, " + std::to_string(expected.size() + 1) +
                                " already up to date"))
        << again.output;
}

// Over an older install: a file still as that install wrote it is updated;
// one the player changed is kept, the new default beside it; a file the
// older one wrote and this one ships no more goes when unchanged, stays when
// changed. --dry-run says the same and changes nothing.
TEST(InstallCli, AnInstallOverAnOlderOneUpdatesWhatIsUntouchedAndKeepsTheEdits) {
    const Installed t;
    const std::string layout = "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini",
                      preset = "tarn_hud_zarvel/color_configs/SorvColors.ini";
    t.installedBefore(preset, "MONEY_COLOR = 1, 2, 3, 4\n");  // the older default, untouched
    writeText(t.game / layout, "MONEY_POS_TOP = 7\n");        // the player's edit
    t.installedBefore("tarn_hud_zarvel/retired.ini", "old\n");
    t.installedBefore("tarn_hud_zarvel/retired_edited.ini", "old\n");
    writeText(t.game / "tarn_hud_zarvel/retired_edited.ini", "mine\n");

    const auto before = tree(t.game);
    const CliRun dry = t.install("--dry-run");
    ASSERT_EQ(dry.exit_code, 0) << dry.output;
    EXPECT_EQ(tree(t.game), before);
    for (const char* words :
         {"would update  ", "would keep    ", "would remove  ", "would be: 0 copied, 1 updated, 2 kept, 1 removed"}) {
        EXPECT_TRUE(says(dry, words)) << words << "\n" << dry.output;
    }

    const CliRun r = t.install("");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(readText(t.game / preset), readText(kShipped / "color_configs/SorvColors.ini"));
    EXPECT_EQ(readText(t.game / layout), "MONEY_POS_TOP = 7\n");
    EXPECT_EQ(readText(t.game / (layout + ".new")), readText(kShipped / "TARNWEXOHUD_DOVRA.ini"));
    EXPECT_FALSE(fs::exists(t.game / "tarn_hud_zarvel/retired.ini"));
    EXPECT_EQ(readText(t.game / "tarn_hud_zarvel/retired_edited.ini"), "mine\n");
    EXPECT_TRUE(says(r, "updated       " + (t.game / preset).string() + " (unchanged since it was installed)"))
        << r.output;
    EXPECT_TRUE(says(r, "kept          " + (t.game / layout).string() +
                            " (changed since it was installed; the new "
                            "default is in TARNWEXOHUD_DOVRA.ini.new, --force replaces it)"))
        << r.output;
    EXPECT_TRUE(says(r, "0 copied, 1 updated, 2 kept, 1 removed")) << r.output;

    // The edit stays the player's through later installs; a repeat writes nothing.
    const auto settled = tree(t.game);
    const CliRun repeat = t.install("");
    EXPECT_TRUE(says(repeat, "0 copied, 0 updated, 1 kept, 0 removed")) << repeat.output;
    EXPECT_EQ(tree(t.game), settled);

    // ---- force puts the defaults back.
    const CliRun forced = t.install("--force");
    ASSERT_EQ(forced.exit_code, 0) << forced.output;
    EXPECT_EQ(readText(t.game / layout), readText(kShipped / "TARNWEXOHUD_DOVRA.ini"));
    EXPECT_TRUE(says(forced, "replaced")) << forced.output;
}

TEST(InstallCli, UninstallRemovesWhatInstallWroteAndKeepsTheEdits) {
    const Installed t;
    const fs::path layout = t.assets / "TARNWEXOHUD_DOVRA.ini";
    writeText(layout, "MONEY_POS_TOP = 7\n");
    ASSERT_EQ(t.install("").exit_code, 0);           // the new default beside the edit
    writeText(t.assets / "my_notes.txt", "mine\n");  // never install's
    writeText(t.game / "game.exe", "the game");

    const auto before = tree(t.game);
    const CliRun dry = tarnhud("uninstall " + quoted(t.game) + " --dry-run");
    ASSERT_EQ(dry.exit_code, 0) << dry.output;
    EXPECT_EQ(tree(t.game), before);
    EXPECT_TRUE(says(dry, "would remove  " + (t.game / "tarnhud-plugin.dll").string())) << dry.output;

    const CliRun r = tarnhud("uninstall " + quoted(t.game));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::map<std::string, std::string> left = {{"game.exe", "the game"},
                                                     {"tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini", "MONEY_POS_TOP = 7\n"},
                                                     {"tarn_hud_zarvel/my_notes.txt", "mine\n"}};
    EXPECT_EQ(tree(t.game), left);
    EXPECT_FALSE(fs::exists(t.assets / "color_configs"));  // emptied, so removed
    EXPECT_TRUE(says(r, "kept          " + layout.string() + " (changed since it was installed)")) << r.output;

    const CliRun none = tarnhud("uninstall " + quoted(t.game));
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_TRUE(says(none, "installed-files.txt: no record of an install here")) << none.output;
}

// A record that is not install's: named with its line, exit 2, nothing
// written or removed (a path out of the game folder least of all).
TEST(InstallCli, ABadRecordIsRefusedWithItsLine) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"not a record line", "installed-files.txt:5: expected a SHA-256 digest, two spaces and a path"},
        {"0000000000000000000000000000000000000000000000000000000000000000 x.ini",
         "installed-files.txt:5: expected a SHA-256 digest"},
        {"ZZ00000000000000000000000000000000000000000000000000000000000000  x.ini",
         "installed-files.txt:5: the digest is not 64 lowercase hexadecimal digits"},
        {"0000000000000000000000000000000000000000000000000000000000000000  ../outside.txt",
         "installed-files.txt:5: the path '../outside.txt' leaves the game folder"},
        {"0000000000000000000000000000000000000000000000000000000000000000  /etc/passwd",
         "installed-files.txt:5: the path '/etc/passwd' leaves the game folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Installed t;
        const std::string record = readText(t.game / kRecord);
        const std::size_t fifth = [&] {
            std::size_t at = 0;
            for (int i = 0; i < 4; ++i) at = record.find('\n', at) + 1;
            return at;
        }();
        writeText(t.game / kRecord, record.substr(0, fifth) + c.line + "\n" + record.substr(fifth));
        writeText(t.path() / "outside.txt", "not the game's");
        const auto before = tree(t.path());
        for (const char* command : {"install", "uninstall"}) {
            const CliRun r = command == std::string("install") ? t.install("") : tarnhud("uninstall " + quoted(t.game));
            EXPECT_EQ(r.exit_code, 2) << command << ": " << r.output;
            EXPECT_TRUE(says(r, c.problem)) << command << ": " << r.output;
            EXPECT_EQ(tree(t.path()), before) << command;
        }
    }
}

TEST(InstallCli, WhereInstallRefusesToGo) {
    const Installed t;
    // One level too deep: the asset folder given for the game folder.
    CliRun r = tarnhud("install " + quoted(t.assets / ""));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(says(r, "install into the folder above it, which holds the game's executable: tarnhud install " +
                            t.game.string() + "\n"))
        << r.output;
    EXPECT_FALSE(fs::exists(t.assets / "tarn_hud_zarvel"));

    for (const char* command : {"install", "uninstall"}) {
        r = tarnhud(std::string(command) + " " + quoted(t.path() / "no-such-game"));
        EXPECT_EQ(r.exit_code, 2) << command;
        EXPECT_TRUE(says(r, "no-such-game: not a folder")) << command << ": " << r.output;
    }
}

}  // namespace
