#include "platform/errors/ErrorCode.h"
#include "platform/errors/StatusCode.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::vector<std::pair<std::uint32_t, std::string>> shown;
void record(std::uint32_t code, const std::string& location) { shown.emplace_back(code, location); }
} // namespace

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
    EXPECT_EQ(platform::system_message(0x80070005u), ""); // no system text for this number
    EXPECT_EQ(platform::system_message(99999), "");
}

TEST(StatusCode, ValuesAreTheSystemsOwn) {
    EXPECT_EQ(platform::kLabelHeightNegative, 0x30007);
    EXPECT_EQ(platform::kJoinsIncomplete, 0x30012);
    EXPECT_EQ(platform::kJoinInOneDatabase, 0x30013);
    EXPECT_EQ(platform::kConnectionTextUnknown, 0x30014);
    EXPECT_EQ(platform::kCacheFillFailed, 0x30015);
    EXPECT_EQ(platform::kRecordsetFailed, 0x30018);
    EXPECT_EQ(platform::kGridCellNotFetched, 0x30019);
    EXPECT_EQ(platform::kLabelsTooHigh, 0x3001A);
    EXPECT_EQ(platform::kLabelsTooWide, 0x3001B);
}
