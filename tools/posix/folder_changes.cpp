// Folder changes on POSIX: an inotify descriptor watching each folder and
// its subfolders for files closed after writing, made, removed or renamed,
// and an eventfd that wakes the waiter.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

#include "tools/system.h"

namespace tarn::cli::sys {

namespace fs = std::filesystem;

namespace {

// Not IN_MODIFY: an editor writing in place truncates, writes and closes,
// and a waiter woken at the truncation would look at an empty file.
constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

void drain(int fd) {
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {}
}

}  // namespace

struct FolderChanges::Watch {
    int changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int woken = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    ~Watch() {
        if (changes >= 0) ::close(changes);
        if (woken >= 0) ::close(woken);
    }
    void add(const fs::path& folder) {
        if (changes < 0) return;
        ::inotify_add_watch(changes, folder.c_str(), kChanges);
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec)) ::inotify_add_watch(changes, it->path().c_str(), kChanges);
        }
    }
};

FolderChanges::FolderChanges(const std::vector<fs::path>& folders) : watch_(std::make_unique<Watch>()) {
    for (const fs::path& folder : folders) watch_->add(folder);
}

FolderChanges::~FolderChanges() = default;

void FolderChanges::wait(int timeoutMs) {
    pollfd fds[2] = {{watch_->changes, POLLIN, 0}, {watch_->woken, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return;
    if (fds[0].revents & POLLIN) drain(watch_->changes);
    if (fds[1].revents & POLLIN) drain(watch_->woken);
}

void FolderChanges::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(watch_->woken, &one, sizeof one);
}

}  // namespace tarn::cli::sys
