/*
 * Builds the property pages into fixed slots, names their tabs and, on OK, has the pages write
 * their values into the objects in a set order. The slots own the pages while the base sheet only
 * lists them, so a page has to leave that list before it is deleted. The apply mode last given to
 * create_page steers the run: with 0 there is no undo step, no recorded opening state and no
 * refitting of texts. OnInitDialog records the geometry of the selection, and DestroyWindow writes
 * it back unless OnOK has set m_busy.
 */
#include "zelmark/properties/CDrawPropertySheet.h"

#include <QKeyEvent>
#include <cstring>
#include <map>

#include "platform/errors/ErrorCode.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CEllipseProperty.h"
#include "zelmark/properties/CFontProperty.h"
#include "zelmark/properties/CImageProperty.h"
#include "zelmark/properties/CLineProperty.h"
#include "zelmark/properties/CPositionProperty.h"
#include "zelmark/properties/CPropertyPage.h"
#include "zelmark/properties/CReadableProperty.h"
#include "zelmark/properties/CRectangleProperty.h"
#include "zelmark/properties/CRegularProperty.h"
#include "zelmark/properties/CTextProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace {

// The slots in their order, by the page kind they hold.
constexpr int kSlotKinds[CDrawPropertySheet::kSlots] = {
    CPropertyPage::kBarcode,   CPropertyPage::kDatasource, CPropertyPage::kReadable, CPropertyPage::kEllipse,
    CPropertyPage::kFont,      CPropertyPage::kPicture,    CPropertyPage::kLine,     CPropertyPage::kPosition,
    CPropertyPage::kRectangle, CPropertyPage::kRegular,    CPropertyPage::kText};

// The result indexes both kSlotKinds and m_slots. An unknown kind gives -1, which callers must
// test before they cast it to an unsigned index.
int slot_of(int kind) {
    for (int i = 0; i < CDrawPropertySheet::kSlots; ++i)
        if (kSlotKinds[i] == kind) return i;
    return -1;
}

// The map is built on the first call, so a register_page call made while another source file's
// statics are being set up already finds it usable.
std::map<int, CDrawPropertySheet::PageFactory>& factories() {
    static std::map<int, CDrawPropertySheet::PageFactory> f;
    return f;
}

// Returns the pointer by reference, so set_running and the destructor change the same variable
// that running() reads. It does not own the sheet.
CDrawPropertySheet*& running_sheet() {
    static CDrawPropertySheet* s = nullptr;
    return s;
}

std::unique_ptr<CPropertyPage> make_page(int kind, CShellDialogs& dialogs, CDataSourceService& data_sources) {
    auto& f = factories();
    // A registered factory takes precedence over the built-in class of the same kind. If it
    // returns null, that null is the result; the switch below is not tried.
    if (auto it = f.find(kind); it != f.end() && it->second) return it->second();
    switch (kind) {
    case CPropertyPage::kDatasource: return std::make_unique<CDataSourceProperty>(data_sources);
    case CPropertyPage::kEllipse: return std::make_unique<CEllipseProperty>();
    case CPropertyPage::kText: return std::make_unique<CTextProperty>();
    case CPropertyPage::kRegular: return std::make_unique<CRegularProperty>();
    case CPropertyPage::kBarcode: return std::make_unique<CBarcodeProperty>();
    case CPropertyPage::kFont: return std::make_unique<CFontProperty>();
    case CPropertyPage::kRectangle: return std::make_unique<CRectangleProperty>();
    case CPropertyPage::kPosition: return std::make_unique<CPositionProperty>();
    case CPropertyPage::kLine: return std::make_unique<CLineProperty>();
    case CPropertyPage::kPicture: return std::make_unique<CImageProperty>(dialogs);
    case CPropertyPage::kReadable: return std::make_unique<CReadableProperty>();
    default: return nullptr;
    }
}

} // namespace

// The view is kept in m_view but not handed to the base sheet. The two services are stored as
// pointers to the caller's objects, so both must outlive the sheet.
CDrawPropertySheet::CDrawPropertySheet(const std::string& caption, CCommandEditor* undo_manager,
                                       CCtrlNameAddressRef* controllers, CCanvasView* parent, int first_page,
                                       CShellDialogs& dialogs, CDataSourceService& data_sources)
    : CSkinnedSheet(caption, nullptr, first_page), m_view(parent), m_controllers(controllers), m_undo(undo_manager),
      m_dialogs(&dialogs), m_data_sources(&data_sources) {}

CDrawPropertySheet::~CDrawPropertySheet() {
    // Cleared only when it names this sheet, so destroying one sheet does not unregister another
    // that is running.
    if (running_sheet() == this) running_sheet() = nullptr;
    delete_pages();
}

// A second registration replaces the first. After a removal, make_page goes back to its built-in
// class for the kind.
void CDrawPropertySheet::register_page(int kind, PageFactory factory) {
    if (factory) factories()[kind] = std::move(factory);
    else factories().erase(kind);
}

CDrawPropertySheet* CDrawPropertySheet::running() { return running_sheet(); }
void CDrawPropertySheet::set_running(CDrawPropertySheet* sheet) { running_sheet() = sheet; }

const char* CDrawPropertySheet::slot_name(int kind) {
    switch (kind) {
    case CPropertyPage::kBarcode: return "Barcode";
    case CPropertyPage::kDatasource: return "Datasource";
    case CPropertyPage::kReadable: return "Readable";
    case CPropertyPage::kEllipse: return "Ellipse";
    case CPropertyPage::kFont: return "Font";
    case CPropertyPage::kPicture: return "Picture";
    case CPropertyPage::kLine: return "Line";
    case CPropertyPage::kPosition: return "Position";
    case CPropertyPage::kRectangle: return "Rectangle";
    case CPropertyPage::kRegular: return "Regular";
    case CPropertyPage::kText: return "Text";
    default: return "";
    }
}

// The slot owns the new page. The returned pointer is valid until delete_pages runs or the same
// kind is created again, which destroys the earlier page.
CPropertyPage* CDrawPropertySheet::create_page(int kind, CCtrlDrawBase* controller, int apply_mode) {
    m_apply_mode = apply_mode;
    const int slot = slot_of(kind);
    if (slot < 0) return nullptr;
    std::unique_ptr<CPropertyPage> page = make_page(kind, *m_dialogs, *m_data_sources);
    if (!page) return nullptr;
    // A negative controller_kind accepts any controller, and a null controller is not checked. The
    // test comes before the page enters its slot, so a throw leaves the slot as it was, although
    // m_apply_mode has already changed. For kind 3 the code is 0xE4000234.
    if (controller && page->controller_kind() >= 0 && controller->kind_code != page->controller_kind())
        platform::throw_code(0xE4000231u + std::uint32_t(kind));
    page->set_controller(controller);
    page->set_flag(apply_mode);
    page->set_sheet(this, this);
    m_slots[std::size_t(slot)] = std::move(page);
    return m_slots[std::size_t(slot)].get();
}

void CDrawPropertySheet::delete_pages() {
    for (auto& p : m_slots) {
        if (!p) continue;
        // A created page need not have been added to the sheet, so the index may be negative. A
        // listed one is erased first, so that m_pages keeps no pointer to a deleted page.
        const int index = GetPageIndex(p.get());
        if (index >= 0) m_pages.erase(m_pages.begin() + index);
        p->destroy_window();
        // Cut from its Qt parent, the page has the slot as its only owner when reset deletes it.
        p->setParent(nullptr);
        p.reset();
    }
}

CPropertyPage* CDrawPropertySheet::page_in_slot(int kind) const {
    const int slot = slot_of(kind);
    return slot < 0 ? nullptr : m_slots[std::size_t(slot)].get();
}

void CDrawPropertySheet::name_tabs() {
    // Tab i is taken to show page i. The loop stops at the shorter of the two lists, so it can run
    // while they differ in length.
    for (int i = 0; i < GetPageCount() && i < m_tab->count(); ++i) {
        const CPropertyPage* page = GetPage(i);
        std::string text;
        for (int s = 0; s < kSlots; ++s)
            if (m_slots[std::size_t(s)].get() == page) text = pagectl::tr(slot_name(kSlotKinds[s]));
        m_tab->setTabText(i, QString::fromStdString(text));
    }
}

bool CDrawPropertySheet::OnInitDialog() {
    CSkinnedSheet::OnInitDialog();
    // The states are taken before on_sheet_opening lets the pages act on the objects. They hold
    // plain object pointers, so the selected objects must live until DestroyWindow has run.
    if (m_apply_mode != 0 && m_controllers)
        for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
            if (CCtrlDrawBase* c = m_controllers->get_by_index(i))
                for (CDrawBase* o : c->selection)
                    m_opening.push_back({o, o->second_reference_point, o->first_corner, o->second_corner, o->angle});
    for (auto& p : m_slots)
        if (p) p->on_sheet_opening();
    m_ok = new CMyButton(pagectl::qtr("OK"), this);
    m_cancel = new CMyButton(pagectl::qtr("Cancel"), this);
    platform::resources::set_control_id(m_ok, 1);
    platform::resources::set_control_id(m_cancel, 2);
    m_ok->setDefault(true);
    QObject::connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    name_tabs();
    layout_sheet();
    const QRect band = button_band();
    const QSize b(75, 23);
    // Cancel ends 12 pixels short of the band's right edge and OK stands 10 pixels to its left.
    // With band.right() at 400, Cancel starts at 400 - 12 - 75 = 313 and OK at 313 - 85 = 228; in
    // a band 35 high both sit (35 - 23) / 2 = 6 pixels down.
    m_cancel->setGeometry(
        QRect(QPoint(band.right() - 12 - b.width(), band.top() + (band.height() - b.height()) / 2), b));
    m_ok->setGeometry(m_cancel->geometry().translated(-(b.width() + 10), 0));
    return true;
}

void CDrawPropertySheet::OnNotify() {
    // The line page and the position page show a single line that either of them may move.
    for (int kind : {int(CPropertyPage::kLine), int(CPropertyPage::kPosition)})
        if (CPropertyPage* p = page_in_slot(kind); p && p->has_window()) p->refresh_from_objects();
    if (auto* barcode = slot_page<CBarcodeProperty>(CPropertyPage::kBarcode)) {
        int type = -1;
        barcode->get_symbology(&type);
        // These four types are not passed on from here, so the readable page keeps the symbology
        // it was last given. symbology_changed has no such filter, and a direct call with one of
        // them goes through.
        if (type != 6 && type != 16 && type != 17 && type != 23) symbology_changed(type);
    }
}

void CDrawPropertySheet::symbology_changed(int type) {
    if (CPropertyPage* readable = page_in_slot(CPropertyPage::kReadable)) readable->set_symbology(type);
}

void CDrawPropertySheet::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    // Return with a modifier key held is left to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        OnOK();
        return;
    }
    CSkinnedSheet::keyPressEvent(e);
}

// Qt calls reject for its own ways of dismissing a dialog; the override sends them through
// OnCancel as well.
void CDrawPropertySheet::reject() { OnCancel(); }

// Calls done and not reject, because reject comes back here and the two would call each other
// without end. The objects are not put back here but in DestroyWindow.
void CDrawPropertySheet::OnCancel() { QDialog::done(QDialog::Rejected); }

void CDrawPropertySheet::DestroyWindow() {
    // Only the first call does anything, so the recorded object pointers are not used again later.
    if (m_destroyed) return;
    m_destroyed = 1;
    // The pages are told first, with true if OnOK has run, so the values written back below have
    // the last word over what a page does while closing.
    for (auto& p : m_slots)
        if (p) p->on_sheet_closing(m_busy != 0);
    if (m_busy) return;
    for (const OpeningState& s : m_opening) {
        s.object->second_reference_point = s.reference;
        s.object->angle = s.angle;
        // The corners are put back for lines only; other objects get just their reference point
        // and angle.
        if (s.object->get_type() == CDrawBase::kLine) {
            s.object->first_corner = s.first;
            s.object->second_corner = s.second;
        }
    }
}

// The listener is called last, when the sheet and the page targets already name the replacement.
void CDrawPropertySheet::replace_default_barcode(CDrawBase* old_object, CDrawBase* replacement) {
    if (m_default_barcode == old_object) m_default_barcode = replacement;
    for (auto& p : m_slots)
        if (p && p->property_target() == old_object) p->set_property_target(p->property_target_kind(), replacement);
    if (on_default_replaced) on_default_replaced(old_object, replacement);
}

void CDrawPropertySheet::OnOK() {
    m_busy = 1;
    // The step stays null in apply mode 0 or without an undo manager, and the pages are then
    // applied with a null step.
    CCommand* step = nullptr;
    double zoom = 1.0;
    if (m_apply_mode != 0) {
        if (m_undo) step = m_undo->record();
        for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i) {
            CCtrlDrawBase* c = m_controllers ? m_controllers->get_by_index(i) : nullptr;
            if (!c) continue;
            // Copies the selection with 0 before any page writes; the matching copy with 1 follows
            // after the last page. The zoom kept is that of the last controller found, or 1.0 if
            // there is none.
            c->copy_selection_to_step(step, 0);
            zoom = c->zoom;
        }
    }
    // Must be taken before the first apply, because refit_texts finds the changed texts by
    // comparing with it.
    const std::map<const CText*, TextLook> looks = text_looks();
    auto* barcode = slot_page<CBarcodeProperty>(CPropertyPage::kBarcode);
    // When the barcode page answers false, the data source, regular and position pages are not
    // applied; the others still are.
    const bool pages_ok = !barcode || barcode->keeps_pages();
    auto apply = [&](int kind) {
        if (CPropertyPage* p = page_in_slot(kind)) p->apply(step);
    };
    if (pages_ok) apply(CPropertyPage::kDatasource);
    if (auto* line = slot_page<CLineProperty>(CPropertyPage::kLine)) {
        // A single line moved while the user typed is put back before the page writes it.
        if (line->single_line()) line->restore_recorded_ends();
        line->apply(step);
    }
    apply(CPropertyPage::kFont);
    if (pages_ok) apply(CPropertyPage::kRegular);
    apply(CPropertyPage::kBarcode);
    apply(CPropertyPage::kReadable);
    apply(CPropertyPage::kText);
    apply(CPropertyPage::kPicture);
    apply(CPropertyPage::kRectangle);
    apply(CPropertyPage::kEllipse);
    if (m_apply_mode != 0) {
        // refit_texts uses m_view without a test of its own, so the check has to stay here.
        if (m_view) refit_texts(zoom, looks);
        else pagectl::show_message(pagectl::tr("Error!"), platform::MB_OK);
    }
    // The position page goes last, on the sizes the other pages gave: what was typed there is
    // where the object's reference point stays.
    if (pages_ok) {
        if (m_apply_mode != 0 && page_in_slot(CPropertyPage::kPosition)) lay_out_barcodes(zoom);
        apply(CPropertyPage::kPosition);
    }
    // Comes after the position page, so that the second copy holds its changes too.
    if (m_apply_mode != 0)
        for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
            if (CCtrlDrawBase* c = m_controllers ? m_controllers->get_by_index(i) : nullptr)
                c->copy_selection_to_step(step, 1);
    auto* regular = slot_page<CRegularProperty>(CPropertyPage::kRegular);
    // Without a regular page the sheet closes at once. With one, both flags must be set, or the
    // dialog stays open.
    if (!regular || (regular->name_given && regular->name_unique)) QDialog::done(QDialog::Accepted);
}

// Compares field by field, so a LOGFONT member not listed here does not count as a change. strncmp
// stops at the end of the face name, so leftover characters behind it make no difference.
bool CDrawPropertySheet::TextLook::operator==(const TextLook& o) const {
    const platform::LOGFONT &a = font, &b = o.font;
    return text == o.text && size == o.size && char_width == o.char_width && width_scale == o.width_scale &&
           a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

// Goes through all objects of the document, not just the selection, so a text changed outside the
// selection is noticed too. Without a view or document the map is empty.
std::map<const CText*, CDrawPropertySheet::TextLook> CDrawPropertySheet::text_looks() const {
    std::map<const CText*, TextLook> looks;
    CZelmarkDoc* doc = m_view ? m_view->GetDocument() : nullptr;
    if (!doc) return looks;
    for (CDrawBase* o : doc->all_objects)
        if (auto* t = dynamic_cast<CText*>(o))
            looks[t] = {t->data_sources.get_text(), t->font, t->font_info.size, t->font_info.char_width,
                        t->width_scale};
    return looks;
}

void CDrawPropertySheet::refit_texts(double zoom, const std::map<const CText*, TextLook>& before) {
    CZelmarkDoc* doc = m_view->GetDocument();
    if (!doc) return;
    const std::map<const CText*, TextLook> after = text_looks();
    platform::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (CDrawBase* o : doc->all_objects) {
        auto* t = dynamic_cast<CText*>(o);
        // An object of a class derived from CText that reports another type is left out, although
        // text_looks lists it.
        if (!t || o->get_type() != CDrawBase::kText) continue;
        const auto was = before.find(t);
        // A text missing from the earlier map counts as changed. The lookup with at() cannot fail,
        // because text_looks has just listed every CText of the same document.
        if (was != before.end() && was->second == after.at(t)) continue;
        t->font.lfHeight = t->zoom_height(zoom);
        t->font.lfWidth = t->font_width(t->zoom_width(zoom));
        platform::CFont f;
        // If the font cannot be created, the box and corners stay as they were, but the new height
        // and width remain in the text's font.
        if (!f.CreateFontIndirect(&t->font)) continue;
        platform::CFont* old = dc.SelectObject(&f);
        t->extent() = dc.GetTextExtent(t->data_sources.get_text());
        // The old font goes back into the DC before f is destroyed at the end of the pass, since a
        // GDI font must not be deleted while it is selected.
        dc.SelectObject(old);
        // The box keeps the middle of its top edge.
        t->anchor() = units::middle(t->scaled(t->corners[0], zoom), t->scaled(t->corners[1], zoom));
        // Has to come last: the anchor above is worked out from the corners as they were before
        // the new extent.
        t->update_corners(zoom);
    }
}

// Runs the normal drawing routine on a memory DC, so the barcodes get their new layout without
// anything appearing on the screen. It does nothing without a barcode controller or a selected
// barcode.
void CDrawPropertySheet::lay_out_barcodes(double zoom) {
    auto* barcodes = m_controllers ? dynamic_cast<CCtrlBarcode*>(m_controllers->find_by_name("barcode")) : nullptr;
    if (!barcodes || barcodes->selection.empty()) return;
    platform::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (CDrawBase* o : barcodes->selection)
        barcodes->draw_barcode_object(&dc, m_view, zoom, 1, 0, platform::CRect(), barcodes->mark_mode, o);
}

} // namespace zelmark
