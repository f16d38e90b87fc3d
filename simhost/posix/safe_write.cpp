// The safe writer's file operations on POSIX: exclusive temporaries
// (O_CREAT|O_EXCL|O_NOFOLLOW), fsync of the file and its folder, and the
// move into place as an exchange (renameat2), so that a file changed under
// the move is put back and reported rather than lost.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "simhost/files/file_system.h"

namespace tarn::simhost::sys {

namespace {

namespace fs = std::filesystem;

// The permissions of a new file before the umask: what an editor makes.
constexpr mode_t kNewFileMode = 0666;
// How long the file taken out by an exchange is left before it is looked
// at again.
constexpr std::chrono::milliseconds kSaveUnderWay{2};
// The most read of a file that is compared with an expectation.
constexpr std::size_t kMostCompared = std::size_t{1} << 30;

std::string errorText(int error) { return std::strerror(error); }

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::folder;
    if (S_ISFIFO(mode)) return FileKind::fifo;
    if (S_ISCHR(mode)) return FileKind::device;
    return FileKind::other;
}

// Closes a descriptor however a step ends.
struct Fd {
    explicit Fd(int opened) : fd(opened) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// The regular file at `file` as it is now: its bytes and identity, read
// through `fd` (kept open for a second look); present false when missing.
struct Present {
    bool present = false;
    std::string bytes;
    dev_t device = 0;
    ino_t inode = 0;
};

bool readPresent(const fs::path& file, Present& out, Fd& fd, std::string& cause) {
    fd.fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd.fd < 0) {
        if (errno == ENOENT) return true;
        cause = "cannot read it to compare: " + errorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        cause = "no longer a regular file";
        return false;
    }
    out.present = true;
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.bytes.clear();
    return readAll(fd.fd, kMostCompared, out.bytes, cause);
}

// The bytes of `fd` from its start, again.
bool rereadAll(int fd, std::string& bytes, std::string& cause) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        cause = errorText(errno);
        return false;
    }
    bytes.clear();
    return readAll(fd, kMostCompared, bytes, cause);
}

bool syncFolder(const fs::path& file) {
    const Fd folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd >= 0 && ::fsync(folder.fd) == 0;
}

bool exchange(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

WriteOutcome placed(const fs::path& file, const fs::path& temporary) {
    removeFile(temporary);
    syncFolder(file);
    return completedWrite();
}

// A file that must be absent: the move never replaces one that appeared.
WriteOutcome moveIfAbsent(const fs::path& temporary, const fs::path& file) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) {
        syncFolder(file);
        return completedWrite();
    }
    const int error = errno;
    removeFile(temporary);
    if (error != EEXIST) return refusedWrite(file, "cannot put the file in place: " + errorText(error));
    Present now;
    Fd fd(-1);
    std::string cause;
    readPresent(file, now, fd, cause);
    return conflictingWrite(file, true, now.bytes);
}

// A file that must hold what was read: compared, exchanged with the
// temporary, and the file taken out looked at again; if it changed after
// the comparison (a save in place or by rename meanwhile), it goes back.
WriteOutcome moveIfUnchanged(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    Present before;
    Fd fd(-1);
    std::string cause;
    if (!readPresent(file, before, fd, cause)) {
        removeFile(temporary);
        return refusedWrite(file, cause);
    }
    if (!expectationHolds(expect, before.present, before.bytes)) {
        removeFile(temporary);
        return conflictingWrite(file, before.present, before.bytes);
    }
    struct stat ours {};
    const bool oursKnown = ::lstat(temporary.c_str(), &ours) == 0;
    if (!exchange(temporary, file)) {
        const int error = errno;
        if (error != EINVAL && error != ENOSYS) {
            removeFile(temporary);
            return refusedWrite(file, "cannot put the file in place: " + errorText(error));
        }
        // A file system without exchange: the plain move.
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            removeFile(temporary);
            return refusedWrite(file, "cannot put the file in place: " + errorText(errno));
        }
        syncFolder(file);
        return completedWrite();
    }
    // A save in place already under way (its open found the old file before
    // the exchange) truncates that file within a moment; then it shows.
    std::this_thread::sleep_for(kSaveUnderWay);
    struct stat out {};
    std::string after;
    const bool same = ::lstat(temporary.c_str(), &out) == 0 && out.st_dev == before.device &&
                      out.st_ino == before.inode && rereadAll(fd.fd, after, cause) && after == before.bytes;
    if (same) return placed(file, temporary);
    // Put back what was taken out, unless the file was replaced meanwhile:
    // then a newer save stands, and the bytes taken out are older than it.
    struct stat atFile {};
    if (oursKnown && ::lstat(file.c_str(), &atFile) == 0 && atFile.st_dev == ours.st_dev &&
        atFile.st_ino == ours.st_ino) {
        exchange(temporary, file);
    }
    removeFile(temporary);
    Present now;
    Fd again(-1);
    readPresent(file, now, again, cause);
    return conflictingWrite(file, now.present, now.bytes);
}

}  // namespace

FileState examine(const fs::path& file) {
    FileState state;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT) state.cause = "cannot look at it: " + errorText(errno);
        return state;
    }
    state.kind = kindOf(st.st_mode);
    state.links = st.st_nlink;
    state.readOnly = (st.st_mode & 0222) == 0;
    state.writable = ::access(file.c_str(), W_OK) == 0;
    return state;
}

Handle createExclusive(const fs::path& name, bool& taken, std::string& cause) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    taken = fd < 0 && errno == EEXIST;
    if (fd < 0 && !taken) cause = "cannot create a file in " + folderOf(name).string() + ": " + errorText(errno);
    return fd;
}

Handle openStream(const fs::path& file, std::string& cause) {
    // O_NONBLOCK: a FIFO without a reader refuses at once (ENXIO) rather
    // than waiting for one; the writes then block as usual.
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        cause = errno == ENXIO ? "a FIFO with no reader" : "cannot open it for writing: " + errorText(errno);
        return kNoHandle;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

Handle standardOutput() {
    std::fflush(stdout);
    return STDOUT_FILENO;
}

bool writeAll(Handle handle, std::string_view bytes, std::string& cause) {
    const int fd = static_cast<int>(handle);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            cause = "cannot write: " + errorText(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool finishTemporary(Handle handle, const fs::path& like, std::string& cause) {
    const Fd fd(static_cast<int>(handle));
    struct stat st {};
    bool ok = true;
    if (::stat(like.c_str(), &st) == 0) {
        ok = ::fchmod(fd.fd, st.st_mode & 07777) == 0;
        // Only root may give a file away; an owner of its own is no fault.
        if (ok && ::fchown(fd.fd, st.st_uid, st.st_gid) != 0) static_cast<void>(0);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::fchmod(fd.fd, kNewFileMode & ~mask) == 0;
    }
    // On the disk before the move, so that a crash of the system too leaves
    // the old file or the whole new one.
    ok = ok && ::fsync(fd.fd) == 0;
    if (!ok) cause = "cannot write: " + errorText(errno);
    return ok;
}

void closeHandle(Handle handle) { ::close(static_cast<int>(handle)); }

void removeFile(const fs::path& file) { ::unlink(file.c_str()); }

WriteOutcome moveIntoPlace(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    if (expect.kind == WriteExpectation::Kind::absent) return moveIfAbsent(temporary, file);
    if (expect.kind == WriteExpectation::Kind::bytes) return moveIfUnchanged(temporary, file, expect);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        removeFile(temporary);
        return refusedWrite(file, "cannot put the file in place: " + errorText(error));
    }
    syncFolder(file);
    return completedWrite();
}

WriteOutcome copyIntoPlace(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    std::string bytes, cause;
    {
        const Fd in(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (in.fd < 0 || !readAll(in.fd, kMostCompared, bytes, cause))
            return refusedWrite(file, "cannot read back the new bytes");
    }
    const bool compare = expect.kind != WriteExpectation::Kind::anything;
    const Fd fd(::open(file.c_str(), (compare ? O_RDWR : O_WRONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0) {
        if (errno == ENOENT) return conflictingWrite(file, false, {});
        return refusedWrite(file, "cannot open it for writing: " + errorText(errno));
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return refusedWrite(file, "no longer a regular file");
    if (compare) {
        std::string present;
        if (!readAll(fd.fd, kMostCompared, present, cause))
            return refusedWrite(file, "cannot read it to compare: " + cause);
        if (!expectationHolds(expect, true, present)) return conflictingWrite(file, true, present);
    }
    // Written over the old bytes from the start, then cut to the new length.
    bool ok = ::lseek(fd.fd, 0, SEEK_SET) == 0 && writeAll(fd.fd, bytes, cause) &&
              ::ftruncate(fd.fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.fd) == 0;
    if (!ok) return refusedWrite(file, cause.empty() ? "cannot write: " + errorText(errno) : cause);
    return completedWrite();
}

Handle openForReading(const fs::path& file, FileKind& kind, std::uint64_t& size, std::string& cause) {
    kind = FileKind::missing;
    // O_NONBLOCK: a FIFO opens at once, to be refused by its kind, rather
    // than waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        cause = errno == ENOENT ? "no such file" : "cannot open it for reading: " + errorText(errno);
        return kNoHandle;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        cause = "cannot look at it: " + errorText(errno);
        ::close(fd);
        return kNoHandle;
    }
    kind = kindOf(st.st_mode);
    size = static_cast<std::uint64_t>(st.st_size);
    if (kind != FileKind::regular) {
        ::close(fd);
        return kNoHandle;
    }
    return fd;
}

bool readAll(Handle handle, std::size_t maxBytes, std::string& bytes, std::string& cause) {
    const int fd = static_cast<int>(handle);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            cause = "no data to read without waiting";
            return false;
        }
        if (n < 0) {
            cause = "read error: " + errorText(errno);
            return false;
        }
        if (n == 0) return true;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            cause = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace tarn::simhost::sys
