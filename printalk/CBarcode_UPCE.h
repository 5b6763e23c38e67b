#pragma once
// UPC-E: six digits in the record, after the number system and the zero suppression of the
// 6-digit or 11-digit form.
#include "printalk/CBarcode_UPCA.h"

namespace printalk {

class CBarcode_UPCE : public CBarcode_UPCA {
    DECLARE_DYNAMIC(CBarcode_UPCE)
public:
    CBarcode_UPCE() = default;
    ~CBarcode_UPCE() override;
    // The number-system digit, then the add-on keyword and the form keyword from Special.
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int normalize_digits(std::string data, std::string* out) override;

    std::string own_addon, form, number_system;
};

} // namespace printalk
