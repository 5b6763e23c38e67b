#include "zelmark/shell/toolbox/CCoolTabCtrl.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTreeWidget>

#include <cstring>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/shell/toolbox/QtText.h"
#include "zelmark/shell/toolbox/ToolBoxArt.h"

namespace zelmark {

namespace {

const char* const kSourceTexts[CCoolTabCtrl::kTextCount] = {"Barcode", "text",    "Line",       "Rectangle",
                                                            "Ellipse", "Picture", "Components", "Standard barcode"};

// A text translated in place in a buffer of `size` bytes (a longer translation is cut).
std::string translated_in(const std::string& text, std::size_t size) {
    std::vector<char> buffer(size, 0);
    std::strncpy(buffer.data(), text.c_str(), size - 1);
    zelfeed::CLanguage::TranslateTab(buffer.data(), size);
    return buffer.data();
}

using toolbox::qs;

} // namespace

CCoolTabCtrl::CCoolTabCtrl(QWidget* parent)
    : QWidget(parent), m_pComponentTree(new CKWTreeCtrl(this)), m_pObjectList(new CDropList(this)) {
    for (int i = 0; i < kTextCount; ++i) m_szSource[i] = kSourceTexts[i];
    m_TabFont = QFont(QStringLiteral("MS Serif"));
    m_TabFont.setStyleHint(QFont::Serif);
    m_TabFont.setPixelSize(12);
    m_TabFont.setWeight(QFont::Normal);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_pComponentTree->hide();
    m_pObjectList->hide();
    // The pages by the keys of tab strips, where the focus is in the tool box.
    for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                     {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                     {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, step = step] { show_page_by_key(step); });
    }
}

void CCoolTabCtrl::show_page_by_key(int step) {
    const int n = page_count();
    if (n == 0) return;
    set_active_page(((m_nCurrentPage < 0 ? 0 : m_nCurrentPage) + step + n) % n);
    update();
    if (const tab_page_record* page = get_page(m_nCurrentPage); page && page->page)
        page->page->setFocus(Qt::ShortcutFocusReason);
}

CCoolTabCtrl::~CCoolTabCtrl() = default;

void CCoolTabCtrl::init_pages(QWidget* data_tree) {
    if (!m_listPages.empty()) return;
    m_pComponentTree->setProperty("control_id", kComponentTreeId);
    m_pComponentTree->set_root_folder("Components");
    m_pComponentTree->set_root_text(m_szSource[6]);
    m_pComponentTree->set_drag_kind(1);

    if (!data_tree) {
        auto* empty = new QTreeWidget;
        empty->setHeaderHidden(true);
        data_tree = empty;
    }
    m_pDataTree = data_tree;
    m_pDataTree->setParent(this);
    m_pDataTree->setProperty("control_id", kDataTreeId);

    m_pObjectList->setProperty("control_id", kObjectListId);
    for (int i = 0; i < 6; ++i) {
        auto* item = new QListWidgetItem(toolbox_art::object_icon(i), qs(m_szSource[i]), m_pObjectList);
        (void)item;
    }
    m_pObjectList->show();

    add_page(m_pObjectList, "Object");
    add_page(m_pComponentTree, "Components");
    add_page(m_pDataTree, "Datasource");
    // The symbology tree is built when its page is first shown.
    auto rec = std::make_unique<tab_page_record>();
    rec->title = rec->source_title = "Standard barcode";
    m_listPages.push_back(std::move(rec));
    retranslate();
    layout_pages();
    set_active_page(m_nCurrentPage < 0 ? 0 : m_nCurrentPage);
    update();
}

CCoolTabCtrl::tab_page_record* CCoolTabCtrl::add_page(QWidget* page, const std::string& title) {
    auto rec = std::make_unique<tab_page_record>();
    rec->page = page;
    rec->title = title;
    rec->source_title = title;
    page->setParent(this);
    page->setGeometry(page_area());
    page->hide();
    m_listPages.push_back(std::move(rec));
    return m_listPages.back().get();
}

void CCoolTabCtrl::set_active_page(int index) {
    if (index == m_nCurrentPage) return;
    if (const tab_page_record* cur = get_page(m_nCurrentPage); cur && cur->page) cur->page->hide();
    if (index >= 0 && index < page_count()) {
        m_nCurrentPage = index;
        page_window(*m_listPages[static_cast<std::size_t>(index)])->show();
    }
}

const CCoolTabCtrl::tab_page_record* CCoolTabCtrl::get_page(int index) const {
    if (index < 0 || index >= page_count()) return nullptr;
    return m_listPages[static_cast<std::size_t>(index)].get();
}

QWidget* CCoolTabCtrl::page_window(tab_page_record& rec) {
    if (rec.page) return rec.page;
    if (!m_pSymbologyTree) m_pSymbologyTree = new CKWTreeCtrl1(this);
    m_pSymbologyTree->hide();
    m_pSymbologyTree->setProperty("control_id", kSymbologyTreeId);
    m_pSymbologyTree->fill_symbologies();
    if (!m_szShown[7].empty()) m_pSymbologyTree->set_root_text(m_szShown[7]);
    m_pSymbologyTree->setGeometry(page_area());
    rec.page = m_pSymbologyTree;
    return rec.page;
}

CKWTreeCtrl1& CCoolTabCtrl::symbology_tree() {
    for (auto& rec : m_listPages)
        if (!rec->page) page_window(*rec);
    // Before the pages are built: an empty tree, taken as the page later.
    if (!m_pSymbologyTree) {
        m_pSymbologyTree = new CKWTreeCtrl1(this);
        m_pSymbologyTree->hide();
    }
    return *m_pSymbologyTree;
}

int CCoolTabCtrl::retranslate() {
    for (int i = 0; i < 6; ++i) {
        m_szShown[i] = translated_in(m_szSource[i], 100);
        if (QListWidgetItem* item = m_pObjectList->item(i)) item->setText(qs(m_szShown[i]));
    }
    m_szShown[6] = translated_in(m_szSource[6], 100);
    m_pComponentTree->set_root_text(m_szShown[6]);
    if (on_retranslate) on_retranslate();
    m_szShown[7] = translated_in(m_szSource[7], 100);
    if (m_pSymbologyTree) m_pSymbologyTree->set_root_text(m_szShown[7]);
    for (auto& rec : m_listPages) rec->title = translated_in(rec->source_title, 500);
    update();
    return 1;
}

QRect CCoolTabCtrl::page_area() const {
    // The inner area (22, 2)-(W - 23, H - 2) grown by 2 pixels on every side.
    return QRect(QPoint(20, 0), QPoint(width() - 21 - 1, height() - 1));
}

void CCoolTabCtrl::layout_pages() {
    const QRect area = page_area();
    for (auto& rec : m_listPages)
        if (rec->page) rec->page->setGeometry(area);
    if (m_listPages.empty()) return;
    const int w = width();
    const int h = height();
    const int tab = (h - 12) / page_count();
    for (int i = 0; i < page_count(); ++i) {
        const int top = 6 + i * tab;
        // The tab runs from `top` to `top + tab - 1`, right and bottom edges excluded.
        m_listPages[static_cast<std::size_t>(i)]->rect = QRect(QPoint(w - 23, top), QPoint(w - 2, top + tab - 2));
    }
}

void CCoolTabCtrl::resizeEvent(QResizeEvent*) {
    m_bCaption = 1;
    layout_pages();
    update();
}

std::string CCoolTabCtrl::fit_title(std::string title, int tab_height,
                                    const std::function<int(const std::string&)>& width) {
    // Two bytes at a time, never splitting a character.
    auto drop_two = [](const std::string& t) { return platform::text::cut_utf8(t, t.size() >= 2 ? t.size() - 2 : 0); };
    bool cut = false;
    for (int step = 0; step < 10 && width(title) > tab_height; ++step) {
        title = drop_two(title);
        cut = true;
    }
    if (cut) title = drop_two(title) + "...";
    return title;
}

void CCoolTabCtrl::paint_caption(QPainter& p) {
    const QRect strip(0, 0, 20, height());
    QLinearGradient g(strip.topLeft(), strip.topRight());
    g.setColorAt(0, QColor(64, 104, 160));
    g.setColorAt(1, QColor(36, 70, 122));
    p.fillRect(strip, g);
    p.setPen(QColor(255, 255, 255, 40));
    for (int y = 0; y < height(); y += 4) p.drawLine(2, y, 17, y);
    QFont f;
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.save();
    // Text running downwards from (16, 8), the top of its letters towards the right edge.
    p.translate(16, 8);
    p.rotate(90);
    p.drawText(QPoint(0, QFontMetrics(f).ascent()), qs(translated_in("ToolBox", 500)));
    p.restore();
}

void CCoolTabCtrl::paint_tab(QPainter& p, const tab_page_record& rec, bool selected) {
    QRect r = rec.rect;
    if (!selected) r.setLeft(r.left() - 1);
    QLinearGradient g(r.topLeft(), r.topRight());
    if (selected) {
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(214, 228, 246));
    } else {
        g.setColorAt(0, QColor(92, 128, 180));
        g.setColorAt(1, QColor(58, 92, 144));
    }
    p.fillRect(r.adjusted(0, 0, 1, 0), g);
    p.setPen(QColor(40, 60, 96));
    p.drawLine(r.topLeft(), r.topRight());
    if (rec.title.empty()) return;
    const QFontMetrics fm(m_TabFont);
    const int tab_height = r.height() + 1;
    const std::string text =
        fit_title(rec.title, tab_height, [&](const std::string& t) { return fm.horizontalAdvance(qs(t)); });
    p.setPen(selected ? Qt::black : Qt::white);
    p.setFont(m_TabFont);
    p.save();
    // Rotated text, centred on the tab, running downwards.
    p.translate(r.left() + r.width() / 2 + 8, r.bottom() + 1 - tab_height / 2);
    p.rotate(90);
    const int w = fm.horizontalAdvance(qs(text));
    p.drawText(QPoint(-w / 2, fm.ascent()), qs(text));
    p.restore();
}

void CCoolTabCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (m_bCaption) paint_caption(p);
    // A 3-D frame around the inner page area.
    const QRect inner = page_area().adjusted(2, 2, -2, -2);
    p.setPen(Qt::white);
    p.drawLine(inner.topLeft() - QPoint(1, 1), inner.topRight() + QPoint(1, -1));
    p.drawLine(inner.topLeft() - QPoint(1, 1), inner.bottomLeft() + QPoint(-1, 1));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(inner.bottomLeft() + QPoint(-1, 1), inner.bottomRight() + QPoint(1, 1));
    p.drawLine(inner.topRight() + QPoint(1, -1), inner.bottomRight() + QPoint(1, 1));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < page_count(); ++i) paint_tab(p, *m_listPages[static_cast<std::size_t>(i)], i == m_nCurrentPage);
}

void CCoolTabCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < page_count(); ++i)
        if (m_listPages[static_cast<std::size_t>(i)]->rect.contains(pos)) {
            set_active_page(i);
            update();
            break;
        }
    QWidget::mousePressEvent(event);
}

} // namespace zelmark
