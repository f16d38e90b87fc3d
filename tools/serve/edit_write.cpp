// The page's reads and writes through the tools' regular-file reader and
// their one safe writer.
#include "tools/serve/edit_write.h"

#include "simhost/file_read.h"
#include "simhost/safe_write.h"

namespace tarnserve {

bool readEditableFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                      std::string& why) {
    return tarnhost::readRegularFile(path, maxBytes, bytes, why);
}

EditOutcome writeEdited(const std::filesystem::path& path, std::string_view bytes,
                        const std::optional<std::string>& made) {
    // A preset folder the page writes the first preset into.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const tarnhost::WriteExpectation expect =
        made ? tarnhost::WriteExpectation{tarnhost::WriteExpectation::Kind::bytes, *made}
             : tarnhost::WriteExpectation{tarnhost::WriteExpectation::Kind::absent, {}};
    tarnhost::WriteOutcome out = tarnhost::writeFileSafely(path, bytes, expect);
    const EditWrite status = out.status == tarnhost::WriteStatus::written    ? EditWrite::written
                             : out.status == tarnhost::WriteStatus::conflict ? EditWrite::conflict
                                                                             : EditWrite::refused;
    return EditOutcome{status, std::move(out.reason), std::move(out.current)};
}

}  // namespace tarnserve
