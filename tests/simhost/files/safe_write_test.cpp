// The safe writer and the regular-file reader on every system (the Windows
// build runs these under wine): whole replacement with nothing left beside,
// hard links kept, read-only files and folders refused, expectations
// checked, streamed output committed or discarded, bounded reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "simhost/files/file_read.h"
#include "simhost/files/safe_write.h"
#include "tests/support/folder_support.h"

namespace {

namespace fs = std::filesystem;
using tarn::simhost::WriteExpectation;
using tarn::simhost::WriteStatus;
using namespace tarn::test;

// States what the caller last read; a target holding other bytes, or no longer there, is a
// conflict.
WriteExpectation expectBytes(std::string bytes) { return {WriteExpectation::Kind::bytes, std::move(bytes)}; }

class FileWriter : public FolderTest {
protected:
    FileWriter() : FolderTest("tarnhud-file-writer-") {}
};

TEST_F(FileWriter, ReplacesWholeAndLeavesNothingBeside) {
    // The old content is longer than the new, so an overwrite that did not cut the file short
    // would leave its tail visible.
    writeText(at("a.ini"), "a longer old content\n");
    const auto done = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("new\n"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_EQ(readText(at("a.ini")), "new\n");
    // These bytes hold both \r\n and a lone \n, which a write in text mode would alter on Windows.
    const auto made = tarn::simhost::writeFileSafely(at("b.png"), std::string_view("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(made.status, WriteStatus::written) << made.reason;
    EXPECT_EQ(readText(at("b.png")), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(names(), (std::set<std::string>{"a.ini", "b.png"}));
}

TEST_F(FileWriter, HardLinkRewrittenInPlace) {
    writeText(at("a.ini"), "a longer old content\n");
    // Both names now lead to one file. Renaming a new file over a.ini would split them and leave
    // the old bytes in copy.ini.
    fs::create_hard_link(at("a.ini"), at("copy.ini"));
    const auto done = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("new\n"));
    ASSERT_EQ(done.status, WriteStatus::written) << done.reason;
    EXPECT_EQ(readText(at("copy.ini")), "new\n");
    EXPECT_EQ(names(), (std::set<std::string>{"a.ini", "copy.ini"}));
}

TEST_F(FileWriter, ReadOnlyFilesAndFoldersAreRefusedWithTheReason) {
    writeText(at("ro.ini"), "old\n");
    // All three write bits go. On POSIX root could still open the file for writing, so when the
    // tests run as root the refusal has to come from the mode, not from a failed open.
    fs::permissions(at("ro.ini"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(at("dir"));
    const struct {
        const char* name;
        const char* cause;
    } cases[] = {{"ro.ini", "read-only"}, {"dir", "is a folder"}};
    for (const auto& c : cases) {
        const auto done = tarn::simhost::writeFileSafely(at(c.name), std::string_view("new\n"));
        EXPECT_EQ(done.status, WriteStatus::refused) << c.name;
        // Position 0: the reason has to begin with the path, then a colon and a space.
        EXPECT_EQ(done.reason.find(at(c.name).string() + ": "), 0u) << done.reason;
        EXPECT_NE(done.reason.find(c.cause), std::string::npos) << done.reason;
    }
    EXPECT_EQ(readText(at("ro.ini")), "old\n");
    // Windows refuses to delete a read-only file, so the write permission is given back before the
    // folder is cleared.
    fs::permissions(at("ro.ini"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileWriter, NothingIsWrittenOverAChangeTheCallerDidNotRead) {
    writeText(at("a.ini"), "theirs\n");
    // First of three conflicts: the file holds other bytes than those expected. The bytes found
    // come back in current.
    const auto changed = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("mine\n"), expectBytes("read\n"));
    EXPECT_EQ(changed.status, WriteStatus::conflict);
    EXPECT_EQ(changed.current, "theirs\n");
    // The caller expects no file, yet there is one; it is kept and its content reported.
    const auto appeared =
        tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("mine\n"), {WriteExpectation::Kind::absent, {}});
    EXPECT_EQ(appeared.status, WriteStatus::conflict);
    EXPECT_EQ(appeared.current, "theirs\n");
    // The caller read a file that has since gone. The write must not bring it back, hence the
    // exists check below.
    const auto removed =
        tarn::simhost::writeFileSafely(at("gone.ini"), std::string_view("mine\n"), expectBytes("read\n"));
    EXPECT_EQ(removed.status, WriteStatus::conflict);
    EXPECT_FALSE(fs::exists(at("gone.ini")));
    EXPECT_EQ(readText(at("a.ini")), "theirs\n");

    // The counterparts, where the expectation holds: matching bytes are replaced, and a name
    // expected absent is created.
    const auto same = tarn::simhost::writeFileSafely(at("a.ini"), std::string_view("mine\n"), expectBytes("theirs\n"));
    EXPECT_EQ(same.status, WriteStatus::written) << same.reason;
    const auto fresh =
        tarn::simhost::writeFileSafely(at("new.ini"), std::string_view("mine\n"), {WriteExpectation::Kind::absent, {}});
    EXPECT_EQ(fresh.status, WriteStatus::written) << fresh.reason;
    EXPECT_EQ(readText(at("a.ini")), "mine\n");
    EXPECT_EQ(names(), (std::set<std::string>{"a.ini", "new.ini"}));
}

TEST_F(FileWriter, StreamedOutputReachesTheFileOnlyWhenCommitted) {
    writeText(at("trace.jsonl"), "old\n");
    std::string why;
    {
        // The block ends without a commit, so the destructor has to discard "half" and leave the
        // old file as it was.
        tarn::simhost::SafeOutput out;
        ASSERT_TRUE(out.open(at("trace.jsonl"), why)) << why;
        out.append("half");
    }
    EXPECT_EQ(readText(at("trace.jsonl")), "old\n");
    tarn::simhost::SafeOutput out;
    ASSERT_TRUE(out.open(at("trace.jsonl"), why)) << why;
    out.append("one\n");
    out.append("two\n");
    EXPECT_EQ(out.commit().status, WriteStatus::written);
    // The appended pieces come out in order and replace "old\n" whole, rather than following it.
    EXPECT_EQ(readText(at("trace.jsonl")), "one\ntwo\n");
    // Neither the discarded output nor the committed one may leave a temporary file.
    EXPECT_EQ(names(), std::set<std::string>{"trace.jsonl"});
}

TEST_F(FileWriter, ReadsRegularFilesWithinTheirBoundOnly) {
    fs::create_directory(at("dir"));
    // 100 bytes, one more than the bound of 99 used in the loop.
    writeText(at("big"), std::string(100, 'x'));
    const struct {
        fs::path file;
        const char* cause;
    } refused[] = {{at("dir"), "is a folder"}, {at("missing"), "no such file"}, {at("big"), "larger than 99 bytes"}};
    for (const auto& c : refused) {
        std::string bytes, why;
        EXPECT_FALSE(tarn::simhost::readRegularFile(c.file, 99, bytes, why)) << c.file;
        EXPECT_EQ(why.find(c.file.string() + ": "), 0u) << why;
        EXPECT_NE(why.find(c.cause), std::string::npos) << why;
    }
    std::string bytes, why;
    // The bound is inclusive: the same 100 bytes are refused at 99 and read in full at 100.
    EXPECT_TRUE(tarn::simhost::readRegularFile(at("big"), 100, bytes, why)) << why;
    EXPECT_EQ(bytes, std::string(100, 'x'));
}

}  // namespace
