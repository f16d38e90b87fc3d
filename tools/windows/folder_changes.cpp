// Folder changes on Windows: a change notification for each folder and its
// subfolders (names, sizes and last writes), and an event that wakes the
// waiter.
#include <windows.h>

#include <vector>

#include "tools/system.h"

namespace tarn::cli::sys {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

struct FolderChanges::Watch {
    HANDLE woken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::vector<HANDLE> changes;

    ~Watch() {
        for (HANDLE h : changes) FindCloseChangeNotification(h);
        if (woken != nullptr) CloseHandle(woken);
    }
};

FolderChanges::FolderChanges(const std::vector<fs::path>& folders) : watch_(std::make_unique<Watch>()) {
    // WaitForMultipleObjects takes at most MAXIMUM_WAIT_OBJECTS, the wake event among them.
    for (const fs::path& folder : folders) {
        if (watch_->changes.size() + 1 >= MAXIMUM_WAIT_OBJECTS) break;
        const HANDLE h = FindFirstChangeNotificationW(folder.c_str(), TRUE, kChanges);
        if (h != INVALID_HANDLE_VALUE) watch_->changes.push_back(h);
    }
}

FolderChanges::~FolderChanges() = default;

void FolderChanges::wait(int timeoutMs) {
    std::vector<HANDLE> handles = watch_->changes;
    if (watch_->woken != nullptr) handles.push_back(watch_->woken);
    if (handles.empty()) {
        Sleep(static_cast<DWORD>(timeoutMs));
        return;
    }
    const DWORD got = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                             static_cast<DWORD>(timeoutMs));
    if (got >= WAIT_OBJECT_0 && got < WAIT_OBJECT_0 + watch_->changes.size()) {
        FindNextChangeNotification(watch_->changes[got - WAIT_OBJECT_0]);
    }
}

void FolderChanges::wake() {
    if (watch_->woken != nullptr) SetEvent(watch_->woken);
}

}  // namespace tarn::cli::sys
