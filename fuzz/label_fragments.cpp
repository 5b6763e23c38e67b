// Fragments of a label file as a document reads them one after the other: the database set (of
// either kind) and the data-source lists of the label's objects. The first byte says which
// fragments follow; what loads is worked on the way the program does without outside databases
// (copies, names, joins, the cache's query text, composed texts) and must store back the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/archive/Archive.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/rules/CClock.h"

namespace {

using platform::CArchive;

template <class Set> void work_on_set(Set& set) {
    std::vector<std::string> aliases;
    for (const auto& db : set.database_list) {
        if (!db) continue;
        aliases.push_back(db->get_database_alias());
        db->get_database_subtypeascii();
        db->get_source_for_template();
        std::vector<std::string> joins;
        db->get_join_for_template(joins);
        for (const auto& t : db->tables) db->get_fieldlist_for_template(t.get());
    }
    set.GetEachDatabaseCount();
    for (const auto& a : aliases) {
        set.GetEachDataBase_Base(a);
        std::string out;
        set.modify_database_name(a, out);
        set.modify_table_name(a, &out);
        set.modify_table_name_to_field(a, &out);
    }
    set._judge_join_condition_is_rounded();
    Set copy;
    set.copy(&copy);
}

template <class Set> bool set_round_trip(Set& set) {
    CArchive first(CArchive::store);
    set.Serialize(first);
    CArchive back(first.GetBuffer(), "fuzz");
    Set again;
    again.Serialize(back);
    CArchive second(CArchive::store);
    again.Serialize(second);
    return back.BytesLeft() == 0 && second.GetBuffer() == first.GetBuffer();
}

void work_on_sources(zelmark::CDataSource_Manager& m) {
    m.get_text();
    m.get_record_text(nullptr);
    for (int label = 0; label < 3; ++label) {
        zelmark::CPrint_info p;
        p.set_job_position(label, 1, 3);
        zelmark::CPrint_ControlInfo positions;
        positions.RemoveAll();
        positions.flag = 0;
        positions.Add(p);
        m.get_print_text(zelmark::CLabelContext{&positions, nullptr});
    }
    int serial = 0;
    m.has_serial_source(&serial);
    std::unique_ptr<zelmark::source_record[]> rows;
    int count = 0;
    m.get_source_list(&rows, &count);
    zelmark::CDataSource_Manager copy;
    copy.copy_from(m);
    copy.get_text();
}

bool sources_round_trip(zelmark::CDataSource_Manager& m) {
    CArchive first(CArchive::store);
    m.serialize_sources(first);
    CArchive back(first.GetBuffer(), "fuzz");
    zelmark::CDataSource_Manager again;
    again.serialize_sources(back);
    CArchive second(CArchive::store);
    again.serialize_sources(second);
    return back.BytesLeft() == 0 && second.GetBuffer() == first.GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    static bool once = (zelmark::CClock::set_fixed(zelmark::CClock::make(2026, 3, 5, 14, 5, 9)), true);
    (void)once;
    fuzz::Input in(data, size);
    // Bit 0: the set of the older kind; bits 1-2: how many source lists follow it.
    const std::uint8_t layout = in.byte();
    CArchive ar(in.rest(), "fuzz");
    zelfeed::CAllDataBase_SQLite set;
    zelfeed::CAllDataBase jet_set;
    std::vector<std::unique_ptr<zelmark::CDataSource_Manager>> lists;
    try {
        if (layout & 1) jet_set.Serialize(ar);
        else set.Serialize(ar);
        for (int i = 0; i < ((layout >> 1) & 3); ++i) {
            lists.push_back(std::make_unique<zelmark::CDataSource_Manager>());
            lists.back()->serialize_sources(ar);
        }
    } catch (...) {
        fuzz::note("refused");
        return 0; // a refused file
    }
    fuzz::note("loaded");
    if (layout & 1) {
        if (!set_round_trip(jet_set)) __builtin_trap();
        work_on_set(jet_set);
    } else {
        if (!set_round_trip(set)) __builtin_trap();
        work_on_set(set);
        std::string select, count;
        set.setup_sql(&select, &count);
    }
    for (auto& m : lists) {
        if (!sources_round_trip(*m)) __builtin_trap();
        work_on_sources(*m);
    }
    return 0;
}
