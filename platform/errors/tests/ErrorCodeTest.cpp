#include "platform/errors/ErrorCode.h"
#include "platform/errors/StatusCode.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace {
std::vector<std::tuple<std::uint32_t, std::string, std::string>> shown;
void record(std::uint32_t code, const std::string& location, const std::string& reason) {
    shown.emplace_back(code, location, reason);
}
} // namespace

TEST(ErrorCode, GuardedShowsCodesAndStrayExceptions) {
    shown.clear();
    EXPECT_TRUE(platform::guarded(record, 0x2DE, [] {}));
    EXPECT_FALSE(platform::guarded(record, 0x2DE, [] { platform::throw_code(0xE4000263u); }));
    EXPECT_FALSE(platform::guarded(record, 0x2DE, [] { throw std::runtime_error("x"); }));
    EXPECT_FALSE(platform::guarded(record, 0xABCDEF01u, [] { throw 5; }));
    // A failure of the system keeps its reason.
    EXPECT_FALSE(platform::guarded(record, 0x429, [] {
        throw std::system_error(ENOENT, std::generic_category(), "cannot create a work folder in /no/such");
    }));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], std::make_tuple(0xE4000263u, std::string(), std::string()));
    EXPECT_EQ(shown[1], std::make_tuple(platform::kStrayException, std::string("000002DE"), std::string()));
    EXPECT_EQ(shown[2], std::make_tuple(platform::kStrayException, std::string("ABCDEF01"), std::string()));
    EXPECT_EQ(shown[3],
              std::make_tuple(platform::kStrayException, std::string("00000429"),
                              std::string("cannot create a work folder in /no/such: No such file or directory")));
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
