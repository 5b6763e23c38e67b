#pragma once
// The object property sheet: a modal skinned sheet with one page per aspect of the selected
// objects, or of the default object of one kind from which new objects are made. OK records one
// undo step (selected objects only), applies the pages in a fixed order (an untouched page writes
// nothing), refits the texts of the label whose content or font changed and closes the sheet unless
// the name page refused a name.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/GdiDefs.h"

#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/CSkinnedSheet.h"

class QPushButton;

namespace zelmark {

class CCanvasView;
class CCommand;
class CCommandEditor;
class CCtrlDrawBase;
class CCtrlNameAddressRef;
class CDataSourceService;
class CDrawBase;
class CMyButton;
class CPropertyPage;
class CShellDialogs;
class CText;

class CDrawPropertySheet : public CSkinnedSheet, public CPropertySheetHost {
public:
    static constexpr int kSlots = 11;
    // A page kind of another module (the data page) is made by the factory registered for it.
    using PageFactory = std::function<std::unique_ptr<CPropertyPage>()>;

    // `dialogs` and `data_sources` are handed to the pages that open the file dialog and the
    // Database set dialog.
    CDrawPropertySheet(const std::string& caption, CCommandEditor* undo_manager, CCtrlNameAddressRef* controllers,
                       CCanvasView* parent, int first_page, CShellDialogs& dialogs, CDataSourceService& data_sources);
    ~CDrawPropertySheet() override;

    // Registers the maker of a page kind (1-11); null removes it. The registrations last for the
    // process; a kind without one creates nothing.
    static void register_page(int kind, PageFactory factory);

    // Makes the page of a kind (1-11) into its slot, with the controller (checked against the
    // page's kind: 0xE4000231 + kind) and the apply mode, which the sheet keeps too. Null for a
    // kind outside 1-11 or without a maker. The page is not added to the sheet.
    CPropertyPage* create_page(int kind, CCtrlDrawBase* controller, int apply_mode);
    // Deletes every page in slot order.
    void delete_pages();
    // The page in the slot of a kind (1-11), or null.
    CPropertyPage* page_in_slot(int kind) const override;
    using CPropertySheetHost::slot_page;
    // The tab text of a slot ("Barcode", "Datasource"...), untranslated.
    static const char* slot_name(int kind);
    // Names every tab after the slot that holds its page, translated (an empty name for a page in
    // no slot).
    void name_tabs() override;

    // The barcode page's symbology changed (or is told again): the readable page follows it.
    void symbology_changed(int type) override;
    // OK and Cancel, as the buttons and the keys run them.
    void OnOK();
    void OnCancel();
    // The sheet goes away: pages that changed objects while the user typed put them back unless
    // OK ran.
    void DestroyWindow();

    int apply_mode() const { return m_apply_mode; }
    bool busy() const { return m_busy != 0; }
    CCanvasView* view() const override { return m_view; }
    CCtrlNameAddressRef* controllers() const { return m_controllers; }
    CCommandEditor* undo_manager() const { return m_undo; }
    // The default barcode that the font page's apply writes in apply mode 0.
    CDrawBase* default_barcode() const override { return m_default_barcode; }
    void set_default_barcode(CDrawBase* object) { m_default_barcode = object; }
    // Told when the barcode page replaces the default barcode by one of another symbology.
    std::function<void(CDrawBase* old_object, CDrawBase* replacement)> on_default_replaced;
    // Replaces the default barcode everywhere the sheet and its pages hold it.
    void replace_default_barcode(CDrawBase* old_object, CDrawBase* replacement) override;

    // The sheet shown modally by the running sheet service, for scripted runs; null otherwise.
    static CDrawPropertySheet* running();
    static void set_running(CDrawPropertySheet* sheet);

    CMyButton* ok_button() const { return m_ok; }
    CMyButton* cancel_button() const { return m_cancel; }

protected:
    bool OnInitDialog() override;
    void OnNotify() override;
    void on_close_button() override { OnCancel(); }
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    CPropertySheetHost* page_host() override { return this; }

private:
    // What a text's box is measured from: its content and its font.
    struct TextLook {
        std::string text;
        platform::LOGFONT font;
        int size = 0, char_width = 0;
        double width_scale = 0;
        bool operator==(const TextLook& o) const;
    };
    // The look of every text of the document.
    std::map<const CText*, TextLook> text_looks() const;
    // Measures again, after OK, every text of the document whose content or font OK changed (font,
    // box and corners); a text OK left alone keeps its box and metrics.
    void refit_texts(double zoom, const std::map<const CText*, TextLook>& before);
    // Lays out the selected barcodes again (their size and handles), as a drawing does, after
    // the pages changed their data or sizes.
    void lay_out_barcodes(double zoom);

    // What showing the pages writes into the selected objects (their label positions, and the ends
    // of lines the pages move while the user types, the angle a line stores when it is read), as the sheet opened:
    // Cancel puts it back.
    struct OpeningState {
        CDrawBase* object;
        platform::CPoint reference, first, second;
        double angle;
    };
    std::vector<OpeningState> m_opening;
    std::array<std::unique_ptr<CPropertyPage>, kSlots> m_slots;
    CCanvasView* m_view = nullptr;
    CCtrlNameAddressRef* m_controllers = nullptr;
    CCommandEditor* m_undo = nullptr;
    CShellDialogs* m_dialogs;
    CDataSourceService* m_data_sources;
    int m_apply_mode = 1;
    int m_busy = 0;
    int m_destroyed = 0;
    CDrawBase* m_default_barcode = nullptr;
    CMyButton* m_ok = nullptr;
    CMyButton* m_cancel = nullptr;
};

} // namespace zelmark
