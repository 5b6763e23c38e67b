#pragma once
// Code 128 in a fixed code set or switching automatically; the record data starts with the code
// set letter of the start character and carries the printer's code changes ("&C" shift, "&D" to
// code set C, "&E" to B, "&F" to A) and the control bytes of code set A as the printer's letters
// for them (zelmark/export/dpl/DplBarcodeData.h).
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Code128 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Code128)
public:
    CBarcode_Code128() = default;
    ~CBarcode_Code128() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    // Drawn when the readable text is reversed, underlined or struck out (the record is written too).
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }
    // 103 (start A), 104 (B), 105 (C), or 0.
    int choose_start_code(int code_set, std::string data) override;
    int encode_data(std::string keyword, std::string data, std::string* codes, std::string* record_data) override;
    bool encodes_control_bytes() const override { return true; }

    // "CODESETA" 0, "CODESETB" 1, "CODESETC" 2, "AUTOSET" 3, "AUTOSETA" 4, else -1.
    static int code_set_number(const std::string& keyword);
};

} // namespace printalk
