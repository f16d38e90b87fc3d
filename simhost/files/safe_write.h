// The one writer of the tools' output files: whole or not at all, links and
// permissions kept, special outputs written into, and a caller's
// expectation of the file's present content checked under the write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tarn::simhost {

// What the caller expects to find at the target before it writes.
struct WriteExpectation {
    enum class Kind { anything, absent, bytes };
    Kind kind = Kind::anything;
    std::string bytes;  // Kind::bytes: the content the caller read and built on
};

enum class WriteStatus { written, conflict, refused };

struct WriteOutcome {
    WriteStatus status = WriteStatus::refused;
    std::string reason;   // conflict/refused: one line naming the file and the cause
    std::string current;  // conflict: the bytes now on disk (empty when absent)
};

// Writes `bytes` to `target` whole or not at all: a regular file through an
// exclusive temporary beside it (unpredictable name, O_EXCL|O_NOFOLLOW,
// permissions copied, flushed to disk, renamed into place); a symbolic
// link's target replaced, the link kept; a file with several hard links
// rewritten in place once the new bytes are complete; a device, FIFO or "-"
// (standard output) written into; a file the user may not write, or one
// marked read-only, refused with the reason. With an expectation other than
// `anything`, nothing is written when the file on disk no longer matches it
// (conflict, with the bytes found).
WriteOutcome writeFileSafely(const std::filesystem::path& target, std::string_view bytes,
                             const WriteExpectation& expect = {});

// An output written in pieces (a trace, frame by frame) by the same rules:
// nothing reaches a regular file before commit(), and an output discarded
// (destroyed uncommitted) leaves the target as it was.
class SafeOutput {
public:
    SafeOutput() = default;
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // False, with `why` naming the file and the cause, when `target` cannot
    // be written.
    bool open(const std::filesystem::path& target, std::string& why);
    void append(std::string_view bytes);
    WriteOutcome commit(const WriteExpectation& expect = {});

private:
    enum class Way { none, replace, inPlace, stream };
    void discard();

    Way way_ = Way::none;
    std::filesystem::path file_;       // the target, links followed
    std::filesystem::path temporary_;  // replace and inPlace: the new bytes
    std::intptr_t handle_ = -1;
    std::string cause_;  // the first failed append's
};

// writeFileSafely without an expectation, for outputs: true when written,
// else false with `why` naming the file and the cause.
bool writeOutputFile(const std::filesystem::path& target, std::string_view bytes, std::string& why);
inline bool writeOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                            std::string& why) {
    return writeOutputFile(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

inline WriteOutcome writeFileSafely(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                    const WriteExpectation& expect = {}) {
    return writeFileSafely(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expect);
}

}  // namespace tarn::simhost
