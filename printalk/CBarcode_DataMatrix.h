#pragma once
// Data Matrix ECC 200: a printer record for square symbols (a fixed size or the automatic square
// size, which is found for each label's data) of texts in code page 936, otherwise drawn by
// Glyphcast (the record carries no ECI).
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_DataMatrix : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_DataMatrix)
public:
    CBarcode_DataMatrix() = default;
    ~CBarcode_DataMatrix() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int dpi) override;
    // The option text with the symbol's size, then the data; 1 and empty when the symbology refuses
    // the label's text (the symbol the printer would make of it).
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int filter_record_data(std::string data, std::string* out, Refusal* refused, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }

    std::string last_six() const { return Special.size() > 6 ? Special.substr(Special.size() - 6) : Special; }

    std::string option;
};

} // namespace printalk
