/*
 * Checks how connection texts are read, quoted, masked and translated from OLE DB to ODBC form,
 * and how bracketed SQL names are rewritten. Most tests walk a table of literal inputs with the
 * exact output expected of each. One instead builds texts from awkward values with quote_value and
 * sends them back through the readers and both builders of ODBC texts, so quoting and parsing are
 * held to one grammar. The names of installed drivers are handed in as plain vectors. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoConnection.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/ConnectionText.h"

using namespace zelfeed;

// A braced value is one unit: in "PWD={x;DATABASE=other}" the semicolon does not end the pair, so
// no DATABASE key is found. Without braces a pair splits at its first "=", so "PWD=DATABASE=other"
// gives PWD the value "DATABASE=other". Inside braces "}}" stands for one "}".
TEST(ConnectionText, KeysAreWholeKeysInAnyCaseAndValuesFollowTheGrammar) {
    struct Case {
        const char* text;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"DSN=Stock;UID=;DATABASE=Goods", "DATABASE", true, "Goods"},
        {"DSN=Stock;UID=;DATABASE=Goods", "UID", true, ""},
        {"FILEDSN=x.dsn;DBQ=c.mdb", "DSN", false, ""},         // no "DSN" inside "FILEDSN"
        {"FILEDSN=x.dsn;DBQ=c.mdb", "FileDsn", true, "x.dsn"}, // any case
        {"DSN=a;Database=b", "DATABASE", true, "b"},
        {"DSN=SalesDatabase;UID=bob;PWD=pw", "DATABASE", false, ""},
        {"DSN=s;PWD={x;DATABASE=other};UID=u", "DATABASE", false, ""},
        {"DSN=s;PWD=DATABASE=other;UID=u", "PWD", true, "DATABASE=other"},
        {"DSN=a;PWD={se;cr}}et};UID=u", "PWD", true, "se;cr}et"},
        {" DBQ =/data/a.mdb", "DBQ", true, "/data/a.mdb"},
        {"DSN=a;DSN=b", "DSN", true, "a"}, // the first of a repeated key
    };
    for (const auto& c : cases) {
        // The marker tells a key found with an empty value, such as "UID=", from a reader that
        // returns true without writing the value.
        std::string v = "untouched";
        EXPECT_EQ(conntext::key_value(c.text, c.key, &v), c.found) << c.text;
        // For a key that is not found, the table's empty value is only a filler, and what happens
        // to v is left open.
        if (c.found) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Braces are needed for a semicolon, a closing brace (which is also doubled, so a}b becomes
// {a}}b}), a leading space and a leading quote. An "=" or a quote further in, as in it's, does not
// end or open anything and stays plain.
TEST(ConnectionText, ValuesAreBraceQuotedOnlyWhenNeeded) {
    EXPECT_EQ(conntext::quote_value("plain"), "plain");
    EXPECT_EQ(conntext::quote_value("a=b"), "a=b");
    EXPECT_EQ(conntext::quote_value("a;b"), "{a;b}");
    EXPECT_EQ(conntext::quote_value("a}b"), "{a}}b}");
    EXPECT_EQ(conntext::quote_value(" lead"), "{ lead}");
    EXPECT_EQ(conntext::quote_value("'a'b"), "{'a'b}");
    EXPECT_EQ(conntext::quote_value("\"q\""), "{\"q\"}");
    EXPECT_EQ(conntext::quote_value("it's"), "it's");
}

// Every text built from typed values parses back to those values, whatever they hold.
TEST(ConnectionText, BuiltTextsParseBackAsTyped) {
    // Separators, braces, quotes and outer blanks each appear alone and combined. Values such as
    // "a;DATABASE=other" would add a pair of their own if they were written unquoted.
    const std::vector<std::string> values = {
        "",     "plain", ";",     "=",  "a=b;c=d", "{", "}",     "{}",     "}{",    "{a;b}",       "'a'b",
        "'",    "''",    "\"q\"", "\"", "a\"b",    " ", " lead", "trail ", "\ttab", "PWD=x;UID=y", "a;DATABASE=other",
        "{x}y",
    };
    for (const std::string& v : values) {
        // One value among others, by its key, by the whole-key reader and by the parser.
        const std::string text = "A=1;K=" + conntext::quote_value(v) + ";B=2";
        const conntext::Pairs pairs = conntext::parse(text);
        // The neighbours A and B show that the value neither swallows the next pair nor spills
        // into it: for ";" the text is "A=1;K={;};B=2".
        EXPECT_EQ(pairs, (conntext::Pairs{{"A", "1"}, {"K", v}, {"B", "2"}})) << text;
        std::string read = "untouched";
        EXPECT_TRUE(conntext::key_value(text, "k", &read)) << text;
        EXPECT_EQ(read, v) << text;

        // A SQL Server text made from the value in every place, as the ODBC text that opens it.
        const std::string oledb =
            "Provider=SQLOLEDB.1;Password=" + conntext::quote_value(v) + ";User ID=" + conntext::quote_value(v) +
            ";Initial Catalog=" + conntext::quote_value(v) + ";Data Source=" + conntext::quote_value("srv" + v);
        const conntext::OdbcTarget t = conntext::oledb_to_odbc(oledb, {"FreeTDS"});
        ASSERT_EQ(t.way, conntext::OdbcTarget::odbc) << oledb;
        const conntext::Pairs odbc = conntext::parse(t.text);
        // A comma in a Data Source separates the server from its port, so such a value would not
        // come back whole in SERVER. The list above holds none; the condition matters once one is
        // added.
        if (v.find(',') == std::string::npos) {
            // Only the server name is compared trimmed: "trail " comes back as "srvtrail", while
            // the database, user and password below keep their blanks.
            EXPECT_EQ(conntext::find(odbc, "SERVER"), platform::text::trim("srv" + v)) << t.text;
        }
        // For the empty value nothing here fixes whether the three keys are written empty or left
        // out.
        if (!v.empty()) {
            EXPECT_EQ(conntext::find(odbc, "DATABASE"), v) << t.text;
            EXPECT_EQ(conntext::find(odbc, "UID"), v) << t.text;
            EXPECT_EQ(conntext::find(odbc, "PWD"), v) << t.text;
        }

        // The ODBC kind's text from what a driver reports.
        std::string built;
        // The prefixes keep the DSN and the password from being empty, while DATABASE takes the
        // bare value, the empty one included.
        const std::string reported = "DSN=" + conntext::quote_value("d" + v) + ";DATABASE=" + conntext::quote_value(v) +
                                     ";UID=u;PWD=" + conntext::quote_value("p" + v) + ";";
        ASSERT_EQ(CEachDataBase_ODBC::build_connection_sqlstr(reported, "x", &built), 0) << reported;
        // An empty DATABASE is still expected as a pair, and the semicolon that ends the reported
        // text adds none.
        EXPECT_EQ(conntext::parse(built),
                  (conntext::Pairs{{"DSN", "d" + v}, {"DATABASE", v}, {"PWD", "p" + v}, {"UID", "u"}}))
            << built;
    }
}

TEST(ConnectionText, SqliteFilesThePlainFormCannotCarryAreUris) {
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"/tmp/x.db", "DRIVER={SQLite3};Database=/tmp/x.db;"},
        {"/tmp/a}b/c%d.db", "DRIVER={SQLite3};Database=file:///tmp/a%7Db/c%25d.db;"},
        {"/tmp/a;b/x.db", "DRIVER={SQLite3};Database=file:///tmp/a%3Bb/x.db;"},
        {"/x/{y} z.db", "DRIVER={SQLite3};Database=file:///x/%7By%7D%20z.db;"},
        {"rel;x.db", "DRIVER={SQLite3};Database=file:rel%3Bx.db;"},
        {"/tmp/x.db ", "DRIVER={SQLite3};Database=file:///tmp/x.db%20;"},
    };
    for (const auto& c : cases) EXPECT_EQ(conntext::sqlite_text(c.path), c.text) << c.path;
}

TEST(ConnectionText, PasswordsAreMaskedInEveryForm) {
    EXPECT_EQ(conntext::mask_passwords("DSN=a;UID=u;PWD=secret;"), "DSN=a;UID=u;PWD=****;");
    // The whole braced value must go; stopping at the first semicolon would leave "cret}"
    // readable.
    EXPECT_EQ(conntext::mask_passwords("DSN=a;PWD={se;cret};X=1"), "DSN=a;PWD=****;X=1");
    EXPECT_EQ(conntext::mask_passwords("Provider=SQLOLEDB.1;Password=s3;User ID=sa"),
              "Provider=SQLOLEDB.1;Password=****;User ID=sa");
    // An empty password stays empty, and a longer key that ends in "Password" is masked as well.
    EXPECT_EQ(conntext::mask_passwords("Provider=Microsoft.Jet.OLEDB.4.0;Password=;Jet OLEDB:Database Password=x"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Password=;Jet OLEDB:Database Password=****");
}

// OLE DB quoting is translated, not copied: Password="p;w" becomes PWD={p;w}, while the unquoted
// p;w ends at the semicolon and gives PWD=p. "SRV, 1433" splits into SERVER and PORT, and
// integrated security yields neither UID nor PWD. A text without a Provider passes through
// unchanged.
TEST(ConnectionText, OleDbProvidersMapToTheDriversInstalledHere) {
    std::vector<std::string> all = {"MDBTools", "FreeTDS", "SQLite3", "PostgreSQL Unicode"};
    std::vector<std::string> none;
    struct Case {
        const char* text;
        const std::vector<std::string>* drivers;
        conntext::OdbcTarget::Way way;
        const char* result; // ODBC text, workbook path, or a word of the problem
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=\"/d/a;b.mdb\"", &all,
         conntext::OdbcTarget::odbc, "DRIVER={MDBTools};DBQ={/d/a;b.mdb};"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/d/a.mdb", &none,
         conntext::OdbcTarget::missing, "MDBTools"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/s.xls;Extended Properties=Excel 8.0", &all,
         conntext::OdbcTarget::excel_file, "/d/s.xls"},
        {"Provider=SQLOLEDB.1;Password=p;w;Persist Security Info=True;User ID=sa;Initial Catalog=Sales;Data Source=SRV",
         &all, conntext::OdbcTarget::odbc, "DRIVER={FreeTDS};SERVER=SRV;DATABASE=Sales;UID=sa;PWD=p;"},
        {"Provider=SQLOLEDB.1;Password=\"p;w\";User ID=sa;Initial Catalog=Sales;Data Source=SRV", &all,
         conntext::OdbcTarget::odbc, "DRIVER={FreeTDS};SERVER=SRV;DATABASE=Sales;UID=sa;PWD={p;w};"},
        {"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=S;Data Source=SRV, 1433", &all,
         conntext::OdbcTarget::odbc, "DRIVER={FreeTDS};SERVER=SRV;PORT=1433;DATABASE=S;"},
        {"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=S;Data Source=SRV", &none,
         conntext::OdbcTarget::missing, "FreeTDS"},
        {"Provider=MSDAORA;Password=p;User ID=scott;Data Source=ORCL;Persist Security Info=True", &all,
         conntext::OdbcTarget::missing, "Oracle"},
        {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=zm_pg", &all, conntext::OdbcTarget::odbc,
         "DSN=zm_pg;"},
        {"Provider=MSDASQL.1;Extended Properties=\"DSN=x;UID=u\"", &all, conntext::OdbcTarget::odbc, "DSN=x;UID=u"},
        {"DRIVER={SQLite3};Database=/tmp/x.db", &all, conntext::OdbcTarget::odbc,
         "DRIVER={SQLite3};Database=/tmp/x.db"},
        {"Provider=Some.Other.1;Data Source=x", &all, conntext::OdbcTarget::missing, "Some.Other.1"},
    };
    for (const auto& c : cases) {
        conntext::OdbcTarget t = conntext::oledb_to_odbc(c.text, *c.drivers);
        EXPECT_EQ(t.way, c.way) << c.text;
        // A missing driver is checked only by a word within the message, so its wording may change
        // as long as it still names the driver or provider. Otherwise text must match exactly; for
        // an Excel source it is the workbook's path.
        if (t.way == conntext::OdbcTarget::missing) {
            EXPECT_NE(t.problem.find(c.result), std::string::npos) << t.problem;
        } else {
            EXPECT_EQ(t.text, c.result) << c.text;
        }
    }
    // The same Oracle text was refused with the list above. Here the driver's full name, version
    // included, must appear in DRIVER, and the Data Source becomes DBQ.
    std::vector<std::string> oracle = {"Oracle 19 ODBC driver"};
    conntext::OdbcTarget t = conntext::oledb_to_odbc(
        "Provider=MSDAORA;Password=p;User ID=scott;Data Source=ORCL;Persist Security Info=True", oracle);
    EXPECT_EQ(t.text, "DRIVER={Oracle 19 ODBC driver};DBQ=ORCL;UID=scott;PWD=p;");
}

TEST(ConnectionText, BracketedNamesBecomeDoubleQuotedOutsideLiterals) {
    // "]]" inside brackets is one "]", so [It]]ems] becomes "It]ems". Backquoted names are
    // converted too, but '[x]' is a literal and stays.
    EXPECT_EQ(brackets_to_double_quotes("Select * From [Orders],[It]]ems] Where [Orders].`id`='[x]' "),
              "Select * From \"Orders\",\"It]ems\" Where \"Orders\".\"id\"='[x]' ");
    // A double quote inside the name has to be doubled, or it would end the new quoted name early.
    EXPECT_EQ(brackets_to_double_quotes("Select [a\"b] From t"), "Select \"a\"\"b\" From t");
    // The doubled quote in 'it''s [n]' does not end the literal, so [n] is still inside it.
    EXPECT_EQ(brackets_to_double_quotes("Select 'it''s [n]' From \"T\""), "Select 'it''s [n]' From \"T\"");
    // A bracket directly after a name or a closing parenthesis is a subscript and is kept; the one
    // after a space opens a name.
    EXPECT_EQ(brackets_to_double_quotes("Select a[1], (b)[2] From [t]"), "Select a[1], (b)[2] From \"t\"");
}
