// Copying a folder entry by entry: folders made, files copied or linked.
#include "simhost/files/folder_copy.h"

#include <fstream>
#include <limits>
#include <string>

#include "simhost/files/file_read.h"

namespace tarn::simhost {

namespace fs = std::filesystem;

namespace {

// Makes the folders of `from` in `to` and places each file with `place`.
template <class Place>
void placeFolderInto(const fs::path& from, const fs::path& to, std::error_code& ec, Place place) {
    ec.clear();
    // Links to folders are entered like folders, so their contents are placed under the link's own
    // name in `to`.
    fs::recursive_directory_iterator entry(from, fs::directory_options::follow_directory_symlink, ec);
    for (; !ec && entry != fs::recursive_directory_iterator(); entry.increment(ec)) {
        // The path below `from` is kept: with `from` as "a" and an entry "a/b/c.txt", the target
        // is `to`/b/c.txt. A folder is visited before its contents, so the target's parent has
        // been made by then.
        const fs::path target = to / entry->path().lexically_relative(from);
        if (entry->is_directory(ec)) {
            fs::create_directory(target, ec);
        } else if (!ec) {
            place(*entry, target, ec);
        }
        std::error_code gone;
        // The check follows links, so a link to nothing counts as gone too. It reports into its
        // own error code, because writing to `ec` would lose the error being judged.
        if (ec && !fs::exists(entry->path(), gone)) ec.clear();
        if (ec) return;
    }
}

}  // namespace

void copyFolderInto(const fs::path& from, const fs::path& to, std::error_code& ec) {
    placeFolderInto(from, to, ec, [](const fs::directory_entry& file, const fs::path& target, std::error_code& e) {
        copyFileShared(file.path(), target, e);
    });
}

void linkFolderInto(const fs::path& from, const fs::path& to, std::error_code& ec) {
    placeFolderInto(from, to, ec, [](const fs::directory_entry& file, const fs::path& target, std::error_code& e) {
        // A link to a link would be one to its name: the file it names is copied.
        std::error_code kind;
        if (!file.is_symlink(kind)) {
            fs::create_hard_link(file.path(), target, e);
            if (!e) return;
            // A failed link, such as one across volumes, is not final: the error is cleared and
            // the copy below decides. A target that already exists still fails there, with
            // file_exists.
            e.clear();
        }
        copyFileShared(file.path(), target, e);
    });
}

bool copyFileShared(const fs::path& from, const fs::path& to, std::error_code& ec) {
    std::string bytes, cause;
    if (!readRegularBytes(from, std::numeric_limits<std::size_t>::max(), bytes, cause)) {
        // The textual cause is reduced to one of two codes: a source that still exists gives
        // io_error, a vanished one no_such_file_or_directory.
        ec = fs::exists(from, ec) ? std::make_error_code(std::errc::io_error)
                                  : std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (fs::exists(to, ec)) ec = std::make_error_code(std::errc::file_exists);
    if (ec) return false;
    std::ofstream out(to, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the file only on closing, so the stream is tested after it; testing
    // earlier could miss a full disk.
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
    return !ec;
}

}  // namespace tarn::simhost
