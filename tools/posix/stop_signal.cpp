// The stop signal on POSIX: SIGINT, SIGTERM and SIGHUP (the terminal
// closing) blocked in every thread and taken by one waiting in sigwait; one
// heap for all threads.
#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "tools/system.h"

namespace tarn::cli::sys {

struct StopSignal::Waiter {
    sigset_t signals{};
    std::atomic<bool> ending{false};
    std::thread thread;
};

StopSignal::StopSignal() : waiter_(std::make_unique<Waiter>()) {
    // Blocked here, so in every thread started from now on: only the
    // waiter takes them.
    sigemptyset(&waiter_->signals);
    sigaddset(&waiter_->signals, SIGINT);
    sigaddset(&waiter_->signals, SIGTERM);
    sigaddset(&waiter_->signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &waiter_->signals, nullptr);
}

void StopSignal::onStop(std::function<void()> stop) {
    waiter_->thread = std::thread([w = waiter_.get(), stop = std::move(stop)] {
        int signal = 0;
        sigwait(&w->signals, &signal);
        if (!w->ending) stop();
    });
}

StopSignal::~StopSignal() { close(); }

void StopSignal::close() {
    if (!waiter_->thread.joinable()) return;
    waiter_->ending = true;
    pthread_kill(waiter_->thread.native_handle(), SIGTERM);
    waiter_->thread.join();
}

void shareOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace tarn::cli::sys
