/*
 * Runs a modeless property sheet that is hidden rather than closed, so its window and pages can be
 * shown again. OnInitDialog makes the Close button and the pin, then calls layout_sheet to place
 * them. The button, the window's close event and done all end in DestroyWindow, and so does losing
 * the activation while the pin is out.
 */
#include "zelmark/properties/CAdvancePropertySheet.h"

#include <QApplication>
#include <QCloseEvent>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CPropertyPage.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/CPushPinButton.h"

namespace zelmark {

CAdvancePropertySheet::CAdvancePropertySheet(const std::string& caption, QWidget* parent, int first_page)
    : CSkinnedSheet(caption, parent, first_page) {
    setModal(false);
}

bool CAdvancePropertySheet::OnInitDialog() {
    CSkinnedSheet::OnInitDialog();
    m_close = new CMyButton(pagectl::qtr("Close"), this);
    platform::resources::set_control_id(m_close, 1);
    QObject::connect(m_close, &QPushButton::clicked, this, [this] { DestroyWindow(); });
    m_pin = new CPushPinButton(this);
    m_pin->set_pin_style(1);
    m_pin->set_pinned(true);
    layout_sheet();
    for (int i = 0; i < m_tab->count(); ++i)
        m_tab->setTabText(i, GetPage(i) == m_counter_page ? pagectl::qtr("Serialize") : QString());
    return true;
}

void CAdvancePropertySheet::layout_sheet() {
    // Laid out again after the window is made: the band and its buttons are placed each time, so
    // Close never ends up below the sheet's edge.
    CSkinnedSheet::layout_sheet();
    // The thirty pixels are added to whatever height the base layout has just set, so the base
    // call has to come first. The null tests below let the layout run before OnInitDialog has made
    // the buttons.
    setFixedSize(width(), height() + 30);
    const QRect band = button_band();
    const QSize b(75, 23);
    const int top = band.top() + (band.height() - b.height()) / 2;
    if (m_close) m_close->setGeometry(QRect(QPoint(width() / 2 - b.width() / 2, top), b));
    if (m_pin) m_pin->setGeometry(QRect(QPoint(20, top), QSize(21, 20)));
}

void CAdvancePropertySheet::show_sheet() {
    create_window();
    show();
    raise();
    activateWindow();
}

void CAdvancePropertySheet::done(int) { DestroyWindow(); }

void CAdvancePropertySheet::closeEvent(QCloseEvent* e) {
    e->ignore();
    DestroyWindow();
}

void CAdvancePropertySheet::on_deactivated(QWidget* active) {
    if (!m_pin || m_pin->is_pinned() || !active || active == this) return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QWidget* other = active->window();
    // A window without a parent counts as its own owner. A sheet that has no parent itself is not
    // hidden here.
    QWidget* other_owner = other->parentWidget() ? other->parentWidget()->window() : other;
    if (owner && (other == owner || other_owner == owner)) DestroyWindow();
}

void CAdvancePropertySheet::changeEvent(QEvent* e) {
    CSkinnedSheet::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) on_deactivated(QApplication::activeWindow());
}

} // namespace zelmark
