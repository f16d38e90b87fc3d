// The host's link, key state and separator on POSIX: the host executable
// defines tarnhost_link, which the loader binds when it maps the module.
#include "platform/system.h"

namespace tarn::platform::sys {

const char kPathSeparator = '/';

TarnHostLink* findHostLink() { return tarnhost_link(); }

// No system keyboard to ask outside a host: every key is up.
std::int16_t systemKeyState(std::int32_t) { return 0; }

}  // namespace tarn::platform::sys
