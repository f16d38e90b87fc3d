// The host's link, key state and separator on Windows. A DLL cannot leave a
// symbol for the executable to fill in, so the link is looked up by name in
// the executable's exports.
#include <windows.h>

#include "platform/system.h"

namespace tarn::platform::sys {

const char kPathSeparator = '\\';

namespace {

using LinkQuery = TarnHostLink* (*)();

LinkQuery linkQuery() {
    // For the process: the executable's export, looked up once.
    static const LinkQuery query = [] {
        const FARPROC found = GetProcAddress(GetModuleHandleW(nullptr), "tarnhost_link");
        return reinterpret_cast<LinkQuery>(reinterpret_cast<void*>(found));
    }();
    return query;
}

}  // namespace

TarnHostLink* findHostLink() {
    const LinkQuery query = linkQuery();
    return query != nullptr ? query() : nullptr;
}

std::int16_t systemKeyState(std::int32_t virtualKey) { return ::GetKeyState(virtualKey); }

}  // namespace tarn::platform::sys
