#pragma once
// The ordered data sources of one text or barcode; its value is their texts joined in order.
#include <memory>
#include <string>
#include <vector>

#include "printalk/CDataSourceBase.h"
#include "printalk/CPrint_ControlInfo.h"

namespace printalk {

class CDataSource_Manager {
public:
    CDataSource_Manager() = default;
    virtual ~CDataSource_Manager();
    CDataSource_Manager(const CDataSource_Manager&) = delete;
    CDataSource_Manager& operator=(const CDataSource_Manager&) = delete;

    // Each composition hands control_info to every source before asking it.
    std::string get_print_text(const ObjectList& objects);
    std::string get_text();
    std::string get_value_text(const ObjectList& objects);
    // 1 when a source counts (the first that does ends the search).
    int has_counter(int* flag);

    std::vector<std::unique_ptr<CDataSourceBase>> sources;
    CPrint_ControlInfo control_info;
};

} // namespace printalk
