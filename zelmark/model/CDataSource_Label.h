#pragma once
// Data source of kind 4: the composed text of another text or barcode object of the label.
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/model/CFollowedObject.h"

namespace zelmark {

class CDataSource_Label : public CDataSourceBase {
    DECLARE_SERIAL(CDataSource_Label)
public:
    // The text of a followed object that is deleted.
    static const char* const kEmptyPlaceholder;

    CDataSource_Label();
    ~CDataSource_Label() override;

    void Serialize(platform::CArchive& ar) override;
    // The followed object's text for the label's record, stepped by this source's counter.
    std::string get_print_text(const CLabelContext& label) const override;
    std::string get_text() const override;
    std::string get_record_text(zelfeed::CAllDataBase_SQLite* db) const override;
    // Writes the value into the followed object (barcode data text or text).
    void set_value(const std::string& value) override;
    int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const override;
    int copy_from(const CDataSourceBase& other) override;
    std::string get_settings_text() const override;

    int set_source_object(CFollowedObject* object) {
        source_object = object;
        return 0;
    }
    CFollowedObject* get_source_object() const { return source_object; }

    std::uint32_t class_version = 1;
    CFollowedObject* source_object = nullptr; // not owned
    std::string object_name;                  // as last saved or loaded

private:
    template <class F> std::string compose_followed(F&& compose) const;
};

} // namespace zelmark
