#include "zelmark/widgets/CTabCtrlEx.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>
#include <cstdlib>

#include "platform/resources/DialogBuilder.h"

namespace zelmark {

CTabCtrlEx::CTabCtrlEx(QWidget* parent) : QTabBar(parent) { setFocusPolicy(Qt::StrongFocus); }

bool CTabCtrlEx::is_tab_visible(int index, int* position) const {
    if (index < 0 || index >= count()) return false;
    auto it = std::find(m_arrHidden.begin(), m_arrHidden.end(), index);
    if (it == m_arrHidden.end()) return true;
    if (position) *position = int(it - m_arrHidden.begin());
    return false;
}

int CTabCtrlEx::next_visible_tab(int start, bool forward) const {
    const int n = count();
    if (n <= 0) return -1;
    start = ((start % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const int i = forward ? (start + k) % n : (start - k + n) % n;
        if (is_tab_visible(i)) return i;
    }
    return -1;
}

bool CTabCtrlEx::show_tab(int index, bool on) {
    if (index < 0 || index >= count()) return false;
    if (is_tab_visible(index) == on) return true;
    if (on) {
        m_arrHidden.erase(std::remove(m_arrHidden.begin(), m_arrHidden.end(), index), m_arrHidden.end());
    } else {
        if (index == currentIndex()) {
            const int after = index + 1 < count() ? index + 1 : 0;
            const int next = next_visible_tab(after, true);
            if (next < 0 || next == index) return false;
            set_active_tab(next);
        }
        m_arrHidden.push_back(index);
    }
    update(tabRect(index));
    return true;
}

void CTabCtrlEx::show_all_tabs() {
    m_arrHidden.clear();
    update();
}

int CTabCtrlEx::SetCurSel(int index) {
    const int sel = currentIndex();
    if (index < 0 || index >= count()) return -1;
    if (is_tab_visible(index)) {
        setCurrentIndex(index);
        return sel;
    }
    const int d = index - sel;
    const int ad = std::abs(d);
    if (!(ad == 1 || ad == index || ad == sel)) return -1;
    const bool forward = d == 1 || d < -1;
    const int found = next_visible_tab(index, forward);
    if (found < 0) return -1;
    setCurrentIndex(found);
    return 0;
}

bool CTabCtrlEx::turn_page(bool forward) {
    const int n = count();
    const int sel = currentIndex();
    if (n < 2 || sel < 0) return false;
    const int target = next_visible_tab(forward ? sel + 1 : sel - 1, forward);
    return target >= 0 && target != sel && set_active_tab(target);
}

void CTabCtrlEx::add_sheet_keys(QWidget* sheet) {
    add_page_turn_keys(sheet, [this](bool forward) { turn_page(forward); });
}

void add_page_turn_keys(QWidget* sheet, std::function<void(bool forward)> turn) {
    if (!sheet) return;
    auto add = [&](const QList<QKeySequence>& keys, bool forward) {
        auto* s = new QShortcut(sheet);
        s->setKeys(keys);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, sheet, [turn, forward] { turn(forward); });
        // One key may match two of these sequences (Shift+Tab read as Tab and as Backtab).
        QObject::connect(s, &QShortcut::activatedAmbiguously, sheet, [turn, forward] { turn(forward); });
    };
    // Shift+Tab comes as Backtab from the X server.
    add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, true);
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        false);
}

bool CTabCtrlEx::set_active_tab(int index) {
    if (index < 0 || index >= count() || !page_allows_leaving()) return false;
    if (SetCurSel(index) == -1) return false;
    m_nmhdr = NMHDR{this, platform::resources::control_id(this).value_or(0), TCN_SELCHANGE};
    send_notify(parentWidget(), m_nmhdr.idFrom, m_nmhdr);
    return true;
}

void CTabCtrlEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QTabBar::mousePressEvent(e);
        return;
    }
    const int hit = tabAt(e->position().toPoint());
    // No tab, a switched-off tab or a page that must not be left: the click does nothing.
    if (hit < 0 || !is_tab_visible(hit) || !page_allows_leaving()) {
        e->accept();
        return;
    }
    if (hit != currentIndex()) {
        setCurrentIndex(hit);
        m_nmhdr = NMHDR{this, platform::resources::control_id(this).value_or(0), TCN_SELCHANGE};
        send_notify(parentWidget(), m_nmhdr.idFrom, m_nmhdr);
    }
    e->accept();
}

void CTabCtrlEx::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

void CTabCtrlEx::keyPressEvent(QKeyEvent* e) {
    const int n = count();
    const int sel = currentIndex();
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (n > 0) set_active_tab(sel + 1 < n ? sel + 1 : 0);
        e->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (n > 0) set_active_tab(sel > 0 ? sel - 1 : n - 1);
        e->accept();
        return;
    default: QTabBar::keyPressEvent(e);
    }
}

void CTabCtrlEx::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CTabCtrlEx::focusInEvent(QFocusEvent* e) {
    QTabBar::focusInEvent(e);
    update();
}

void CTabCtrlEx::focusOutEvent(QFocusEvent* e) {
    QTabBar::focusOutEvent(e);
    update();
}

void CTabCtrlEx::draw_focus_frame(QPainter& p, const QRect& tab, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(tab.adjusted(3, 3, -4, -4));
    p.restore();
}

void CTabCtrlEx::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    const QColor menu = palette().color(QPalette::Window);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        const bool selected = i == currentIndex();
        const bool on = is_tab_visible(i);
        QRect r = opt.rect.adjusted(2, 2, -2, -1);
        p.fillRect(r, menu);
        QPoint at = r.topLeft() + (selected ? QPoint(7, 0) : QPoint(4, 2));
        const QIcon icon = tabIcon(i);
        if (!icon.isNull()) {
            const QSize is = iconSize();
            const QPoint ip = at + QPoint(0, selected ? 3 : 0);
            p.drawPixmap(ip, icon.pixmap(is, devicePixelRatioF(), on ? QIcon::Normal : QIcon::Disabled));
            at.rx() += is.width() + 2;
        }
        const QRect tr(at.x(), r.top(), r.right() - at.x(), r.height());
        const QString text = tabText(i);
        if (on) {
            p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
            p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        } else {
            // Engraved: the light copy one pixel right and down, the grey one over it.
            p.setPen(palette().color(QPalette::Light));
            p.drawText(tr.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
            p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        if (selected && hasFocus())
            draw_focus_frame(p, opt.rect, palette().color(QPalette::Active, QPalette::ButtonText));
    }
}

} // namespace zelmark
