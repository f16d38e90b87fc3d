// The safe writer's choice of way for each kind of target, the expectation
// check and the wording; each system's file operations in simhost/posix/ or
// simhost/windows/.
#include "simhost/files/safe_write.h"

#include <cstdio>
#include <random>

#include "simhost/files/file_system.h"
#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

namespace {

namespace fs = std::filesystem;

// Symbolic links followed before a path is taken for a loop (the systems' own limit).
constexpr int kMostLinks = 40;

// The path a write to `target` lands on: symbolic links followed to the
// file they name, which may be missing. False with `cause` for a loop.
bool finalPath(const fs::path& target, fs::path& resolved, std::string& cause) {
    fs::path at = target;
    // The bound is inclusive: the first pass looks at `target` itself, so a path reached through
    // exactly 40 links is still accepted.
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        std::error_code ec;
        // A missing path is not a symbolic link, so it ends the search as a valid result, and a
        // link to a file yet to be created resolves to that file's name.
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            resolved = at;
            return true;
        }
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            cause = "cannot read the link: " + ec.message();
            return false;
        }
        const fs::path folder = at.parent_path();
        // A relative link counts from the folder holding the link: "/a/link" naming "b/c" leads to
        // "/a/b/c". A bare "link" has an empty folder, and "." stands in for it.
        at = to.is_absolute() ? to : (folder.empty() ? fs::path(".") : folder) / to;
    }
    cause = "too many symbolic links (a loop?)";
    return false;
}

// Names tried for a temporary before giving up: a name is taken only by a
// planted file or an astronomically rare draw.
constexpr int kNameAttempts = 16;

bool isStandardOutput(const fs::path& target) { return target == "-"; }

// A temporary's name: "." and the file's name, the mark and the random part in hex.
constexpr const char* kTemporaryMark = ".tarnhud-";
// Sixteen hex digits write out the 64 bits of the draw, padded with zeros, so every suffix has the
// same length. isTemporaryName relies on that to find the mark by counting back from the end.
constexpr int kTemporaryDigits = 16;

}  // namespace

fs::path temporaryNameBeside(const fs::path& file) {
    std::random_device entropy;
    const std::uint64_t draw = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%s%0*llx", kTemporaryMark, kTemporaryDigits,
                  static_cast<unsigned long long>(draw));
    fs::path name = file.parent_path();
    if (name.empty()) name = ".";
    // The "." is added as a path component and the rest is joined on without a separator, so
    // "dir/hud.txt" gives "dir/.hud.txt" followed by the suffix. Staying in the same folder keeps
    // the temporary beside the file it will replace.
    name /= ".";
    name += file.filename();
    name += suffix;
    return name;
}

bool isTemporaryName(const fs::path& file) {
    const std::string_view mark = kTemporaryMark;
    const std::size_t digits = kTemporaryDigits;
    const std::string name = file.filename().string();
    if (name.size() < 1 + mark.size() + digits || name[0] != '.') return false;
    // For ".hud.txt.tarnhud-" and 16 digits the name has 33 characters, so the mark must start at
    // 33 - 16 - 9 = 8, just after ".hud.txt". Uppercase hex digits do not match, as the names are
    // made with lowercase ones.
    const std::size_t at = name.size() - digits - mark.size();
    return name.compare(at, mark.size(), mark) == 0 &&
           name.find_first_not_of("0123456789abcdef", at + mark.size()) == std::string::npos;
}

bool expectationHolds(const WriteExpectation& expect, bool present, std::string_view bytes) {
    switch (expect.kind) {
        case WriteExpectation::Kind::anything: return true;
        case WriteExpectation::Kind::absent: return !present;
        // A missing file never matches expected bytes, not even an empty string of them; absence
        // has its own kind.
        case WriteExpectation::Kind::bytes: return present && bytes == expect.bytes;
    }
    return false;
}

WriteOutcome refusedWrite(const fs::path& file, const std::string& cause) {
    return WriteOutcome{WriteStatus::refused, utf8Path(file) + ": " + cause, {}};
}

WriteOutcome conflictingWrite(const fs::path& file, bool present, std::string current) {
    return WriteOutcome{WriteStatus::conflict,
                        utf8Path(file) + (present ? ": changed since it was read" : ": removed since it was read"),
                        std::move(current)};
}

WriteOutcome completedWrite() { return WriteOutcome{WriteStatus::written, {}, {}}; }

const char* fileKindName(sys::FileKind kind) {
    switch (kind) {
        case sys::FileKind::missing: return "a missing file";
        case sys::FileKind::regular: return "a regular file";
        case sys::FileKind::folder: return "a folder";
        case sys::FileKind::fifo: return "a FIFO";
        case sys::FileKind::device: return "a device";
        case sys::FileKind::other: return "a special file";
    }
    return "a special file";
}

// An output destroyed without a commit closes its handle and removes its temporary. Bytes already
// appended to a stream cannot be taken back.
SafeOutput::~SafeOutput() { discard(); }

bool SafeOutput::open(const fs::path& target, std::string& why) {
    // Opening again abandons whatever was pending, so one object can serve several targets in
    // turn.
    discard();
    std::string cause;
    if (isStandardOutput(target)) {
        file_ = target;
        handle_ = sys::standardOutput();
        way_ = Way::stream;
        return true;
    }
    if (!finalPath(target, file_, cause)) {
        why = refusedWrite(target, cause).reason;
        return false;
    }
    const sys::FileState state = sys::examine(file_);
    // Devices and FIFOs are written directly, since replacing one by a temporary would put a
    // regular file in its place.
    if (state.kind == sys::FileKind::fifo || state.kind == sys::FileKind::device) {
        handle_ = sys::openStream(file_, cause);
        way_ = Way::stream;
    } else if (state.kind == sys::FileKind::folder || state.kind == sys::FileKind::other) {
        cause = std::string("is ") + fileKindName(state.kind) + ", not a file to write";
    } else if (!state.cause.empty()) {
        cause = state.cause;
    } else if (state.kind == sys::FileKind::regular && state.readOnly) {
        cause = "the file is read-only; make it writable to replace it";
    } else if (state.kind == sys::FileKind::regular && !state.writable) {
        cause = "you may not write this file (permission denied)";
    } else {
        // Only a name in use leads to another try: `taken` clears the cause and the loop goes on,
        // while any other failure leaves its cause set and ends it.
        for (int attempt = 0; attempt < kNameAttempts && handle_ == sys::kNoHandle && cause.empty(); ++attempt) {
            bool taken = false;
            temporary_ = temporaryNameBeside(file_);
            handle_ = sys::createExclusive(temporary_, taken, cause);
            if (taken) cause.clear();
        }
        if (handle_ == sys::kNoHandle && cause.empty()) cause = "no free name for a temporary file beside it";
        // A file with several hard links is rewritten in place, because moving a new file over one
        // name would leave the other names with the old contents. A missing file has 0 links and
        // takes the replacing way.
        way_ = state.kind == sys::FileKind::regular && state.links > 1 ? Way::inPlace : Way::replace;
    }
    if (handle_ == sys::kNoHandle) {
        temporary_.clear();
        way_ = Way::none;
        why = refusedWrite(target == file_ ? target : file_, cause).reason;
        return false;
    }
    return true;
}

void SafeOutput::append(std::string_view bytes) {
    // The first failed write is remembered in `cause_` and later calls do nothing, so a caller may
    // append repeatedly and learn of the failure from commit.
    if (handle_ == sys::kNoHandle || !cause_.empty() || bytes.empty()) return;
    if (!sys::writeAll(handle_, bytes, cause_) && cause_.empty()) cause_ = "cannot write";
}

WriteOutcome SafeOutput::commit(const WriteExpectation& expect) {
    if (way_ == Way::none) return refusedWrite(file_, "not opened for writing");
    WriteOutcome outcome = completedWrite();
    if (!cause_.empty()) {
        outcome = refusedWrite(file_, cause_);
    } else if (way_ == Way::stream) {
        if (expect.kind != WriteExpectation::Kind::anything) {
            outcome = refusedWrite(file_, "not a regular file: nothing to compare with");
        }
    } else {
        std::string cause;
        const sys::Handle h = handle_;
        // finishTemporary closes the handle, so the member gives it up first; otherwise discard
        // would close it a second time.
        handle_ = sys::kNoHandle;
        if (!sys::finishTemporary(h, file_, cause)) {
            outcome = refusedWrite(file_, cause);
        } else {
            outcome = way_ == Way::inPlace ? sys::copyIntoPlace(temporary_, file_, expect)
                                           : sys::moveIntoPlace(temporary_, file_, expect);
            // After an in-place copy, or when finishTemporary fails, the name stays set so that
            // discard below removes the temporary.
            if (way_ == Way::replace) temporary_.clear();  // moved, or removed by the move
        }
    }
    discard();
    return outcome;
}

void SafeOutput::discard() {
    // The standard output belongs to the process and stays open. Other handles are closed before
    // the removal below, as Windows may refuse to delete a file still held open. Everything is
    // reset, so a second call does nothing.
    if (handle_ != sys::kNoHandle && !isStandardOutput(file_)) sys::closeHandle(handle_);
    handle_ = sys::kNoHandle;
    if (!temporary_.empty()) sys::removeFile(temporary_);
    temporary_.clear();
    way_ = Way::none;
    cause_.clear();
}

WriteOutcome writeFileSafely(const fs::path& target, std::string_view bytes, const WriteExpectation& expect) {
    SafeOutput out;
    std::string why;
    if (!out.open(target, why)) return WriteOutcome{WriteStatus::refused, why, {}};
    out.append(bytes);
    return out.commit(expect);
}

bool writeOutputFile(const fs::path& target, std::string_view bytes, std::string& why) {
    const WriteOutcome outcome = writeFileSafely(target, bytes);
    // The reason is copied whatever the status, so earlier text in `why` is replaced even on
    // success. A conflict returns false just as a refusal does.
    why = outcome.reason;
    return outcome.status == WriteStatus::written;
}

}  // namespace tarn::simhost
