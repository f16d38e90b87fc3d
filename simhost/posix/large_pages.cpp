// Large pages on POSIX: where the system has them (Linux's transparent huge
// pages), asked for with madvise over the whole pages of the range.
#include <sys/mman.h>

#include <cstdint>

#include "simhost/system.h"

namespace tarn::simhost::sys {

void adviseLargePages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t page = pageSize();
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (at + page - 1) / page * page, end = (at + bytes) / page * page;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}

}  // namespace tarn::simhost::sys
