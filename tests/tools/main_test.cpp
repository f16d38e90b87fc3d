// The command line as people expect it: help for the program and for every
// command on standard output with exit 0, usage errors on standard error
// with exit 2, and tarnhud check's exit codes and JSON.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "simhost/files/temp_folder.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 unless a run ends normally, and no test here expects -1.
struct CliRun {
    int code = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs tarnhud with `args`, standard output and error kept apart.
CliRun tarnhud(const std::string& args) {
    // The process id keeps test programs running side by side apart. Runs within one process reuse
    // the same two file names, so they must follow one another.
    const fs::path base = fs::temp_directory_path() / ("tarnhud-cli-" + std::to_string(::getpid()));
    // The arguments go to the shell unquoted so that it splits them into words; callers put single
    // quotes round paths themselves. Input from /dev/null means a command that reads standard
    // input gets end of file instead of waiting.
    const std::string cmd = std::string("'") + TARNHUD_CLI_PATH + "' " + args + " >'" + base.string() + ".out' 2>'" +
                            base.string() + ".err' </dev/null";
    const int status = std::system(cmd.c_str());
    CliRun r;
    // std::system returns a wait status, not an exit code: WEXITSTATUS has a meaning only when
    // WIFEXITED holds, and an exit with 2 would otherwise not compare equal to 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(base.string() + ".out");
    r.err = slurp(base.string() + ".err");
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return r;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithExitZero) {
    // Help is asked for as a flag, as a word before the command and as a flag after it, for nested
    // commands too, since each form has to end the same way.
    const char* asks[] = {
        "--help",         "-h",           "help",       "--version",       "help check",   "trace --help",
        "preview --help", "check --help", "txd --help", "txd pack --help", "txd check -h", "install --help"};
    for (const char* ask : asks) {
        const CliRun r = tarnhud(ask);
        EXPECT_EQ(r.code, 0) << ask << ": " << r.err;
        EXPECT_FALSE(r.out.empty()) << ask;
        EXPECT_EQ(r.err, "") << ask;
    }
    EXPECT_NE(tarnhud("--help").out.find("check"), std::string::npos);
    // Eight characters cover the program's name and the space after it, so the version number can
    // change without touching this test.
    EXPECT_EQ(tarnhud("--version").out.substr(0, 8), "tarnhud ");
    EXPECT_NE(tarnhud("preview --help").out.find("--sheet"), std::string::npos);
}

TEST(CommandLine, UsageErrorsGoToStandardErrorWithExitTwo) {
    // The second text need only occur somewhere in standard error, while standard output must stay
    // wholly empty.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"", "usage: tarnhud COMMAND"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"help frobnicate", "unknown command 'frobnicate'"},
        {"check --shiny", "--shiny"},
        {"check a b", "not expected: b"},
        {"install", "GAME_DIR is required"},
        {"install --force", "GAME_DIR is required"},
        {"preview --sheet --screen 800x600", "excludes"},
        {"txd", "A subcommand is required"},
        {"txd list", "tarnhud txd list: FILE is required\nRun 'tarnhud txd list --help' for its options."},
    };
    for (const auto& c : cases) {
        const CliRun r = tarnhud(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(CommandLine, CheckExitsZeroCleanOneWithWarningsTwoOutsideAGame) {
    tarn::simhost::TempFolder folder;
    std::string error;
    ASSERT_TRUE(tarn::test::copyDefaultGameFolder(folder, "tarnhud-check-cli-", error)) << error;
    const fs::path& game = folder.path();

    CliRun r = tarnhud("check '" + game.string() + "'");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");

    std::ofstream(game / "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini") << "# edited\nHUD_SCLAE = 1 1\n";
    r = tarnhud("check '" + game.string() + "'");
    EXPECT_EQ(r.code, 1);
    // Comparing the entire output also proves that the keys now absent from the file bring no
    // warnings of their own.
    EXPECT_EQ(r.out, (game / "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini").string() +
                         ":2: warning: unknown key 'HUD_SCLAE', ignored; did you mean HUD_SCALE?\n");
    r = tarnhud("check --json '" + game.string() + "'");
    EXPECT_EQ(r.code, 1);
    // Output that is not valid JSON makes parse throw, which fails the test.
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["findings"][0]["code"], "unknown-key");

    r = tarnhud("check '" + (game / "tarn_hud_zarvel").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("the asset folder itself"), std::string::npos) << r.err;
    // The current folder by default.
    r = tarnhud("check");
    // This relies on the tests being run from a directory that is not a game folder.
    EXPECT_EQ(r.code, 2);
}

}  // namespace
