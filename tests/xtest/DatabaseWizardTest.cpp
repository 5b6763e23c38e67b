// The database wizard as a person meets it. Its Excel kind on a workbook saved as ".xlsx": "Test"
// and "Next", clicked, each show their message with the reason and what to do, and the wizard stays
// on the page. Then its ODBC kind on the tests' MariaDB server, through a data source whose Driver
// line is the driver library's path and whose character set is GBK, as many setups write them:
// the source's table chosen from the wizard's list, its field of Chinese and accented names placed
// on the label and printed to "PDF file", whose text layer holds every name as it is stored.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestServers.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum {
    kFile = 1301,        // Excel page: the workbook's path
    kTest = 1339,        // Excel page: "Test"
    kDataSources = 1279, // ODBC page: the data sources
};

// Runs the statements through the ODBC driver manager; what went wrong, empty when every one ran.
std::string run_sql(const std::string& connection_text, const std::vector<std::string>& statements) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::string error;
    auto diagnostics = [](SQLSMALLINT type, SQLHANDLE handle) {
        SQLCHAR state[6] = {0}, text[512] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len);
        return std::string(reinterpret_cast<const char*>(text));
    };
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string text = connection_text;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT))) {
        error = "cannot connect: " + diagnostics(SQL_HANDLE_DBC, dbc);
    } else {
        for (std::string sql : statements) {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
            if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)))
                error = sql + ": " + diagnostics(SQL_HANDLE_STMT, st);
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            if (!error.empty()) break;
        }
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return error;
}

// The database of this process's own on the tests' MariaDB server.
std::string shop_database() { return "zmxtest_" + std::to_string(getpid()); }

// Drops the shop database as the test ends (after the program has gone): the server is left as it
// was found.
struct ShopDropped {
    bool made = false;
    ShopDropped() = default;
    ShopDropped(const ShopDropped&) = delete;
    ShopDropped& operator=(const ShopDropped&) = delete;
    ~ShopDropped() {
        if (!made) return;
        const testservers::Facts& facts = testservers::server("mariadb");
        auto socket = facts.find("socket"), user = facts.find("user");
        if (socket == facts.end() || user == facts.end()) return;
        run_sql("DRIVER={MariaDB Unicode};SOCKET={" + socket->second + "};USER={" + user->second + "};",
                {"DROP DATABASE IF EXISTS " + shop_database()});
    }
};

// The tests' MariaDB server with a database of this process's own holding the tables "Customers"
// and "Orders", and the user data source "shop" on it: its driver named by the library's path, in GBK. Empty, or
// why there is none.
std::string make_shop_source(const std::vector<std::string>& names) {
    const testservers::Facts& facts = testservers::server("mariadb");
    auto get = [&](const char* key) {
        auto it = facts.find(key);
        return it == facts.end() ? std::string() : it->second;
    };
    if (!get("unavailable").empty()) return get("unavailable");
    if (!get("error").empty()) return get("error");
    const std::string socket = get("socket"), user = get("user");
    const std::string library = testsupport::use_test_odbc().driver_library("MariaDB Unicode");
    if (!fs::path(library).is_absolute()) return "the MariaDB driver's library is not found: " + library;
    const std::string database = shop_database();
    std::string rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows += (i ? ", (" : "(") + std::to_string(i + 1) + ", '" + names[i] + "')";
    std::string error =
        run_sql("DRIVER={MariaDB Unicode};SOCKET={" + socket + "};USER={" + user + "};CHARSET=utf8mb4;",
                {"DROP DATABASE IF EXISTS " + database, "CREATE DATABASE " + database + " CHARACTER SET utf8mb4",
                 "CREATE TABLE " + database + ".Customers (id INTEGER, name VARCHAR(20))",
                 "INSERT INTO " + database + ".Customers VALUES " + rows,
                 "CREATE TABLE " + database + ".Orders (id INTEGER, customer INTEGER)"});
    if (!error.empty()) return error;
    testsupport::use_test_odbc().add_dsn(
        "shop", {{"Driver", library}, {"SOCKET", socket}, {"DATABASE", database}, {"USER", user}, {"CHARSET", "gbk"}});
    return {};
}

} // namespace

TEST(DatabaseWizard, AnXlsxRefusedThenAMariadbSourceNamingItsDriverByPathPrinted) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    ShopDropped dropped;
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path xlsx = s.work() / "files" / "prices.xlsx";
    const fs::path pdf = s.work() / "files" / "customers.pdf";
    fs::create_directories(xlsx.parent_path());
    fs::copy_file(ZM_XTEST_WORKBOOK, xlsx);
    const std::string reason = "The file \"" + xlsx.string() +
                               "\" is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in "
                               "Excel as \"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
    // 张三, 臺灣, Zoë, Ångström: Chinese and accented names, two of which GBK has no letters for.
    const std::vector<std::string> names = {"\xE5\xBC\xA0\xE4\xB8\x89", "\xE8\x87\xBA\xE7\x81\xA3", "Zo\xC3\xAB",
                                            "\xC3\x85ngstr\xC3\xB6m"};
    const std::string no_server = make_shop_source(names);
    dropped.made = true; // the server's facts are known now
    std::string first_value;
    run_guarded(s, "database_wizard", [&] {
        s.start();
        cancel_startup_wizard(s);
        Window w = open_database_kind(s, "Microsoft Excel", "the Excel page");
        const Widget* file = w.by_cid(kFile, "QLineEdit");
        if (!file) throw Failure("the Excel page has no file box:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(xlsx.string()));

        press(s, kTest);
        EXPECT_EQ(answer_message(s, "the message of Test"), "Test failed!\n" + reason);
        press(s, kNext);
        EXPECT_EQ(answer_message(s, "the message of Next"), "Fail to open connections!\n" + reason);
        w = modal_window(s, "the Excel page again");
        EXPECT_NE(w.by_cid(kFile, "QLineEdit"), nullptr) << "the wizard left the Excel page";
        const double wizard = w.id;
        press(s, kCancel);
        s.wait([&](const Snapshot& n) { return !n.window(wizard); }, "the wizard to close");
        if (!no_server.empty()) return;

        // The ODBC kind: the data source "shop" clicked, its table chosen, its field on the text.
        w = database_kind(s, "ODBC datasource", "the ODBC page");
        const Widget* sources = w.by_cid(kDataSources);
        if (!sources) throw Failure("the ODBC page lists no data sources:\n" + s.snap().describe());
        click_row(s, *sources, "shop");
        press(s, kNext);
        add_table_and_finish(s, "Customers");
        first_value = bind_text_to_field(s, "name");
        print_to_pdf(s, pdf);
    });
    if (!no_server.empty()) ZM_LIVE_UNAVAILABLE("no MariaDB server: " + no_server);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(first_value, names.front()) << "the field's first value on the data page";
    std::vector<std::string> printed;
    for (const testsupport::PdfWord& word : testsupport::pdf_words(pdf)) printed.push_back(word.text);
    std::vector<std::string> expected = names;
    std::sort(printed.begin(), printed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(printed, expected);
}
