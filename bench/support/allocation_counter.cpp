/*
 * Replaces the program's global operator new and delete, so each call to new adds one to a shared
 * atomic count. Callers subtract two readings; direct malloc calls are not counted.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace smith::bench {

long allocationsSoFar() {
    return allocationCount.load(std::memory_order_relaxed);
}

}  // namespace smith::bench
