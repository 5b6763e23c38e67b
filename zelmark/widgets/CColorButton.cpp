/*
 * Shows a colour and lets the user change it through a pop-up. A click opens the pop-up, which
 * reports back through a callback to on_popup_message; that updates the colour and the state word
 * and passes most messages on to the owner through `notify`. Painting reads the same fields, so
 * they have to be set before a repaint.
 */
#include "zelmark/widgets/CColorButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/widgets/CColourPopup.h"
#include "zelmark/widgets/ShellHelpers.h"

namespace zelmark {

namespace {

using shell_detail::qcolor;

// TranslateTab works in place on a character buffer, hence the copy; text beyond 499 bytes is cut.
std::string translated(const char* text) {
    char buffer[500];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    zelfeed::CLanguage::TranslateTab(buffer);
    return buffer;
}

} // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent), m_strDefaultText(translated("None")), m_strCustomText(translated("More color")) {
    connect(this, &QPushButton::clicked, this, [this] { on_clicked(); });
}

CColorButton::~CColorButton() {
    // The QPointer turns null when the pop-up has already been deleted elsewhere, so it is not
    // deleted twice.
    if (m_pPopup) delete m_pPopup.data();
}

void CColorButton::SetColor(platform::COLORREF colour) {
    m_Color = colour;
    repaint();
}

// CLR_DEFAULT is a marker and not a colour to paint, so it is replaced here, while GetColor still
// returns the marker.
platform::COLORREF CColorButton::shown_color() const { return m_Color == CLR_DEFAULT ? m_DefaultColor : m_Color; }

void CColorButton::send(unsigned message, platform::COLORREF colour) {
    emit notify(message, colour, platform::resources::control_id(this).value_or(0));
}

void CColorButton::on_clicked() {
    m_bPopupActive = 1;
    // A pop-up left from an earlier click goes first, so the button keeps at most one.
    if (m_pPopup) delete m_pPopup.data();
    // The callback holds a guarded pointer, so a report arriving after the button is gone is
    // dropped.
    auto report = [button = QPointer<CColorButton>(this)](unsigned message, platform::COLORREF colour) {
        if (button) button->on_popup_message(message, colour);
    };
    m_pPopup =
        new CColourPopup(mapToGlobal(rect().bottomLeft()), m_Color, this, report, m_strDefaultText, m_strCustomText);
    m_pPopup->show();
    send(CPN_DROPDOWN, m_Color);
    update();
}

bool CColorButton::on_popup_message(unsigned message, platform::COLORREF colour) {
    switch (message) {
    case CPN_SELENDOK: {
        // Cleared before SetColor, which repaints at once and would otherwise still draw the
        // button pressed.
        m_bPopupActive = 0;
        const platform::COLORREF old = m_Color;
        SetColor(colour);
        send(CPN_CLOSEUP, colour);
        send(CPN_SELENDOK, colour);
        // The owner hears of the close, then the choice, and of a change only if the colour
        // differs from the one held before. With tracking on, hovering may already have set it,
        // and then no change follows here.
        if (colour != old) send(CPN_SELCHANGE, colour);
        break;
    }
    case CPN_SELENDCANCEL:
        m_bPopupActive = 0;
        SetColor(colour);
        send(CPN_CLOSEUP, colour);
        send(CPN_SELENDCANCEL, colour);
        break;
    case CPN_SELCHANGE:
        m_bHasColor = 1;
        // Without tracking, a hovered colour is reported to the owner but not kept.
        if (m_bTrackSelection) SetColor(colour);
        send(CPN_SELCHANGE, colour);
        break;
    case CPN_SELNONE:
        // Changes just the state word; m_Color stays as it was and the owner gets no message.
        m_bHasColor = 0;
        update();
        break;
    default: break;
    }
    return true;
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const bool selected = isDown() || m_bPopupActive;
    if (selected) opt.state |= QStyle::State_Sunken;
    else opt.state |= QStyle::State_Raised;
    if (m_bPopupActive) opt.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    QRect r = rect().adjusted(2, 2, -2, -2);
    // Moves the content one pixel down and right to look pressed in, also while the pop-up is
    // open.
    if (selected) r.translate(1, 1);
    if (hasFocus() || m_bPopupActive) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(1, 1, -2, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
    const int edge = 2;
    r.adjust(edge, edge, -edge, -edge);
    // The arrow.
    const int ax = r.right() - 4 - edge / 2, ay = r.center().y() - 1;
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text));
    p.drawPolygon(QPolygon({QPoint(ax, ay), QPoint(ax + 5, ay), QPoint(ax + 2, ay + 3)}));
    // The separator and the colour field left of it.
    r.setRight(ax - edge / 2 - 1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom());
    r.setRight(r.right() - (2 * edge + 1));
    // A disabled button keeps its arrow and separator but shows no colour.
    if (!isEnabled()) return;
    p.setPen(Qt::black);
    if (m_bHasColor == 0) {
        // Uses the default colour whatever m_Color holds, with the default text over it.
        p.setBrush(qcolor(m_DefaultColor));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(m_strDefaultText));
    } else if (m_bHasColor == 1) {
        p.setBrush(qcolor(shown_color()));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void DDX_ColorButton(bool save, QWidget* dialog, int control_id, platform::COLORREF& colour) {
    auto* b = platform::resources::control<CColorButton>(dialog, control_id);
    // When the dialog has no such button, `colour` keeps its value in both directions.
    if (!b) return;
    if (save) colour = b->GetColor();
    else b->SetColor(colour);
}

} // namespace zelmark
