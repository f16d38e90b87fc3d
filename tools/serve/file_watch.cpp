// The file watch: stamps compared whenever the folders change or the
// period passes.
#include "tools/serve/file_watch.h"

#include <algorithm>
#include <system_error>

#include "simhost/files/file_system.h"
#include "tools/system.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
// How often the files are looked at without a word from the system: well
// inside the page's quarter second.
constexpr int kPollPeriodMs = 20;

// The folders that hold the roots: a single file's folder, as an editor may
// save it by renaming another file over it.
std::vector<fs::path> foldersOf(const std::vector<fs::path>& roots) {
    std::vector<fs::path> folders;
    for (const fs::path& root : roots) {
        std::error_code ec;
        fs::path folder = fs::is_directory(root, ec) ? root : root.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace

FileWatch::FileWatch(std::vector<fs::path> roots) : roots_(std::move(roots)), changes_(foldersOf(roots_)) {
    // Looked at before the constructor returns: a change made after it is one.
    thread_ = std::thread([this, first = scan()]() mutable { poll(std::move(first)); });
}

FileWatch::~FileWatch() {
    stop();
    thread_.join();
}

std::vector<FileWatch::Stamp> FileWatch::scan() const {
    std::vector<Stamp> stamps;
    auto add = [&](const fs::path& path) {
        // The safe writer's temporary comes and goes before its file changes.
        if (tarn::simhost::isTemporaryName(path)) return;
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

void FileWatch::poll(std::vector<Stamp> last) {
    for (;;) {
        changes_.wait(kPollPeriodMs);
        if (stopped()) break;
        std::vector<Stamp> now = scan();
        std::lock_guard lock(mutex_);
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
    changes_.wake();
}

bool FileWatch::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

}  // namespace tarn::serve
