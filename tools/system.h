// What the tools ask of the operating system beyond the host's: the stop
// signal, the machine's own names and a file's stamp. Each system's answer
// is in tools/posix/ or tools/windows/, chosen by the build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::cli::sys {

// The user's asking the process to stop: Ctrl-C, SIGTERM or the terminal
// closing (SIGHUP) on POSIX; Ctrl-C, Ctrl-Break or the console closing on
// Windows. Made before the process starts any other thread, so that those
// leave it to this one; waits no more once destroyed.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    // From now on, calls `stop` once, on a thread of its own, when asked.
    void onStop(std::function<void()> stop);
    // Waits no more: `stop` is not running and will not be called.
    void close();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    struct Waiter;

private:
    std::unique_ptr<Waiter> waiter_;
};

// Memory freed by any thread is reused by every thread (glibc otherwise
// keeps a heap per thread, and pictures freed in one stay with it).
void shareOneHeap();

// The names this machine may be reached under: its interfaces' addresses,
// IPv6 ones in brackets as a Host header writes them, and its host name.
std::vector<std::string> machineNames();

// What tells one state of a file from the next: its modification and
// change times (in the system's ticks), its identity on its volume (a file
// replaced by a rename has a new one) and its size.
struct FileStamp {
    std::int64_t modified = 0, changed = 0;
    std::uint64_t identity = 0, size = 0;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be looked at.
bool fileStamp(const std::filesystem::path& file, FileStamp& stamp);

// Wakes a waiter soon after a file in one of the folders (and their
// subfolders) is written, made, removed or renamed: inotify on Linux,
// change notifications on Windows. A hint only: the waiter looks at the
// files itself, and waits with a timeout, as some folders (network shares)
// send no notifications.
class FolderChanges {
public:
    explicit FolderChanges(const std::vector<std::filesystem::path>& folders);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Returns after a change, a wake() or `timeoutMs` milliseconds.
    void wait(int timeoutMs);
    // Ends the wait under way, or the next one, at once; from any thread.
    void wake();

    struct Watch;

private:
    std::unique_ptr<Watch> watch_;
};

// Whether the process runs on a console made for it alone, as a
// double-click in Explorer makes one, which closes as the process ends.
// Never on POSIX.
bool startedOnItsOwnConsole();

// Opens `url` in the user's default browser; false when that cannot start.
bool openInBrowser(const std::string& url);

}  // namespace tarn::cli::sys
