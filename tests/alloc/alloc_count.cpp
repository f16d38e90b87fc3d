// The counting operator new and delete of tests/alloc/alloc_count.h.
#include "tests/alloc/alloc_count.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tarn::test {

// Replaces the global operator new and delete so that a test can count heap allocations or make
// them fail. The throwing forms go through one of the two allocate overloads, and the nothrow
// forms reach the same overloads through allocateOrNull. Both overloads call count() before they
// ask the C library for memory, and g_allocationCount is the state a test sets and reads around
// the code it measures.
AllocationCount g_allocationCount;

}  // namespace tarn::test

namespace {

// Counts the allocation, or refuses it while failing.
void count() {
    tarn::test::AllocationCount& count = tarn::test::g_allocationCount;
    // Refusal comes first, so a refused request adds to failures and never to allocations, even
    // while counting is on.
    if (count.failing) {
        ++count.failures;
        throw std::bad_alloc();
    }
    if (count.counting && (count.quiet == nullptr || !count.quiet->inHost())) ++count.allocations;
}

void* allocate(std::size_t size) {
    // Counted before malloc is tried, so a request that malloc then turns down is in the count
    // too.
    count();
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocate(std::size_t size, std::align_val_t alignment) {
    count();
    // The rounding below turns 20 bytes at alignment 16 into (20 + 15) / 16 * 16 = 32, and 0
    // bytes, raised to 1 first, into 16.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes whole multiples of the alignment only
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}

// The forms that answer null rather than throw (std::stable_sort's buffer
// comes from one): counted alike, so that every block the deletes below
// free came from malloc.
template <typename... Alignment>
void* allocateOrNull(std::size_t size, Alignment... alignment) noexcept {
    // Catches the refusal of count() as well as a real shortage; an exception leaving this
    // noexcept function would end the process.
    try {
        return allocate(size, alignment...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// free takes blocks from both malloc and aligned_alloc, so the deletes can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, a);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
