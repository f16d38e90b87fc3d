// The running executable's folder on Windows, from the loader's UTF-16 path.
#include <windows.h>

#include <vector>

#include "simhost/system.h"

namespace tarn::simhost::sys {

namespace {
constexpr DWORD kLongestPath = 32768;  // the longest path Windows allows, in UTF-16 units
}  // namespace

std::filesystem::path executableFolder() {
    std::vector<wchar_t> buffer(kLongestPath);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), kLongestPath);
    if (n == 0 || n >= kLongestPath) return {};
    return std::filesystem::path(std::wstring(buffer.data(), n)).parent_path();
}

}  // namespace tarn::simhost::sys
