#pragma once
// Code 93: the ASCII characters, always printed by the printer.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Code93 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Code93)
public:
    CBarcode_Code93() = default;
    ~CBarcode_Code93() override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }
};

} // namespace printalk
