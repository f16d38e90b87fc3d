// The tests' system queries on Windows: VirtualQuery, and what the system
// lets any process do with files.
#include <windows.h>

#include "tests/support/system_support.h"

namespace tarn::test {

std::string protectionAt(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT) return "";
    switch (info.Protect & 0xFF) {  // the low byte: the access, without the cache modifiers
        case PAGE_NOACCESS: return "---";
        case PAGE_READONLY: return "r--";
        case PAGE_READWRITE:
        case PAGE_WRITECOPY: return "rw-";
        case PAGE_EXECUTE: return "--x";
        case PAGE_EXECUTE_READ: return "r-x";
        case PAGE_EXECUTE_READWRITE:
        case PAGE_EXECUTE_WRITECOPY: return "rwx";
    }
    return "";
}

bool writeAsHost(std::uint8_t* at, std::uint8_t value) {
    DWORD previous = 0;
    if (VirtualProtect(at, 1, PAGE_READWRITE, &previous) == 0) return false;
    *at = value;
    return VirtualProtect(at, 1, PAGE_EXECUTE_READ, &previous) != 0;
}

bool hostExceptionsReachThePlugin() { return false; }

bool readsFilesWithoutPermission() { return true; }

bool makesSymbolicLinks() { return false; }

bool hasFifos() { return false; }

bool makeFifo(const std::filesystem::path&) { return false; }

bool namesIgnoreLetterCase() { return true; }

}  // namespace tarn::test
