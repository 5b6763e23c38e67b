// The label loop: copies, sequence steps and records, the progress numbers, one raw job per label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "platform/text/Text.h"
#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/OdbcRegistry.h"
#include "zelfeed/database/CDataBase.h"

namespace {

using namespace pttest;
using printalk::kJobDone;
using printalk::kJobSymbolsRefused;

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

// Jobs over the records of SQLite tables, read through the ODBC driver: one column a value,
// "v0", "v1"..., the records in the order given.
class RecordsJob : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::use_test_odbc();
        connection = "DRIVER={SQLite3};Database=" + (dir / "records.db").string() + ";";
    }
    using Records = std::vector<std::vector<std::string>>;
    // The tables, each holding its records numbered by "n".
    void make_tables(const std::vector<std::pair<std::string, Records>>& tables) {
        zelfeed::CDataBase db;
        ASSERT_EQ(db.Open(connection, "", "", ""), 1);
        ASSERT_EQ(db.Execute("PRAGMA synchronous = OFF"), 1);
        for (const auto& [table, records] : tables) {
            std::string create = "CREATE TABLE " + table + " (n TEXT(4)", insert = "INSERT INTO " + table + " VALUES ";
            for (std::size_t c = 0; c < records.at(0).size(); ++c) create += ", v" + std::to_string(c) + " TEXT(9000)";
            for (std::size_t r = 0; r < records.size(); ++r) {
                insert += (r ? ", ('" : "('") + std::to_string(1000 + r) + "'";
                for (const std::string& v : records[r]) {
                    std::string quoted;
                    for (char c : v) quoted += c == '\'' ? std::string("''") : std::string(1, c);
                    insert += ", '" + quoted + "'";
                }
                insert += ")";
            }
            ASSERT_EQ(db.Execute(create + ")"), 1);
            ASSERT_EQ(db.Execute(insert), 1);
        }
        db.Close();
    }
    // The records of `table` (of `columns` values) as the database of `xml`.
    void use_table(CommandXml& xml, const std::string& table, int columns) {
        std::vector<std::string> fields = {"n,n,4,TEXT;"};
        for (int c = 0; c < columns; ++c)
            fields.push_back("v" + std::to_string(c) + ",v" + std::to_string(c) + ",9000,TEXT;");
        const std::string k =
            xml.add_database("ODBC", "DB1^~" + table + "^~SQLite3^~" + connection + "^~" + connection + "^~",
                             connection, {}, {table + ",n,asc;"});
        xml.add_table(k, table + "," + table + ",,TABLE;", {}, fields);
    }
    static std::string field(const std::string& table, int column) { return table + "_v" + std::to_string(column); }

    testsupport::RecordingMessages messages;
    testsupport::TempDir dir;
    std::string connection;
};

// A refusal belongs to the label whose data it refused, in every symbology, on the printer's record
// and in the label's picture: data refused then taken, and taken, refused, taken, each label
// counted alone (the label after a refused PDF417 was counted too, though its record went out with
// its data). A symbology that refuses nothing counts no label for data it cannot carry (they share
// their jobs). Every label is printed, a taken one with its symbol, a refused one with none.
TEST_F(RecordsJob, EveryLabelOfEverySymbologyCountsOnlyItsOwnRefusal) {
    struct Row {
        std::string sub_type, type, special;
        std::string refused; // data the symbology refuses; empty: it refuses none
        std::string taken;
        bool native; // the printer's record, else the label's picture
        std::string symbology;
    };
    const std::vector<Row> rows = {
        {"CODE128", "e", "AUTOSET", "", "ZM-128 ok", true, ""},
        {"CODE39", "a", "SS11C", "", "CODE39", true, ""},
        {"CODE39ALLASCII", "a", "**11C", "", "AB12", false, ""},
        {"CODE93", "o", "", "", "CODE 93", true, ""},
        {"CODABAR", "i", "ab1", "", "1234", true, ""},
        {"I2OF5", "j", "10BORDERSTYLE_BSUPANDDOWN0404", "", "1234567", false, ""},
        {"MSIPLESSEY", "k", "01", "", "80523", false, ""},
        {"TELEPEN", "t", "_z110CHARACTOR", "", "Glyph", false, ""},
        {"EAN13", "f", "BIT2", "", "59012341234512", true, ""},
        {"EANUPC2DIGIT", "m", "", "", "12", true, ""},
        {"EAN8", "g", "BIT5", "", "123456712345", true, ""},
        {"EANUPC5DIGIT", "n", "", "", "12345", true, ""},
        {"UPCA", "b", "", "", "03600029145", true, ""},
        {"UPCE", "c", "0BIT6UCC", "", "123456", true, ""},
        {"POSTNET", "", "00", "", "12345", false, ""},
        {"RM4SCC", "", "00", "", "SN34RD1A", false, ""},
        {"KIX4SCC", "", "00", "", "1231FZ13XHS", false, ""},
        {"JP4SCC", "", "00", "", "15400233-16-4-205", false, ""},
        {"AP4SCC", "", "00STANDUSER", "", "96184209", false, ""},
        {"PDF417", "z", "F2000004", std::string(3001, 'A'), "OK", true, "PDF417"},
        // A square of ten by ten modules is the printer's record, a rectangle the label's picture.
        {"DataMatrix", "W1c", "2000010010", "1234567", "12345", true, "Data Matrix"},
        {"DataMatrix", "W1c", "2000AUTORE", std::string(200, '7'), "ZM DM", false, "Data Matrix"},
        {"QrCode", "W1D", "2M0A", std::string(8000, 'A'), "Zelmark QR", false, "QR Code"},
        {"MicroQr", "MicroQrcode", "2L0A", std::string(36, '7'), "12345", false, "Micro QR Code"},
        {"MaxiCode", "u", "4", "say \"hi\"", "WORLD", false, "MaxiCode"},
    };
    // Data no symbology that refuses nothing can carry: two Chinese characters.
    const std::string odd = "\xE4\xB8\xAD\xE6\x96\x87";
    auto bad = [&](const Row& row) { return row.refused.empty() ? odd : row.refused; };
    // The symbologies that refuse nothing in one job, each that refuses in a job of its own.
    std::vector<std::vector<std::size_t>> jobs(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].refused.empty()) jobs[0].push_back(i);
        else jobs.push_back({i});
    }
    // Two tables a job of a column a barcode: refused then taken; taken, refused, taken.
    std::vector<std::pair<std::string, Records>> tables;
    for (std::size_t n = 0; n < jobs.size(); ++n) {
        Records two(2), three(3);
        for (std::size_t i : jobs[n]) {
            const Row& row = rows[i];
            two[0].push_back(bad(row)), two[1].push_back(row.taken);
            three[0].push_back(row.taken), three[1].push_back(bad(row)), three[2].push_back(row.taken);
        }
        tables.emplace_back("two" + std::to_string(n), std::move(two));
        tables.emplace_back("three" + std::to_string(n), std::move(three));
    }
    make_tables(tables);
    for (std::size_t n = 0; n < jobs.size(); ++n) {
        const std::vector<std::size_t>& barcodes = jobs[n];
        const Row& first = rows[barcodes[0]];
        const bool refuses = !first.refused.empty();
        for (const std::size_t records : {2u, 3u}) {
            // Three records take the symbologies that refuse nothing both ways.
            if (!refuses && records == 2) continue;
            const std::size_t refused_label = records == 2 ? 0 : 1;
            const std::string table = (records == 2 ? "two" : "three") + std::to_string(n);
            SCOPED_TRACE((refuses ? first.sub_type + " " + first.special : "the symbologies that refuse nothing") +
                         ", " + std::to_string(records) + " records");
            JobRun job;
            CommandXml xml("101", "50", "203");
            use_table(xml, table, static_cast<int>(barcodes.size()));
            for (std::size_t j = 0; j < barcodes.size(); ++j) {
                const Row& row = rows[barcodes[j]];
                const bool two_d =
                    row.type == "z" || row.type == "u" || row.type.rfind("W1", 0) == 0 || row.type == "MicroQrcode";
                BarcodeSpec b;
                b.name = "Barcode" + std::to_string(j);
                b.sub_type = row.sub_type;
                b.type = row.type;
                b.special = row.special;
                b.narrow = two_d ? "3" : "2";
                b.wide = two_d ? "3" : "5";
                b.height = two_d ? "000" : "025";
                b.row = "0150";
                b.column = platform::text::format("%.4d", 10 + 19 * static_cast<int>(j));
                b.sources = {database_field(field(table, static_cast<int>(j)))};
                xml.add_barcode(b);
            }
            EXPECT_EQ(job.run(xml), refuses ? kJobSymbolsRefused : kJobDone);
            if (refuses) {
                const std::string n = std::to_string(refused_label + 1);
                std::string message = "Label " + n;
                message += " has a barcode that cannot be encoded.\nLabel " + n;
                message += ": the " + first.symbology + " cannot be encoded.\n";
                ASSERT_EQ(messages.messages.size(), 1u);
                EXPECT_EQ(messages.messages[0].text.rfind(message, 0), 0u) << messages.messages[0].text;
            } else {
                EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
            }
            messages.messages.clear();
            const dpltest::Stream st = job.read(label_size(101, 50));
            EXPECT_TRUE(st.ok()) << st.error_text();
            ASSERT_EQ(st.labels.size(), records);
            for (std::size_t k = 0; k < records; ++k) {
                const dpltest::Label& label = st.labels[k];
                EXPECT_EQ(label.quantity, 1);
                bool pictured = false;
                for (std::size_t j = 0; j < barcodes.size(); ++j) {
                    const Row& row = rows[barcodes[j]];
                    SCOPED_TRACE(row.sub_type + ", label " + std::to_string(k + 1));
                    std::vector<std::string> data;
                    for (const dpltest::Record& r : label.records)
                        if (r.kind == dpltest::RecordKind::Barcode && r.column == 10 + 19 * static_cast<int>(j))
                            data.push_back(r.data);
                    const bool taken = k != refused_label;
                    if (row.native && (taken || refuses)) {
                        // A taken value's record carries it; a refused one has none.
                        ASSERT_EQ(data.size(), taken ? 1u : 0u);
                        if (taken && !row.refused.empty()) {
                            EXPECT_EQ(data[0].substr(data[0].size() - row.taken.size()), row.taken);
                        }
                    }
                    pictured |= !row.native;
                }
                EXPECT_EQ(dpltest::record_data(label, dpltest::RecordKind::Image).size(), pictured ? 1u : 0u);
            }
        }
    }
}

// A label whose objects all write nothing (every value empty, or refused by the printer's record)
// prints what the stored format holds, or blank, as the print job prints it: the printer gets a
// stream that is valid DPL whatever the records hold and prints one label a record, each in step
// with its record. (Before, such a label sent a store and an end outside any label and recalled a
// format never stored.) The printer's records of Code 128, PDF417 and Data Matrix, alone and with a
// fixed box, and a text (which writes a record of an empty value).
TEST_F(RecordsJob, EveryRecordPrintsOneLabelWhateverItHolds) {
    // Code 128, PDF417, Data Matrix ten by ten, a text: empty, full, refused.
    const std::vector<std::string> empty(4), full = {"ZM-128 ok", "OK", "12345", "Full"},
                                             refused = {"", std::string(3001, 'A'), "1234567", ""};
    const Records all_empty = {empty, empty}, mixed = {empty, full, full, empty, refused, full, refused};
    make_tables({{"all_empty", all_empty}, {"mixed", mixed}});
    const std::string barcodes[][3] = {
        {"CODE128", "e", "AUTOSET"}, {"PDF417", "z", "F2000004"}, {"DataMatrix", "W1c", "2000010010"}};
    struct Job {
        std::string table;
        bool text, fixed;
    };
    const Job jobs[] = {
        {"all_empty", false, false}, {"mixed", false, false}, {"mixed", false, true}, {"mixed", true, false}};
    for (const Job& j : jobs) {
        const Records& records = j.table == "mixed" ? mixed : all_empty;
        SCOPED_TRACE(j.table + (j.text ? ", a text" : ", barcodes") + (j.fixed ? " and a fixed box" : ""));
        JobRun job;
        CommandXml xml("101", "50", "203");
        use_table(xml, j.table, 4);
        if (j.fixed) xml.add_rectangle("0010", "0010", "001", "050", "050");
        if (j.text) {
            TextSpec t;
            t.sources = {database_field(field(j.table, 3))};
            xml.add_text(t);
        }
        for (int c = 0; c < 3 && !j.text; ++c) {
            BarcodeSpec b;
            b.name = "Barcode" + std::to_string(c);
            b.sub_type = barcodes[c][0], b.type = barcodes[c][1], b.special = barcodes[c][2];
            b.height = c == 0 ? "025" : "000";
            b.wide = b.narrow = "3";
            b.row = "0150";
            b.column = platform::text::format("%.4d", 20 + 120 * c);
            b.sources = {database_field(field(j.table, c))};
            xml.add_barcode(b);
        }
        const bool refusing = &records == &mixed && !j.text;
        EXPECT_EQ(job.run(xml), refusing ? kJobSymbolsRefused : kJobDone);
        if (refusing) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(
                messages.messages[0].text.rfind("2 labels have a barcode that cannot be encoded: labels 5, 7.", 0), 0u)
                << messages.messages[0].text;
        } else {
            EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
        }
        messages.messages.clear();
        const dpltest::Stream st = job.read(label_size(101, 50));
        EXPECT_TRUE(st.ok()) << st.error_text();
        int printed = 0;
        for (const dpltest::Label& l : st.labels) printed += l.quantity;
        EXPECT_EQ(printed, static_cast<int>(records.size()));
        ASSERT_EQ(st.labels.size(), records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            SCOPED_TRACE("label " + std::to_string(k + 1));
            const dpltest::Label& l = st.labels[k];
            const bool is_full = records[k] == full;
            EXPECT_EQ(dpltest::record_data(l, dpltest::RecordKind::Text),
                      j.text ? std::vector<std::string>{is_full ? "Full" : ""} : std::vector<std::string>{});
            EXPECT_EQ(dpltest::record_data(l, dpltest::RecordKind::Barcode).size(), is_full && !j.text ? 3u : 0u);
            EXPECT_EQ(dpltest::record_data(l, dpltest::RecordKind::Graphic).size(), j.fixed ? 1u : 0u);
        }
    }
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
