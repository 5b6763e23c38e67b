/*
 * Filters typing in a numeric field character by character and keeps a child strip with the unit
 * at its right end. A key press first marks the field as typed, then printable characters must
 * pass accepts before they reach QLineEdit, whose textEdited signal drives the pages. Resizing or
 * a new font lays the strip out again, and enabling or disabling the field recolours it.
 */
#include "zelmark/properties/CLineNumberEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPalette>
#include <cctype>

#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"

namespace zelmark {

CLineNumberEdit::CLineNumberEdit(QWidget* parent) : QLineEdit(parent) {
    platform::resources::numedit::attach(this);
    // The strip must exist before the two calls below, which both use it; as a child widget it is
    // deleted with the edit.
    suffix = new CLineNumberStatic(this);
    apply_colours(true);
    layout_suffix();
}

bool CLineNumberEdit::accepts(char c, int index, const std::string& text) {
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
    if (c == '.') return text.find('.') == std::string::npos;
    // A second sign at the start is refused, but "1e" takes a '-' at index 2, because the
    // character before it is an 'e'.
    if (c == '-') {
        if (index == 0) return text.empty() || text[0] != '-';
        return index > 0 && std::size_t(index) <= text.size() && (text[index - 1] == 'e' || text[index - 1] == 'E');
    }
    return false;
}

int CLineNumberEdit::measure_suffix_width() const {
    // The format is "%05i": at least five digits, zero-padded.
    const QString limit = QString::fromStdString(platform::text::format("%05i", maxLength()));
    return QFontMetrics(font()).horizontalAdvance(limit) + 5;
}

void CLineNumberEdit::layout_suffix() {
    const int w = measure_suffix_width();
    const QRect client = rect();
    setTextMargins(0, 0, w + 1, 0);
    // QRect::right() is the last pixel inside, hence the + 1: with 100 pixels from 0 and w 40 the
    // strip covers 60 to 97, and the text margin of 41 keeps digits from running under it.
    suffix->setGeometry(QRect(client.right() + 1 - w, client.top() + 2, w - 2, std::max(0, client.height() - 4)));
    suffix->show();
    if (isEnabled()) suffix->set_background(QApplication::palette().color(QPalette::Base), true);
}

void CLineNumberEdit::apply_colours(bool enabled) {
    m_disabled_pen = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    m_disabled_background = QColor(240, 247, 255);
    if (enabled) {
        suffix->set_pen_colour(Qt::black, true);
        suffix->set_background(QApplication::palette().color(QPalette::Base), true);
        suffix->set_text_colour(Qt::black, true);
    } else {
        suffix->set_pen_colour(m_disabled_pen, true);
        suffix->set_background(m_disabled_background, true);
        suffix->set_text_colour(QColor(172, 168, 153), true);
    }
}

void CLineNumberEdit::keyPressEvent(QKeyEvent* e) {
    // Set before the base class runs, since that sends textEdited and the handlers of a page may
    // test this flag.
    typed = 1;
    const QString t = e->text();
    const int key = e->key();
    // Editing keys and shortcuts (Ctrl+A, Ctrl+C, Ctrl+V...) are no characters to filter.
    const bool passes = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
                        (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (t.size() == 1 && !passes) {
        const QChar c = t.at(0);
        // Characters beyond ASCII become 0, which accepts refuses.
        const char ch = c.unicode() < 0x80 ? char(c.unicode()) : 0;
        if (!accepts(ch, cursorPosition(), text().toStdString())) {
            e->accept();
            update();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
    update();
}

void CLineNumberEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    layout_suffix();
}

void CLineNumberEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) apply_colours(isEnabled());
    else if (e->type() == QEvent::FontChange) layout_suffix();
}

} // namespace zelmark
