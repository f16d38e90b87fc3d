// The counting operator new and delete of tests/alloc/alloc_count.h.
#include "tests/alloc/alloc_count.h"

#include <cstdlib>
#include <new>

namespace tarntest {

AllocationCount g_allocationCount;

}  // namespace tarntest

namespace {

void* allocate(std::size_t size) {
    tarntest::AllocationCount& count = tarntest::g_allocationCount;
    if (count.failing) {
        ++count.failures;
        throw std::bad_alloc();
    }
    if (count.counting && (count.quiet == nullptr || !count.quiet->inHost())) ++count.allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
