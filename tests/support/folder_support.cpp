/*
 * Reads and writes whole files in binary, so bytes pass unchanged, and fills folders with a copy
 * of the default game folder. The temporary-folder version makes its folder first and then hands
 * its path to the plain one, so both report failures through the same error string.
 */
#include "tests/support/folder_support.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "simhost/files/folder_copy.h"

namespace tarn::test {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

bool copyDefaultGameFolder(tarn::simhost::TempFolder& game, std::string_view prefix, std::string& error) {
    return game.make(prefix, error) && copyDefaultGameFolderInto(game.path(), error);
}

bool copyDefaultGameFolderInto(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Skipped when the folder could not be made, so that ec still holds that first failure.
    if (!ec) tarn::simhost::copyFolderInto(TARNHUD_GAMEFILES_DIR, folder, ec);
    if (ec) error = ec.message();
    return !ec;
}

std::set<std::string> FolderTest::names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_.path())) out.insert(e.path().filename().string());
    return out;
}

}  // namespace tarn::test
