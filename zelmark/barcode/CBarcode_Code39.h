#pragma once
// Code 39: the 43 data characters and '*', an optional modulo-43 check character, and start and
// stop characters that may be taken from the data.
#include <utility>

#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_Code39 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Code39)
public:
    CBarcode_Code39();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override;
    int get_data_length(int* out) override;
    // The readable form with the check character.
    std::string readable_line_of(std::string encodable) const override {
        return readable_form(std::move(encodable), true);
    }
    // The object's narrow width is kept in thousandths of a millimetre.
    void settle_sizes() override { narrow_width_mm = thousandths(narrow_width_mm); }
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;
    // The symbol characters the encodable text takes.
    virtual int encoded_length(const std::string& encodable) const;

    // 1 for the characters Code 39 carries (the 43 data characters and '*'), else 0.
    virtual int is_valid_char(char c) const;
    // Adds the character's modulo-43 value to the sum ('*' and other characters add 0).
    static void add_check_value(char c, int* sum);
    // The Code 39 character of a value 0-42; other values leave `out` as it is.
    static void value_to_char(int value, char* out);
    // The modulo-43 value of a character, -1 for one outside the 43.
    static int char_value(char c);

    std::uint32_t record_version = 1;
    int check_mode = 0;
    int code39_switching = 1;

    // With `check`, the text followed by its check character (unless hidden), then the start and
    // stop decorations of the readable line.
    std::string readable_form(std::string text, bool check) const {
        return readable_form(std::move(text), check, layout.data_text);
    }
    // The same for a layout of the data text `data`.
    std::string readable_form(std::string text, bool check, const std::string& data) const;

protected:
    // The start and stop characters the symbol adds beyond its text (0, 1 or 2).
    int added_start_stop() const { return added_start_stop(layout.data_text); }
    int added_start_stop(const std::string& data) const;
};

} // namespace zelmark
