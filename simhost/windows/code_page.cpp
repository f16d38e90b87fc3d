// The host's page of code on Windows: VirtualAlloc, filled, switched to
// execute-read; or, locked, a view of a file mapping made from a file opened
// for reading only, whose protection can never become writable.
#include <windows.h>

#include <cstring>

#include "simhost/system.h"

namespace tarn::simhost::sys {

std::size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

CodePage mapFilePage(const std::filesystem::path& file, std::size_t size) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(handle);  // the mapping keeps the file open
    if (mapping == nullptr) return {};
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    if (view == nullptr) {
        CloseHandle(mapping);
        return {};
    }
    return CodePage{static_cast<std::uint8_t*>(view), size, reinterpret_cast<std::intptr_t>(mapping)};
}

CodePage mapCodePage(std::span<const std::uint8_t> image) {
    void* p = VirtualAlloc(nullptr, image.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (p == nullptr) return {};
    std::memcpy(p, image.data(), image.size());
    DWORD previous = 0;
    VirtualProtect(p, image.size(), PAGE_EXECUTE_READ, &previous);
    FlushInstructionCache(GetCurrentProcess(), p, image.size());
    return CodePage{static_cast<std::uint8_t*>(p), image.size(), -1};
}

void unmapCodePage(CodePage& page) {
    if (page.file >= 0) {
        if (page.bytes != nullptr) UnmapViewOfFile(page.bytes);
        CloseHandle(reinterpret_cast<HANDLE>(page.file));
    } else if (page.bytes != nullptr) {
        VirtualFree(page.bytes, 0, MEM_RELEASE);
    }
    page = CodePage{};
}

}  // namespace tarn::simhost::sys
