// Paths as UTF-8 text, on every system: the host keeps paths as UTF-8 and
// lets std::filesystem turn them into the system's own form (UTF-16 on
// Windows) at the calls that reach the operating system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarn::simhost {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tarn::simhost
