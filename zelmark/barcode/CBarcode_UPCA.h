#pragma once
// UPC-A, the base of the EAN/UPC family: the add-on kind and layout, the add-on member it owns,
// and the placement of the outer readable digits.
#include <memory>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"

namespace zelmark {

class CBarcode_UPCA : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_UPCA)
public:
    enum { kNoAddon = 0, kAddon2 = 1, kAddon5 = 2 };

    CBarcode_UPCA();
    ~CBarcode_UPCA() override;

    // The barcode record, the own part, then the record of the add-on member `addon_kind` names.
    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    void take_device_fonts(const FontList& fonts) override;
    int get_module_count() override { return modules(); }
    // 113, 138 or 165 modules by the add-on kind, quiet zones included.
    virtual int modules() const { return module_count_of({113, 138, 165}); }
    // The encodable text of the data text `*data`: the eleven data digits, then the add-on digits.
    // A form read from the data text itself shortens it.
    virtual std::string filter(std::string* data) const;
    int filter_data() override {
        layout.encodable_text = filter(&layout.data_text);
        return 0;
    }
    std::string filtered_text(const std::string& data) const override {
        std::string d = data;
        return filter(&d);
    }
    // The common measures, the guard extension and the symbol's width with its add-on.
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;
    // The base procedure with the layouts that know the add-on's readable text.
    int update_handles(double zoom, int scale_flag) override;
    // The same for a layout value: the marks enclose the add-on's text and the lengthened guard
    // bars as the add-on layout places them.
    int layout_handle(const CBarcodeLayout& layout, int handle, double zoom, CHandleLayout* out) const override;
    // With the add-on member's layout, which the view's drawing lays out in place.
    // The add-on's laid-out state of `addon` into `layout`.
    static void record_addon(const CBarcodeBase& addon, CBarcodeLayout* layout);
    // The twelve digits of the symbol in their groups; add-on digits are the member's.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent, double narrow) const override;

    // The base layout of handle 1-9 without the scale flag, its mark moved to enclose the
    // add-on's text and the lengthened guard bars.
    virtual int layout_at_handle_addon(int handle, double zoom, CHandleLayout* out);
    int layout_at_handle7_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle8_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle9_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle1_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle2_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle3_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle4_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);
    int layout_at_handle6_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my);

    // The number of add-on digits `addon_kind` asks for: 0, 2 or 5.
    int addon_digits() const;

    std::uint32_t upca_version = 1;
    int addon_kind = 0;
    int addon_layout = 0;
    std::unique_ptr<CBarcode_EANUPC_2digit> addon2;
    std::unique_ptr<CBarcode_EANUPC_5digit> addon5;
    int outer_digits_in_quiet_zone = 1;
    int outer_digits_small = 0;

protected:
    // The data digits before the add-on digits (the check digit is not among them).
    virtual int data_digit_count() const { return 11; }
    // The module count of the symbol for the add-on kind, from {none, 2-digit, 5-digit}.
    int module_count_of(const int (&counts)[3]) const;

private:
    // Where the marks of the top (row 0) or bottom (row 2) edge stand across the reading
    // direction from the origin, for the measures `m` and the side of a 2-digit add-on's text
    // (kBelow, kAbove; -1 without a 2-digit add-on).
    double addon_mark_across(const CBarcodeMeasures& m, int row, int addon2_side) const;
    // That side as the object's 2-digit add-on holds it.
    int addon2_side() const { return addon2 ? addon2->readable_position : -1; }
};

} // namespace zelmark
