// The machine on POSIX: its interfaces' addresses from getifaddrs, its host
// name, and file stamps from stat.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/system.h"

namespace tarn::cli::sys {

// Collects the names this machine can be reached by, numeric addresses first and the host name
// last, and separately reads a file's times, inode and size into a stamp for comparing. Loopback
// addresses are not filtered out, and a failing system call just leaves its names out.
std::vector<std::string> machineNames() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
            // getifaddrs gives a null address for an interface that has none.
            if (a->ifa_addr == nullptr) continue;
            char text[INET6_ADDRSTRLEN] = {};
            if (a->ifa_addr->sa_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
                if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) names.emplace_back(text);
            } else if (a->ifa_addr->sa_family == AF_INET6) {
                const auto* in = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
                if (::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text))
                    names.push_back("[" + std::string(text) + "]");
            }
        }
        ::freeifaddrs(list);
    }
    // The last byte stays zero, since a name cut short may come without its terminator.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') names.emplace_back(host);
    return names;
}

bool fileStamp(const std::filesystem::path& file, FileStamp& stamp) {
    constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
    struct stat st {};
    // On failure stamp is left as it was.
    if (::stat(file.c_str(), &st) != 0) return false;
    // 2 seconds and 5 nanoseconds give 2000000005.
    stamp.modified = st.st_mtim.tv_sec * kNanosecondsPerSecond + st.st_mtim.tv_nsec;
    stamp.changed = st.st_ctim.tv_sec * kNanosecondsPerSecond + st.st_ctim.tv_nsec;
    stamp.identity = st.st_ino;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

}  // namespace tarn::cli::sys
