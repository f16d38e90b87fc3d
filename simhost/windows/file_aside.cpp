// Output files on Windows: new files under unique names (CREATE_NEW on the
// UTF-16 path of a random name, refused when the name is taken), and
// standard output switched from text mode, which would write each line
// feed as a carriage return and a line feed.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <random>
#include <string>

#include "simhost/system.h"

namespace tarnhost::sys {

namespace {
constexpr int kNameAttempts = 64;  // names tried before giving up
}  // namespace

std::FILE* createFileAside(std::filesystem::path& prefix) {
    std::random_device entropy;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path name = prefix.native() + std::to_wstring(entropy());
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
        std::FILE* file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
        if (file == nullptr) {
            if (fd >= 0) _close(fd); else CloseHandle(handle);
            DeleteFileW(name.c_str());
            return nullptr;
        }
        prefix = name;
        return file;
    }
    return nullptr;
}

std::FILE* binaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    return stdout;
}

}  // namespace tarnhost::sys
