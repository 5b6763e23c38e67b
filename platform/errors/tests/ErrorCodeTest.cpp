#include "platform/errors/ErrorCode.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::vector<std::pair<std::uint32_t, std::string>> shown;
void record(std::uint32_t code, const std::string& location) { shown.emplace_back(code, location); }
}

TEST(ErrorCode, GuardedShowsCodesAndStrayExceptions) {
    shown.clear();
    EXPECT_TRUE(platform::guarded(record, 0x2DE, [] {}));
    EXPECT_FALSE(platform::guarded(record, 0x2DE, [] { platform::throw_code(0xE4000263u); }));
    EXPECT_FALSE(platform::guarded(record, 0x2DE, [] { throw std::runtime_error("x"); }));
    EXPECT_FALSE(platform::guarded(record, 0xABCDEF01u, [] { throw 5; }));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::make_pair(0xE4000263u, std::string()));
    EXPECT_EQ(shown[1], std::make_pair(platform::kStrayException, std::string("000002DE")));
    EXPECT_EQ(shown[2], std::make_pair(platform::kStrayException, std::string("ABCDEF01")));
}

TEST(ErrorCode, SystemMessageInEnglish) {
    EXPECT_EQ(platform::system_message(2), "No such file or directory");
    EXPECT_EQ(platform::system_message(13), "Permission denied");
    EXPECT_EQ(platform::system_message(0x80070005u), "");  // no system text for this number
    EXPECT_EQ(platform::system_message(99999), "");
}
