// What the safe writer and the regular-file reader ask of the operating
// system; each system's answer in simhost/posix/ or simhost/windows/,
// chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "simhost/files/safe_write.h"

namespace tarn::simhost::sys {

// What stands at a path.
enum class FileKind { missing, regular, folder, fifo, device, other };

// A file's state, symbolic links followed.
struct FileState {
    FileKind kind = FileKind::missing;
    std::uint64_t links = 0;  // names of a regular file
    bool readOnly = false;    // marked read-only: no write permission for anyone, or the attribute
    bool writable = false;    // this process may open it for writing
    std::string cause;        // kind missing: why, when it is not simply absent
};

// An open file of the system's; -1 none.
using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

FileState examine(const std::filesystem::path& file);

// Creates `name` exclusively (a file, link or anything else already there
// refuses it, and no link is followed). `taken` tells the name was in use.
Handle createExclusive(const std::filesystem::path& name, bool& taken, std::string& cause);
// Opens a device or FIFO for writing without waiting for a reader.
Handle openStream(const std::filesystem::path& file, std::string& cause);
// The standard output for bytes: no line ends translated.
Handle standardOutput();
bool writeAll(Handle handle, std::string_view bytes, std::string& cause);
// Gives the complete temporary the permissions (and owner, where allowed)
// of `like`, or a new file's when it is missing, flushes it to disk and
// closes it.
bool finishTemporary(Handle handle, const std::filesystem::path& like, std::string& cause);
void closeHandle(Handle handle);
void removeFile(const std::filesystem::path& file);

// Puts the complete `temporary` at `file` when `expect` holds there,
// checked under the move; the temporary is gone afterwards.
WriteOutcome moveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                           const WriteExpectation& expect);
// Rewrites `file` in place with the bytes of the complete `temporary`
// when `expect` holds there, so every link to it sees them.
WriteOutcome copyIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                           const WriteExpectation& expect);

// Opens `file` for reading without blocking, whatever it is, and tells
// what it is; the handle is kept only for a regular file.
Handle openForReading(const std::filesystem::path& file, FileKind& kind, std::uint64_t& size, std::string& cause);
// Reads from the handle to the end; false past `maxBytes` or on an error.
bool readAll(Handle handle, std::size_t maxBytes, std::string& bytes, std::string& cause);

}  // namespace tarn::simhost::sys

namespace tarn::simhost {

// A name beside `file`, in its folder, that no one can guess: a random
// part of 64 bits drawn from the system's entropy.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& file);
// Whether `file` is named as temporaryNameBeside names them.
bool isTemporaryName(const std::filesystem::path& file);

// The shared wording and the one comparison of the writer's two systems.
bool expectationHolds(const WriteExpectation& expect, bool present, std::string_view bytes);
WriteOutcome refusedWrite(const std::filesystem::path& file, const std::string& cause);
WriteOutcome conflictingWrite(const std::filesystem::path& file, bool present, std::string current);
WriteOutcome completedWrite();
// "a folder", "a FIFO", ... for messages.
const char* fileKindName(sys::FileKind kind);

}  // namespace tarn::simhost
