// Replacing a settings file on Windows: written whole beside it and renamed
// onto it, as every output file of the tools is.
#include <span>

#include "simhost/png_file.h"
#include "tools/system.h"

namespace tarncli::sys {

bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return tarnhost::writeFileWhole(path, std::span<const std::uint8_t>(bytes, text.size()), error);
}

}  // namespace tarncli::sys
