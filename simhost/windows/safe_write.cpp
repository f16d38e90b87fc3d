// The safe writer's file operations on Windows: exclusive temporaries
// (CREATE_NEW on a random name), FlushFileBuffers, and MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH; hard links counted by
// GetFileInformationByHandle, the read-only attribute refused.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "simhost/files/file_system.h"

namespace tarn::simhost::sys {

namespace {

namespace fs = std::filesystem;

// The most read of a file that is compared with an expectation.
constexpr std::size_t kMostCompared = std::size_t{1} << 30;
// The most asked of one ReadFile or WriteFile call.
constexpr DWORD kLargestTransfer = 1u << 30;
// Sharing deletion as well lets others rename or replace a file while it is held open here;
// without it their move would fail for as long as the handle lives.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Takes the code as a parameter because GetLastError must be read right after the failing call,
// before another call overwrites it.
std::string errorText(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// A missing folder on the way counts as a missing file too.
bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// A bare name has an empty parent: "a.txt" gives ".", while "out/a.txt" gives "out".
fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Windows marks a failed open with INVALID_HANDLE_VALUE; it is turned into kNoHandle so that
// callers have one value to test.
Handle toHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<Handle>(h); }
HANDLE fromHandle(Handle h) { return reinterpret_cast<HANDLE>(h); }

// Closes a handle however a step ends.
struct Opened {
    explicit Opened(HANDLE h) : handle(h) {}
    // Not copyable, since two owners would close the same handle twice.
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() {
        // INVALID_HANDLE_VALUE stands for nothing to close, so an empty object can be made first
        // and filled later, as readPresent does.
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    HANDLE handle;
};

// The default also covers FILE_TYPE_UNKNOWN, which GetFileType returns when it fails.
FileKind kindOf(HANDLE h) {
    switch (GetFileType(h)) {
        case FILE_TYPE_DISK: return FileKind::regular;
        case FILE_TYPE_CHAR: return FileKind::device;
        case FILE_TYPE_PIPE: return FileKind::fifo;
        default: return FileKind::other;
    }
}

// The bytes of an open file from its start.
bool readFromStart(HANDLE h, std::string& bytes, std::string& cause) {
    LARGE_INTEGER start{};
    // readAll reads from the current position, so the handle is rewound first.
    if (SetFilePointerEx(h, start, nullptr, FILE_BEGIN) == 0) {
        cause = errorText(GetLastError());
        return false;
    }
    // readAll appends, so older content has to go before it starts.
    bytes.clear();
    return readAll(toHandle(h), kMostCompared, bytes, cause);
}

// The file as it is now, read through a handle that lets it be replaced
// meanwhile; present false when it is missing.
bool readPresent(const fs::path& file, bool& present, std::string& bytes, Opened& kept, std::string& cause) {
    // `kept` must arrive empty, because the assignment does not close a handle it already holds.
    kept.handle =
        CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    present = kept.handle != INVALID_HANDLE_VALUE;
    if (!present) {
        const DWORD error = GetLastError();
        // Missing is an answer, not a failure: the result is true with present false. False means
        // the file could not be opened or read, and `cause` says why.
        if (isMissing(error)) return true;
        cause = "cannot read it to compare: " + errorText(error);
        return false;
    }
    return readFromStart(kept.handle, bytes, cause);
}

bool move(const fs::path& from, const fs::path& to, DWORD flags) {
    // Write-through makes the call wait until the move has reached the disk. With flags 0, an
    // existing target makes it fail.
    return MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH) != 0;
}

WriteOutcome moveFailed(const fs::path& temporary, const fs::path& file) {
    // Read first: deleting the temporary below can overwrite the error. For the same reason
    // callers come here directly after the failing call.
    const DWORD error = GetLastError();
    removeFile(temporary);
    return refusedWrite(file, "cannot put the file in place: " + errorText(error));
}

// Whether `file` still holds `before`; `after` gets what it holds.
bool stillHolds(const fs::path& file, const std::string& before, std::string& after) {
    bool present = false;
    std::string cause;
    Opened kept(INVALID_HANDLE_VALUE);
    // A file that is missing or cannot be read counts as not holding the old bytes.
    return readPresent(file, present, after, kept, cause) && present && after == before;
}

// A file that must hold what was read: compared, then replaced with
// ReplaceFileW, which keeps the old file's attributes and leaves it under a
// backup name; read again there, a file changed after the comparison (a
// save meanwhile) goes back.
WriteOutcome moveIfUnchanged(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    bool present = false;
    std::string before, cause;
    {
        // The inner block closes the handle before the file is replaced.
        Opened kept(INVALID_HANDLE_VALUE);
        if (!readPresent(file, present, before, kept, cause)) {
            removeFile(temporary);
            return refusedWrite(file, cause);
        }
    }
    if (!expectationHolds(expect, present, before)) {
        removeFile(temporary);
        return conflictingWrite(file, present, before);
    }
    const fs::path backup = temporaryNameBeside(file);
    // Merge errors are ignored, so attributes or access lists that cannot be carried over do not
    // stop the replacement. ReplaceFileW needs all three paths on one volume.
    if (ReplaceFileW(file.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) == 0) {
        return moveFailed(temporary, file);
    }
    std::string after;
    // If `before` was "A" and another program saved "B" after the comparison, the backup now holds
    // "B". The test fails, the backup is moved back over the new file, and the conflict reports
    // "B".
    if (stillHolds(backup, before, after)) {
        removeFile(backup);
        return completedWrite();
    }
    move(backup, file, MOVEFILE_REPLACE_EXISTING);
    return conflictingWrite(file, true, after);
}

}  // namespace

FileState examine(const fs::path& file) {
    FileState state;
    // Folders are recognised by their attributes first, because CreateFileW does not open one
    // without a special flag.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        state.kind = FileKind::folder;
        return state;
    }
    // Access 0 asks for metadata only, so a file whose content may not be read can still be
    // examined.
    const Opened h(CreateFileW(file.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty cause with the default kind means missing; a filled one means the file could
        // not be looked at.
        if (!isMissing(error)) state.cause = "cannot look at it: " + errorText(error);
        return state;
    }
    state.kind = kindOf(h.handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (state.kind == FileKind::regular && GetFileInformationByHandle(h.handle, &info) != 0) {
        state.links = info.nNumberOfLinks;
        state.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    // Whether the user may write it shows when it is opened for writing.
    state.writable = true;
    return state;
}

// Share mode 0 keeps everyone else out until the handle is closed, so it must be closed before the
// file can be moved or read back.
Handle createExclusive(const fs::path& name, bool& taken, std::string& cause) {
    // CREATE_NEW fails on any name in use, a link's included, and follows none.
    const HANDLE h =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    // `taken` tells the caller that another name may work; `cause` is left alone in that case and
    // filled only for other failures.
    taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    if (h == INVALID_HANDLE_VALUE && !taken) {
        cause = "cannot create a file in " + folderOf(name).string() + ": " + errorText(error);
    }
    return toHandle(h);
}

Handle openStream(const fs::path& file, std::string& cause) {
    // OPEN_EXISTING neither creates the file nor cuts it, so old content past the written bytes
    // stays.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) cause = "cannot open it for writing: " + errorText(GetLastError());
    return toHandle(h);
}

Handle standardOutput() {
    // Text still in the stdio buffer has to go out first, or it would appear after bytes written
    // straight to the handle.
    std::fflush(stdout);
    return toHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool writeAll(Handle handle, std::string_view bytes, std::string& cause) {
    for (std::size_t done = 0; done < bytes.size();) {
        // The minimum is taken before the cast, so the count fits a DWORD: 2.5 GiB goes out as 1,
        // 1 and 0.5 GiB.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestTransfer));
        DWORD wrote = 0;
        // A write of nothing counts as failure, since the loop would otherwise never end.
        if (WriteFile(fromHandle(handle), bytes.data() + done, ask, &wrote, nullptr) == 0 || wrote == 0) {
            cause = "cannot write: " + errorText(GetLastError());
            return false;
        }
        done += wrote;
    }
    return true;
}

// Takes over the handle and closes it on success and failure alike, so the caller must not close
// it again.
bool finishTemporary(Handle handle, const fs::path&, std::string& cause) {
    // A new file takes its folder's permissions, as the one it replaces did.
    const Opened h(fromHandle(handle));
    // Flushed before the file gets its final name, so that name is not given to bytes that are
    // still only in the cache.
    if (FlushFileBuffers(h.handle) != 0) return true;
    cause = "cannot write: " + errorText(GetLastError());
    return false;
}

void closeHandle(Handle handle) { CloseHandle(fromHandle(handle)); }

// The result is ignored, so a temporary that cannot be deleted does not change the outcome being
// reported.
void removeFile(const fs::path& file) { DeleteFileW(file.c_str()); }

WriteOutcome moveIntoPlace(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    if (expect.kind == WriteExpectation::Kind::bytes) return moveIfUnchanged(temporary, file, expect);
    if (expect.kind == WriteExpectation::Kind::absent) {
        // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file that appeared.
        if (move(temporary, file, 0)) return completedWrite();
        // Nothing may come between the move and these tests, because moveFailed reads the same
        // error once more.
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
            return moveFailed(temporary, file);
        }
        removeFile(temporary);
        bool present = false;
        std::string now, cause;
        Opened kept(INVALID_HANDLE_VALUE);
        // The failed move has already settled the conflict. This read only fetches bytes to
        // report, so its result is not checked and `now` may stay empty.
        readPresent(file, present, now, kept, cause);
        return conflictingWrite(file, true, now);
    }
    if (!move(temporary, file, MOVEFILE_REPLACE_EXISTING)) return moveFailed(temporary, file);
    return completedWrite();
}

// Rewrites the existing file instead of replacing it, so its hard links and permissions remain.
// This is not atomic, and the temporary is left in place on every path, for the caller to deal
// with.
WriteOutcome copyIntoPlace(const fs::path& temporary, const fs::path& file, const WriteExpectation& expect) {
    std::string bytes, cause;
    {
        // The new bytes are read completely before the target is opened, so a failure here leaves
        // the target untouched.
        const Opened in(CreateFileW(temporary.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (in.handle == INVALID_HANDLE_VALUE || !readAll(toHandle(in.handle), kMostCompared, bytes, cause)) {
            return refusedWrite(file, "cannot read back the new bytes");
        }
    }
    // Deletion is not shared, so the file cannot be renamed or removed while it is rewritten.
    const Opened h(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (isMissing(error)) return conflictingWrite(file, false, {});
        return refusedWrite(file, "cannot open it for writing: " + errorText(error));
    }
    if (expect.kind != WriteExpectation::Kind::anything) {
        std::string present;
        // Compared through the handle that will write, so both steps concern the same file.
        if (!readFromStart(h.handle, present, cause)) return refusedWrite(file, "cannot read it to compare: " + cause);
        if (!expectationHolds(expect, true, present)) return conflictingWrite(file, true, present);
    }
    // Written over the old bytes from the start, then cut to the new length.
    LARGE_INTEGER start{};
    // The rewind is needed because the comparison left the position at the end. SetEndOfFile cuts
    // at the current position: 4 new bytes over 10 old ones leave the position at 4, and the last
    // 6 are dropped.
    const bool ok = SetFilePointerEx(h.handle, start, nullptr, FILE_BEGIN) != 0 &&
                    writeAll(toHandle(h.handle), bytes, cause) && SetEndOfFile(h.handle) != 0 &&
                    FlushFileBuffers(h.handle) != 0;
    // Only writeAll fills `cause`; after the other steps it is empty and the system's last error
    // is used.
    if (!ok) return refusedWrite(file, cause.empty() ? "cannot write: " + errorText(GetLastError()) : cause);
    return completedWrite();
}

Handle openForReading(const fs::path& file, FileKind& kind, std::uint64_t& size, std::string& cause) {
    // This kind also stays when the open is refused for another reason; only `cause` tells the two
    // apart.
    kind = FileKind::missing;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        kind = FileKind::folder;
        return kNoHandle;
    }
    const HANDLE h =
        CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        cause = isMissing(error) ? "no such file" : "cannot open it for reading: " + errorText(error);
        return kNoHandle;
    }
    kind = kindOf(h);
    LARGE_INTEGER bytes{};
    if (kind == FileKind::regular && GetFileSizeEx(h, &bytes) == 0)
        cause = "cannot look at it: " + errorText(GetLastError());
    // `cause` must be empty on entry, since any text in it is taken as a failure. A pipe or device
    // returns no handle, with its kind set and no cause.
    if (kind != FileKind::regular || !cause.empty()) {
        CloseHandle(h);
        return kNoHandle;
    }
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return toHandle(h);
}

bool readAll(Handle handle, std::size_t maxBytes, std::string& bytes, std::string& cause) {
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (ReadFile(fromHandle(handle), chunk, sizeof chunk, &got, nullptr) == 0) {
            cause = "read error: " + errorText(GetLastError());
            return false;
        }
        if (got == 0) return true;
        // Checked before appending, and bytes already present on entry count. With a limit of
        // 100000, a first chunk of 65536 is kept and a second full one is refused; a file of
        // exactly the limit passes.
        if (bytes.size() + got > maxBytes) {
            cause = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.append(chunk, got);
    }
}

}  // namespace tarn::simhost::sys
