// Code patching on POSIX: mprotect, with the previous protection read from
// the process's memory map, which the system gives no cheaper way to learn.
// The map is read with plain system calls into a buffer on the stack.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace tarn::platform {

namespace {

// Bytes of the memory map read at a time; a line longer than this (a long
// mapped path) is skipped whole.
constexpr std::size_t kMapChunk = 4096;

// A hexadecimal address at the start of `text`, and the rest after it.
bool readHex(std::string_view& text, std::uintptr_t& out) {
    out = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) break;
        out = out * 16 + static_cast<std::uintptr_t>(digit);
    }
    text.remove_prefix(i);
    return i > 0;
}

// The protection of one map line "begin-end perms ..." when it holds
// `address`; -1 otherwise.
int lineProtection(std::string_view line, std::uintptr_t address) {
    std::uintptr_t begin = 0, end = 0;
    if (!readHex(line, begin) || line.empty() || line.front() != '-') return -1;
    line.remove_prefix(1);
    if (!readHex(line, end) || line.size() < 4 || line.front() != ' ') return -1;
    if (address < begin || address >= end) return -1;
    int prot = PROT_NONE;
    if (line[1] == 'r') prot |= PROT_READ;
    if (line[2] == 'w') prot |= PROT_WRITE;
    if (line[3] == 'x') prot |= PROT_EXEC;
    return prot;
}

// Protection flags of the mapping that holds `address`, or -1 when unknown.
int currentProtection(std::uintptr_t address) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char buffer[kMapChunk];
    std::size_t held = 0;
    bool skipping = false;  // inside a line too long for the buffer
    int prot = -1;
    while (prot < 0) {
        const ssize_t n = ::read(fd, buffer + held, sizeof buffer - held);
        if (n <= 0) break;
        held += static_cast<std::size_t>(n);
        std::string_view rest(buffer, held);
        for (std::size_t feed; prot < 0 && (feed = rest.find('\n')) != std::string_view::npos;) {
            if (!skipping) prot = lineProtection(rest.substr(0, feed), address);
            skipping = false;
            rest.remove_prefix(feed + 1);
        }
        if (rest.size() == sizeof buffer) {
            skipping = true;
            rest = {};
        }
        std::memmove(buffer, rest.data(), rest.size());
        held = rest.size();
    }
    ::close(fd);
    return prot;
}

}  // namespace

bool writeCode(std::uint8_t* address, std::span<const std::uint8_t> bytes) {
    if (address == nullptr || bytes.empty()) return false;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t begin = first & ~(page - 1);
    const std::uintptr_t end = ((first + bytes.size() - 1) & ~(page - 1)) + page;
    // The bytes are few; they never span mappings of different protection.
    const int previous = currentProtection(first);
    if (previous < 0) return false;
    void* region = reinterpret_cast<void*>(begin);
    if (mprotect(region, end - begin, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return false;
    std::memcpy(address, bytes.data(), bytes.size());
    mprotect(region, end - begin, previous);
    return true;
}

}  // namespace tarn::platform
