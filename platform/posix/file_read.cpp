// Reading a whole file on POSIX: open, read until the end, close; no
// buffering of the C library's, so nothing is allocated once the caller's
// storage is large enough. Only a regular file is read: a FIFO, a device or
// a folder at the path counts as no file, and never holds up the frame.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform.h"

namespace tarn::platform {

namespace {

// First storage for a file: more than a settings file usually holds.
constexpr std::size_t kFirstStorage = 4096;

// Closes the file however the read ends, a failed growth of the storage
// included.
struct OpenFile {
    explicit OpenFile(int opened) : fd(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    const int fd;
};

}  // namespace

FileRead readWholeFile(const char* path, FileStorage& storage, std::size_t& size) {
    size = 0;
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer,
    // and is then refused by its kind.
    const OpenFile file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd < 0) return FileRead::notOpened;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileRead::notOpened;
    // Room for one byte more than the file holds, so that the first read
    // comes short at the end and no second read is needed to learn it.
    const auto opened = static_cast<std::size_t>(st.st_size);
    if (storage.size() <= opened) storage.resize(std::max({kFirstStorage, storage.size() * 2, opened + 1}));
    for (;;) {
        if (size == storage.size()) storage.resize(storage.size() * 2);
        const std::size_t ask = storage.size() - size;
        const ssize_t n = ::read(file.fd, storage.data() + size, ask);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
            // A regular file's read comes short only at its end (or when a
            // signal cuts it): once the bytes it held when opened are in, a
            // short read is the end. A size of 0 says nothing (files the
            // system makes up as they are read report it).
            if (opened > 0 && static_cast<std::size_t>(n) < ask && size >= opened) return FileRead::whole;
        } else if (n == 0) {
            return FileRead::whole;
        } else if (errno != EINTR) {
            return FileRead::cutShort;
        }
    }
}

}  // namespace tarn::platform
