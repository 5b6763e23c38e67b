#pragma once
// QR Code: always drawn by Glyphcast.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_QrCode : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_QrCode)
public:
    CBarcode_QrCode() = default;
    ~CBarcode_QrCode() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int) override {
        *flag = 1;
        return 0;
    }
    int filter_data(std::string data, std::string* out, const ObjectList&) override {
        *out = option + data;
        return 0;
    }
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }

    std::string option;
};

} // namespace printalk
