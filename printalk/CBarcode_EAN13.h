#pragma once
// EAN-13: its digits, cut or padded to the symbol's length; the add-on digits stay out of the record.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_EAN13 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_EAN13)
public:
    CBarcode_EAN13() = default;
    ~CBarcode_EAN13() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }
    // The digits padded with "0" in front, or cut, to 12 digits (14 with "BIT2", 17 with "BIT5").
    int normalize_digits(std::string data, std::string* out) override;

    std::string addon;
};

} // namespace printalk
