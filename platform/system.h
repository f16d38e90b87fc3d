// What the platform layer asks of the operating system beside code
// patching: finding the host's link, the system's own key-state query and
// its path separator. Each system's answers live in platform/posix/ or
// platform/windows/, chosen by the build.
#pragma once

#include <cstdint>

#include "platform/host_link.h"

namespace tarn::platform::sys {

// The running host's link; null when no host game runs in this process.
TarnHostLink* findHostLink();

// The system's key-state query, for a host that gives none: bit 15 set
// while the key is down.
std::int16_t systemKeyState(std::int32_t virtualKey);

// The separator of the system's paths.
extern const char kPathSeparator;

}  // namespace tarn::platform::sys
