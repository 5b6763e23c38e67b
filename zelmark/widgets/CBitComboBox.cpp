/*
 * Paints a closed, non-editable combo box from three bitmaps and draws the rows of its drop-down
 * list through a delegate. The enabled state picks the bitmaps, their widths fix the text field,
 * and the enabled state and focus together pick the field's colours. paintEvent puts these
 * together on each repaint, so no painted state is stored. The delegate reads the highlight
 * colours from the combo, which keeps list and field alike.
 */
#include "zelmark/widgets/CBitComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "platform/errors/ErrorCode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

namespace {

// The items of the drop-down list: highlighted while under the pointer or current.
class BitListDelegate : public QStyledItemDelegate {
public:
    // The combo is also the delegate's parent, so it owns the delegate and the plain pointer kept
    // here does not outlive it.
    explicit BitListDelegate(CBitComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid() || index.row() < 0) return;
        CGlobal::guard(0, [&] {
            const bool hot = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
            // The fill stops two pixels short of the row's right edge.
            QRect r = option.rect.adjusted(0, 0, -2, 0);
            p->fillRect(r, hot ? m_combo->m_crHighlightBk : m_combo->palette().color(QPalette::Base));
            p->setPen(hot ? m_combo->m_crHighlightText : QColor(Qt::black));
            p->setFont(m_combo->font());
            r.setLeft(r.left() + CBitComboBox::kTextIndent);
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        });
    }

private:
    CBitComboBox* m_combo;
};

} // namespace

CBitComboBox::CBitComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    m_fontText = QFont("MS Scans Serif");
    m_fontText.setPixelSize(12);
    m_fontText.setWeight(QFont::Normal);
    setItemDelegate(new BitListDelegate(this));
}

int CBitComboBox::cap_bitmap() const { return isEnabled() ? IDB_COMBO_CAP : IDB_COMBO_CAP_DISABLED; }
int CBitComboBox::button_bitmap() const { return isEnabled() ? IDB_COMBO_BUTTON : IDB_COMBO_BUTTON_DISABLED; }
int CBitComboBox::middle_bitmap() const { return isEnabled() ? IDB_COMBO_MIDDLE : IDB_COMBO_MIDDLE_DISABLED; }

// With a cap of 3 and a button of 17, a combo of 100 by 20 would leave a field of 80 by 14.
QRect CBitComboBox::text_rect() const {
    const int cap = shell_bitmap_size(cap_bitmap()).width();
    const int button = shell_bitmap_size(button_bitmap()).width();
    return QRect(cap, 3, width() - cap - button, height() - 6);
}

QColor CBitComboBox::field_background() const {
    // Tested before the focus, so the disabled colours win over the highlight.
    if (!isEnabled()) return m_crDisabledBk;
    return hasFocus() ? m_crHighlightBk : palette().color(QPalette::Base);
}

QColor CBitComboBox::field_text_color() const {
    if (!isEnabled()) return m_crDisabledText;
    return hasFocus() ? m_crHighlightText : QColor(Qt::black);
}

// Measures ever longer prefixes and stops at the first that reaches the limit. With 10 pixels a
// character and a width of 58 the limit is 50: six characters are cut to five, while five are
// returned whole because the full text is never measured. At a width of 8 or less a non-empty text
// gives an empty string.
QString CBitComboBox::painted_text(const QString& text) const {
    const QFontMetrics fm(m_fontText);
    const int limit = width() - 8;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fm.horizontalAdvance(text.left(i)) >= limit) return text.left(i);
    }
    return text;
}

void CBitComboBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double dpr = devicePixelRatioF();
    const QSize cap = shell_bitmap_size(cap_bitmap()), button = shell_bitmap_size(button_bitmap());
    const int h = height();
    p.drawImage(QRect(0, 0, cap.width(), isEnabled() ? h - 1 : cap.height()), shell_bitmap(cap_bitmap(), dpr));
    p.drawImage(QRect(width() - button.width(), 0, button.width(), button.height()),
                shell_bitmap(button_bitmap(), dpr));
    // When enabled, the middle runs one pixel under the cap and one under the button, so no gap
    // shows at the joins.
    const int mid_left = isEnabled() ? cap.width() - 1 : cap.width();
    const int mid_right = isEnabled() ? width() - button.width() + 1 : width() - button.width();
    p.drawImage(QRect(mid_left, 0, mid_right - mid_left, h - 1), shell_bitmap(middle_bitmap(), dpr));
    p.fillRect(text_rect(), field_background());
    p.setFont(m_fontText);
    p.setPen(field_text_color());
    QRect tr(kTextIndent, 0, text_rect().right() - kTextIndent, h);
    // The prefix may be wider than the field, so the clip keeps it off the cap and the button.
    p.setClipRect(text_rect());
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, painted_text(currentText()));
}

void CBitComboBox::wheelEvent(QWheelEvent* e) {
    // Only schedules a repaint, which runs after the base class has handled the wheel and so shows
    // the new selection.
    update();
    QComboBox::wheelEvent(e);
}

} // namespace zelmark
