// What a host offers the plugin platform: the one symbol a host exports
// for the platform to find it. The plugin module itself exports nothing.
#pragma once

#include <cstdint>

#include "boundary/host_game.h"

extern "C" {

// The platform's entry into the host's steps: called by the host with the
// event number and 0 (before its step) or 1 (after it). It never throws:
// no exception may unwind from one module's runtime into another's.
typedef void (*TarnEventDispatch)(std::int32_t event, std::int32_t timing) noexcept;

struct TarnHostLink {
    tarn::HostGame* game;                          // never null while a module is loaded
    const char* executable_path;                   // full path of the host's executable
    std::int16_t (*key_state)(std::int32_t vk);    // the key-state query
    void (*attach_events)(TarnEventDispatch dispatch);  // null detaches
};

// Exported by the host executable; null when no host game is running.
TarnHostLink* tarnhost_link();
}
