// Reading regular files whole and bounded; each system's opening and
// reading in simhost/posix/ or simhost/windows/.
#include "simhost/file_read.h"

#include "simhost/file_system.h"
#include "simhost/utf8_path.h"

namespace tarnhost {

namespace {

// With `what` given as "picture" and a cause of "is a FIFO, not a regular file", the result is
// "FILE: cannot read the picture: is a FIFO, not a regular file".
std::string problem(const std::filesystem::path& file, std::string_view what, const std::string& cause) {
    if (what.empty()) return utf8Path(file) + ": " + cause;
    return utf8Path(file) + ": cannot read the " + std::string(what) + ": " + cause;
}

// Opens `file` when it is a regular file of at most `maxBytes`, else says why.
sys::Handle openRegular(const std::filesystem::path& file, std::size_t maxBytes, std::string_view what,
                        std::uint64_t& size, std::string& why) {
    sys::FileKind kind = sys::FileKind::missing;
    std::string cause;
    const sys::Handle handle = sys::openForReading(file, kind, size, cause);
    if (handle == sys::kNoHandle) {
        // An empty cause here means the opening itself reported no error, so the refusal is
        // explained by the kind found. A cause already filled in is kept as it is.
        if (cause.empty()) cause = std::string("is ") + fileKindName(kind) + ", not a regular file";
    } else if (size > maxBytes) {
        cause = "larger than " + std::to_string(maxBytes) + " bytes, the most read of such a file";
        // The caller gets kNoHandle for a file that is too large and could not close the handle
        // itself, so it is closed here.
        sys::closeHandle(handle);
    } else {
        return handle;
    }
    why = problem(file, what, cause);
    return sys::kNoHandle;
}

}  // namespace

bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& why,
                     std::string_view what) {
    std::uint64_t size = 0;
    const sys::Handle handle = openRegular(file, maxBytes, what, size, why);
    if (handle == sys::kNoHandle) return false;
    bytes.clear();
    // The cast loses nothing: openRegular has refused any size above `maxBytes`, itself a size_t.
    // The size only sets the capacity; readAll gets the limit again, since the file may grow after
    // it was opened.
    bytes.reserve(static_cast<std::size_t>(size));
    std::string cause;
    const bool read = sys::readAll(handle, maxBytes, bytes, cause);
    sys::closeHandle(handle);
    if (!read) why = problem(file, what, cause);
    return read;
}

std::string regularFileProblem(const std::filesystem::path& file, std::size_t maxBytes) {
    std::uint64_t size = 0;
    std::string why;
    const sys::Handle handle = openRegular(file, maxBytes, {}, size, why);
    // A handle means every check passed, so `why` is still empty and the file is closed unread.
    if (handle != sys::kNoHandle) sys::closeHandle(handle);
    return why;
}

}  // namespace tarnhost
