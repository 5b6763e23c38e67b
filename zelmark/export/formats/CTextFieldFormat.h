#pragma once
// The printer field format of a text (object kind 3): font, position of the text origin and of the
// object's centre in millimetres (rows up from the label's bottom edge, columns from its left
// edge), and the settings texts of its data sources.
#include <cstdint>
#include <string>
#include <vector>

#include "zelmark/model/CLabelDynamicFieldFormatBase.h"

namespace zelmark {

class CTextFieldFormat : public CLabelDynamicFieldFormatBase {
public:
    CTextFieldFormat();
    ~CTextFieldFormat() override;

    std::int32_t text_version = 1;
    std::int32_t reserved_int = 0;
    std::int32_t is_strikeout = 0;
    std::int32_t is_underline = 0;
    std::int32_t is_reverse = 0;  // white on black
    std::int32_t rotation = 0;    // whole degrees, counter-clockwise
    std::int32_t font_weight = 0; // bold flag: non-zero asks for a bold printer font
    std::string font_name;
    std::uint8_t font_charset = 0;
    double font_size = 0.0;  // points
    double font_width = 0.0; // points
    double row_mm = 0.0;     // the text origin: the start of its base line
    double column_mm = 0.0;
    double center_row_mm = 0.0; // the object's centre
    double center_column_mm = 0.0;
    double text_height = 0.0; // view units
    std::string object_name;
    std::int32_t has_judge_direction = 0; // the writer's addresses include the label direction
    std::string readable_orig_msg;        // half the text box's width in whole millimetres
    std::string readable_orig_msg_num;    // byte length of the composed text
    std::vector<std::string> data_source_texts;
    std::vector<std::string> sequence_texts;
};

} // namespace zelmark
