// Watches the files the preview depends on by their times and sizes, looked
// at as soon as the system says their folders changed and every few
// milliseconds besides, and counts the changes seen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/system.h"

namespace tarn::serve {

class FileWatch {
public:
    // Watches every file under each of `roots` (folders or single files).
    explicit FileWatch(std::vector<std::filesystem::path> roots);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts at 1 and grows by one for each change seen.
    std::uint64_t generation() const;
    // Waits up to `timeout` for a generation past `seen`, or for stop();
    // returns the generation then.
    std::uint64_t waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) const;
    // Wakes every waiter and ends the polling; waiters see stopped().
    void stop();
    bool stopped() const;

private:
    struct Stamp {
        std::filesystem::path path;
        // A file replaced by a rename has a new identity; one written twice
        // within the clock's tick, a new change time at least.
        tarn::cli::sys::FileStamp stamp;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> scan() const;
    void poll(std::vector<Stamp> last);

    std::vector<std::filesystem::path> roots_;
    tarn::cli::sys::FolderChanges changes_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::uint64_t generation_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarn::serve
