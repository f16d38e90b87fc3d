// Fresh temporary folders under names no other process has taken.
#include "simhost/files/temp_folder.h"

#include <cstdint>
#include <random>
#include <stdexcept>

#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;  // names tried before giving up
constexpr int kSuffixDigits = 12;  // hex digits of the random suffix

std::string randomSuffix() {
    // For the process: one generator, seeded once from the system's entropy.
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t bits = generator();
    constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < kSuffixDigits; ++i) s.push_back(kHex[(bits >> (4 * i)) & 0xF]);
    return s;
}

}  // namespace

fs::path makeTempFolder(std::string_view prefix, std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "cannot find the temporary folder: " + ec.message();
        return {};
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path folder = base / pathFromUtf8(std::string(prefix) + randomSuffix());
        // create_directory is false, without an error, when the name is taken.
        if (fs::create_directory(folder, ec)) {
            fs::permissions(folder, fs::perms::owner_all, ec);
            return folder;
        }
        if (ec) break;
    }
    error = "cannot make a temporary folder in " + utf8Path(base) + (ec ? ": " + ec.message() : "");
    return {};
}

TempFolder::TempFolder(std::string_view prefix) {
    std::string error;
    if (!make(prefix, error)) throw std::runtime_error(error);
}

bool TempFolder::make(std::string_view prefix, std::string& error) {
    remove();
    path_ = makeTempFolder(prefix, error);
    return !path_.empty();
}

void TempFolder::remove() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
}

}  // namespace tarn::simhost
