// The machine on Windows: its adapters' addresses from GetAdaptersAddresses,
// its host name from Winsock, and file stamps from the listing of the file's
// folder, opened by its UTF-16 path.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include "tools/system.h"

namespace tarn::cli::sys {

namespace {

constexpr ULONG kFirstBufferBytes = 16 * 1024;    // the size Microsoft advises to start with
constexpr int kBufferAttempts = 3;                // the list may grow between two calls
constexpr std::size_t kListingBytes = 16 * 1024;  // one part of a folder's listing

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

// The stamp of the entry `name` (compared as Windows compares names) in
// the listing of the folder `dir`, read part by part.
bool stampFromListing(HANDLE dir, const std::wstring& name, DWORD volume, FileStamp& stamp) {
    alignas(8) unsigned char listing[kListingBytes];
    for (auto part = FileIdBothDirectoryRestartInfo;
         GetFileInformationByHandleEx(dir, part, listing, sizeof listing) != 0; part = FileIdBothDirectoryInfo) {
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing + at);
            const auto length = static_cast<int>(entry->FileNameLength / sizeof(WCHAR));
            if (!name.empty() && CompareStringOrdinal(entry->FileName, length, name.c_str(),
                                                      static_cast<int>(name.size()), TRUE) == CSTR_EQUAL) {
                stamp.modified = entry->LastWriteTime.QuadPart;
                stamp.changed = entry->ChangeTime.QuadPart;
                stamp.identity = static_cast<std::uint64_t>(entry->FileId.QuadPart) ^ (std::uint64_t(volume) << 32);
                stamp.size = static_cast<std::uint64_t>(entry->EndOfFile.QuadPart);
                return true;
            }
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    return false;
}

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
    // Read from the folder's listing, never through a handle on the file:
    // one open at the moment an editor saves by rename, however shared, can
    // make that save fail.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(L".");
    const HANDLE dir =
        CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION volume{};
    const bool found = GetFileInformationByHandle(dir, &volume) != 0 &&
                       stampFromListing(dir, file.filename().wstring(), volume.dwVolumeSerialNumber, stamp);
    CloseHandle(dir);
    return found;
}

}  // namespace tarn::cli::sys
