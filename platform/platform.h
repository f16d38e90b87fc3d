// The plugin platform: host events, the key-state query, code patching and
// the host executable's folder. The plugin reaches the host only through
// this layer and HostGame.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boundary/host_game.h"

namespace tarn::platform {

// Which host step an event list is attached to, and whether a handler list
// runs just before or just after it: the host's numbers (host_game.h).
using EventId = HostEvent;
using Timing = EventTiming;

using Handler = std::function<void()>;

// One host event: two handler lists, each run in subscription order.
// Constant-initialised, so handlers may subscribe from any global constructor.
class Event {
public:
    constexpr explicit Event(EventId id) : id_(id) {}
    void before(Handler handler);
    void after(Handler handler);
    // Runs the list; whatever a handler throws stops at that handler.
    void run(Timing timing) noexcept;
    std::size_t handlerCount() const { return before_.size() + after_.size(); }
    EventId id() const { return id_; }

private:
    EventId id_;
    std::vector<Handler> before_;
    std::vector<Handler> after_;
};

extern constinit Event rendererReady;     // the host has brought its renderer up
extern constinit Event hudDraw;           // once per drawn frame, the HUD phase
extern constinit Event overlayDraw;       // once per drawn frame, a later 2D pass
extern constinit Event rendererShutdown;  // the host takes its renderer down
extern constinit Event frameProcess;      // once per host frame, its processing

// The running host game.
HostGame& host();
// Whether a host game runs whose link this build takes. A plugin loaded
// beside a host of another build does nothing; the host is told why.
bool hostLinked();

// The operating system's key-state query: bit 15 set while the key is down.
std::int16_t GetKeyState(std::int32_t virtualKey);
inline bool isKeyDown(std::int32_t virtualKey) {
    return (static_cast<std::uint16_t>(GetKeyState(virtualKey)) & 0x8000u) != 0;
}

// Writes bytes into the host's code: the protection of the bytes is switched
// to read-write-execute, the bytes written, the previous protection restored.
// Returns false, with nothing written, when the protection cannot be switched.
bool writeCode(std::uint8_t* address, std::span<const std::uint8_t> bytes);

// What reading a whole file gave: not opened, read to its end, or stopped by
// a read error after the bytes read so far.
enum class FileRead : std::int32_t { notOpened, whole, cutShort };

// Allocates on a cache line's start. Storage that a system call copies a
// file into must start there: the copy out of the system's page-aligned
// file pages runs several times slower into storage that starts a few bytes
// past a page offset of them (its stores alias the loads that follow), and
// the heap's large blocks start 16 bytes past a page.
template <class T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    CacheLineAllocator() = default;
    template <class U>
    constexpr CacheLineAllocator(const CacheLineAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kAlignment)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kAlignment); }
    friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

// A file's bytes as the system reads them.
using FileStorage = std::vector<char, CacheLineAllocator<char>>;

// Reads the file at `path` from its start into `storage` with one open and
// one close, growing `storage` (never shrinking it) until the whole file
// fits; `size` gets the number of bytes read. The file is opened read-only,
// denying other programs no access to it, and without waiting: anything but
// a regular file (a folder, FIFO or device) is not opened. `path` is UTF-8
// on every system.
FileRead readWholeFile(const char* path, FileStorage& storage, std::size_t& size);

// The folder of the host's executable, up to and including its last separator.
std::string hostExecutableFolder();

// hostExecutableFolder() followed by a relative path written with `\`; each
// `\` becomes the platform's separator.
std::string gameFolderPath(std::string_view relativePath);

}  // namespace tarn::platform
