// The tests' system queries on POSIX: the process's memory map, and what
// the system lets this process do with files.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "tests/support/system_support.h"

namespace tarn::test {

// Each line of the map starts with "begin-end perms" in hex, for example "1000-3000 r-xp", from
// which this returns "r-x". The fourth letter, private or shared, is cut off.
std::string protectionAt(const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::string perms;
        in >> std::hex >> begin >> dash >> end >> perms;
        // The end address lies outside the range, so an address on a border belongs to the mapping
        // that starts there.
        if (a >= begin && a < end) return perms.substr(0, 3);
    }
    return "";
}

bool writeAsHost(std::uint8_t* at, std::uint8_t value) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // mprotect needs an address at the start of a page: with pages of 4096 bytes, 0x12345 becomes
    // 0x12000.
    void* begin = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(page - 1));
    if (mprotect(begin, page, PROT_READ | PROT_WRITE) != 0) return false;
    *at = value;
    // The page ends up readable and executable whatever its protection was before, so this suits
    // code pages.
    return mprotect(begin, page, PROT_READ | PROT_EXEC) == 0;
}

bool hostExceptionsReachThePlugin() { return true; }

// Root reads past the permission bits, so cases that expect a refused read do not hold for it.
bool readsFilesWithoutPermission() { return geteuid() == 0; }

bool makesSymbolicLinks() { return true; }

bool hasFifos() { return true; }

bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool namesIgnoreLetterCase() { return false; }

}  // namespace tarn::test
