// The driver's plain context menu: the canvas menu or the object menu, tracked at the cursor.
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "platform/resources/MenuBuilder.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

int CCtrlDrawScan::show_context_menu(QWidget* parent) {
    const int id = property_request ? 139 : 137;
    QMenu bar(parent);
    if (!platform::resources::MenuBuilder::build(&bar, zelmark_resources(), platform::resources::ResId(id))) return 1;
    for (QAction* a : bar.actions()) {
        if (QMenu* popup = a->menu()) {
            popup->exec(QCursor::pos());
            return 0;
        }
    }
    return 1;
}

} // namespace zelmark
