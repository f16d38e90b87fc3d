// Fresh temporary folders: one helper for every system, in the folder the
// system names for temporary files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarn::simhost {

// Makes a new, empty folder named `prefix` followed by a random suffix in the
// system's temporary folder, readable by its owner only. Returns its path, or
// an empty path with the reason in `error`. The caller removes it.
std::filesystem::path makeTempFolder(std::string_view prefix, std::string& error);

// A temporary folder removed, with everything in it, when the object goes.
class TempFolder {
public:
    TempFolder() = default;
    // Makes the folder at once; throws std::runtime_error with the reason when it cannot.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder() { remove(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Makes the folder (after removing one made before); false with the reason in `error`.
    bool make(std::string_view prefix, std::string& error);
    void remove();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tarn::simhost
