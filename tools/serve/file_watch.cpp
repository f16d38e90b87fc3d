// Polling file watch.
#include "tools/serve/file_watch.h"

#include <algorithm>
#include <system_error>

#include "tools/system.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
// How often the files are looked at: well inside the page's quarter second.
constexpr std::chrono::milliseconds kPollPeriod{20};

}  // namespace

FileWatch::FileWatch(std::vector<fs::path> roots) : roots_(std::move(roots)) {
    thread_ = std::thread([this] { poll(); });
}

FileWatch::~FileWatch() {
    stop();
    thread_.join();
}

std::vector<FileWatch::Stamp> FileWatch::scan() const {
    std::vector<Stamp> stamps;
    auto add = [&](const fs::path& path) {
        tarn::cli::sys::FileStamp stamp;
        if (tarn::cli::sys::fileStamp(path, stamp)) stamps.push_back({path, stamp});
    };
    for (const fs::path& root : roots_) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            add(root);
            continue;
        }
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec)) add(it->path());
        }
    }
    std::sort(stamps.begin(), stamps.end(), [](const Stamp& a, const Stamp& b) { return a.path < b.path; });
    return stamps;
}

void FileWatch::poll() {
    std::vector<Stamp> last = scan();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        changed_.wait_for(lock, kPollPeriod, [this] { return stopping_; });
        if (stopping_) break;
        lock.unlock();
        std::vector<Stamp> now = scan();
        lock.lock();
        if (now != last) {
            last = std::move(now);
            ++generation_;
            changed_.notify_all();
        }
    }
}

std::uint64_t FileWatch::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

std::uint64_t FileWatch::waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return stopping_ || generation_ > seen; });
    return generation_;
}

void FileWatch::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

bool FileWatch::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

}  // namespace tarn::serve
