#include "tests/support/folder_support.h"

#include <system_error>

#include "simhost/files/folder_copy.h"

namespace tarn::test {

namespace fs = std::filesystem;

bool copyDefaultGameFolder(tarn::simhost::TempFolder& game, std::string_view prefix, std::string& error) {
    if (!game.make(prefix, error)) return false;
    std::error_code ec;
    tarn::simhost::copyFolderInto(TARNHUD_GAMEFILES_DIR, game.path(), ec);
    if (ec) error = ec.message();
    return !ec;
}

}  // namespace tarn::test
