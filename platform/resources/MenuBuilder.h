#pragma once
// Builds Qt menus (a QMenu or a QMenuBar) from binary menu templates: popups become submenus,
// commands QActions carrying their command ids.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceModule.h"
#include "zmplatform_export.h"

class QAction;
class QWidget;

namespace platform::resources {

// The command id an action carries (0 for separators and popups).
ZMPLATFORM_EXPORT std::uint32_t command_id(const QAction* a);
ZMPLATFORM_EXPORT void set_command_id(QAction* a, std::uint32_t id);
// The first command action with that id in `menu` or its submenus.
ZMPLATFORM_EXPORT QAction* find_command(const QWidget* menu, std::uint32_t id);

// find_command for many ids at once: the actions of `menu` and its submenus indexed by command id
// when made. Valid while the menus keep their actions.
class ZMPLATFORM_EXPORT CommandIndex {
public:
    explicit CommandIndex(const QWidget* menu);
    QAction* find(std::uint32_t id) const;

private:
    void add(const QWidget* menu);
    std::vector<std::pair<std::uint32_t, QAction*>> by_id_;
};

class ZMPLATFORM_EXPORT MenuBuilder {
public:
    // Appends the items of menu `id` of `module` to `menu` (a QMenu or QMenuBar). False when the
    // menu is missing or malformed.
    static bool build(QWidget* menu, const ResourceModule& module, const ResId& id);
    static void build(QWidget* menu, const MenuTemplate& t);
};

} // namespace platform::resources
