#pragma once
// EAN-8: its digits, cut or padded to the symbol's length; the add-on digits stay out of the record.
#include "printalk/CBarcode_EAN13.h"

namespace printalk {

class CBarcode_EAN8 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_EAN8)
public:
    CBarcode_EAN8() = default;
    ~CBarcode_EAN8() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }
    // The digits padded with "0" in front, or cut, to 7 digits (9 with "BIT2", 12 with "BIT5").
    int normalize_digits(std::string data, std::string* out) override;

    std::string addon;
};

} // namespace printalk
