// The running host, its key-state query and its executable's folder, as the
// host's link gives them.
#include <cstdlib>

#include "platform/host_link.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace tarn::platform {

namespace {

// For the module: the refusal's sentence, and whether the host was told it.
constinit char g_refusal[160] = {};
constinit bool g_refusalTold = false;

// Appends text or a number to g_refusal; nothing past its end.
void append(std::size_t& at, const char* text) {
    while (*text != '\0' && at + 1 < sizeof g_refusal) g_refusal[at++] = *text++;
    g_refusal[at] = '\0';
}
void append(std::size_t& at, std::uint32_t number) {
    char digits[10];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    char text[11];
    for (std::size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    append(at, text);
}

TarnHostLink& link() {
    TarnHostLink* l = acceptedHostLink();
    if (l == nullptr || l->game == nullptr) std::abort();  // loaded outside a host: nothing can work
    return *l;
}

}  // namespace

const char* linkRefusal(const TarnHostLink& l) {
    if (linkTaken(l)) return nullptr;
    std::size_t at = 0;
    append(at, "the host's link is version ");
    append(at, l.version);
    append(at, " of ");
    append(at, l.size);
    append(at, " bytes; this plugin takes version ");
    append(at, kTarnHostLinkVersion);
    append(at, " of ");
    append(at, static_cast<std::uint32_t>(sizeof(TarnHostLink)));
    append(at, " bytes");
    return g_refusal;
}

TarnHostLink* acceptedHostLink() {
    TarnHostLink* l = sys::findHostLink();
    if (l == nullptr || linkTaken(*l)) return l;
    const char* why = linkRefusal(*l);
    if (!g_refusalTold && l->refuse != nullptr) l->refuse(why);
    g_refusalTold = true;
    return nullptr;
}

bool hostLinked() { return acceptedHostLink() != nullptr; }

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
