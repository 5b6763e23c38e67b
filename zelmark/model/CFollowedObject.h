#pragma once
// What a label-object-string source needs of the label object it follows. The label objects
// (texts, barcodes) implement it.
#include <string>

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CDataSource_Manager;

class CFollowedObject {
public:
    virtual ~CFollowedObject() = default;

    virtual std::string followed_name() const = 0;
    // The object kind code (3 text, 4 barcode).
    virtual int followed_kind() const = 0;
    // The soft-deleted flag, and the flag a barcode controller sets on the barcode it works on.
    virtual bool followed_deleted() const = 0;
    virtual bool followed_controller_hidden() const = 0;
    // The object's own data-source list.
    virtual CDataSource_Manager& followed_sources() = 0;
    // The composed text of that list, on the screen and for a record of the database set.
    virtual std::string followed_text() const = 0;
    virtual std::string followed_record_text(zelfeed::CAllDataBase_SQLite* db) const = 0;
    // A barcode takes a written value as its data text, a text as its composed text. Each answers
    // false when the object is not of that class.
    virtual bool set_followed_data_text(const std::string& value) {
        (void)value;
        return false;
    }
    virtual bool set_followed_text(const std::string& value) {
        (void)value;
        return false;
    }
};

} // namespace zelmark
