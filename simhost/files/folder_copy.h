// Copying a folder with everything in it, the same way on every system.
#pragma once

#include <filesystem>
#include <system_error>

namespace tarn::simhost {

// Copies the files and folders inside `from` into the existing folder `to`,
// following links. A file gone by the time it is copied (an editor's or a
// writer's temporary) is left out, and so is a link to nothing. Stops at
// the first error, with it in `ec`.
//
// Not std::filesystem::copy: Windows gives its runtime no file numbers, so
// there it takes any two existing paths on one drive for the same file and
// refuses to copy a folder into one that exists on the same drive.
void copyFolderInto(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// The same with each file a hard link to the one in `from` where the system
// makes one (on the same volume), a copy where it does not: for a folder
// whose files are only read. A file in it is never written into: one that
// is replaced is removed first, and the new one made in its place.
void linkFolderInto(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Copies the regular file `from` to the new file `to`, reading it as every
// read of the user's files does: shared, so that an editor may write,
// replace or remove it meanwhile (on Windows a save by rename fails while
// another program holds the file without that share, as the runtime's own
// copy does). False with `ec` when it cannot.
bool copyFileShared(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

}  // namespace tarn::simhost
