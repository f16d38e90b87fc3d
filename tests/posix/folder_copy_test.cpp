// Copying a folder: what is gone by the time it is copied is left out (a
// link to nothing stands for a temporary removed between the listing and
// the copy); what cannot be copied stops the copy with the error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "simhost/files/folder_copy.h"
#include "simhost/files/temp_folder.h"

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

}  // namespace
