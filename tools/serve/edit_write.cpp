// The page's reads and writes through the tools' regular-file reader and
// their one safe writer.
#include "tools/serve/edit_write.h"

#include "simhost/files/file_read.h"
#include "simhost/files/safe_write.h"

namespace tarn::serve {

bool readEditableFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes, std::string& why) {
    return tarn::simhost::readRegularFile(path, maxBytes, bytes, why);
}

EditOutcome writeEdited(const std::filesystem::path& path, std::string_view bytes,
                        const std::optional<std::string>& made) {
    // A preset folder the page writes the first preset into.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const tarn::simhost::WriteExpectation expect =
        made ? tarn::simhost::WriteExpectation{tarn::simhost::WriteExpectation::Kind::bytes, *made}
             : tarn::simhost::WriteExpectation{tarn::simhost::WriteExpectation::Kind::absent, {}};
    tarn::simhost::WriteOutcome out = tarn::simhost::writeFileSafely(path, bytes, expect);
    const EditWrite status = out.status == tarn::simhost::WriteStatus::written    ? EditWrite::written
                             : out.status == tarn::simhost::WriteStatus::conflict ? EditWrite::conflict
                                                                                  : EditWrite::refused;
    return EditOutcome{status, std::move(out.reason), std::move(out.current)};
}

}  // namespace tarn::serve
