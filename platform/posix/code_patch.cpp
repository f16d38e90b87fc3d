// Code patching on POSIX: mprotect, with the previous protection read from
// the process's memory map.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace tarn::platform {

namespace {

// Protection flags of the mapping that holds `address`, or -1 when unknown.
int currentProtection(std::uintptr_t address) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return -1;
    int prot = -1;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        // A line longer than the buffer (a long mapped path): skip its rest,
        // so that no fragment of it is read as a line of its own.
        if (std::strchr(line, '\n') == nullptr) {
            int c = 0;
            while ((c = std::fgetc(maps)) != EOF && c != '\n') {
            }
        }
        unsigned long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, perms) != 3) continue;
        if (address < begin || address >= end) continue;
        prot = PROT_NONE;
        if (perms[0] == 'r') prot |= PROT_READ;
        if (perms[1] == 'w') prot |= PROT_WRITE;
        if (perms[2] == 'x') prot |= PROT_EXEC;
        break;
    }
    std::fclose(maps);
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
