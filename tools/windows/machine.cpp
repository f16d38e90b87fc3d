// The machine on Windows: its adapters' addresses from GetAdaptersAddresses,
// its host name from Winsock, and file stamps from the file's handle, opened
// by its UTF-16 path.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include "tools/system.h"

namespace tarn::cli::sys {

namespace {

constexpr ULONG kFirstBufferBytes = 16 * 1024;  // the size Microsoft advises to start with
constexpr int kBufferAttempts = 3;              // the list may grow between two calls

std::string addressText(const SOCKET_ADDRESS& address) {
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* a = address.lpSockaddr;
    if (a->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(a);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return text;
    } else if (a->sa_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(a);
        if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text)) return "[" + std::string(text) + "]";
    }
    return {};
}

std::uint64_t joined(DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; }

}  // namespace

std::vector<std::string> machineNames() {
    std::vector<std::string> names;
    std::vector<unsigned char> buffer(kFirstBufferBytes);
    ULONG bytes = kFirstBufferBytes;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int i = 0; i < kBufferAttempts && result == ERROR_BUFFER_OVERFLOW; ++i) {
        buffer.resize(bytes);
        result =
            GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                 nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &bytes);
    }
    if (result == NO_ERROR) {
        for (auto* a = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); a != nullptr; a = a->Next) {
            for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
                if (std::string text = addressText(u->Address); !text.empty()) names.push_back(std::move(text));
            }
        }
    }
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') names.emplace_back(host);
    return names;
}

bool fileStamp(const std::filesystem::path& file, FileStamp& stamp) {
    // No access asked: the times and the index need none, and the file
    // stays free for the user's editor to write or replace.
    HANDLE h = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0 &&
                    GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) != 0;
    CloseHandle(h);
    if (!ok) return false;
    stamp.modified = basic.LastWriteTime.QuadPart;
    stamp.changed = basic.ChangeTime.QuadPart;
    stamp.identity = joined(info.nFileIndexHigh, info.nFileIndexLow) ^ (std::uint64_t(info.dwVolumeSerialNumber) << 32);
    stamp.size = joined(info.nFileSizeHigh, info.nFileSizeLow);
    return true;
}

}  // namespace tarn::cli::sys
