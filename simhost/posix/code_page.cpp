// The host's page of code on POSIX: an anonymous mapping switched to
// read-execute, or, locked, a mapping of a file opened for reading only.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "simhost/system.h"

namespace tarn::simhost::sys {

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

CodePage mapFilePage(const std::filesystem::path& file, std::size_t size) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (fd < 0) return {};
    void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        close(fd);
        return {};
    }
    return CodePage{static_cast<std::uint8_t*>(p), size, fd};
}

CodePage mapCodePage(std::span<const std::uint8_t> image) {
    void* p = mmap(nullptr, image.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return {};
    std::memcpy(p, image.data(), image.size());
    mprotect(p, image.size(), PROT_READ | PROT_EXEC);
    return CodePage{static_cast<std::uint8_t*>(p), image.size(), -1};
}

void unmapCodePage(CodePage& page) {
    if (page.bytes != nullptr) munmap(page.bytes, page.size);
    if (page.file >= 0) close(static_cast<int>(page.file));
    page = CodePage{};
}

}  // namespace tarn::simhost::sys
