#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/process/Heap.h"

namespace {

#if !defined(__SANITIZE_ADDRESS__)
long minor_faults() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_minflt;
}

// Buffers of window sizes, written whole, as a window's first images are.
long faults_writing_buffers() {
    const long before = minor_faults();
    std::vector<void*> blocks;
    for (std::size_t size : {2535424u, 1662976u, 1662976u, 1220608u}) {
        void* p = std::malloc(size);
        std::memset(p, 0x70, size);
        blocks.push_back(p);
    }
    const long faults = minor_faults() - before;
    for (void* p : blocks) std::free(p);
    return faults;
}
#endif

} // namespace

TEST(Heap, ReservedPagesTakeLaterBuffersWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator takes the place of glibc's heap";
#else
    platform::reserve_heap(12 << 20);
    // 7 MB written: about 1,750 pages, each faulted in without the reserve.
    EXPECT_LT(faults_writing_buffers(), 100);
    // Freed and written again: the same pages, still without faults.
    EXPECT_LT(faults_writing_buffers(), 100);
#endif
}
