#pragma once
// The ordered, owned list of one label object's data sources, and the composition of its text.
#include <array>
#include <memory>
#include <string>

#include "platform/archive/OwningList.h"
#include "zelmark/model/CDataSourceBase.h"

namespace zelmark {

class CFollowedObject;

// One row of the list as the data-source editors get it.
struct source_record {
    int kind = -1;
    int reserved_number = 0;
    CDataSourceBase* source = nullptr; // not owned
    std::string reserved_text;
    std::string display_name;
};

class CDataSource_Manager {
public:
    CDataSource_Manager();
    CDataSource_Manager(const CDataSource_Manager&) = delete;
    CDataSource_Manager& operator=(const CDataSource_Manager&) = delete;
    ~CDataSource_Manager();

    // The display text (editing, measuring, screen drawing).
    std::string get_text() const;
    // The text of a printed or previewed label: its print position and record.
    std::string get_print_text(const CLabelContext& label) const;
    // The text of a record, never stepped.
    std::string get_record_text(zelfeed::CAllDataBase_SQLite* db) const;

    int get_count() const { return static_cast<int>(sources.size()); }
    // 0 and the source at `index`, or 1 and null.
    int get_at(int index, CDataSourceBase** out) const;
    // A new source of `kind` (0-4) with its defaults, not in the list; another kind gives null.
    int create_source(int kind, int index, std::unique_ptr<CDataSourceBase>* out);
    // Creates a source of `kind` and inserts it before `index`; an index outside the list appends.
    int insert_source(int kind, int index, CDataSourceBase** out);
    // Puts a new source of `kind` at `index` when the source there is of another kind.
    int replace_source(int index, int kind, CDataSourceBase** out);
    void set_value_at(int index, const std::string& value);
    int remove_all();
    // Removes the source at `index` (nothing when outside the list).
    void remove_at(int index);
    // Exchanges the sources at two indexes (nothing when one is outside the list).
    void swap_at(int a, int b);
    // Replaces the sources by clones of the other's and copies its three reserved texts.
    void copy_from(const CDataSource_Manager& other);
    // Points every label-object-string source that shows `from` at `to`.
    void follow_replacement(const CFollowedObject* from, CFollowedObject* to);
    int has_serial_source(int* out) const;
    int get_source_list(std::unique_ptr<source_record[]>* rows, int* count) const;

    // The list in the framework's object-list form (count, then each source as an object);
    // loading replaces the sources.
    void serialize_sources(platform::CArchive& ar);

    // The three reserved texts (0-2): copied with the list, never stored; kept once one is set.
    const std::string& reserved_text(int index) const;
    void set_reserved_text(int index, std::string text);

    platform::OwningList<CDataSourceBase> sources;

private:
    std::unique_ptr<std::array<std::string, 3>> reserved_;
};

} // namespace zelmark
