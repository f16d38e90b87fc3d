// Reading a whole file on POSIX: open, read until the end, close; no
// buffering of the C library's, so nothing is allocated once the caller's
// storage is large enough.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform.h"

namespace tarn::platform {

namespace {
// First storage for a file: more than a settings file usually holds.
constexpr std::size_t kFirstStorage = 4096;
}  // namespace

FileRead readWholeFile(const char* path, std::vector<char>& storage, std::size_t& size) {
    size = 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileRead::notOpened;
    FileRead result = FileRead::whole;
    for (;;) {
        if (size == storage.size()) storage.resize(std::max(kFirstStorage, storage.size() * 2));
        const ssize_t n = ::read(fd, storage.data() + size, storage.size() - size);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            result = FileRead::cutShort;
            break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace tarn::platform
