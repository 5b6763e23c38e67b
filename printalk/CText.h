#pragma once
// A text of the label: one DPL text record in a resident printer font, or, when the printer cannot
// render it (a Windows face, a turned text, underline, strike-out or white on black), drawn into
// the label bitmap.
#include <string>

#include "printalk/CTextBarcodeBase.h"

namespace printalk {

class CBarcode;

class CText : public CTextBarcodeBase {
    DECLARE_DYNAMIC(CText)
public:
    CText(std::string sub_type = {}, std::string relation_barcode_name = {});
    ~CText() override;

    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    // 0 when FontName is a printer font (its leading number is not 0, it is "0", or it starts
    // with ESC), else 1.
    int needs_bitmap(int* flag, int dpi) override;
    virtual int draw_into_bitmap(platform::CDC* dc, int dpi, int width_mm, int height_mm, int direction,
                                 const ObjectList& objects);
    // The record of the current label into `out`; 0, or 1 after an error shown in the box.
    virtual int build_record(std::string& out, const ObjectList& objects, int dpi, int width_mm, int height_mm);

    // Each "?" of the template takes the next character of the text; the rest of the text follows.
    static std::string apply_template(const std::string& text, const std::string& templ);
    // The column that keeps the text's centre at ReadableCenterColumnAddress for this label's text.
    void recentre_column(const ObjectList& objects, int dpi);
    // Whether the text goes into the label bitmap; a style flag or a turn rewrites RotationAngle
    // as degrees ("2*" -> "270", "3*" -> "180", "4*" -> "90") for the rest of the job.
    bool goes_as_bitmap(int dpi);
    // The print data of the current label (UTF-8), blanks removed at both ends.
    std::string print_text(const ObjectList& objects);
    // The barcode that RelationBarcodeName names, when the first object of that name is one.
    CBarcode* related_barcode(const ObjectList& objects) const;
    // Whether the first object named RelationBarcodeName exists and is not a barcode.
    bool related_is_not_barcode(const ObjectList& objects) const;

    std::string FontName; // Base64-decoded
    std::string FontCharSet, FontSize, FontWidth, Hexp, ReadableColumnAddress, ReadableOrigMsg, ReadableOrigMsgNum,
        PrintData, ReadableRowAddress, RotationAngle, Vexp, PrintDataPrefix, IsReverse, IsUnderLine, IsStrikeOut,
        SubType, RelationBarcodeName, ReadableCenterRowAddress, ReadableCenterColumnAddress;

protected:
    bool style_or_turn() const;
    void rewrite_rotation();
    // Draws `text` (UTF-8) with the text's font at (x, y) dots with the given alignment.
    void draw_text_at(platform::CDC* dc, const std::string& text, int x, int y, int angle, int dpi, unsigned align);
};

} // namespace printalk
