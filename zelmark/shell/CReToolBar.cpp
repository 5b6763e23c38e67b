/*
 * Builds the main tool bar from a fixed table and paints it over a tiled bitmap. The constructor
 * prepares the brush and the bar's id; LoadToolBar then turns the table into actions, which later
 * lookups by command id search. Painting replaces the base class's own, so the handle of a movable
 * bar has to be drawn here as well.
 */
#include "zelmark/shell/CReToolBar.h"

#include <QAction>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolBar>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

int CReToolBar::s_nBackgroundBitmap = IDB_TOOLBAR_BACKGROUND;

// The order is the order on screen, and id 0 stands for a separator. The table is built on the
// first call and shared afterwards.
const std::vector<ToolBarButton>& CReToolBar::buttons() {
    static const std::vector<ToolBarButton> table = {
        {57600, "New"},
        {57601, "Open"},
        {0, nullptr},
        {57603, "Save"},
        {57635, "Cut"},
        {57634, "Copy"},
        {0, nullptr},
        {57637, "Paste"},
        {32771, "Zoom In"},
        {32772, "Zoom Out"},
        {0, nullptr},
        {32773, "Full"},
        {57607, "Print"},
        {57643, "Undo"},
        {0, nullptr},
        {57644, "Redo"},
        {32839, "Select"},
        {32830, "Rotate"},
        {32841, "Data Edit"},
        {0, nullptr},
        {32837, "Rotate Right"},
        {32838, "Rotate 180 Degrees"},
        {32836, "Rotate Left"},
        {57664, "About"},
    };
    return table;
}

CReToolBar::CReToolBar(QWidget* parent) : QToolBar(parent) {
    s_nBackgroundBitmap = IDB_TOOLBAR_BACKGROUND;
    m_brBackground = QBrush(QPixmap::fromImage(shell_bitmap(s_nBackgroundBitmap, devicePixelRatioF())));
    setObjectName("MainToolBar");
    platform::resources::set_control_id(this, kBarId);
    setIconSize(QSize(24, 24));
    setContentsMargins(1, 1, 1, 1);
}

void CReToolBar::LoadToolBar(const CommandLookup& lookup, const CommandHandler& handler) {
    // Emptying first lets the bar be filled again without doubled buttons.
    clear();
    for (const ToolBarButton& b : buttons()) {
        if (b.id == 0) addSeparator();
        else addAction(toolbar_action(b, iconSize(), lookup, this, handler));
    }
}

QAction* CReToolBar::find_button(std::uint32_t command_id) const {
    // Separators are actions too, so they are passed over before ids are compared.
    for (QAction* a : actions())
        if (!a->isSeparator() && platform::resources::command_id(a) == command_id) return a;
    return nullptr;
}

void CReToolBar::paintEvent(QPaintEvent*) {
    // The whole bar is the tiled background; the buttons paint themselves over it.
    QPainter p(this);
    p.fillRect(rect(), m_brBackground);
    if (isMovable()) {
        QStyleOptionToolBar opt;
        initStyleOption(&opt);
        // The style gives the handle's place for the current orientation; an invalid rectangle
        // means there is nothing to draw.
        opt.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &opt, this);
        if (opt.rect.isValid()) style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, &p, this);
    }
}

} // namespace zelmark
