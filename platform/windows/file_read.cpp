// Reading a whole file on Windows: the UTF-8 path turned into UTF-16 for
// CreateFileW (never through the narrow code page), then ReadFile until the
// end; nothing is allocated once the caller's storage is large enough.
#include <windows.h>

#include <algorithm>

#include "platform/platform.h"

namespace tarn::platform {

namespace {

// First storage for a file: more than a settings file usually holds.
constexpr std::size_t kFirstStorage = 4096;
// The longest path Windows takes, in UTF-16 units with its closing 0.
constexpr int kLongestPath = 32768;
// The most asked of one ReadFile call.
constexpr std::size_t kLargestRead = 1u << 30;

// For the process: the UTF-16 form of the path being opened (the plugin
// runs on the host's one thread).
wchar_t g_widePath[kLongestPath];

}  // namespace

FileRead readWholeFile(const char* path, std::vector<char>& storage, std::size_t& size) {
    size = 0;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, g_widePath, kLongestPath) == 0) {
        return FileRead::notOpened;
    }
    HANDLE file = CreateFileW(g_widePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileRead::notOpened;
    FileRead result = FileRead::whole;
    for (;;) {
        if (size == storage.size()) storage.resize(std::max(kFirstStorage, storage.size() * 2));
        const auto ask = static_cast<DWORD>(std::min(storage.size() - size, kLargestRead));
        DWORD got = 0;
        if (ReadFile(file, storage.data() + size, ask, &got, nullptr) == 0) {
            result = FileRead::cutShort;
            break;
        }
        if (got == 0) break;
        size += got;
    }
    CloseHandle(file);
    return result;
}

}  // namespace tarn::platform
