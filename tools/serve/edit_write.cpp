// The page's reads and writes, until the tools' one safe writer takes them:
// regular files only, and the expectation checked just before the file is
// replaced.
#include "tools/serve/edit_write.h"

#include <fstream>
#include <sstream>

#include "tools/system.h"

namespace tarnserve {

namespace {

namespace fs = std::filesystem;

// The file now, none when absent; false with `why` when it cannot be read.
bool readNow(const fs::path& path, std::optional<std::string>& bytes, std::string& why) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
        bytes.reset();
        return true;
    }
    std::string text;
    if (!readEditableFile(path, std::size_t{1} << 26, text, why)) return false;
    bytes = std::move(text);
    return true;
}

}  // namespace

bool readEditableFile(const fs::path& path, std::size_t maxBytes, std::string& bytes, std::string& why) {
    std::error_code ec;
    // Looked at before it is opened: a FIFO or a device is never waited on.
    if (!fs::is_regular_file(path, ec)) {
        why = path.string() + ": not a regular file";
        return false;
    }
    if (fs::file_size(path, ec) > maxBytes) {
        why = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        why = path.string() + ": cannot be read";
        return false;
    }
    // An empty file inserts nothing, which marks `text` failed: no fault.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        why = path.string() + ": cannot be read";
        return false;
    }
    bytes = text.str();
    return true;
}

EditOutcome writeEdited(const fs::path& path, std::string_view bytes, const std::optional<std::string>& made) {
    EditOutcome out;
    std::optional<std::string> now;
    if (!readNow(path, now, out.reason)) return out;
    if (now != made) {
        out.status = EditWrite::conflict;
        out.reason = path.string() + ": changed since the page read it";
        out.current = now.value_or(std::string());
        return out;
    }
    if (!tarncli::sys::replaceFile(path, bytes, out.reason)) return out;
    out.status = EditWrite::written;
    return out;
}

}  // namespace tarnserve
