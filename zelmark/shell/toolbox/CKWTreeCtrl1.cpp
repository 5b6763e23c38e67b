#include "zelmark/shell/toolbox/CKWTreeCtrl1.h"

#include <QDrag>
#include <QHeaderView>
#include <QMouseEvent>

#include <iterator>

#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/shell/toolbox/CKWDataSource.h"
#include "zelmark/shell/toolbox/ToolBoxArt.h"

namespace zelmark {

namespace {

constexpr int kTypeRole = Qt::UserRole;

// Type indexes as the symbology list numbers them.
const CKWTreeCtrl1::Symbology kLinear[] = {
    {"Codebar", 1}, {"Code128", 5}, {"Code39(FullASCII)", 2}, {"Code39(Regular)", 3},
    {"Code93", 4},  {"Interleaved2-of-5", 11}, {"MSIPlessey", 15}, {"Telepen", 19},
};
const CKWTreeCtrl1::Symbology kTwoDimensional[] = {
    {"DataMatrix", 6}, {"MicroQRCode", 14}, {"PDF417", 16}, {"QRCode", 17},
};
const CKWTreeCtrl1::Symbology kEanUpc[] = {
    {"EAN-JAN-13", 8}, {"EAN-JAN-8", 7}, {"UPC-A", 20}, {"UPC-Awith2-DigitSupplemental", 9},
    {"UPC-Awith5-DigitSupplemental", 10}, {"UPC-E", 21},
};
const CKWTreeCtrl1::Symbology kPostal[] = {
    {"AustraliaPost", 0}, {"JapanesePost", 12}, {"KIXCode", 13}, {"RoyalMail", 18}, {"USPostal", 22},
};
const CKWTreeCtrl1::Group kGroups[] = {
    {"1D", kLinear, int(std::size(kLinear))},
    {"2D", kTwoDimensional, int(std::size(kTwoDimensional))},
    {"EAN - JAN - UPC", kEanUpc, int(std::size(kEanUpc))},
    {"Postal - Shipping", kPostal, int(std::size(kPostal))},
};

} // namespace

const CKWTreeCtrl1::Group* CKWTreeCtrl1::groups(int* count) {
    *count = int(std::size(kGroups));
    return kGroups;
}

CKWTreeCtrl1::CKWTreeCtrl1(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    // Long names scroll sideways instead of being cut, as in a plain tree control.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAutoExpandDelay(800);
    setIconSize(QSize(16, 16));
}

void CKWTreeCtrl1::fill_symbologies() {
    clear();
    const QIcon folder = toolbox_art::tree_item_icon(toolbox_art::symbology_icon(0), toolbox_art::symbology_icon(1));
    const QIcon symbol = toolbox_art::symbology_icon(2);
    m_hRoot = new QTreeWidgetItem(this, QStringList{QStringLiteral("Standard barcode")});
    m_hRoot->setIcon(0, toolbox_art::symbology_icon(0));
    m_hRoot->setData(0, kTypeRole, -1);
    for (const Group& g : kGroups) {
        auto* group = new QTreeWidgetItem(m_hRoot, QStringList{QString::fromLatin1(g.text)});
        group->setIcon(0, folder);
        group->setData(0, kTypeRole, -1);
        for (int i = 0; i < g.count; ++i) {
            auto* item = new QTreeWidgetItem(group, QStringList{QString::fromLatin1(g.items[i].text)});
            item->setIcon(0, symbol);
            item->setData(0, kTypeRole, g.items[i].type);
        }
    }
    m_hRoot->setExpanded(true);
}

void CKWTreeCtrl1::set_root_text(const std::string& text) {
    if (m_hRoot) m_hRoot->setText(0, QString::fromStdString(text));
}

int CKWTreeCtrl1::item_type(const QTreeWidgetItem* item) {
    return item ? item->data(0, kTypeRole).toInt() : -1;
}

void CKWTreeCtrl1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_ButtonDown.start();
    QTreeWidget::mousePressEvent(event);
}

void CKWTreeCtrl1::keyboardSearch(const QString&) {}

void CKWTreeCtrl1::startDrag(Qt::DropActions) {
    if (m_ButtonDown.isValid() && m_ButtonDown.elapsed() < 60) return;
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new CKWDataSource(object_drag_payload::kBuiltinComponent, item->text(0).toStdString()));
    drag->setPixmap(item->icon(0).pixmap(QSize(16, 16), devicePixelRatioF()));
    drag->setHotSpot(QPoint(8, 8));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace zelmark
