// The running host, its key-state query and its executable's folder, as the
// host's link gives them.
#include <cstdlib>

#include "platform/host_link.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace tarn::platform {

namespace {
TarnHostLink& link() {
    TarnHostLink* l = sys::findHostLink();
    if (l == nullptr || l->game == nullptr) std::abort();  // loaded outside a host: nothing can work
    return *l;
}
}  // namespace

HostGame& host() { return *link().game; }

std::int16_t GetKeyState(std::int32_t virtualKey) {
    TarnHostLink& l = link();
    return l.key_state != nullptr ? l.key_state(virtualKey) : sys::systemKeyState(virtualKey);
}

std::string hostExecutableFolder() {
    const char* path = link().executable_path;
    std::string p = path != nullptr ? path : "";
    std::size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

std::string gameFolderPath(std::string_view relativePath) {
    std::string path = hostExecutableFolder();
    for (char c : relativePath) path.push_back(c == '\\' ? sys::kPathSeparator : c);
    return path;
}

}  // namespace tarn::platform
