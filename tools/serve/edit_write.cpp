// The page's reads and writes, until the tools' one safe writer takes them:
// the expectation checked just before an exclusive temporary is renamed in.
#include "tools/serve/edit_write.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnserve {

namespace {

namespace fs = std::filesystem;

// A settings file made by the page, before the umask: what an editor makes.
constexpr mode_t kNewFileMode = 0644;

std::string systemError(const fs::path& path, const char* what) {
    return path.string() + ": " + what + ": " + std::strerror(errno);
}

bool readNow(const fs::path& path, std::optional<std::string>& bytes, std::string& why) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
        bytes.reset();
        return true;
    }
    std::string text;
    if (!readEditableFile(path, std::size_t{1} << 26, text, why)) return false;
    bytes = std::move(text);
    return true;
}

}  // namespace

bool readEditableFile(const fs::path& path, std::size_t maxBytes, std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = systemError(path, "cannot read");
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) why = path.string() + ": not a regular file";
    if (ok && static_cast<std::size_t>(st.st_size) > maxBytes) {
        ok = false;
        why = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    }
    bytes.clear();
    char buffer[1 << 14];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            why = systemError(path, "cannot read");
        } else if (n == 0) {
            break;
        } else {
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > maxBytes) {
                ok = false;
                why = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
            }
        }
    }
    ::close(fd);
    return ok;
}

EditOutcome writeEdited(const fs::path& path, std::string_view bytes, const std::optional<std::string>& made) {
    EditOutcome out;
    std::error_code ec;
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    const mode_t mode = exists ? (old.st_mode & 07777) : kNewFileMode;
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        out.reason = systemError(path, "cannot write");
        return out;
    }
    std::random_device random;
    const fs::path temporary = path.string() + ".tarnhud-" + std::to_string(random()) + std::to_string(random());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    bool written = fd >= 0 && ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(fd) == 0;
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written) {
        out.reason = systemError(temporary, "cannot write");
        fs::remove(temporary, ec);
        return out;
    }
    std::optional<std::string> now;
    if (!readNow(path, now, out.reason)) {
        fs::remove(temporary, ec);
        return out;
    }
    if (now != made) {
        out.status = EditWrite::conflict;
        out.reason = path.string() + ": changed since the page read it";
        out.current = now.value_or(std::string());
        fs::remove(temporary, ec);
        return out;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        out.reason = path.string() + ": cannot replace: " + ec.message();
        fs::remove(temporary, ec);
        return out;
    }
    out.status = EditWrite::written;
    return out;
}

}  // namespace tarnserve
