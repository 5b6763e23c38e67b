#include "platform/errors/Allocate.h"

#include <gtest/gtest.h>

namespace {

// An object whose allocation always fails.
struct Unallocatable {
    static void* operator new(std::size_t) { throw std::bad_alloc(); }
    static void operator delete(void* p) { ::operator delete(p); }
};

std::uint32_t thrown(auto&& f) {
    try {
        f();
    } catch (const platform::ErrorCode& e) {
        return e.code();
    }
    return 0;
}

} // namespace

TEST(Allocate, AFailedAllocationThrowsItsCode) {
    EXPECT_EQ(thrown([] { platform::allocate<Unallocatable>(0xE8000454u); }), 0xE8000454u);
    EXPECT_EQ(thrown([] { platform::on_bad_alloc(0xE8000451u, []() -> int { throw std::bad_alloc(); }); }),
              0xE8000451u);
    // Other failures pass unchanged.
    EXPECT_THROW(platform::on_bad_alloc(1, []() -> int { throw std::runtime_error("x"); }), std::runtime_error);

    auto a = platform::allocate<int[]>(1, 3);
    EXPECT_EQ(a[0] + a[1] + a[2], 0);
    EXPECT_EQ(*platform::allocate<std::string>(1, "abc"), "abc");
}
