#pragma once
// The servers of the live tests for this test program. A CTest run starts each server once (the
// fixtures "postgres", "mariadb" and "cups", see tests/common/CMakeLists.txt) and names its facts
// file in ZELMARK_TEST_POSTGRES, ZELMARK_TEST_MARIADB or ZELMARK_TEST_CUPS; a test program run by
// hand starts its own on first use, which stops when the program ends (or is killed).
#include <string>

#include "tests/common/ServerFacts.h"

namespace testservers {

// The facts of the server of `kind` ("postgres", "mariadb", "cups"): see ServerFacts.h. "unavailable" or
// "error" is set when there is no server.
const Facts& server(const std::string& kind);

} // namespace testservers
