// The page's reads and writes of the game folder's files: regular files
// only, bounded, and a write refused when the file is no longer what the
// edit was made from.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::serve {

// Reads the regular file `path` whole, at most `maxBytes`; false with `why`
// (naming the file and the cause) for anything else.
bool readEditableFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes, std::string& why);

enum class EditWrite { written, conflict, refused };
struct EditOutcome {
    EditWrite status = EditWrite::refused;
    std::string reason;   // conflict or refused: one line naming the file and the cause
    std::string current;  // conflict: the bytes on disk now (empty when absent)
};

// Writes `bytes` to `path` whole or not at all, when the file still holds
// `made` (none: the file was absent).
EditOutcome writeEdited(const std::filesystem::path& path, std::string_view bytes,
                        const std::optional<std::string>& made);

}  // namespace tarn::serve
