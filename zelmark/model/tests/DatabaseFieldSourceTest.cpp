/*
 * Prints labels whose text comes from database fields, using a real delimited file of two records.
 * The fixture writes the file, opens a database set over it, and walks the records as a print job
 * does, handing each label its job position and the set. The tests compare the printed texts for
 * plain fields, for counters that restart per record, and for a label source following an object
 * with a field. The last one stores a field and the set in one archive and prints from what is
 * read back.
 */
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDataSource_ScreenData.h"

#include <gtest/gtest.h>

#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"

using namespace zelmark;

namespace {

// A text object as the label-object-string source sees it.
struct FollowedText : CFollowedObject {
    CDataSource_Manager sources;
    std::string followed_name() const override { return "Text1"; }
    int followed_kind() const override { return 3; }
    bool followed_deleted() const override { return false; }
    bool followed_controller_hidden() const override { return false; }
    CDataSource_Manager& followed_sources() override { return sources; }
    std::string followed_text() const override { return sources.get_text(); }
    // Passes the set on to the object's own list, so a field in it is read from the current
    // record.
    std::string followed_record_text(zelfeed::CAllDataBase_SQLite* db) const override {
        return sources.get_record_text(db);
    }
};

// A label's database set over one delimited file, prepared as for printing.
class PrintedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::use_test_odbc(); // the local cache goes through the SQLite3 driver
        const auto path = dir / "Orders.txt";
        testsupport::write_file(path, "CustID,Qty\nA001,5\nB010,\n");
        // Type 6 gives the delimited-file database, which the cast relies on.
        auto* db = static_cast<zelfeed::CEachDataBase_File*>(set.NewEachDataBase_Base(6));
        db->alias = "Orders";
        // The first line supplies the column names, so the file's three lines make two records.
        db->first_row_names = 1;
        db->get_setting_from_wizard(path.string(), ",");
        zelfeed::CEachTable* t = nullptr;
        ASSERT_EQ(db->create_table(zelfeed::TableInfo{"Orders.txt", "TABLE", ""}, "Orders", &t), 0);
        ASSERT_EQ(set.open(), 0);
    }
    // Closes the set while the temporary directory still exists, as members are destroyed only
    // after this.
    void TearDown() override { set.close(); }

    // Prints every record `serialized` x `copies` times, copies fastest, and gives each label's text.
    std::vector<std::string> print_job(CDataSource_Manager& m, int copies, int serialized) {
        std::vector<std::string> out;
        if (set.build_data(&rows, &columns) != 0) return out; // each job prepares the records afresh
        unsigned counter = 1;
        // The record counter starts at 1, so the loop runs up to and including rows. Each record
        // has to be fetched before its labels are printed, and next prepares the following one.
        set.first(&counter, rows, columns);
        int index = 0;
        for (; counter <= static_cast<unsigned>(rows); ++counter) {
            set.get_record(&counter, rows, columns);
            // The index runs on through the whole job and is not reset per record; the position
            // derives the record from it.
            for (int k = 0; k < copies * serialized; ++k, ++index) {
                CPrint_ControlInfo list;
                list.RemoveAll();
                if (index > 0) {
                    list.flag = 0;
                    CPrint_info p;
                    p.set_job_position(index, copies, serialized);
                    list.Add(p);
                }
                out.push_back(m.get_print_text(CLabelContext{&list, &set}));
            }
            set.next(&counter, rows, columns);
        }
        return out;
    }

    // Declared first and so destroyed last, after the set that was opened over a file in it.
    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    zelfeed::CAllDataBase_SQLite set;
    int rows = 0, columns = 0;
};

// The field is named by table and column, as in Orders_CustID; the name only has to match once a
// record is read.
CDataSource_DataBase* add_field(CDataSource_Manager& m, const std::string& field) {
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kDataBase, -1, &s);
    s->set_value(field);
    return static_cast<CDataSource_DataBase*>(s);
}

} // namespace

TEST_F(PrintedRecords, FieldValuesOfEachRecord) {
    CDataSource_Manager m;
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kScreenData, -1, &s);
    s->set_value("ID ");
    CDataSource_DataBase* id = add_field(m, "Orders_CustID");
    id->set_current_value("<id>");
    m.insert_source(CDataSourceBase::kScreenData, -1, &s);
    s->set_value(" qty ");
    add_field(m, "Orders_Qty");
    EXPECT_EQ(m.get_text(), "ID <id> qty ");
    // The second record's quantity is empty in the file.
    EXPECT_EQ(print_job(m, 1, 1), (std::vector<std::string>{"ID A001 qty 5", "ID B010 qty "}));
    EXPECT_EQ(rows, 2);
    // Printing leaves the label as edited alone: it still shows <id>, not the last record's B010.
    EXPECT_EQ(m.get_text(), "ID <id> qty ");

    CDataSource_DataBase missing;
    missing.set_value("Orders_Nope");
    // An unknown field gives an empty text and, as checked below, no message box.
    EXPECT_EQ(missing.get_record_text(&set), "");
    EXPECT_EQ(missing.get_print_text(CLabelContext{nullptr, &set}), "");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PrintedRecords, CounterStartsAgainWithEveryRecord) {
    CDataSource_Manager m;
    add_field(m, "Orders_CustID")->sequence().counter_on = 1;
    // Index 3 is the first serial of the second record: the base text changes to B010 and the
    // steps begin at zero again.
    EXPECT_EQ(print_job(m, 1, 3), (std::vector<std::string>{"A001", "A002", "A003", "B010", "B011", "B012"}));
    // Identical copies count as labels: serial 2, copy 1 of two copies is the third label.
    CDataSourceBase* s = nullptr;
    m.get_at(0, &s);
    s->sequence().identical_copies = 1;
    // Index 7 is the fourth label of the second record, three steps from B010, hence B013.
    EXPECT_EQ(print_job(m, 2, 2),
              (std::vector<std::string>{"A001", "A002", "A003", "A004", "B010", "B011", "B012", "B013"}));
}

TEST_F(PrintedRecords, LabelSourceRepeatsAnObjectWithAField) {
    FollowedText text;
    add_field(text.sources, "Orders_CustID");
    CDataSource_Manager m;
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kScreenData, -1, &s);
    s->set_value("=");
    m.insert_source(CDataSourceBase::kLabel, -1, &s);
    static_cast<CDataSource_Label*>(s)->set_source_object(&text);
    s->sequence().counter_on = 1;
    // The followed field is read for the current record first and then stepped by this source's
    // counter: index 3 is the second label of B010, so B011. The "=" has no counter and stays.
    EXPECT_EQ(print_job(m, 1, 2), (std::vector<std::string>{"=A001", "=A002", "=B010", "=B011"}));
}

// A label file holds Zelfeed's database set after the label's own objects; the program's archive
// creates both, its own classes and those of the Zelfeed library, and the set read back prints.
TEST_F(PrintedRecords, LabelFileFragmentWithADatabaseSetReadsBack) {
    CDataSource_DataBase field;
    field.set_value("Orders_CustID");
    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(&field);
    out.WriteObject(&set);

    // Confirms that the set's class is not among the program's own, so reading it below really
    // needs the library's classes.
    EXPECT_EQ(platform::module_classes().FindOwn("CAllDataBase_SQLite"), nullptr);
    platform::CArchive in(out.GetBuffer(), "label.lab");
    // Objects have to be read in the order they were written, the field before the set.
    auto source = platform::ReadOwnedObject<CDataSourceBase>(in);
    auto restored = platform::ReadOwnedObject<zelfeed::CAllDataBase_SQLite>(in);
    ASSERT_TRUE(source && restored);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_TRUE(source->IsKindOf(RUNTIME_CLASS(CDataSource_DataBase)));
    ASSERT_EQ(restored->GetEachDatabaseCount(), 1);
    EXPECT_NE(dynamic_cast<zelfeed::CEachDataBase_File*>(restored->GetEachDataBase_Base("Orders")), nullptr);

    ASSERT_EQ(restored->open(), 0);
    ASSERT_EQ(restored->build_data(&rows, &columns), 0);
    unsigned counter = 1;
    restored->first(&counter, rows, columns);
    restored->get_record(&counter, rows, columns);
    // The field finds its column by name in whatever set it is handed, so it needs no link to the
    // restored one.
    EXPECT_EQ(source->get_record_text(restored.get()), "A001");
    // The fixture closes only its own set, so this one is closed here.
    restored->close();
    EXPECT_TRUE(messages.messages.empty());
}
