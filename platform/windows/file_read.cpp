// Reading a whole file on Windows: the UTF-8 path turned into UTF-16 for
// CreateFileW (never through the narrow code page), then ReadFile until the
// end; nothing is allocated once the caller's storage is large enough. Only
// a file on disk is read: a pipe or a device (a folder does not open) counts
// as no file, and never holds up the frame.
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

// Closes the file however the read ends, a failed growth of the storage
// included.
struct OpenFile {
    explicit OpenFile(HANDLE opened) : handle(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    const HANDLE handle;
};

}  // namespace

FileRead readWholeFile(const char* path, FileStorage& storage, std::size_t& size) {
    size = 0;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, g_widePath, kLongestPath) == 0) {
        return FileRead::notOpened;
    }
    const OpenFile file(CreateFileW(g_widePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE || GetFileType(file.handle) != FILE_TYPE_DISK) return FileRead::notOpened;
    for (;;) {
        if (size == storage.size()) storage.resize(std::max(kFirstStorage, storage.size() * 2));
        const auto ask = static_cast<DWORD>(std::min(storage.size() - size, kLargestRead));
        DWORD got = 0;
        if (ReadFile(file.handle, storage.data() + size, ask, &got, nullptr) == 0) return FileRead::cutShort;
        if (got == 0) return FileRead::whole;
        size += got;
    }
}

}  // namespace tarn::platform
