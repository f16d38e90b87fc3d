// Runs one step of a handler so that nothing it throws reaches the host.
#pragma once

namespace tarn {

// Whatever the step throws (a host operation's exception, a failed
// allocation) ends that step only: the handler goes on with its next step.
// An exception must never unwind into the host, whose runtime is not ours.
template <typename Step>
void shielded(Step&& step) noexcept {
    try {
        step();
    } catch (...) {}
}

}  // namespace tarn
