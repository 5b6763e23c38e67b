#pragma once
// Builds Qt menus (a QMenu or a QMenuBar) from binary menu templates: popups become submenus,
// commands QActions carrying their command ids.
#include <cstdint>
#include <optional>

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

class ZMPLATFORM_EXPORT MenuBuilder {
public:
    // Appends the items of menu `id` of `module` to `menu` (a QMenu or QMenuBar). False when the
    // menu is missing or malformed.
    static bool build(QWidget* menu, const ResourceModule& module, const ResId& id);
    static void build(QWidget* menu, const MenuTemplate& t);
};

} // namespace platform::resources
