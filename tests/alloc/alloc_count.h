// Heap allocations counted by a replaced operator new, in the binaries that
// link tests/alloc/alloc_count.cpp (it replaces the allocator of the whole
// process): those made while counting is on, leaving out the ones made
// inside calls into the simulated host while a quiet host is watched. Every
// allocation can also be made to fail.
#pragma once

#include <cstddef>

#include "simhost/host/quiet_host.h"

namespace tarn::test {

struct AllocationCount {
    std::size_t allocations = 0;  // counted while `counting`
    bool counting = false;
    const tarn::simhost::QuietHost* quiet = nullptr;  // its calls into the host are not counted; null: all are
    bool failing = false;                             // while set, every allocation throws std::bad_alloc
    std::size_t failures = 0;                         // allocations refused while failing
};

// For the process; changed by the one test or benchmark running.
extern AllocationCount g_allocationCount;

}  // namespace tarn::test
