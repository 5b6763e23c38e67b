#pragma once
// Printer field format: one barcode symbol (object kind 4): its position in millimetres
// from the label's bottom-left corner (rows up, columns right), bar widths and height, the
// readable-text settings, the data sources' settings texts, the symbology keyword and the
// symbology's option string ("Special"). One subclass per symbology, numbered by the barcode
// type index 0-23.
#include <cstdint>
#include <string>
#include <vector>

#include "zelmark/model/CLabelDynamicFieldFormatBase.h"

namespace zelmark {

class CDataSource_Manager;

class CBarcodeFieldFormatBase : public CLabelDynamicFieldFormatBase {
public:
    CBarcodeFieldFormatBase();
    ~CBarcodeFieldFormatBase() override;

    // The symbology's option string, written as the "Special" element.
    virtual std::string get_special() const;

    static const char* flag(std::int32_t v) { return v ? "1" : "0"; }

    std::string object_name;
    std::int32_t rotation = 0; // degrees: 0, 90, 180 or 270
    std::int32_t barcode_type = 0;
    std::string data_text;
    std::string code_set_sequence; // Code 128: one letter A, B or C per symbol character
    double narrow_bar_width = 0.0; // millimetres
    double wide_bar_width = 0.0;
    double bar_height = 0.0;
    std::int32_t readable_hidden = 0;
    double row_mm = 0.0;
    double column_mm = 0.0;
    double readable_column_mm = 0.0;
    double readable_row_mm = 0.0;
    double readable_font_size = 0.0;
    double readable_font_width = 0.0;
    std::string readable_font_name;
    std::uint8_t readable_font_charset = 0;
    std::int32_t readable_font_weight = 0;
    double dot_size = 0.0; // millimetres per printer dot
    std::int32_t reserved_int = 0;
    const CDataSource_Manager* data_sources = nullptr; // the object's; not owned
    std::int32_t readable_position = 0;                // 0 under the bars, else over them
    std::int32_t readable_align = 0;                   // 0 left, 1 right, 2 centre
    double readable_h_offset = 0.0;
    double readable_v_offset = 0.0;
    std::string readable_template;
    std::int32_t type_index = -1;
    std::string type_keyword;
    std::int32_t option_flag_a = 0; // show the start and stop characters
    std::int32_t option_flag_b = 0; // check-digit display; its sense is the filler's
    std::int32_t is_underline = -1;
    std::int32_t is_reverse = -1;
    std::int32_t is_strikeout = -1;
    std::int32_t has_judge_direction = 0;
    std::int32_t readable_center_column = 0; // whole millimetres
    std::int32_t readable_center_row = 0;
    std::vector<std::string> data_source_texts;
    std::vector<std::string> sequence_texts;
    std::int32_t readable_as_text = 1; // the readable line still goes as a separate printer text
    std::string readable_orig_msg;
    std::string readable_orig_msg_num;
    std::int32_t native_readable = 0; // the printer prints the readable line itself
};

} // namespace zelmark
