// Replacing a settings file on POSIX: a file beside it written whole, on
// the disk, with the old file's permissions, then renamed onto it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/system.h"

namespace tarncli::sys {

namespace {
namespace fs = std::filesystem;
constexpr mode_t kNewFileMode = 0644;
}  // namespace

bool replaceFile(const fs::path& path, std::string_view text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = path.string() + ".tarnhud-" + std::to_string(::getpid());
    // The new file keeps the old one's permissions.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    bool written = fd >= 0 && ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // On the disk before the rename, so that a crash of the system too
    // leaves the old file or the whole new one.
    written = written && ::fsync(fd) == 0;
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written) {
        error = temporary.string() + ": cannot write: " + std::strerror(errno);
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = path.string() + ": cannot replace: " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace tarncli::sys
