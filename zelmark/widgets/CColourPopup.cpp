/*
 * Shows a pop-up that turns a pointer position, a key or a dialog result into one final answer for
 * its button. The pointer goes through cell_at, whose index picks a colour from the table, and
 * report hands it to the callback. Painting and hit testing use the same rectangles, so what is
 * drawn is what reacts. Every ending passes through m_bEnded: the first one reports and closes,
 * and the cancel that follows when closing hides the window finds the flag set and does nothing.
 */
#include "zelmark/widgets/CColourPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/MessageSink.h"
#include "zelmark/widgets/CZelColorDialog.h"
#include "zelmark/widgets/ShellHelpers.h"

namespace zelmark {

namespace {

// Pixel sizes. The table's length should stay a multiple of kColumns, because the row count is an
// integer division: 40 colours give 5 rows, but 41 would still give 5 and put the last cell where
// the button is.
constexpr int kColumns = 8, kCell = 18, kMargin = 4, kBoxHeight = 22;

using shell_detail::qcolor;

} // namespace

const std::vector<platform::COLORREF>& CColourPopup::colours() {
    using platform::RGB;
    static const std::vector<platform::COLORREF> table = {
        RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
        RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
        RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
        RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
        RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
        RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
        RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
        RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
    };
    return table;
}

CColourPopup::CColourPopup(const QPoint& at, platform::COLORREF colour, QWidget* owner, Report report,
                           const std::string& default_text, const std::string& custom_text)
    : QFrame(owner, Qt::Popup), m_report(std::move(report)), m_crInitial(colour), m_strDefault(default_text) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    // Without tracking, Qt sends move events only while a button is held, and cells would not
    // light up under the pointer.
    setMouseTracking(true);
    const int rows = int(colours().size()) / kColumns;
    const int w = 2 * kMargin + kColumns * kCell;
    m_pCustom = new QPushButton(QString::fromStdString(custom_text), this);
    m_pCustom->setGeometry(kMargin, 2 * kMargin + kBoxHeight + rows * kCell + kMargin, w - 2 * kMargin, kBoxHeight);
    connect(m_pCustom, &QPushButton::clicked, this, [this] { more_colours(); });
    // bottom() is the last pixel row inside the button, hence the extra 1. With 5 rows the button
    // starts at 124 and ends at 145, so the pop-up is 150 high.
    resize(w, m_pCustom->geometry().bottom() + kMargin + 1);
    move(at);
}

QRect CColourPopup::default_box() const { return QRect(kMargin, kMargin, kColumns * kCell, kBoxHeight); }

// Index 10 is column 2 of row 1, so its cell starts at x = 4 + 36 = 40 and y = 30 + 18 = 48.
QRect CColourPopup::cell_rect(int index) const {
    return QRect(kMargin + (index % kColumns) * kCell, 2 * kMargin + kBoxHeight + (index / kColumns) * kCell, kCell,
                 kCell);
}

// Gives a colour index, -1 for the default box or -2 for anything else; m_nHot uses the same
// values.
int CColourPopup::cell_at(const QPoint& p) const {
    if (default_box().contains(p)) return -1;
    for (int i = 0; i < int(colours().size()); ++i)
        if (cell_rect(i).contains(p)) return i;
    return -2;
}

void CColourPopup::report(unsigned message, platform::COLORREF colour) {
    if (m_report) m_report(message, colour);
}

void CColourPopup::choose(platform::COLORREF colour) {
    if (m_bEnded) return;
    // Set before reporting, so that a callback which hides or ends the pop-up cannot cause a
    // second ending.
    m_bEnded = true;
    report(CPN_SELENDOK, colour);
    close();
}

void CColourPopup::choose_none() {
    if (m_bEnded) return;
    m_bEnded = true;
    report(CPN_SELNONE, CLR_DEFAULT);
    report(CPN_SELENDOK, CLR_DEFAULT);
    close();
}

void CColourPopup::cancel() {
    if (m_bEnded) return;
    m_bEnded = true;
    // Hovering has already reported other colours, so a cancel hands back the one the pop-up
    // started with.
    report(CPN_SELENDCANCEL, m_crInitial);
    close();
}

void CColourPopup::more_colours() {
    // While this is set, hideEvent does not take a hiding of the pop-up for a cancel; the dialog's
    // result decides instead.
    m_bInDialog = true;
    CZelColorDialog dlg(m_crInitial, parentWidget());
    const bool ok = dlg.DoModal() == platform::IDOK;
    m_bInDialog = false;
    if (ok) choose(dlg.GetColor());
    else cancel();
}

void CColourPopup::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect box = default_box();
    p.setPen(m_nHot == -1 ? QColor(49, 106, 197) : QColor(128, 128, 128));
    p.setBrush(m_nHot == -1 ? QColor(220, 232, 252) : palette().color(QPalette::Button));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(box, Qt::AlignCenter, QString::fromStdString(m_strDefault));
    for (int i = 0; i < int(colours().size()); ++i) {
        const QRect r = cell_rect(i);
        const bool hot = i == m_nHot, current = colours()[std::size_t(i)] == m_crInitial;
        p.setPen(hot || current ? QColor(49, 106, 197) : QColor(128, 128, 128));
        p.setBrush(Qt::NoBrush);
        if (hot || current) p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QColor(128, 128, 128));
        p.setBrush(qcolor(colours()[std::size_t(i)]));
        // The pen adds one pixel to the 13 pixel rectangle, so the swatch covers 14 of the cell's
        // 18 pixels and leaves 2 on each side for the highlight frame.
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

void CColourPopup::mouseMoveEvent(QMouseEvent* e) {
    const int hot = cell_at(e->position().toPoint());
    // Reports once per cell entered, not per move. Leaving all cells (-2) repaints to drop the
    // highlight but reports nothing.
    if (hot != m_nHot) {
        m_nHot = hot;
        if (hot >= 0) report(CPN_SELCHANGE, colours()[std::size_t(hot)]);
        else if (hot == -1) report(CPN_SELCHANGE, CLR_DEFAULT);
        update();
    }
    QFrame::mouseMoveEvent(e);
}

void CColourPopup::mouseReleaseEvent(QMouseEvent* e) {
    const int at = cell_at(e->position().toPoint());
    if (at >= 0) choose(colours()[std::size_t(at)]);
    else if (at == -1) choose_none();
    else if (!rect().contains(e->position().toPoint())) cancel();
}

void CColourPopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) cancel();
    else QFrame::keyPressEvent(e);
}

void CColourPopup::hideEvent(QHideEvent* e) {
    if (!m_bInDialog) cancel(); // closed by a click elsewhere: nothing chosen
    QFrame::hideEvent(e);
}

} // namespace zelmark
