// Values typed into the wizard's connection pages come back from the texts built of them as typed,
// through the reader that opens those texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelfeed/database/ConnectionText.h"
#include "zelmark/datasource_ui/WizardTexts.h"

namespace wt = zelmark::wizard_texts;
namespace ct = zelfeed::conntext;

TEST(WizardTextsRoundTrip, HostileValuesComeBackAsTyped) {
    const std::vector<std::string> values = {"'a'b", "'srv", "\"user", ";",      "=",          "a=b;c", "{",
                                             "}",    "{x}",  " lead",  "trail ", "Password=x", "'",     "\"\""};
    for (const std::string& v : values) {
        const ct::Pairs server = ct::parse(wt::sql_server(1, v, v, v, v));
        EXPECT_EQ(ct::find(server, "Data Source"), v) << v;
        EXPECT_EQ(ct::find(server, "Initial Catalog"), v) << v;
        EXPECT_EQ(ct::find(server, "User ID"), v) << v;
        EXPECT_EQ(ct::find(server, "Password"), v) << v;
        EXPECT_EQ(ct::find(server, "Persist Security Info"), "True") << v;

        const ct::Pairs oracle = ct::parse(wt::oracle(1, v, v, v));
        EXPECT_EQ(ct::find(oracle, "Password"), v) << v;
        EXPECT_EQ(ct::find(oracle, "User ID"), v) << v;
        EXPECT_EQ(ct::find(oracle, "Data Source"), v) << v;

        const ct::Pairs access = ct::parse(wt::access("/d/" + v + ".mdb", v, v));
        EXPECT_EQ(ct::find(access, "Data Source"), "/d/" + v + ".mdb") << v;
        EXPECT_EQ(ct::find(access, "User ID"), v) << v;
        EXPECT_EQ(ct::find(access, "Jet OLEDB:Database Password"), v) << v;
    }
}
