/*
 * Turns a request's page mask into the tabs of a property sheet and runs that sheet modally.
 * fill_sheet makes each page, hands it its target, label bounds and controllers, and only then
 * adds it as a tab, so the tab order is the order of the add calls. run_property_sheet fills the
 * sheet under a guard, shows it if at least one tab was added, and deletes the pages in every
 * case.
 */
#include "zelmark/properties/CPropertySheetRunner.h"

#include <algorithm>

#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CDrawPropertySheet.h"
#include "zelmark/properties/CPropertyPage.h"

namespace zelmark {

namespace {

// These two bits describe the barcodes of the selection and name no object kind of their own.
constexpr int kTwoDimensional = 0x1, kLinear = 0x2;
constexpr int kBarcode = 0x100, kLine = 0x200, kEllipse = 0x400, kRectangle = 0x800, kText = 0x1000, kPicture = 0x2000;

} // namespace

bool CPropertySheetRunner::fill_sheet(CDrawPropertySheet& sheet, CPropertySheetRequest& r) {
    const int mask = r.request.pages;
    const int mode = r.source;
    CCtrlNameAddressRef* table = r.table;
    auto ctl = [&](int kind_code) { return table ? table->get_by_index(kind_code) : nullptr; };
    CCtrlDrawBase* barcodes = ctl(CDrawBase::kBarcode);
    CCtrlDrawBase* texts = ctl(CDrawBase::kText);
    // The canvas leaves the data page out when the reference object is neither barcode nor text.
    const bool data_page = std::any_of(r.pages.begin(), r.pages.end(), [](const CPropertyPageSpec& p) {
        return p.page_kind == CPropertyPage::kDatasource;
    });
    std::vector<CCtrlDrawBase*> present;
    for (int code : {CDrawBase::kBarcode, CDrawBase::kText, CDrawBase::kLine, CDrawBase::kRectangle,
                     CDrawBase::kEllipse, CDrawBase::kImage}) {
        // Indexed by kind code, so the entries have to follow the CDrawBase codes, not the order
        // of the loop above.
        static constexpr int bits[] = {kLine, kRectangle, kEllipse, kText, kBarcode, kPicture};
        if ((mask & bits[code]) && ctl(code)) present.push_back(ctl(code));
    }
    auto make = [&](int kind, CCtrlDrawBase* controller) {
        CPropertyPage* p = sheet.create_page(kind, controller, mode);
        if (p) {
            p->set_property_target(r.request.target_kind, r.request.target);
            p->set_label_bounds(r.label.cx, r.label.cy, r.margin.cx, r.margin.cy);
        }
        return p;
    };
    bool any = false;
    auto add = [&](CPropertyPage* p) {
        if (!p) return;
        sheet.AddPage(p);
        any = true;
    };
    if (mask & kBarcode) {
        sheet.set_default_barcode(r.request.target);
        CPropertyPage* barcode = make(CPropertyPage::kBarcode, barcodes);
        if (auto* b = dynamic_cast<CBarcodeProperty*>(barcode)) b->fill_module_sizes(r.dot_mm);
        add(barcode);
        // Made for any barcode selection, but given a tab only when a linear one is present. With
        // mask 0x101 (barcode, two-dimensional) the readable and font pages exist without a tab,
        // while the barcode, position and regular pages get theirs.
        CPropertyPage* readable = make(CPropertyPage::kReadable, barcodes);
        if (mask & kLinear) add(readable);
    }
    if (mask & (kBarcode | kText)) {
        CPropertyPage* font = make(CPropertyPage::kFont, nullptr);
        CPropertyPage* data = data_page ? make(CPropertyPage::kDatasource, barcodes) : nullptr;
        std::vector<CCtrlDrawBase*> served;
        if ((mask & kBarcode) && barcodes) served.push_back(barcodes);
        if ((mask & kText) && texts) {
            // Made without a tab of its own here.
            make(CPropertyPage::kText, nullptr);
            served.push_back(texts);
        }
        if (font) font->set_kind_controllers(served);
        if (data) data->set_kind_controllers(served);
        if (mask & (kLinear | kText)) add(font);
        add(data);
    }
    if (mask & kLine) add(make(CPropertyPage::kLine, ctl(CDrawBase::kLine)));
    if (mask & kEllipse) add(make(CPropertyPage::kEllipse, ctl(CDrawBase::kEllipse)));
    if (mask & kRectangle) add(make(CPropertyPage::kRectangle, ctl(CDrawBase::kRectangle)));
    if (mask & kPicture) add(make(CPropertyPage::kPicture, ctl(CDrawBase::kImage)));
    // True as soon as one object kind bit is set: 0x101 leaves 0x100, while 0x3 alone leaves
    // nothing.
    if (mask & ~(kTwoDimensional | kLinear)) {
        CPropertyPage* position = make(CPropertyPage::kPosition, nullptr);
        CPropertyPage* regular = make(CPropertyPage::kRegular, nullptr);
        for (CPropertyPage* p : {position, regular})
            if (p) p->set_kind_controllers(present);
        add(position);
        add(regular);
    }
    return any;
}

void CPropertySheetRunner::run_property_sheet(CPropertySheetRequest& r) {
    CDrawPropertySheet sheet(r.caption, r.undo_manager, r.table, r.view, 0, *m_dialogs, *m_data_sources);
    sheet.on_default_replaced = [&r](CDrawBase* old_object, CDrawBase* replacement) {
        // Keeps the request pointing at the live default object after the sheet swaps it, before
        // the caller's own hook hears of the swap.
        if (r.request.target == old_object) r.request.target = replacement;
        if (r.replace_target) r.replace_target(old_object, replacement);
    };
    bool filled = false;
    // A failure half-way counts as not filled, so an incomplete sheet is not shown.
    if (!CGlobal::guard(0x3BC, [&] { filled = fill_sheet(sheet, r); })) filled = false;
    if (filled) {
        CDrawPropertySheet::set_running(&sheet);
        sheet.run_modal("CDrawPropertySheet");
        CDrawPropertySheet::set_running(nullptr);
        sheet.DestroyWindow();
    }
    // Outside the test above, so that pages made before a failure are deleted as well.
    sheet.delete_pages();
}

} // namespace zelmark
