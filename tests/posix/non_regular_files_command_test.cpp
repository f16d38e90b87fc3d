// Every command given a folder, a FIFO or an endless device where it reads a
// file, and a device, a FIFO, a folder or a link as its output: one message
// naming the file and exit 2 (or check's finding), never a wait, an abort
// or a replaced node.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "simhost/files/temp_folder.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;

// A command that waits on a FIFO is stopped after this long (exit 124).
constexpr const char* kPatience = "20";

// What one run of the command left behind, as the checks need it.
struct CliRun {
    // Stays outside the 0 to 255 of exit statuses, so a run that did not exit normally matches no
    // expected code.
    int code = -1;
    std::string output;  // standard error, then standard output
};

class NonRegularFiles : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, so what one test writes or replaces here
    // does not reach the next. "zero" is a link to an endless device: reading it to its end would
    // not finish.
    NonRegularFiles() : folder_("tarnhud-nonregular-") {
        fs::create_directory(at("dir"));
        mkfifo(at("fifo").c_str(), 0600);
        fs::create_symlink("/dev/zero", at("zero"));
        std::ofstream(at("run.json")) << R"({"frames": 1})";
    }
    fs::path at(const std::string& name) const { return folder_.path() / name; }
    // The path in single quotes, for a shell command. Messages are searched for the bare path from
    // at() instead.
    std::string in(const std::string& name) const { return "'" + at(name).string() + "'"; }

    // Runs the command line to its end through the shell and collects its exit code and text.
    CliRun tarnhud(const std::string& args) const {
        const fs::path out = at("out.txt");
        // Both streams go to one file, so a message is found whichever stream it was written to.
        // The timeout turns a wait on a FIFO into exit 124, which fails the code checks and does
        // not hang the tests.
        const std::string command =
            std::string("timeout ") + kPatience + " '" + TARNHUD_CLI_PATH + "' " + args + " >" + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream text(out, std::ios::binary);
        // std::system returns a wait status, not the exit code: on Linux an exit of 2 arrives as
        // 512, and WEXITSTATUS brings back the 2.
        CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   std::string(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>())};
        fs::remove(out);
        return run;
    }
    // A copy of the default game folder, its layout file replaced by what `kind` names.
    fs::path gameWithLayout(const std::string& kind) const {
        // Named after the kind, so that one test can hold a game folder for each kind side by
        // side.
        const fs::path game = at("game-" + kind);
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(tarn::test::copyDefaultGameFolderInto(game, error)) << error;
        const fs::path layout = game / "tarn_hud_zarvel" / "TARNWEXOHUD_DOVRA.ini";
        // The name must be free first: mkfifo and the link creation fail on a name that exists.
        fs::remove(layout);
        if (kind == "dir") fs::create_directory(layout);
        if (kind == "fifo") mkfifo(layout.c_str(), 0600);
        if (kind == "zero") fs::create_symlink("/dev/zero", layout);
        return game;
    }

    tarn::simhost::TempFolder folder_;
};

// Runs all commands with all inputs, 5 by 3, and expects the same kind of refusal from each pair.
TEST_F(NonRegularFiles, AreRefusedWhereAFileIsRead) {
    const struct {
        const char* command;  // %s: the folder, FIFO or device
        const char* reads;
    } commands[] = {
        {"trace %s", "scenario file"},
        {"preview %s", "scenario file"},
        {"preview --background %s -o /dev/null", ""},
        {"txd list %s", ""},
        {"txd check %s --as tarnhud.txd", ""},
    };
    const struct {
        const char* name;
        const char* cause;
    } inputs[] = {{"dir", "is a folder"}, {"fifo", "is a FIFO"}, {"zero", "is a device"}};
    for (const auto& c : commands) {
        for (const auto& s : inputs) {
            std::string args = c.command;
            // Puts the quoted path in place of the two characters of "%s". A command in the table
            // must contain it, since replace throws when find returns npos.
            args.replace(args.find("%s"), 2, in(s.name));
            const CliRun run = tarnhud(args);
            EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
            // The colon after the path ties the check to a message about that file, not a mere
            // mention of its path.
            EXPECT_NE(run.output.find(at(s.name).string() + ": "), std::string::npos) << args << "\n" << run.output;
            EXPECT_NE(run.output.find(s.cause), std::string::npos) << args << "\n" << run.output;
            // The C++ runtime prints "terminate called" when an exception goes uncaught, so this
            // catches an abort that also printed the expected words.
            EXPECT_EQ(run.output.find("terminate"), std::string::npos) << args << "\n" << run.output;
        }
    }
}

// The same node is a finding for check, exit 1, but an error for install, exit 2.
TEST_F(NonRegularFiles, AsTheLayoutFileAreAFindingOfCheckAndStopInstall) {
    for (const char* kind : {"dir", "fifo", "zero"}) {
        const fs::path game = gameWithLayout(kind);
        const CliRun check = tarnhud("check '" + game.string() + "'");
        EXPECT_EQ(check.code, 1) << kind << "\n" << check.output;
        // The text stops at "is a" so that it fits the folder, the FIFO and the device alike.
        EXPECT_NE(check.output.find("TARNWEXOHUD_DOVRA.ini: warning: cannot be read (is a"), std::string::npos)
            << kind << "\n"
            << check.output;

        const CliRun install = tarnhud("install '" + game.string() + "'");
        EXPECT_EQ(install.code, 2) << kind << "\n" << install.output;
        EXPECT_NE(install.output.find("TARNWEXOHUD_DOVRA.ini: is a"), std::string::npos) << install.output;
        const fs::path layout = game / "tarn_hud_zarvel" / "TARNWEXOHUD_DOVRA.ini";
        // symlink_status looks at the node itself without following a link, so a regular file put
        // in place of the link to the device would show here.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(layout))) << kind << ": replaced by install";
    }
}

TEST_F(NonRegularFiles, OutputsThatAreDevicesOrLinksStayWhatTheyAre) {
    const std::string scenario = in("run.json");
    // Written into: the device stays a device.
    for (const std::string& args : {"trace " + scenario + " -o /dev/null", "preview " + scenario + " -o /dev/null"}) {
        const CliRun run = tarnhud(args);
        EXPECT_EQ(run.code, 0) << args << "\n" << run.output;
        // A writer that renames a finished file over its output would leave a regular file here if
        // it had the rights to.
        EXPECT_TRUE(fs::is_character_file("/dev/null")) << args;
    }
    // A link: its target replaced, the link kept.
    std::ofstream(at("real.png")) << "old";
    // The relative target is resolved from the link's own folder, so it names the real.png beside
    // it.
    fs::create_symlink("real.png", at("link.png"));
    const CliRun linked = tarnhud("preview " + scenario + " -o " + in("link.png"));
    EXPECT_EQ(linked.code, 0) << linked.output;
    EXPECT_TRUE(fs::is_symlink(at("link.png")));
    // The old content was 3 bytes long, so a larger file shows that the picture arrived through
    // the link.
    EXPECT_GT(fs::file_size(at("real.png")), 3u);
    // Refused with the reason, at once: a folder, a FIFO nobody reads.
    const struct {
        std::string args;
        const char* cause;
    } refused[] = {
        {"trace " + scenario + " -o " + in("dir"), "is a folder"},
        {"preview " + scenario + " -o " + in("dir"), "is a folder"},
        {"trace " + scenario + " -o " + in("fifo"), "a FIFO with no reader"},
        {"preview " + scenario + " -o " + in("fifo"), "a FIFO with no reader"},
    };
    // Opening a FIFO for writing normally blocks until a reader comes. A command that did so would
    // end with 124 from the timeout, not 2.
    for (const auto& r : refused) {
        const CliRun run = tarnhud(r.args);
        EXPECT_EQ(run.code, 2) << r.args << "\n" << run.output;
        EXPECT_NE(run.output.find(r.cause), std::string::npos) << r.args << "\n" << run.output;
    }
    // The refused outputs must also survive the runs as the nodes they were.
    EXPECT_TRUE(fs::is_directory(at("dir")));
    EXPECT_TRUE(fs::is_fifo(at("fifo")));
}

TEST_F(NonRegularFiles, TxdOutputsGoThroughTheSafeWriter) {
    fs::create_directory(at("pngs"));
    // Fatal on failure, because the pack commands below take the unpacked pictures as their input.
    ASSERT_EQ(
        tarnhud("txd unpack '" + std::string(TARNHUD_GAMEFILES_DIR) + "/tarn_hud_zarvel/radio.txd' -o " + in("pngs"))
            .code,
        0);
    const CliRun packed = tarnhud("txd pack " + in("pngs") + " -o /dev/null");
    EXPECT_EQ(packed.code, 0) << packed.output;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const CliRun folder = tarnhud("txd pack " + in("pngs") + " -o " + in("dir"));
    EXPECT_EQ(folder.code, 2) << folder.output;
    EXPECT_NE(folder.output.find(at("dir").string() + ": is a folder"), std::string::npos) << folder.output;
}

}  // namespace
