#pragma once
// The two-digit add-on of an EAN/UPC symbol: the last 2 digits of its main symbol's data.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_EANUPC_2digit : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_EANUPC_2digit)
public:
    CBarcode_EANUPC_2digit() = default;
    ~CBarcode_EANUPC_2digit() override;
    // The main symbol's name from Special.
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }

    std::string related_name;
    std::int32_t unused = 0;
};

} // namespace printalk
