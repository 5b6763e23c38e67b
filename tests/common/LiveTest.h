#pragma once
// Live tests need outside programs (cupsd, PostgreSQL, poppler's pdfinfo). Where one is missing the
// test is skipped, unless ZELMARK_REQUIRE_LIVE=1 (scripts/test sets it): then it fails, so a CI
// machine that lacks a part cannot pass by skipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

inline bool live_required() {
    const char* v = std::getenv("ZELMARK_REQUIRE_LIVE");
    return v && std::strcmp(v, "1") == 0;
}

inline std::string live_unavailable_text(const std::string& reason) {
    return live_required() ? "live test required (ZELMARK_REQUIRE_LIVE=1) but cannot run: " + reason : reason;
}

} // namespace testsupport

// Ends the current test (or its SetUp) because `reason` keeps it from running here: skipped, or
// failed when live tests are required. One statement, like GTEST_SKIP().
#define ZM_LIVE_UNAVAILABLE(reason)                                                      \
    return ::testing::internal::AssertHelper(                                            \
               ::testsupport::live_required() ? ::testing::TestPartResult::kFatalFailure \
                                              : ::testing::TestPartResult::kSkip,        \
               __FILE__, __LINE__, ::testsupport::live_unavailable_text(reason).c_str()) = ::testing::Message()
