#include "platform/resources/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "platform/resources/QtText.h"

namespace platform::resources {

namespace {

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

// The id lives in the action's data: a named property is looked up by name through every
// meta-object of the class first, which the menus' many look-ups cannot afford.
std::uint32_t command_id(const QAction* a) {
    if (!a) return 0;
    return a->data().toUInt();
}

void set_command_id(QAction* a, std::uint32_t id) { a->setData(QVariant::fromValue<uint>(id)); }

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

CommandIndex::CommandIndex(const QWidget* menu) {
    add(menu);
    // Stable: of equal ids the first found stays first, as find_command finds it.
    std::stable_sort(by_id_.begin(), by_id_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void CommandIndex::add(const QWidget* menu) {
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) {
            if (const std::uint32_t id = command_id(a)) by_id_.emplace_back(id, a);
        }
        if (a->menu()) add(a->menu());
    }
}

QAction* CommandIndex::find(std::uint32_t id) const {
    if (id == 0) return nullptr;
    auto it =
        std::lower_bound(by_id_.begin(), by_id_.end(), id, [](const auto& e, std::uint32_t v) { return e.first < v; });
    return it != by_id_.end() && it->first == id ? it->second : nullptr;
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
