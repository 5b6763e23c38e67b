#include "platform/resources/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "platform/resources/QtText.h"

namespace platform::resources {

namespace {

constexpr const char* kCommandId = "zmCommandId";

void add_items(QWidget* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& it : items) {
        if (it.popup) {
            auto* sub = new QMenu(qs(it.text), menu);
            add_items(sub, it.items);
            QAction* a = sub->menuAction();
            if (it.id) set_command_id(a, it.id); // extended menus give popups ids
            if ((it.flags & (MF_GRAYED | MF_DISABLED)) || (it.state & MFS_GRAYED)) a->setEnabled(false);
            menu->addAction(a);
        } else if (it.is_separator()) {
            auto* a = new QAction(menu);
            a->setSeparator(true);
            menu->addAction(a);
        } else {
            auto* a = new QAction(qs(it.text), menu);
            set_command_id(a, it.id);
            if ((it.flags & MF_CHECKED) || (it.state & MFS_CHECKED)) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            if ((it.flags & (MF_GRAYED | MF_DISABLED)) || (it.state & MFS_GRAYED)) a->setEnabled(false);
            menu->addAction(a);
        }
    }
}

} // namespace

std::uint32_t command_id(const QAction* a) {
    if (!a) return 0;
    return a->property(kCommandId).toUInt();
}

void set_command_id(QAction* a, std::uint32_t id) { a->setProperty(kCommandId, QVariant::fromValue<uint>(id)); }

QAction* find_command(const QWidget* menu, std::uint32_t id) {
    if (!menu) return nullptr;
    if (id == 0) return nullptr;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && command_id(a) == id) return a; // extended menus give popups ids too
        if (a->menu()) {
            if (QAction* f = find_command(a->menu(), id)) return f;
        }
    }
    return nullptr;
}

void MenuBuilder::build(QWidget* menu, const MenuTemplate& t) { add_items(menu, t.items); }

bool MenuBuilder::build(QWidget* menu, const ResourceModule& module, const ResId& id) {
    auto bytes = module.find(RT_MENU, id);
    if (!bytes) return false;
    auto t = MenuTemplate::parse(*bytes);
    if (!t) return false;
    build(menu, *t);
    return true;
}

} // namespace platform::resources
