#pragma once
// The second skinned sheet: modeless, made once by the data page for its counter page ("More
// Data Source Options"). It applies nothing itself; its only button is Close; closing it in any
// way only hides it. Its push-pin decides whether it closes when the user works in another
// window of the program: unpinned, it hides when a window of the same top-level owner becomes
// active.
#include "zelmark/properties/CSkinnedSheet.h"

namespace zelmark {

class CMyButton;
class CPropertyPage;
class CPushPinButton;

class CAdvancePropertySheet : public CSkinnedSheet {
public:
    CAdvancePropertySheet(const std::string& caption, QWidget* parent, int first_page);

    // The counter page the creator adds; the tab of that page reads "Serialize".
    void set_counter_page(CPropertyPage* page) { m_counter_page = page; }
    CPropertyPage* counter_page() const { return m_counter_page; }
    // Shows the sheet (making its window the first time).
    void show_sheet();
    // Every way of closing only hides the sheet.
    void DestroyWindow() { hide(); }

    CMyButton* close_button() const { return m_close; }
    CPushPinButton* pin_button() const { return m_pin; }
    // The activation rule: the sheet lost the activation to `active`.
    void on_deactivated(QWidget* active);

protected:
    bool OnInitDialog() override;
    // The sheet's layout, thirty pixels taller for the Close band, with Close and the pin in it.
    void layout_sheet() override;
    void on_close_button() override { DestroyWindow(); }
    void done(int result) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CPropertyPage* m_counter_page = nullptr;
    CMyButton* m_close = nullptr;
    CPushPinButton* m_pin = nullptr;
};

} // namespace zelmark
