// The shared library exports its job function, by its C name, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

// Reads the library's dynamic symbol table through nm, gathers the defined names into a set and
// requires that set to hold exactly one name.
TEST(PrintalkExports, OnlyThePrintalkFunction) {
    const std::string cmd = std::string("nm -D --defined-only --demangle '") + ZM_PRINTALK_LIBRARY + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> names;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string s(line);
        const std::size_t first = s.find(' '), second = s.find(' ', first + 1);
        ASSERT_NE(second, std::string::npos) << s;
        std::string name = s.substr(second + 1);
        while (!name.empty() && name.back() == '\n') name.pop_back();
        names.insert(name);
    }
    // Demangling lists a C++ function with its parameter types, so one without C linkage would not
    // match this bare name.
    EXPECT_EQ(names, (std::set<std::string>{"printalk"}));
}
