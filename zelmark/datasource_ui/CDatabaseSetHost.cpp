/*
 * Finds the host dialog by casting a parent widget across to the interface; null when the parent
 * does not implement it.
 */
#include "zelmark/datasource_ui/CDatabaseSetHost.h"

#include <QWidget>

#include "platform/errors/ErrorCode.h"

namespace zelmark {

CDatabaseSetHost* parent_dialog(const QWidget* window) {
    return dynamic_cast<CDatabaseSetHost*>(window ? window->parentWidget() : nullptr);
}

// Never returns null to a page.
CDatabaseSetHost* page_dialog(const QWidget* page, std::uint32_t code) {
    CDatabaseSetHost* dlg = parent_dialog(page ? page->parentWidget() : nullptr);
    if (!dlg) platform::throw_code(code);
    return dlg;
}

} // namespace zelmark
