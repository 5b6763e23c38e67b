// The label loop: copies, sequence steps and records, the progress numbers, one raw job per label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/OdbcRegistry.h"
#include "zelfeed/database/CDataBase.h"

namespace {

using namespace pttest;

std::vector<std::string> texts(const dpltest::Stream& st) {
    std::vector<std::string> out;
    for (const auto& l : st.labels) {
        EXPECT_EQ(l.quantity, 1);
        for (const std::string& d : dpltest::record_data(l, dpltest::RecordKind::Text)) out.push_back(d);
    }
    return out;
}

TextSpec counter_text(const std::string& start, std::string sequence) {
    TextSpec t;
    t.sources = {screen(start, std::move(sequence))};
    return t;
}

TEST(LabelLoop, CopiesAdvanceFirstThenSequenceStepsOfAScreenCounter) {
    JobRun job;
    CommandXml xml("101", "50", "203", "2", "3");
    xml.add_text(counter_text("0001", Source::counter()));
    ProgressWindow window;
    ASSERT_EQ(job.run(xml, 0, 0, &window), printalk::kJobDone);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.labels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(job.jobs().size(), 6u); // one raw job per label
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"0001", "0001", "0002", "0002", "0003", "0003"}));
    // Without fixed objects every label is a format of its own, recalled at once.
    EXPECT_EQ(st.stored_formats, (std::vector<std::string>{"fmt0", "fmt1", "fmt2", "fmt3", "fmt4", "fmt5"}));
}

TEST(LabelLoop, FixedObjectsGoIntoTheStoredFormatRecalledByEveryLabel) {
    JobRun job;
    CommandXml xml("101", "50", "203", "1", "3");
    xml.add_rectangle("0010", "0010", "001", "050", "050");
    TextSpec fixed;
    fixed.name = "Fixed";
    fixed.sources = {screen("SHIPPED")};
    xml.add_text(fixed);
    xml.add_text(counter_text("A8", Source::counter(0)));
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(st.stored_formats, (std::vector<std::string>{"fmt0"}));
    ASSERT_EQ(st.labels.size(), 3u);
    for (const auto& l : st.labels) {
        EXPECT_EQ(l.recalled, "fmt0");
        EXPECT_EQ(l.records.size(), 3u); // the box and the fixed text of the format, the counter
    }
    EXPECT_EQ(texts(st), (std::vector<std::string>{"SHIPPED", "A8", "SHIPPED", "A9", "SHIPPED", "B0"}));
}

TEST(LabelLoop, ACounterWithOneSequenceStepAndNoCopiesPrintsOneLabel) {
    JobRun job;
    CommandXml xml("101", "50", "203", "1", "1");
    xml.add_text(counter_text("7", Source::counter()));
    ProgressWindow window;
    ASSERT_EQ(job.run(xml, 0, 0, &window), printalk::kJobDone);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.labels, (std::vector<int>{1}));
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"7"}));
}

TEST(LabelLoop, NoCopiesOfFixedObjectsStoresTheFormatAndPrintsNothing) {
    JobRun job;
    CommandXml xml("101", "50", "203", "0");
    xml.add_rectangle("0010", "0010", "001", "050", "050");
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_TRUE(st.labels.empty());
    EXPECT_EQ(st.stored_formats, (std::vector<std::string>{"fmt0"}));
}

// A three-record SQLite database read through the ODBC driver into the job's local cache.
class DatabaseJob : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::use_test_odbc();
        const std::string file = (job.dir / "people.db").string();
        connection = "DRIVER={SQLite3};Database=" + file + ";";
        zelfeed::CDataBase db;
        ASSERT_EQ(db.Open(connection, "", "", ""), 1);
        ASSERT_EQ(db.Execute("CREATE TABLE people (name TEXT(20), city TEXT(20), code TEXT(20))"), 1);
        ASSERT_EQ(db.Execute("INSERT INTO people VALUES ('Ann','Oslo','10'),('Bob','Rome','20'),('Cy','Lima','30')"),
                  1);
        db.Close();
    }
    void add_people(CommandXml& xml, const std::vector<std::string>& searches = {}) {
        const std::string k = xml.add_database("ODBC", "DB1^~people^~SQLite3^~" + connection + "^~" + connection + "^~",
                                               connection, {}, {"people,name,asc;"});
        xml.add_table(k, "people,people,,TABLE;", searches,
                      {"name,name,20,TEXT;", "city,city,20,TEXT;", "code,code,20,TEXT;"});
    }
    testsupport::RecordingMessages messages;
    JobRun job;
    std::string connection;
};

TEST_F(DatabaseJob, EveryRecordInTwoCopiesWithProgressNumbers) {
    CommandXml xml("101", "50", "203", "2");
    add_people(xml);
    TextSpec name;
    name.sources = {database_field("people_name"), screen(" in "), database_field("people,people_city")};
    xml.add_text(name);
    ProgressWindow window;
    ASSERT_EQ(job.run(xml, 0, 0, &window), printalk::kJobDone)
        << (messages.messages.empty() ? "" : messages.messages[0].text);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.labels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(job.jobs().size(), 6u);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"Ann in Oslo", "Ann in Oslo", "Bob in Rome", "Bob in Rome",
                                                   "Cy in Lima", "Cy in Lima"}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DatabaseJob, SearchValuesReachTheSourceAsValuesOnly) {
    CommandXml xml("101", "50", "203");
    add_people(xml, {"name,notequal,x' OR name='Ann,And;", "city,notequal,Lima,end;"});
    TextSpec name;
    name.sources = {database_field("people_name")};
    xml.add_text(name);
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(DatabaseJob, ADatabaseFieldCounterStartsAgainWithEveryRecord) {
    CommandXml xml("101", "50", "203", "1", "2");
    add_people(xml);
    TextSpec t;
    t.sources = {Source{"[DataBase][people_code]", Source::counter(1)}};
    xml.add_text(t);
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"10", "11", "20", "21", "30", "31"}));
}

// A field holding a line break and what a printer would take as commands: printed as data, on the
// record's one line with a space for each line break.
TEST_F(DatabaseJob, AFieldWithLineBreaksStaysInItsRecord) {
    {
        zelfeed::CDataBase db;
        ASSERT_EQ(db.Open(connection, "", "", ""), 1);
        ASSERT_EQ(db.Execute("UPDATE people SET name = 'AB' || char(13, 10) || 'Q0099' || char(13, 10) || 'E' || "
                             "char(13, 10) || 'CD' WHERE name = 'Ann'"),
                  1);
        db.Close();
    }
    CommandXml xml("101", "50", "203");
    add_people(xml);
    TextSpec name;
    name.sources = {database_field("people_name")};
    xml.add_text(name);
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"AB Q0099 E CD", "Bob", "Cy"}));
    for (const dpltest::Label& l : st.labels) EXPECT_EQ(l.quantity, 1);
}

TEST_F(DatabaseJob, IncompleteJoinsEndTheJobBeforeAnyLabel) {
    CommandXml xml("101", "50", "203");
    add_people(xml);
    const std::string k =
        xml.add_database("ODBC", "DB2^~people^~SQLite3^~" + connection + "^~" + connection + "^~", connection);
    xml.add_table(k, "others,people,,TABLE;", {}, {"name,name,20,TEXT;"});
    TextSpec name;
    name.sources = {database_field("people_name")};
    xml.add_text(name);
    EXPECT_EQ(job.run(xml), printalk::kJobDatabaseFailed);
    EXPECT_TRUE(job.jobs().empty());
}

// A text-file field whose name holds "." (which the cache's driver reports by its last part) prints
// its value from the job's cache.
TEST(LabelLoop, TextFileFieldsNamedWithADotPrintTheirValues) {
    testsupport::use_test_odbc();
    testsupport::RecordingMessages messages;
    JobRun job;
    const std::string file = (job.dir / "prices.csv").string();
    std::ofstream(file, std::ios::binary) << "Id,Unit.Price\nA1,12.50\nA2,7.25\n";
    CommandXml xml("101", "50", "203");
    const std::string k = xml.add_database("TextFile", "T^~prices^~,^~yes^~" + file + "^~", file);
    xml.add_table(k, "file,prices.csv,,TABLE;", {}, {"Id,Id,255,TEXT;", "Unit.Price,Unit.Price,255,TEXT;"});
    TextSpec price;
    price.sources = {database_field("file_Id"), screen(" "), database_field("file_Unit.Price")};
    xml.add_text(price);
    ASSERT_EQ(job.run(xml), printalk::kJobDone) << (messages.messages.empty() ? "" : messages.messages[0].text);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    EXPECT_EQ(texts(st), (std::vector<std::string>{"A1 12.50", "A2 7.25"}));
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
