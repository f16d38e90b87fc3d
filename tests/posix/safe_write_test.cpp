// The safe writer and the regular-file reader against POSIX's own targets:
// permission bits, symbolic links, devices and FIFOs, files another user
// owns, and links planted at the names a writer could pick (the cases of
// every system are in tests/simhost/files/safe_write_test.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "simhost/files/file_read.h"
#include "simhost/files/file_system.h"
#include "simhost/files/safe_write.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;
using tarn::simhost::WriteExpectation;
using tarn::simhost::WriteStatus;
using namespace tarn::test;

// An unprivileged user to run a case as when the tests run as root, which
// reads and writes past every permission bit.
constexpr uid_t kNobody = 65534;

// Builds the expectation that the target still holds exactly these bytes; an empty string expects
// an empty file, which is not the same as Kind::absent.
WriteExpectation expectBytes(std::string bytes) { return {WriteExpectation::Kind::bytes, std::move(bytes)}; }

// Runs `step` in a child process as `nobody` when this process is root, as
// itself otherwise; its result is the child's exit status.
bool asUnprivileged(const std::function<bool()>& step) {
    // The step runs on the child's copy of memory, so whatever it changes there is lost to the
    // parent. Its bool comes back through the exit status, which is why the steps return a verdict
    // instead of using EXPECT.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to go first: once setuid has given up root, setgid would no longer be
        // permitted. Exit status 3 marks a failed switch, and the parent counts it as false like
        // any other non-zero status.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        // _exit skips the exit handlers and stdio buffers inherited from the test process, which
        // would otherwise run or be flushed a second time.
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so it too counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SafeWrite : public FolderTest {
protected:
    SafeWrite() : FolderTest("tarnhud-safe-write-") {
        // Open to the unprivileged user of the permission cases.
        fs::permissions(folder_.path(), fs::perms::all);
    }
};

TEST_F(SafeWrite, ReplacesWholeKeepingThePermissionsAndNothingBeside) {
    writeText(at("a.ini"), "old\n");
    // Mode 0640 differs from the 0644 a new file usually gets, so a replacement that lost the old
    // permissions would show.
    fs::permissions(at("a.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto done = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("new\n"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_EQ(readText(at("a.ini")), "new\n");
    EXPECT_EQ(fs::status(at("a.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Comparing the whole set of names also catches a temporary file left behind.
    EXPECT_EQ(names(), std::set<std::string>{"a.ini"});
}

TEST_F(SafeWrite, NewFileGetsTheUsualModeOfANewFile) {
    // The mask belongs to the whole process. It is fixed here to make the result predictable, and
    // put back before the first ASSERT, which could leave the test early.
    const mode_t mask = umask(022);
    const auto done = tarn::simhost::writeFileSafely(at("new.png"), std::string_view("x"));
    umask(mask);
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    struct stat st {};
    ASSERT_EQ(stat(at("new.png").c_str(), &st), 0);
    // 0666 without the bits of mask 022 gives 0644; the & 0777 drops the file type bits that
    // st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SafeWrite, SymbolicLinkKeptAndItsTargetReplaced) {
    fs::create_directory(at("mods"));
    writeText(at("mods/real.ini"), "old\n");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so this names mods/real.ini inside the test folder.
    fs::create_symlink("mods/real.ini", at("link.ini"));
    const auto done = tarn::simhost::writeFileSafely(at("link.ini"), std::string_view("new\n"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_TRUE(fs::is_symlink(at("link.ini")));
    EXPECT_EQ(readText(at("mods/real.ini")), "new\n");
    EXPECT_EQ(names(), (std::set<std::string>{"link.ini", "mods"}));
}

TEST_F(SafeWrite, DanglingLinkGetsItsFileMadeAndStaysALink) {
    // made.ini does not exist yet: the write has to follow the link to a missing name and create
    // the file there.
    fs::create_symlink("made.ini", at("dangling.ini"));
    const auto done = tarn::simhost::writeFileSafely(at("dangling.ini"), std::string_view("new\n"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_TRUE(fs::is_symlink(at("dangling.ini")));
    EXPECT_EQ(readText(at("made.ini")), "new\n");
}

TEST_F(SafeWrite, LinkLoopIsRefused) {
    // A link may be made before its target exists, which lets the two point at each other.
    // Resolving a leads to b, then back to a, without end.
    fs::create_symlink("b", at("a"));
    fs::create_symlink("a", at("b"));
    const auto done = tarn::simhost::writeFileSafely(at("a"), std::string_view("x"));
    EXPECT_EQ(done.status, WriteStatus::refused);
    EXPECT_NE(done.reason.find("too many symbolic links"), std::string::npos) << done.reason;
}

TEST_F(SafeWrite, HardLinkChangedSinceReadIsAConflict) {
    writeText(at("a.ini"), "theirs\n");
    fs::create_hard_link(at("a.ini"), at("copy.ini"));
    // The caller claims to have read "read\n" while the disk holds "theirs\n", so the write must
    // stop and hand back the bytes it found.
    const auto done = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("mine\n"), expectBytes("read\n"));
    EXPECT_EQ(done.status, WriteStatus::conflict);
    EXPECT_EQ(done.current, "theirs\n");
    // Both names share one file, so bytes written in place before the check would show up here.
    EXPECT_EQ(readText(at("copy.ini")), "theirs\n");
}

TEST_F(SafeWrite, CharacterDevicesAreWrittenIntoAndStayDevices) {
    // Bytes written to either device are discarded. What matters is that the path is still a
    // device: a writer that renamed a new file over it, run as root, would leave a regular file in
    // its place.
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        const auto done = tarn::simhost::writeFileSafely(device, std::string_view("bytes"));
        EXPECT_EQ(done.status, WriteStatus::written) << device << ": " << done.reason;
        EXPECT_TRUE(fs::is_character_file(device)) << device;
    }
    // The same through a link, where neither the link nor the device behind it may be replaced.
    fs::create_symlink("/dev/null", at("out.png"));
    EXPECT_EQ(tarn::simhost::writeFileSafely(at("out.png"), std::string_view("x")).status, WriteStatus::written);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(at("out.png")));
}

TEST_F(SafeWrite, FifoWithoutReaderRefusedAtOnceAndWithOneWrittenInto) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    // A plain blocking open of a FIFO for writing waits until a reader comes, so a writer that
    // opened it that way would hang the test here.
    const auto lonely = tarn::simhost::writeFileSafely(at("pipe"), std::string_view("x"));
    EXPECT_EQ(lonely.status, WriteStatus::refused);
    EXPECT_NE(lonely.reason.find("no reader"), std::string::npos) << lonely.reason;

    // O_NONBLOCK lets the read end open although there is no writer yet. It stays open across the
    // write, so the pipe keeps the bytes until they are read below.
    const int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto done = tarn::simhost::writeFileSafely(at("pipe"), std::string_view("through"));
    EXPECT_EQ(done.status, WriteStatus::written) << done.reason;
    char got[16] = {};
    // "through" is 7 bytes, and they must all arrive in one read.
    EXPECT_EQ(read(reader, got, sizeof got), 7);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(at("pipe")));
}

TEST_F(SafeWrite, FilesTheUserMayNotWriteOrReadAreRefused) {
    // Without root, asUnprivileged would run the step as the files' own owner, and the bits for
    // others would not be tested.
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to own files another user may not touch";
    const fs::path theirs = at("theirs.ini"), hidden = at("hidden.ini");
    writeText(theirs, "old\n");
    // The child is neither the owner nor in the owner's group, so the last digit, 4, decides: it
    // may read but not write.
    fs::permissions(theirs, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);  // 0604
    writeText(hidden, "old\n");
    fs::permissions(hidden, fs::perms::owner_write | fs::perms::others_write);  // 0202
    EXPECT_TRUE(asUnprivileged([&] {
        const auto done = tarn::simhost::writeFileSafely(theirs, std::string_view("new\n"));
        return done.status == WriteStatus::refused && done.reason.find("permission denied") != std::string::npos;
    }));
    // Writable but not readable: an edit built on what it read cannot be checked.
    EXPECT_TRUE(asUnprivileged([&] {
        // The file is not empty, so a writer that could read it would report a conflict. Here the
        // read itself fails, and the result must be a refusal that says so.
        const auto done = tarn::simhost::writeFileSafely(hidden, std::string_view("new\n"), expectBytes(""));
        return done.status == WriteStatus::refused && done.reason.find("cannot read it") != std::string::npos;
    }));
    // The parent is still root and can read both files, whatever their bits.
    EXPECT_EQ(readText(theirs), "old\n");
    EXPECT_EQ(readText(hidden), "old\n");
}

TEST_F(SafeWrite, TemporaryNamesCannotBeGuessed) {
    std::set<std::string> seen;
    // A thousand draws make about 500,000 pairs, against some 1.8e19 values of 64 bits, so a
    // repeat by chance is practically ruled out.
    for (int i = 0; i < 1000; ++i) seen.insert(tarn::simhost::temporaryNameBeside(at("a.png")).filename().string());
    EXPECT_EQ(seen.size(), 1000u);
    // 64 random bits after the target's name, nothing of the process.
    for (const std::string& name : seen) {
        const std::string prefix = ".a.png.tarnhud-";
        // An ASSERT, since the checks below count from the end of the prefix: 15 characters and 16
        // hex digits make a name of 31.
        ASSERT_TRUE(name.starts_with(prefix)) << name;
        EXPECT_EQ(name.size(), prefix.size() + 16) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos) << name;
        EXPECT_TRUE(tarn::simhost::isTemporaryName(at(name))) << name;
    }
    // Near misses: the target itself, the target with just the dot, no leading dot, a last digit
    // that is not hex, 15 digits in place of 16, and a correct name with something after it.
    for (const char* other : {"a.png", ".a.png", "a.png.tarnhud-0123456789abcdef", ".a.png.tarnhud-0123456789abcdeg",
                              ".a.png.tarnhud-0123456789abcde", ".a.png.tarnhud-0123456789abcdef.old"}) {
        EXPECT_FALSE(tarn::simhost::isTemporaryName(at(other))) << other;
    }
}

// A link planted at a name the writer picks never redirects the write:
// the name is refused as taken, and the next drawn.
TEST_F(SafeWrite, PlantedLinksAreNeverFollowed) {
    writeText(at("victim"), "precious\n");
    const fs::path planted = tarn::simhost::temporaryNameBeside(at("a.png"));
    // One link leads to an existing file, the other to a missing one. A creation that followed
    // links would open the first and make the second.
    for (const char* to : {"victim", "nowhere"}) {
        // The second round has to clear the first round's link, as create_symlink fails on a taken
        // name. remove deletes the link and not its target, and merely returns false when nothing
        // is there.
        fs::remove(planted);
        fs::create_symlink(to, planted);
        bool taken = false;
        std::string cause;
        EXPECT_EQ(tarn::simhost::sys::createExclusive(planted, taken, cause), tarn::simhost::sys::kNoHandle) << to;
        EXPECT_TRUE(taken) << to;
    }
    EXPECT_FALSE(fs::exists(at("nowhere")));
    // The names the writers before used: the process id after the target's name.
    for (const char* suffix : {".tmp-", ".tarnhud-"}) {
        fs::create_symlink("victim", at(std::string("a.png") + suffix + std::to_string(getpid())));
    }
    const auto done = tarn::simhost::writeFileSafely(at("a.png"), std::string_view("picture"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_EQ(readText(at("victim")), "precious\n");
    EXPECT_EQ(readText(at("a.png")), "picture");
}

// Takes over the fixture for its folder, and gives the read cases a suite name of their own.
class RegularRead : public SafeWrite {};

TEST_F(RegularRead, FifosAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* cause;
    } cases[] = {{at("pipe"), "is a FIFO"}, {"/dev/zero", "is a device"}, {at("zero"), "is a device"}};
    // The table above holds just the path of this link; it has to exist before the loop reads it.
    fs::create_symlink("/dev/zero", at("zero"));
    for (const auto& c : cases) {
        std::string bytes, why;
        // /dev/zero has no end and the FIFO has no writer, so the refusal must come from the
        // file's type, before any read.
        EXPECT_FALSE(tarn::simhost::readRegularFile(c.file, 99, bytes, why)) << c.file;
        EXPECT_EQ(why.find(c.file.string() + ": "), 0u) << why;
        EXPECT_NE(why.find(c.cause), std::string::npos) << why;
        // The check without a read must give the same text as the reader.
        EXPECT_EQ(tarn::simhost::regularFileProblem(c.file, 99), why);
    }
}

}  // namespace
