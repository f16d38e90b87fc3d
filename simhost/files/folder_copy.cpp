// Copying a folder entry by entry: folders made, files copied.
#include "simhost/files/folder_copy.h"

namespace tarn::simhost {

namespace fs = std::filesystem;

void copyFolderInto(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
    fs::recursive_directory_iterator entry(from, fs::directory_options::follow_directory_symlink, ec);
    for (; !ec && entry != fs::recursive_directory_iterator(); entry.increment(ec)) {
        const fs::path target = to / entry->path().lexically_relative(from);
        if (entry->is_directory(ec)) {
            fs::create_directory(target, ec);
        } else if (!ec) {
            fs::copy_file(entry->path(), target, ec);
        }
        std::error_code gone;
        if (ec && !fs::exists(entry->path(), gone)) ec.clear();
        if (ec) return;
    }
}

}  // namespace tarn::simhost
