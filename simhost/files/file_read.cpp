// Reading regular files whole and bounded; each system's opening and
// reading in simhost/posix/ or simhost/windows/.
#include "simhost/files/file_read.h"

#include "simhost/files/file_system.h"
#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

namespace {

// Opens `file` when it is a regular file of at most `maxBytes`, else says why.
sys::Handle openRegular(const std::filesystem::path& file, std::size_t maxBytes, std::uint64_t& size,
                        std::string& cause) {
    // On success the caller owns the handle and must close it; on kNoHandle nothing is left open
    // and `cause` holds the reason, without the file's name.
    sys::FileKind kind = sys::FileKind::missing;
    const sys::Handle handle = sys::openForReading(file, kind, size, cause);
    if (handle == sys::kNoHandle) {
        if (cause.empty()) cause = std::string("is ") + fileKindName(kind) + ", not a regular file";
    } else if (size > maxBytes) {
        // A file of exactly `maxBytes` passes; one byte more is refused. With a limit of 1048576
        // the cause reads "larger than 1048576 bytes, the most read of such a file".
        cause = "larger than " + std::to_string(maxBytes) + " bytes, the most read of such a file";
        sys::closeHandle(handle);
    } else {
        return handle;
    }
    return sys::kNoHandle;
}

}  // namespace

bool readRegularBytes(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& cause) {
    std::uint64_t size = 0;
    const sys::Handle handle = openRegular(file, maxBytes, size, cause);
    // A file refused at opening leaves `bytes` as the caller had it; once the handle is open, the
    // old contents are dropped even if the reading then fails.
    if (handle == sys::kNoHandle) return false;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(size));
    // The limit is applied a second time because the size checked at opening may be out of date by
    // the time the end is reached.
    const bool read = sys::readAll(handle, maxBytes, bytes, cause);
    sys::closeHandle(handle);
    return read;
}

bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& why,
                     std::string_view what) {
    std::string cause;
    if (readRegularBytes(file, maxBytes, bytes, cause)) return true;
    // The bare cause gets the file's name here and nowhere below, so callers of readRegularBytes
    // can word their own message without the name appearing twice.
    why = utf8Path(file) + (what.empty() ? ": " : ": cannot read the " + std::string(what) + ": ") + cause;
    return false;
}

std::string regularFileProblem(const std::filesystem::path& file, std::size_t maxBytes) {
    std::uint64_t size = 0;
    std::string cause;
    const sys::Handle handle = openRegular(file, maxBytes, size, cause);
    if (handle == sys::kNoHandle) return utf8Path(file) + ": " + cause;
    sys::closeHandle(handle);
    return {};
}

}  // namespace tarn::simhost
