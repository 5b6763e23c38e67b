/*
 * Declares the dialog page that edits how a barcode's readable text is shown. The page keeps the
 * current symbology and one comparison record per displayed property, and private helpers build
 * the option controls and write values to a barcode. The base class reaches it through virtual
 * overrides, while the click handlers and read accessors are public.
 */
#pragma once
// The "Readable" page: whether a linear barcode's human-readable line is shown, its side, its
// alignment and offsets, the special options of the symbology and the readable template, for
// one barcode, several barcodes or the default barcode. The barcode page tells it the symbology
// it shows; OK writes it after the barcode page.
#include <array>
#include <string>

#include "zelmark/properties/CPropertyPage.h"

// These types are used here as pointers, so declarations are enough; code that calls into the
// widgets must include the Qt headers itself.
class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace zelmark {

class CBarcodeBase;
class CLineNumberEdit;

namespace options {
struct ReadableControl;
}

class CReadableProperty : public CPropertyPage {
public:
    // The values are not one continuous run: 1049, 1050 and 1056 are absent and IDC_ALIGNMENT is
    // 1392, so a loop from 1046 to 1061 would miss the alignment list.
    enum Control {
        IDC_COMPLETELY = 1046,
        IDC_NONE = 1047,
        IDC_BY_SOURCE = 1048,
        IDC_SIDE = 1051,
        IDC_V_OFFSET = 1052,
        IDC_ALIGNMENT = 1392,
        IDC_H_OFFSET = 1053,
        IDC_OPTIONS = 1054,
        IDC_TEMPLATE_BOX = 1055,
        IDC_TEMPLATE = 1057,
        IDC_SIDE_LABEL = 1058,
        IDC_ALIGN_LABEL = 1059,
        IDC_V_LABEL = 1060,
        IDC_H_LABEL = 1061,
    };

    // One displayed property compared over the barcodes.
    struct CommonValue {
        int all_same = 0;
        int hide_choice = 0;
        int int_value = 0;
        // Stored as float: 0.1 widened back to double becomes about 0.1000000015, so an exact
        // comparison with a double such as m_shown_h_offset would fail.
        float first_offset = 0;
        std::string saved_text;
    };
    // The values index m_records. kRecords comes last and equals 6, the array size, so it must
    // stay last and is not a valid argument for record().
    enum Record { kTemplate, kPosition, kAlignment, kHOffset, kVOffset, kVisibility, kRecords };

    CReadableProperty();

    int page_kind() const override { return kReadable; }
    int controller_kind() const override { return 4; }
    int apply(CCommand* step) override;
    void set_symbology(int type) override;

    static int options_template(int type);
    static bool is_two_dimensional(int type);
    static bool is_ean_upc(int type);

    void show_one(CBarcodeBase* b);
    void show_several();
    void on_none_clicked();
    void on_completely_clicked();
    void on_template_clicked();
    void on_option_clicked(int id);
    void on_split_digits_clicked();

    int symbology() const { return m_symbology; }
    // Returns a reference into the page without a range check; it is valid for as long as the page
    // exists.
    const CommonValue& record(Record r) const { return m_records[r]; }
    QAbstractButton* completely_button() const { return m_completely; }
    QAbstractButton* none_button() const { return m_none; }
    QComboBox* side_list() const { return m_side; }
    QComboBox* alignment_list() const { return m_alignment; }
    CLineNumberEdit* v_offset_edit() const { return m_v_offset; }
    CLineNumberEdit* h_offset_edit() const { return m_h_offset; }
    QAbstractButton* option_box(int id) const;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroyWindow() override;

private:
    void build_options(int type);
    void apply_symbology_defaults(int type);
    void set_position_group_enabled(bool on);
    void disable_alignment_controls();
    void show_fixed(const options::ReadableControl& control);
    void write_common(CBarcodeBase& b, int count);
    void write_options(CBarcodeBase& b);
    CBarcodeBase* replacement() const;

    int m_initialised = -1;
    // -1 means that no symbology has been stored yet, and symbology() returns it as it is.
    int m_symbology = -1;
    int m_options_apply = 1;
    int m_selected_count = 0;
    int m_template_ticked = 0;
    double m_shown_h_offset = 0;
    std::array<CommonValue, kRecords> m_records{};

    // The control pointers start as null and the accessors pass them on unchecked, so a caller
    // must wait until the controls exist.
    QAbstractButton* m_completely = nullptr;
    QAbstractButton* m_none = nullptr;
    QAbstractButton* m_template_box = nullptr;
    QLineEdit* m_template = nullptr;
    QComboBox* m_side = nullptr;
    QComboBox* m_alignment = nullptr;
    CLineNumberEdit* m_v_offset = nullptr;
    CLineNumberEdit* m_h_offset = nullptr;
};

} // namespace zelmark
