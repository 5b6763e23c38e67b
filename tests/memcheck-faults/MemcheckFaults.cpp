// Faults that memcheck counts though no read or write of memory that is not the program's shows
// them, one test each, and a clean test: tests/memcheck must fail on each fault alone
// (finds_faults.sh). Built without optimisation, so each fault stays as written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A branch on an int of the heap that nothing wrote.
void branch_on_uninitialised() {
    auto* x = static_cast<int*>(std::malloc(sizeof(int)));
    if (*x > 3) std::puts("more than 3");
    std::free(x);
}

} // namespace

TEST(Faults, FreedBufferHandedToWrite) {
    auto* p = static_cast<char*>(std::malloc(16));
    std::memcpy(p, "freed\n", 6);
    std::free(p);
    EXPECT_EQ(::write(STDOUT_FILENO, p, 6), 6);
}

TEST(Faults, BranchOnUninitialisedValue) { branch_on_uninitialised(); }

TEST(Faults, AllocationOfANegativeSize) {
    const long size = -8;
    void* q = std::malloc(static_cast<std::size_t>(size));
    EXPECT_EQ(q, nullptr);
    std::free(q);
}

TEST(Faults, InAForkedChild) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        branch_on_uninitialised();
        ::_exit(0);
    }
    // The child's status is not looked at: only its own log tells of the fault.
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(Faults, None) {
    auto* p = static_cast<char*>(std::malloc(16));
    std::memcpy(p, "kept\n", 5);
    EXPECT_EQ(::write(STDOUT_FILENO, p, 5), 5);
    std::free(p);
}
