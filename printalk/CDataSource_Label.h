#pragma once
// The value of another text or barcode of the label, found by its name; it may count. A source
// whose chain of followed objects leads back to itself gives an empty text and does not vary.
#include "printalk/CDataSourceBase.h"

namespace printalk {

class CDataSource_Manager;

class CDataSource_Label : public CDataSourceBase {
    DECLARE_DYNAMIC(CDataSource_Label)
public:
    CDataSource_Label();
    ~CDataSource_Label() override;

    // Finds the followed object (a text or barcode of that name) and asks its sources.
    int uses_database(const ObjectList& objects) override;
    std::string get_print_text(const ObjectList& objects) override;
    std::string get_text() override;
    std::string get_value_text(const ObjectList& objects) override;
    void parse_settings(const std::string& settings) override { followed_name = settings; }

    // Whether following the objects from this source comes back to it.
    bool in_cycle(const ObjectList& objects) const;
    // The data sources of the first text or barcode of that name; none when the first object of
    // the name is not one.
    static CDataSource_Manager* find_followed(const ObjectList& objects, const std::string& name);

    std::string followed_name;
    CDataSource_Manager* followed = nullptr; // the followed object's data sources

private:
    bool cyclic_ = false; // found by the last uses_database
};

} // namespace printalk
