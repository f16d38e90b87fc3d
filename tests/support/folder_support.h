// The folders and files the tests make: whole texts written and read back,
// a fixture's folder of its own, a temporary copy of the default game folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "simhost/files/temp_folder.h"

namespace tarn::test {

// The whole of a file; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);
// Writes `text` as the whole of `file`, making the folders on its way.
void writeText(const std::filesystem::path& file, const std::string& text);

// Makes `game` (named from `prefix`) and copies the default game folder
// into it; false with the reason in `error`.
bool copyDefaultGameFolder(tarn::simhost::TempFolder& game, std::string_view prefix, std::string& error);
// Copies the default game folder into `folder`, made first where it is not
// there yet; false with the reason in `error`.
bool copyDefaultGameFolderInto(const std::filesystem::path& folder, std::string& error);

// A test with a temporary folder of its own.
class FolderTest : public ::testing::Test {
protected:
    explicit FolderTest(std::string_view prefix) : folder_(prefix) {}
    std::filesystem::path at(const std::string& name) const { return folder_.path() / name; }
    // The names in the folder, temporaries left behind included.
    std::set<std::string> names() const;

    tarn::simhost::TempFolder folder_;
};

}  // namespace tarn::test
