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

// The link's layout as this build knows it. A host and a plugin of other
// builds may differ past the first three fields, which stay in every version.
constexpr std::uint32_t kTarnHostLinkVersion = 1;

struct TarnHostLink {
    std::uint32_t version;                              // kTarnHostLinkVersion of the host's build
    std::uint32_t size;                                 // sizeof(TarnHostLink) of the host's build
    void (*refuse)(const char* reason);                 // told why a plugin refuses the link; may be null
    tarn::HostGame* game;                               // never null while a module is loaded
    const char* executable_path;                        // full path of the host's executable
    std::int16_t (*key_state)(std::int32_t vk);         // the key-state query
    void (*attach_events)(TarnEventDispatch dispatch);  // null detaches
};

// Exported by the host executable; null when no host game is running.
TarnHostLink* tarnhost_link();
}

namespace tarn::platform {

// Whether this build takes a host link: one of its own version and size.
inline bool linkTaken(const TarnHostLink& link) {
    return link.version == kTarnHostLinkVersion && link.size == sizeof(TarnHostLink);
}

// Why this build refuses a host link: null when it takes it, otherwise a
// sentence naming the link's version and size and the ones it takes.
const char* linkRefusal(const TarnHostLink& link);

// The running host's link when this build takes it; null when there is none
// or it is refused (the first refusal is told to the link's `refuse`).
TarnHostLink* acceptedHostLink();

}  // namespace tarn::platform
