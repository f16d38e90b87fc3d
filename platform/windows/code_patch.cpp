// Code patching on Windows: VirtualProtect switches the bytes' pages to
// read-write-execute and hands back their protection, which is restored.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace tarn::platform {

bool writeCode(std::uint8_t* address, std::span<const std::uint8_t> bytes) {
    if (address == nullptr || bytes.empty()) return false;
    DWORD previous = 0;
    if (VirtualProtect(address, bytes.size(), PAGE_EXECUTE_READWRITE, &previous) == 0) return false;
    std::memcpy(address, bytes.data(), bytes.size());
    DWORD switched = 0;
    VirtualProtect(address, bytes.size(), previous, &switched);
    FlushInstructionCache(GetCurrentProcess(), address, bytes.size());
    return true;
}

}  // namespace tarn::platform
