/*
 * Checks the data sources that make up a label's text and the CDataSource_Manager list that joins
 * their pieces in order. Sources give text in three ways: get_text for the label as edited,
 * get_print_text for a position in a print job passed in a CLabelContext, and get_record_text for
 * a database record. Helpers build the print-control lists of a job and pass sources through an
 * in-memory archive. The tests go from list editing over counters and followed objects to the
 * stored byte layout.
 */
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDataSource_Time.h"

#include <gtest/gtest.h>

#include <new>

#include "tests/common/TestSupport.h"

using namespace zelmark;

namespace {

// A label object as far as the label-object-string source needs one.
struct TestObject : CFollowedObject {
    std::string name;
    int kind = 3;
    bool deleted = false;
    bool hidden = false;
    CDataSource_Manager sources;
    std::string data_text;

    std::string followed_name() const override { return name; }
    int followed_kind() const override { return kind; }
    bool followed_deleted() const override { return deleted; }
    bool followed_controller_hidden() const override { return hidden; }
    CDataSource_Manager& followed_sources() override { return sources; }
    // Asks the object's own list, so a label source in that list can lead back here; the ring test
    // depends on this path.
    std::string followed_text() const override { return sources.get_text(); }
    std::string followed_record_text(zelfeed::CAllDataBase_SQLite* db) const override {
        return sources.get_record_text(db);
    }
    // Only kind 4 accepts data text. The refusal by kind lets a test see which setter took effect.
    bool set_followed_data_text(const std::string& v) override {
        if (kind != 4) return false;
        data_text = v;
        return true;
    }
    // Only kind 3 accepts this. The whole list is replaced by one source of kind 0, so the text
    // afterwards is exactly v.
    bool set_followed_text(const std::string& v) override {
        if (kind != 3) return false;
        sources.remove_all();
        CDataSourceBase* s = nullptr;
        sources.insert_source(0, -1, &s);
        s->set_value(v);
        return true;
    }
};

// Appends a screen-data source. The cast holds because kScreenData creates that class; the
// returned pointer is borrowed and the tests never delete it.
CDataSource_ScreenData* add_screen(CDataSource_Manager& m, const std::string& value) {
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kScreenData, -1, &s);
    s->set_value(value);
    return static_cast<CDataSource_ScreenData*>(s);
}

// The print-control list the print loop hands the label with job index i.
CPrint_ControlInfo job_list(int index, int copies, int serialized) {
    CPrint_ControlInfo list;
    list.RemoveAll();
    // Index 0 gets a list without any position, so a counter has to give its start value for the
    // first label.
    if (index > 0) {
        list.flag = 0;
        CPrint_info p;
        // Copies run fastest, then serial numbers, then records. Index 4 with 3 copies and 2
        // serials is the second copy of serial 2 in the first record.
        p.set_job_position(index, copies, serialized);
        list.Add(p);
    }
    return list;
}

// Gives the texts of the first labels of a job without a database. Each label gets a fresh list,
// so nothing but the index tells the sources where they are.
std::vector<std::string> print_job(const CDataSource_Manager& m, int labels, int copies, int serialized) {
    std::vector<std::string> out;
    for (int i = 0; i < labels; ++i) {
        const CPrint_ControlInfo list = job_list(i, copies, serialized);
        // The context holds only the address of the list, which lives until the end of this round.
        out.push_back(m.get_print_text(CLabelContext{&list, nullptr}));
    }
    return out;
}

// The print-control list of one position, flag 0.
CPrint_ControlInfo at_position(const CPrint_info& p) {
    CPrint_ControlInfo list;
    list.RemoveAll();
    list.flag = 0;
    list.Add(p);
    return list;
}

// Writes through a base pointer, so the class name goes into the bytes and loaded can create the
// right class again.
std::string stored(const CDataSourceBase& s) {
    platform::CArchive ar(platform::CArchive::store);
    ar.WriteObject(&s);
    return ar.GetBuffer();
}

std::unique_ptr<CDataSourceBase> loaded(const std::string& bytes) {
    platform::CArchive ar(bytes, "mem");
    std::unique_ptr<CDataSourceBase> p(static_cast<CDataSourceBase*>(ar.ReadObject(RUNTIME_CLASS(CDataSourceBase))));
    // The reader must consume exactly what the writer produced; a field missing on one side would
    // leave bytes over or run short.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return p;
}

} // namespace

TEST(DataSourceManager, ComposesInListOrder) {
    CDataSource_Manager m;
    EXPECT_EQ(m.get_text(), "");
    // An empty context has neither a print-control list nor a database.
    EXPECT_EQ(m.get_print_text({}), "");
    EXPECT_EQ(m.get_record_text(nullptr), "");
    add_screen(m, "AB");
    add_screen(m, "12");
    EXPECT_EQ(m.get_text(), "AB12");
    EXPECT_EQ(m.get_print_text({}), "AB12");
    EXPECT_EQ(m.get_record_text(nullptr), "AB12");
}

TEST(DataSourceManager, InsertReplaceAndAccess) {
    CDataSource_Manager m;
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kScreenData, -1, &s);
    m.insert_source(CDataSourceBase::kDate, 1, &s); // index == count appends
    m.insert_source(CDataSourceBase::kTime, 0, &s); // first
    m.insert_source(7, 0, &s);                      // unknown kind: nothing
    EXPECT_EQ(s, nullptr);
    ASSERT_EQ(m.get_count(), 3);
    // Screen data alone, then the date appended behind it, then the time put in front: time,
    // screen data, date, which are kinds 3, 0, 2.
    const int kinds[] = {3, 0, 2};
    for (int i = 0; i < 3; ++i) {
        m.get_at(i, &s);
        EXPECT_EQ(s->get_kind(), kinds[i]);
    }
    // An index equal to the count reports 1 and clears the output pointer, so no pointer from an
    // earlier call is left in it.
    EXPECT_EQ(m.get_at(3, &s), 1);
    EXPECT_EQ(s, nullptr);

    CDataSourceBase* before = nullptr;
    m.get_at(1, &before);
    before->set_value("X");
    // Replacing a source by its own kind keeps the same object, while the change to another kind
    // below gives a new one without the old value "X".
    m.replace_source(1, CDataSourceBase::kScreenData, &s);
    EXPECT_EQ(s, before);
    m.replace_source(1, CDataSourceBase::kDataBase, &s);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->get_kind(), 1);
    EXPECT_EQ(s->get_text(), "");
    // Index 5 is past the three entries: nothing is replaced and the output pointer is cleared.
    m.replace_source(5, 0, &s);
    EXPECT_EQ(s, nullptr);

    std::unique_ptr<source_record[]> rows;
    int count = 0;
    m.get_source_list(&rows, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(rows[1].kind, 1);
    EXPECT_EQ(rows[1].display_name, "Database field");
    EXPECT_EQ(rows[2].source->get_kind(), 2);
    CDataSource_Manager empty;
    // An empty list also resets the array from the call before, so old rows cannot be mistaken for
    // current ones.
    empty.get_source_list(&rows, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows, nullptr);
}

TEST(DataSourceManager, SerialSourceAndCopies) {
    CDataSource_Manager m;
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kDate, -1, &s);
    s->sequence().counter_on = 1;
    m.insert_source(CDataSourceBase::kTime, -1, &s);
    s->sequence().counter_on = 1;
    // Starts at 1 so that the expected 0 must have been written by the call.
    int serial = 1;
    m.has_serial_source(&serial);
    EXPECT_EQ(serial, 0);
    // Date and time sources do not count as serial even with their counter on; a screen-data
    // source does.
    add_screen(m, "7")->sequence().counter_on = 1;
    m.has_serial_source(&serial);
    EXPECT_EQ(serial, 1);

    m.set_reserved_text(1, "r");
    auto copy = std::make_unique<CDataSource_Manager>();
    copy->copy_from(m);
    ASSERT_EQ(copy->get_count(), 3);
    EXPECT_EQ(copy->reserved_text(1), "r");
    for (int i = 0; i < 3; ++i) {
        CDataSourceBase *a = nullptr, *b = nullptr;
        m.get_at(i, &a);
        copy->get_at(i, &b);
        // The copy holds its own objects of the same classes with equal settings, not the pointers
        // of the original.
        EXPECT_NE(a, b);
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_EQ(a->get_settings_text(), b->get_settings_text());
        EXPECT_EQ(a->get_base_settings_text(), b->get_base_settings_text());
    }
    // Destroying the copy first shows that the original does not depend on it: its last source
    // still gives "7".
    copy.reset();
    EXPECT_EQ(m.get_text().back(), '7');
}

// The reserved texts are kept beside the lists: each list sees its own, a copy from a list without
// them clears them, and a list made where a destroyed one stood starts without any.
TEST(DataSourceManager, ReservedTextsBelongToTheirListAlone) {
    CDataSource_Manager a, b, none;
    a.set_reserved_text(0, "a0");
    a.set_reserved_text(2, "a2");
    b.set_reserved_text(2, "b2");
    // This write must be dropped without touching the valid slots, which the reads of slots 0 and
    // 1 below check.
    a.set_reserved_text(3, "out of range");
    EXPECT_EQ(a.reserved_text(0), "a0");
    EXPECT_EQ(a.reserved_text(1), "");
    EXPECT_EQ(b.reserved_text(2), "b2");
    EXPECT_EQ(none.reserved_text(2), "");
    EXPECT_EQ(a.reserved_text(-1), "");
    b.copy_from(a);
    EXPECT_EQ(b.reserved_text(0), "a0");
    b.set_reserved_text(0, "b0");
    EXPECT_EQ(a.reserved_text(0), "a0"); // copied, not shared
    b.copy_from(none);
    EXPECT_EQ(b.reserved_text(0), "");
    EXPECT_EQ(b.reserved_text(2), "");

    // Both lists are built in the same storage and so have the same address; texts filed under
    // that address must be gone once the first is destroyed. Placement new needs aligned room and
    // explicit destructor calls.
    alignas(CDataSource_Manager) unsigned char room[sizeof(CDataSource_Manager)];
    auto* first = new (room) CDataSource_Manager;
    first->set_reserved_text(1, "gone");
    first->~CDataSource_Manager();
    auto* second = new (room) CDataSource_Manager;
    EXPECT_EQ(second->reserved_text(1), "");
    second->~CDataSource_Manager();
}

TEST(DataSourceManager, DisplayShowsTheCurrentValueOfDatabaseFields) {
    CDataSource_Manager m;
    add_screen(m, "No. ");
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kDataBase, -1, &s);
    // For a database source the value is the field name. The current value is a separate text,
    // which the list shows in its place on the label as edited.
    s->set_value("Orders_CustID");
    static_cast<CDataSource_DataBase*>(s)->set_current_value("<CustID>");
    EXPECT_EQ(s->get_text(), "Orders_CustID");
    EXPECT_EQ(s->get_settings_text(), "[DataBase][Orders_CustID]");
    EXPECT_EQ(m.get_text(), "No. <CustID>");
    EXPECT_EQ(m.get_print_text({}), "No. "); // no record: empty field
    EXPECT_EQ(s->get_record_text(nullptr), "");
}

TEST(DataSourceManager, ADatabaseKindOfAnotherClassEndsTheDisplayText) {
    testsupport::RecordingMessages messages;
    CDataSource_Manager m;
    add_screen(m, "A");
    // The kind now says database while the object is still screen data. The list must notice the
    // mismatch before it uses the source as a database field.
    add_screen(m, "B")->kind = CDataSourceBase::kDataBase;
    // The "A" in front is dropped too: the result is an empty text, not the part composed so far.
    EXPECT_EQ(m.get_text(), "");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Error code : 0X000000D3");
    EXPECT_EQ(messages.messages[0].caption, "internal error : 001");
}

TEST(DataSourceManager, CopyingBetweenKindsIsRefusedWithAnErrorBox) {
    testsupport::RecordingMessages messages;
    struct Case {
        std::unique_ptr<CDataSourceBase> target;
        const char* text;
    };
    Case cases[] = {
        {std::make_unique<CDataSource_ScreenData>(), "Error code : 0X000000D4"},
        {std::make_unique<CDataSource_DataBase>(), "Error code : 0X000000CE"},
        {std::make_unique<CDataSource_Date>(), "Error code : 0X000000CF"},
        {std::make_unique<CDataSource_Time>(), "Error code : 0X000000D5"},
        {std::make_unique<CDataSource_Label>(), "Error code : 0X000000D2"},
    };
    // The plain base class matches none of the targets, so each copy_from has to refuse it with
    // its own code.
    CDataSourceBase bare;
    for (auto& c : cases) {
        // Cleared for each target, so the single message expected below belongs to this one.
        messages.messages.clear();
        const int kind = c.target->get_kind();
        EXPECT_NE(c.target->copy_from(bare), 0);
        EXPECT_EQ(c.target->get_kind(), kind); // nothing copied
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, c.text);
    }
}

TEST(ScreenDataSource, CounterOnAPrintPosition) {
    CDataSource_ScreenData s;
    // A new source carries this start value before anything is set.
    EXPECT_EQ(s.get_text(), "12345678");
    EXPECT_EQ(s.get_print_text({}), "12345678");
    EXPECT_EQ(s.get_record_text(nullptr), "12345678");
    s.sequence().counter_on = 1;
    s.sequence().alphabet_type = 1;
    CPrint_info p;
    // Index 2 with one copy and three serials. Serial 3 is two steps from the start, so 12345678
    // becomes 12345680.
    p.set_job_position(2, 1, 3); // serial number 3
    CPrint_ControlInfo list = at_position(p);
    // Taken before printing and compared afterwards, to show that computing a counter value
    // changes no stored field.
    const std::string stored_before = stored(s);
    EXPECT_EQ(s.get_print_text(CLabelContext{&list, nullptr}), "12345680");
    // The label as edited shows the start value whatever was printed; nothing of the label
    // printed stays with the source.
    EXPECT_EQ(s.get_text(), "12345678");
    EXPECT_EQ(s.get_record_text(nullptr), "12345678");
    EXPECT_EQ(stored(s), stored_before);
    // With flag 1 the position in the list is not used, and the start value is printed.
    list.flag = 1;
    EXPECT_EQ(s.get_print_text(CLabelContext{&list, nullptr}), "12345678");

    // The counter works on the value without its surrounding spaces: one step takes 0099 to 0100
    // and keeps four digits. With the counter off the text is printed as typed, spaces included.
    s.set_value(" 0099 ");
    p.set_job_position(1, 1, 2); // serial number 2
    list = at_position(p);
    EXPECT_EQ(s.get_print_text(CLabelContext{&list, nullptr}), "0100");
    s.sequence().counter_on = 0;
    EXPECT_EQ(s.get_print_text(CLabelContext{&list, nullptr}), " 0099 ");
}

TEST(ScreenDataSource, JobOfOneRecordTwoSerialsThreeCopies) {
    struct Case {
        int identical, every, unit;
        std::vector<std::string> labels;
    };
    // Six labels, index 0 to 5. With identical 0 the copies of one serial share a number; with 1
    // every label counts. An "every" of 2 steps after two labels, so index 4 is 4 / 2 = 2 steps
    // from 0001, or 0003. Unit 1 counts records, and one record never steps.
    const Case cases[] = {
        {0, 1, 0, {"0001", "0001", "0001", "0002", "0002", "0002"}},
        {1, 1, 0, {"0001", "0002", "0003", "0004", "0005", "0006"}},
        {1, 2, 0, {"0001", "0001", "0002", "0002", "0003", "0003"}},
        {0, 1, 1, {"0001", "0001", "0001", "0001", "0001", "0001"}},
        {1, 0, 0, {"0001", "0002", "0003", "0004", "0005", "0006"}}, // every 0 counts as 1
        {1, -3, 0, {"0001", "0002", "0003", "0004", "0005", "0006"}},
    };
    for (const auto& c : cases) {
        CDataSource_Manager m;
        CDataSource_ScreenData* s = add_screen(m, "0001");
        s->sequence().counter_on = 1;
        s->sequence().identical_copies = c.identical;
        s->sequence().every = c.every;
        s->sequence().every_unit = c.unit;
        EXPECT_EQ(print_job(m, 6, 3, 2), c.labels) << c.identical << "/" << c.every << "/" << c.unit;
    }
}

TEST(ScreenDataSource, UnitLabelCountsAcrossRecordsUnitRecordPerRecord) {
    CDataSource_Manager m;
    CDataSource_ScreenData* s = add_screen(m, "A1");
    s->sequence().counter_on = 1;
    // Two serialized labels per record, one copy: records 1, 1, 2, 2, 3, 3.
    EXPECT_EQ(print_job(m, 6, 1, 2), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5", "A6"}));
    // Now the record number decides: index 5 with two labels per record lies in the third record,
    // two steps from A1, which gives A3.
    s->sequence().every_unit = 1;
    EXPECT_EQ(print_job(m, 6, 1, 2), (std::vector<std::string>{"A1", "A1", "A2", "A2", "A3", "A3"}));
}

TEST(ScreenDataSource, ConsecutiveLabelsMatchStepsFromTheStartValue) {
    struct Setup {
        int type, direction, step, rollover, preserve;
        const char* limit;
        const char* custom;
        const char* value;
    };
    // The mix covers counting up and down, steps above 1, a custom alphabet, and a limit: 17 steps
    // from 15 run past 20, so the rollover setting comes into play.
    const Setup setups[] = {
        {1, 0, 1, 0, 0, "10000000", "", "0098"},
        {0, 0, 3, 0, 0, "10000000", "", "AZ7"},
        {0, 1, 1, 0, 0, "10000000", "", "B2"}, // down to the zero rule
        {1, 0, 1, 1, 1, "20", "", "15"},       // rollover with kept length
        {6, 0, 2, 0, 0, "10000000", "甲乙丙", "x甲"},
        {2, 1, 1, 0, 1, "10000000", "", "AC"},
    };
    auto configure = [](CDataSource_ScreenData& s, const Setup& c) {
        s.set_value(c.value);
        auto& q = s.sequence();
        q.counter_on = 1;
        // Together with one copy and one serial per record, this makes the label index the number
        // of labels counted.
        q.identical_copies = 1;
        q.alphabet_type = c.type;
        q.direction = c.direction;
        q.step = c.step;
        q.rollover = c.rollover;
        q.preserve_length = c.preserve;
        q.limit = c.limit;
        q.custom_chars = c.custom;
    };
    auto at = [](CDataSource_ScreenData& s, int index) {
        CPrint_info p;
        p.set_job_position(index, 1, 1);
        const CPrint_ControlInfo list = at_position(p);
        return s.get_print_text(CLabelContext{&list, nullptr});
    };
    for (const auto& c : setups) {
        // One source is asked for all positions, while a fresh one is asked for each single
        // position. Equal texts show that earlier calls do not influence a result, even when the
        // index goes back from 41 to 3.
        CDataSource_ScreenData running;
        configure(running, c);
        for (int index : {0, 1, 2, 5, 17, 40, 41, 3, 30}) { // forwards, then back
            CDataSource_ScreenData fresh;
            configure(fresh, c);
            EXPECT_EQ(at(running, index), at(fresh, index)) << c.value << " label " << index;
        }
        // Anything kept from the calls above must not survive this change; the fresh source has
        // the new step from the beginning.
        running.sequence().step = 2; // changed settings start again from the value
        CDataSource_ScreenData fresh;
        configure(fresh, c);
        fresh.sequence().step = 2;
        EXPECT_EQ(at(running, 9), at(fresh, 9)) << c.value;
    }
}

TEST(ScreenDataSource, SettingsTextsAndCopying) {
    CDataSource_ScreenData s;
    s.set_value("ABC");
    // The value is written in Base64, so "ABC" appears as QUJD and brackets in a value cannot
    // break the bracketed form.
    EXPECT_EQ(s.get_settings_text(), "[ScreenData][QUJD]");
    s.set_value("");
    EXPECT_EQ(s.get_settings_text(), "[ScreenData][]");
    EXPECT_EQ(s.get_base_settings_text(), "[0][0][0][1][1][0][0][10000000][1][0][0][1][]");
    s.sequence().counter_on = 2; // only exactly 1 is on
    s.sequence().alphabet_type = 6;
    s.sequence().custom_chars = "XY";
    s.sequence().rollover = 1;
    s.sequence().limit = "YYY";
    // Counter value 2 leaves the first field at 0. The alphabet type is the second field, rollover
    // the seventh, the limit the eighth and the custom characters the last.
    EXPECT_EQ(s.get_base_settings_text(), "[0][6][0][1][1][0][1][YYY][1][0][0][1][XY]");

    s.set_value("keep");
    CDataSource_Date d;
    // A refused copy must leave value, kind and display name as they were.
    EXPECT_NE(s.copy_from(d), 0);
    EXPECT_EQ(s.get_value(), "keep");
    EXPECT_EQ(s.get_kind(), 0);
    EXPECT_EQ(s.get_display_name(), "Screen data");
}

TEST(LabelSource, FollowsAnotherObject) {
    CDataSource_Label src;
    EXPECT_EQ(src.get_kind(), 4);
    EXPECT_EQ(src.get_source_object(), nullptr);
    EXPECT_EQ(src.get_text(), "");
    EXPECT_EQ(src.get_print_text({}), "");
    EXPECT_EQ(src.get_record_text(nullptr), "");
    EXPECT_EQ(src.get_settings_text(), "[LabelString][]");
    // Without a followed object there is nowhere to put the value, and it does not show up later
    // either.
    src.set_value("ignored");

    TestObject text;
    text.name = "Text1";
    add_screen(text.sources, "ABC");
    src.set_source_object(&text);
    EXPECT_EQ(src.get_text(), "ABC");
    // The settings hold the object's name in Base64, not its text: "Text1" becomes VGV4dDE=.
    EXPECT_EQ(src.get_settings_text(), "[LabelString][VGV4dDE=]");
    text.deleted = true;
    // A deleted object yields a visible placeholder rather than an empty text.
    EXPECT_EQ(src.get_text(), "<空>");
    EXPECT_EQ(src.get_print_text({}), "<空>");
    // The hidden flag brings the text back only for get_text; the record text below still gives
    // the placeholder.
    text.hidden = true; // the barcode tool's own object still shows on screen
    EXPECT_EQ(src.get_text(), "ABC");
    EXPECT_EQ(src.get_record_text(nullptr), "<空>");
    text.deleted = false;
    text.hidden = false;
    EXPECT_EQ(src.get_print_text({}), "ABC");
}

TEST(LabelSource, CounterStepsTheFollowedText) {
    // Declared before the list, so it outlives the source that points at it.
    TestObject text;
    add_screen(text.sources, "A01");
    CDataSource_Manager m;
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kLabel, -1, &s);
    auto* label = static_cast<CDataSource_Label*>(s);
    label->set_source_object(&text);
    label->sequence().counter_on = 1;
    // Serial numbers 1, 2, 3 of one record, then the next record starts again.
    EXPECT_EQ(print_job(m, 4, 1, 3), (std::vector<std::string>{"A01", "A02", "A03", "A01"}));
    label->sequence().every_unit = 1;
    // With the unit set to records, the three labels belong to one record and none of them steps.
    EXPECT_EQ(print_job(m, 3, 1, 3), (std::vector<std::string>{"A01", "A01", "A01"}));
    label->sequence().identical_copies = 1;
    // Two copies of two serials are four labels of one record, and each of them now counts: the
    // last is three steps from A01.
    EXPECT_EQ(print_job(m, 4, 2, 2), (std::vector<std::string>{"A01", "A02", "A03", "A04"}));
}

TEST(LabelSource, WritesValuesIntoTheFollowedObject) {
    TestObject barcode;
    barcode.kind = 4;
    CDataSource_Label src;
    src.set_source_object(&barcode);
    // Kind 4 refuses set_followed_text, so the value can only arrive in data_text; the kind 3
    // object below has its source list replaced instead.
    src.set_value("X9");
    EXPECT_EQ(barcode.data_text, "X9");

    TestObject text;
    add_screen(text.sources, "old");
    src.set_source_object(&text);
    src.set_value("new");
    EXPECT_EQ(text.sources.get_text(), "new");
}

TEST(LabelSource, SelfAndRingFollowingStop) {
    TestObject a, b;
    add_screen(a.sources, "a");
    add_screen(b.sources, "b");
    CDataSourceBase* s = nullptr;
    a.sources.insert_source(CDataSourceBase::kLabel, -1, &s);
    static_cast<CDataSource_Label*>(s)->set_source_object(&b);
    b.sources.insert_source(CDataSourceBase::kLabel, -1, &s);
    static_cast<CDataSource_Label*>(s)->set_source_object(&a);
    // List a gives "a", then follows b, which gives "b" and follows a again. That second pass
    // gives "a", but a's label source is already running and adds nothing, so the text is "aba"
    // and the recursion ends.
    EXPECT_EQ(a.sources.get_text(), "aba");
    EXPECT_EQ(b.sources.get_print_text({}), "bab");
    EXPECT_EQ(a.sources.get_record_text(nullptr), "aba");

    TestObject self;
    add_screen(self.sources, "s");
    self.sources.insert_source(CDataSourceBase::kLabel, -1, &s);
    static_cast<CDataSource_Label*>(s)->set_source_object(&self);
    // The same rule with one object: its own "s", then "s" once more through the label source,
    // which then stops.
    EXPECT_EQ(self.sources.get_text(), "ss");
}

TEST(DataSourceArchive, ScreenDataRecordLayout) {
    CDataSource_ScreenData s;
    const std::string bytes = stored(s);
    std::string expected;
    // Numbers are stored with the low byte first, and a 32-bit number as its low half followed by
    // its high half.
    auto u16 = [&](unsigned v) {
        expected += char(v & 0xFF);
        expected += char(v >> 8);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // One length byte is enough for the short strings of this record.
    auto str = [&](const std::string& t) {
        expected += char(t.size());
        expected += t;
    };
    // A class met for the first time is written as the tag 0xFFFF, schema 1, the length of the
    // name and the name without a terminator.
    auto cls = [&](const std::string& name) {
        u16(0xFFFF);
        u16(1);
        u16(unsigned(name.size()));
        expected += name;
    };
    // The record nests: the object's class, the whole counter setup, the base part, then the
    // object's own part. Each part starts with its own version word, here 1, so the order is part
    // of the format.
    cls("CDataSource_ScreenData");
    cls("CSequenceSetup");
    u32(1);
    for (unsigned v : {0u, 1u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 1u}) u32(v);
    for (const char* t : {"", "1", "", "10000000", ""}) str(t);
    cls("CDataSourceBase");
    u32(1);
    u32(0);
    u32(0);
    str("");
    str("Screen data");
    // The high bit marks a class already written, and 1 is its number as the first one in this
    // archive.
    u16(0x8001); // back-reference to the object's own class
    u32(1);
    str("12345678");
    EXPECT_EQ(bytes, expected);
}

TEST(DataSourceArchive, RoundTripOfEveryKind) {
    CDataSource_ScreenData screen;
    screen.set_value("Lot 7");
    screen.sequence().counter_on = 1;
    screen.sequence().custom_chars = "ACGT";
    screen.reserved_number = 5;
    screen.reserved_text = "r";
    auto back = loaded(stored(screen));
    auto* s = dynamic_cast<CDataSource_ScreenData*>(back.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->get_value(), "Lot 7");
    EXPECT_EQ(s->get_base_settings_text(), screen.get_base_settings_text());
    EXPECT_EQ(s->reserved_number, 5);
    EXPECT_EQ(s->reserved_text, "r");
    EXPECT_EQ(s->internal_name, "Screen data");

    CDataSource_DataBase db;
    db.set_value("Orders_CustID");
    db.set_current_value("C-17");
    db.reserved_text1 = "one";
    db.reserved_text2 = "two";
    // Assigning to back destroys the source loaded before, so the pointer s must not be used from
    // here on.
    back = loaded(stored(db));
    auto* d = dynamic_cast<CDataSource_DataBase*>(back.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->field_name, "Orders_CustID");
    EXPECT_EQ(d->get_current_value(), "C-17");
    EXPECT_EQ(d->reserved_text1, "one");
    EXPECT_EQ(d->reserved_text2, "two");

    CDataSource_Date date;
    date.set_layout(12);
    date.set_offset(-40);
    date.set_offset_unit(1);
    date.set_option(1);
    date.offset_on = 1;
    back = loaded(stored(date));
    // Checked with a fatal assertion because the static_cast below relies on this class.
    ASSERT_NE(dynamic_cast<CDataSource_Date*>(back.get()), nullptr);
    EXPECT_EQ(back->get_settings_text(), "[Date][12;-40,1,1]");
    EXPECT_EQ(static_cast<CDataSource_Date*>(back.get())->offset_on, 1);

    CDataSource_Time time;
    time.set_layout(19);
    time.set_offset_hours(-3);
    time.set_offset_minutes(15);
    time.offset_on = 1;
    back = loaded(stored(time));
    ASSERT_NE(dynamic_cast<CDataSource_Time*>(back.get()), nullptr);
    EXPECT_EQ(back->get_settings_text(), "[Time][19;1,-3,15,0]");

    TestObject barcode;
    barcode.name = "Barcode2";
    CDataSource_Label label;
    label.set_source_object(&barcode);
    back = loaded(stored(label));
    auto* l = dynamic_cast<CDataSource_Label*>(back.get());
    ASSERT_NE(l, nullptr);
    // Only the name of the followed object is stored. After loading the pointer is null, and it
    // has to be set again before the source gives any text.
    EXPECT_EQ(l->object_name, "Barcode2");
    EXPECT_EQ(l->get_source_object(), nullptr);
    // The name is taken from the followed object when storing, so a rename after set_source_object
    // still reaches the file.
    barcode.name = "Renamed";
    back = loaded(stored(label));
    EXPECT_EQ(static_cast<CDataSource_Label*>(back.get())->object_name, "Renamed");
}

TEST(DataSourceArchive, ListOfSourcesRoundTrip) {
    CDataSource_Manager m;
    add_screen(m, "A");
    CDataSourceBase* s = nullptr;
    m.insert_source(CDataSourceBase::kDate, -1, &s);
    add_screen(m, "B");
    platform::CArchive out(platform::CArchive::store);
    // The same function writes or reads depending on the mode of the archive, which keeps the two
    // directions in step.
    m.serialize_sources(out);
    CDataSource_Manager r;
    platform::CArchive in(out.GetBuffer(), "mem");
    r.serialize_sources(in);
    ASSERT_EQ(r.get_count(), 3);
    r.get_at(1, &s);
    // The date source in the middle shows that class and order survive, not just the number of
    // entries.
    EXPECT_EQ(s->get_kind(), 2);
    r.get_at(2, &s);
    EXPECT_EQ(s->get_text(), "B");
}

TEST(DataSourceArchive, VersionTwoInAnyPartIsRefused) {
    CDataSource_ScreenData s;
    const std::string good = stored(s);
    // Offsets of the three version words of the record.
    const std::size_t counter = 2 + 2 + 2 + 22 + 2 + 2 + 2 + 14;
    const std::size_t base = counter + 4 + 40 + (1 + 2 + 1 + 9 + 1) + (2 + 2 + 2 + 15);
    const std::size_t own = base + 4 + 4 + 4 + 1 + 12 + 2;
    for (std::size_t at : {counter, base, own}) {
        // Guards the computed offsets: the low byte of a version word must be 1 here. If the
        // layout changes, this fails instead of a wrong byte being altered.
        ASSERT_EQ(good[at], 1) << at;
        std::string bad = good;
        bad[at] = 2;
        platform::CArchive ar(bad, "mem");
        try {
            // The delete frees the object if reading wrongly succeeds; the failure is then
            // recorded because no exception left the block.
            delete ar.ReadObject(RUNTIME_CLASS(CDataSourceBase));
            ADD_FAILURE() << "version 2 accepted at " << at;
        } catch (const platform::CArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::CArchiveException::badSchema);
        }
    }
}
