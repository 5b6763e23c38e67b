#pragma once
// A page of the object property sheet. The sheet makes the page object when it fills itself and
// hands it its apply mode, controller, target and label bounds; the page's window - the controls
// of its dialog template - is made the first time its tab is shown, and OnInitDialog runs then.
// A page taken out of the sheet loses its window; shown again it gets a new one. OK calls every
// page's apply in the sheet's fixed order; a page whose window was never made writes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "zelmark/widgets/CMultiDialog.h"

namespace zelmark {

class CCommand;
class CCtrlDrawBase;
class CDrawBase;
class CPropertySheetHost;
class CSkinnedSheet;

class CPropertyPage : public CMultiDialog {
public:
    // Page kinds, one per slot of the sheet.
    enum Kind {
        kDatasource = 1,
        kEllipse = 2,
        kText = 3,
        kRegular = 4,
        kRectangle = 5,
        kPosition = 6,
        kLine = 7,
        kPicture = 8,
        kFont = 9,
        kReadable = 10,
        kBarcode = 11,
    };
    // Kind bits of the property target.
    enum KindBit {
        kBarcodeBit = 0x100,
        kLineBit = 0x200,
        kEllipseBit = 0x400,
        kRectangleBit = 0x800,
        kTextBit = 0x1000,
        kPictureBit = 0x2000,
    };

    explicit CPropertyPage(unsigned template_id);
    ~CPropertyPage() override;

    unsigned template_id() const { return m_template; }
    virtual int page_kind() const = 0;
    // The kind code (0-5) of the controller the page is given; -1 when it takes none.
    virtual int controller_kind() const { return -1; }

    // ---- Hand-overs of the sheet, before the window exists --------------------------------------
    // 0: the page edits the default object of a kind; 1: the objects selected on the canvas.
    void set_flag(int apply_mode) { m_apply_mode = apply_mode; }
    int apply_mode() const { return m_apply_mode; }
    void set_property_target(int kind_bit, CDrawBase* object) {
        m_target_kind = kind_bit;
        m_target = object;
    }
    CDrawBase* property_target() const { return m_target; }
    int property_target_kind() const { return m_target_kind; }
    void set_controller(CCtrlDrawBase* controller) { m_controller = controller; }
    CCtrlDrawBase* controller() const { return m_controller; }
    // The controller of every kind the selection holds, for pages that serve several kinds.
    virtual void set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) { (void)controllers; }
    // Whether the page serves objects of a kind code (0-5) besides its own controller's.
    virtual bool serves_kind(int kind_code) const { return kind_code == controller_kind(); }
    // Label width and height and the canvas margin, view units at the canvas zoom.
    virtual void set_label_bounds(int width, int height, int margin_x, int margin_y);

    // ---- The sheet's calls ------------------------------------------------------------------------
    // Writes the page into the objects; `step` is OK's undo step (null in apply mode 0). 1 when
    // nothing was written (the window was never made, or a failure was shown), else 0.
    virtual int apply(CCommand* step) = 0;
    // The sheet's window is made, before any page is shown: a page that may change objects while
    // the user types records them here.
    virtual void on_sheet_opening() {}
    // The sheet goes away; `ok_ran` tells whether OK ran. A page that changed objects while the
    // user typed puts them back here when it did not.
    virtual void on_sheet_closing(bool ok_ran) { (void)ok_ran; }
    // The sheet's notifications: the barcode page's symbology (the readable page follows it) and
    // a refresh of what the page shows of objects another page may have moved.
    virtual void set_symbology(int type) { (void)type; }
    virtual void refresh_from_objects() {}
    // Activation of its tab (false keeps the tab from being left).
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }

    // ---- The window --------------------------------------------------------------------------------
    bool has_window() const { return m_window != 0; }
    // Whether a control of the page changed since the page last showed its objects (its window
    // made, or remember_controls()): an untouched page writes nothing on OK.
    bool controls_changed() const;
    // Builds the controls of the template and runs OnInitDialog; false without the template.
    bool create_window();
    // Deletes the controls (the page object stays).
    void destroy_window();
    // The size of the template's window (without a window: read from the template).
    QSize template_size() const;
    CSkinnedSheet* sheet() const { return m_sheet; }
    // The sheet the page is in, and what an object property sheet shows its pages (null in
    // another sheet).
    void set_sheet(CSkinnedSheet* sheet, CPropertySheetHost* host = nullptr) {
        m_sheet = sheet;
        m_host = sheet ? host : nullptr;
    }
    CPropertySheetHost* host() const { return m_host; }
    // The object property sheet the page is in; throws `code` when it is in no such sheet.
    CPropertySheetHost* property_sheet(std::uint32_t code) const;
    // The page's control `id`; throws `code` when the window has none.
    QWidget* item(int id, std::uint32_t code) const;
    template <class T> T* item_as(int id, std::uint32_t code) const {
        T* w = dynamic_cast<T*>(item(id, code));
        if (!w) throw_missing(code);
        return w;
    }

protected:
    // Run once per window, right after the controls are made: the page puts its own control
    // classes in place of the template's and binds them.
    virtual void DoDataExchange() {}
    virtual bool OnInitDialog() { return true; }
    // Run before the window's controls are deleted.
    virtual void OnDestroyWindow() {}
    [[noreturn]] static void throw_missing(std::uint32_t code);
    // Takes what the controls show now as what the page showed of its objects.
    void remember_controls();

    int m_apply_mode = 0;
    int m_target_kind = 0;
    CDrawBase* m_target = nullptr;
    CCtrlDrawBase* m_controller = nullptr;
    int m_label_width = 0, m_label_height = 0;
    int m_margin_x = 0, m_margin_y = 0;

private:
    unsigned m_template;
    int m_window = 0;
    CSkinnedSheet* m_sheet = nullptr;
    CPropertySheetHost* m_host = nullptr;
    std::string m_shown_controls;
};

} // namespace zelmark
