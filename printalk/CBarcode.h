#pragma once
// A barcode of the label: one DPL bar code record, or, when the printer cannot print the
// symbology with its options, drawn into the label bitmap by Glyphcast. The symbology classes
// replace the operations that clean their data, add check characters, encode code sets, form the
// readable text and decide between record and bitmap.
#include <cstdint>
#include <string>

#include "printalk/CTextBarcodeBase.h"

namespace printalk {

class CBarcode : public CTextBarcodeBase {
    DECLARE_DYNAMIC(CBarcode)
public:
    CBarcode() { kind = kBarcode; }
    ~CBarcode() override;

    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;

    virtual int get_check_character(std::string* out, std::string data);
    virtual int has_start_stop() { return 0; }
    // The printable data of `data` (code-page-936 bytes); base: unchanged.
    virtual int filter_data(std::string data, std::string* out, const ObjectList& objects);
    // The printable data of the printer's record, as filter_data, or, when the symbology refuses
    // the data, 1 with `refused` saying which and why: such data goes to the printer in no record.
    // Base: filter_data, which refuses nothing.
    virtual int filter_record_data(std::string data, std::string* out, Refusal* refused, const ObjectList& objects);
    // The readable text of `data` (code-page-936 bytes); base: unchanged.
    virtual int get_readable_text(std::string data, std::string* out, const ObjectList& objects);
    // Where Glyphcast says the readable text starts (four-digit hundredths of an inch); the outputs
    // stay when it cannot say.
    virtual int get_readable_start(std::string* row, std::string* column, int dpi, int width_mm, int height_mm);
    virtual int choose_start_code(int code_set, std::string data);
    // The record data of the printable data; base: unchanged.
    virtual int encode_data(std::string keyword, std::string data, std::string* codes, std::string* record_data);
    // True when the record data writes the data's control bytes (and DEL) in a form of its own: they
    // reach filter_data. Otherwise they are left out of the data first, so a record never carries one.
    virtual bool encodes_control_bytes() const { return false; }
    virtual int normalize_digits(std::string data, std::string* out);
    // Turns RotationAngle, RowAddress and ColumnAddress for the label direction when
    // HasJudgeDirection holds "1".
    virtual int apply_label_direction(int dpi, int direction, int width_mm, int height_mm);

    // The record of the current label; empty when there is none (a linear bar code of height 000,
    // data the symbology refuses: `refused`, when given, then says which and why).
    std::string build_record(const ObjectList& objects, Refusal* refused = nullptr);
    // The drawing through Glyphcast with `key`, when needs_bitmap (or `force`) says so; `refused`
    // (when given) takes Glyphcast's refusal of the data.
    int draw_with_glyphcast(platform::CDC* dc, const LabelParams& params, int* drawn, Refusal* refused,
                            const ObjectList& objects, const std::string& key, bool force = false);
    // The data of the current label composed from the sources, blanks removed at both ends.
    virtual std::string compose_print_data(const ObjectList& objects);
    bool two_dimensional() const;

    // 0-9 give "0"-"9", 10-24 "A"-"O", anything else a blank.
    static char digit_char(int value);
    // Thousands, hundreds, tens and units through digit_char.
    static std::string four_digits(int value);
    // The character at `pos` of `s`, or 0 when `s` is shorter.
    static char at(const std::string& s, std::size_t pos) { return pos < s.size() ? s[pos] : '\0'; }

    std::string BarcodeHeight, BarcodeType, ColumnAddress, NarrowBarWidth, print_data, RotationAngle, RowAddress,
        WideBarWidth, postal_option, Special, ReadableAlign, ReadablePosition, code_set, ReadableFontName,
        ReadableFontSize, ReadableHOffset, ReadableVOffset, ReadableTemplate, IsUnderLine, IsStrikeOut, IsReverse;
    std::int32_t row_correction = 0;
    std::string option1, option2, option3;
};

} // namespace printalk
