// The stop signal on Windows: a console control handler, which the system
// calls on a thread of its own for Ctrl-C, Ctrl-Break and the console's
// closing. The runtime's heap is one for all threads already.
#include <windows.h>

#include <mutex>

#include "tools/system.h"

namespace tarn::cli::sys {

struct StopSignal::Waiter {
    std::function<void()> stop;
    bool stopped = false;
};

namespace {

// The handler has no argument of its own: the process's one waiter, which
// the mutex keeps alive while the handler runs it.
std::mutex g_mutex;
StopSignal::Waiter* g_waiter = nullptr;

BOOL WINAPI onControl(DWORD) {
    std::lock_guard lock(g_mutex);
    if (g_waiter == nullptr) return FALSE;
    if (!g_waiter->stopped) {
        g_waiter->stopped = true;
        g_waiter->stop();
    }
    return TRUE;
}

}  // namespace

StopSignal::StopSignal() : waiter_(std::make_unique<Waiter>()) {}

void StopSignal::onStop(std::function<void()> stop) {
    {
        std::lock_guard lock(g_mutex);
        waiter_->stop = std::move(stop);
        g_waiter = waiter_.get();
    }
    SetConsoleCtrlHandler(onControl, TRUE);
}

StopSignal::~StopSignal() { close(); }

void StopSignal::close() {
    SetConsoleCtrlHandler(onControl, FALSE);
    std::lock_guard lock(g_mutex);
    if (g_waiter == waiter_.get()) g_waiter = nullptr;
}

void shareOneHeap() {}

}  // namespace tarn::cli::sys
