/*
 * Runs a tool bar whose buttons wrap into rows or stack in one column, with a caption band when
 * docked. LoadToolBar makes a widget for each table entry and records it in m_items with its
 * command id; place_widget can then swap a button for another widget in the same slot, so it has
 * to come after loading. Dock and row settings end in relayout, which sets the layout's mode and
 * margins. The layout's place routine serves both measuring and positioning.
 */
#include "zelmark/shell/CToolbarExtend.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

// Lays its items out left to right in rows as wide as the layout, or in one column.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) { setSpacing(1); }
    // The layout owns its items; takeAt hands one over, so it must be deleted here.
    ~FlowLayout() override {
        while (QLayoutItem* i = takeAt(0)) delete i;
    }
    void addItem(QLayoutItem* item) override { m_items.push_back(item); }
    // Takes an index from 0 to count and, unlike addItem, also adopts the widget, which
    // QLayout::addWidget does on the other path.
    void insert(int index, QWidget* w) {
        addChildWidget(w);
        m_items.insert(m_items.begin() + index, new QWidgetItem(w));
        invalidate();
    }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? m_items[std::size_t(i)] : nullptr; }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* it = m_items[std::size_t(i)];
        m_items.erase(m_items.begin() + i);
        return it;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    // The widest and the tallest item plus the margins: the layout can shrink until one item fits
    // a row.
    QSize minimumSize() const override {
        QSize s;
        for (QLayoutItem* i : m_items) s = s.expandedTo(i->minimumSize());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        place(r, true);
    }
    bool one_column = false;

private:
    // With apply false it only adds up the height, so measuring and placing follow the same steps.
    // The result includes both margins: one row of 26 with margins of 2 gives 30.
    int place(const QRect& r, bool apply) const {
        const QMargins m = contentsMargins();
        const QRect area = r.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
        int x = area.x(), y = area.y(), row_h = 0;
        for (QLayoutItem* i : m_items) {
            // Hidden widgets count as empty and take no space.
            if (i->isEmpty()) continue;
            const QSize s = i->sizeHint();
            // The first item of a row never wraps, however wide. QRect::right() is one less than
            // the true edge, hence + 1: width 100 with margins 11 and 2 gives an edge of 98, so
            // items 26 wide start at 11, 38 and 65, and the one due at 92 would reach 118 and
            // wraps.
            if (x > area.x() && (one_column || x + s.width() > area.right() + 1)) {
                x = area.x();
                y += row_h + spacing();
                row_h = 0;
            }
            if (apply) i->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + spacing();
            row_h = std::max(row_h, s.height());
        }
        return y + row_h - r.y() + m.bottom();
    }
    std::vector<QLayoutItem*> m_items;
};

const std::vector<ToolBarButton>& CToolbarExtend::buttons() {
    static const std::vector<ToolBarButton> table = {
        {32869, "左对齐(LeftAlign)"},
        {32870, "右对齐(RightAlign)"},
        {32871, "上对齐(TopAlign)"},
        {32872, "下对齐(BottonAlin)"},
        {32874, "水平居中(horizontalCentre)"},
        {32873, "垂直居中(VerticalCentre)"},
        {0, nullptr},
        {32875, "在设计区域垂直居中(area vertical centre)"},
        {32876, "在设计区域水平居中(area horizontal centre)"},
        {32776, "Paste"},
        {32785, "Page Setup"},
        {32783, "Zoom In"},
        {32782, "Zoom Out"},
        {0, nullptr},
        {32786, "Barcode"},
        {32787, "Text"},
        {32788, "Line"},
        {32789, "Rectangle"},
        {32790, "Ellipse"},
        {32791, "Picture"},
        {0, nullptr},
        {32784, "Full"},
        {32969, "Bold"},
        {32973, "Italic"},
        {32970, "Reverse"},
        {32971, "Underline"},
        {0, nullptr},
        {32972, "Font"},
        {32974, "Font Size"},
    };
    return table;
}

CToolbarExtend::CToolbarExtend(QWidget* parent) : QWidget(parent) {
    setObjectName("QuickMenuBar");
    platform::resources::set_control_id(this, kBarId);
    m_brCaption = QBrush(QPixmap::fromImage(shell_bitmap(IDB_QUICKMENU_CAPTION, devicePixelRatioF())));
    m_layout = new FlowLayout(this);
    relayout();
}

void CToolbarExtend::LoadToolBar(const CommandLookup& lookup, const CommandHandler& handler) {
    // Deleting a widget also takes its item out of the layout, since QLayout follows the removal
    // of child widgets.
    for (auto& [id, w] : m_items) delete w.data();
    m_items.clear();
    for (QAction* a : actions()) removeAction(a);
    const QSize icon(20, 20);
    for (const ToolBarButton& b : buttons()) {
        if (b.id == 0) {
            auto* sep = new QFrame(this);
            sep->setFrameShape(QFrame::VLine);
            sep->setFrameShadow(QFrame::Sunken);
            sep->setFixedSize(6, icon.height() + 6);
            m_layout->addWidget(sep);
            m_items.emplace_back(0, sep);
            continue;
        }
        QAction* a = toolbar_action(b, icon, lookup, this, handler);
        // The bar itself holds the action as well, as find_button searches there.
        addAction(a);
        auto* tb = new QToolButton(this);
        tb->setAutoRaise(true);
        tb->setIconSize(icon);
        tb->setDefaultAction(a);
        m_layout->addWidget(tb);
        m_items.emplace_back(b.id, tb);
    }
    relayout();
}

QAction* CToolbarExtend::find_button(std::uint32_t command_id) const {
    for (QAction* a : actions())
        if (platform::resources::command_id(a) == command_id) return a;
    return nullptr;
}

// A separator or a placed widget that is no tool button gives null through the cast.
QToolButton* CToolbarExtend::button_widget(std::uint32_t command_id) const {
    for (const auto& [id, w] : m_items)
        if (id == command_id) return qobject_cast<QToolButton*>(w.data());
    return nullptr;
}

bool CToolbarExtend::place_widget(std::uint32_t command_id, QWidget* widget, int width) {
    for (auto& [id, w] : m_items) {
        if (id != command_id || !w || !widget) continue;
        // Read before the delete, which removes the old item; the new widget is then inserted at
        // the same index.
        const int index = m_layout->indexOf(w);
        if (auto* tb = qobject_cast<QToolButton*>(w.data())) {
            // find_button no longer finds the command once its button is replaced.
            if (QAction* a = tb->defaultAction()) removeAction(a);
        }
        delete w.data();
        widget->setParent(this);
        widget->setFixedWidth(width);
        platform::resources::set_control_id(widget, int(command_id));
        m_layout->insert(index, widget);
        // From here the bar owns the widget: the next LoadToolBar deletes it.
        w = widget;
        // setParent hides a widget, so it must be shown again.
        widget->show();
        return true;
    }
    return false;
}

void CToolbarExtend::set_dock(Dock dock) {
    m_dock = dock;
    relayout();
}

void CToolbarExtend::set_keep_rows(bool keep) {
    m_bKeepRows = keep ? 1 : 0;
    relayout();
}

int CToolbarExtend::client_offset() const {
    switch (m_dock) {
    case Dock::Floating: return 0;
    case Dock::Top:
    case Dock::Bottom: return 11;
    default: return 25;
    }
}

void CToolbarExtend::relayout() {
    const bool side = m_dock == Dock::Left || m_dock == Dock::Right;
    m_layout->one_column = side && !keeps_rows();
    m_layout->setContentsMargins(client_offset(), 2, 2, 2);
    m_layout->invalidate();
    updateGeometry();
    update();
}

QString CToolbarExtend::caption_text() const {
    // TranslateTab writes its result into the buffer, which is then read as UTF-8.
    char buffer[500] = "Quick Menu";
    zelfeed::CLanguage::TranslateTab(buffer);
    return QString::fromUtf8(buffer);
}

QSize CToolbarExtend::sizeHint() const {
    const int w = 100;
    return QSize(w, heightForWidth(w));
}

int CToolbarExtend::heightForWidth(int width) const { return m_layout->heightForWidth(width); }

void CToolbarExtend::paintEvent(QPaintEvent*) {
    if (m_dock == Dock::Floating) return;
    // The caption band: the tiled bitmap, the text running top to bottom in white.
    QPainter p(this);
    const QRect band(0, 0, kCaptionWidth, height());
    p.fillRect(band, m_brCaption);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.setPen(Qt::white);
    // After the turn x runs down and y to the left, so the top of the letters lies at this x and
    // the text starts 8 pixels down.
    p.translate(6 + kCaptionWidth / 2, 8);
    p.rotate(90);
    p.drawText(QPoint(0, p.fontMetrics().ascent()), caption_text());
}

} // namespace zelmark
