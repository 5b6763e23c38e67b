#pragma once
// What the two tool bars share: their button tables and the making of a button's action.
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QObject;
class QSize;
class QString;
class QWidget;

namespace zelmark {

// One entry of a tool bar resource; id 0 is a separator.
struct ToolBarButton {
    std::uint32_t id;
    const char* tip; // nullptr: no string stands under the id
};

// The frame's action of a command id, or nullptr when it has none.
using CommandLookup = std::function<QAction*(std::uint32_t command_id)>;
// Called with the command id when a button that has no action of the frame is pressed.
using CommandHandler = std::function<void(std::uint32_t command_id)>;

// The tool tip of a button: the part of the command's string after the line feed, else the
// table's text, translated.
QString toolbar_tip(const ToolBarButton& b);

// The action of one button: the frame's action when `lookup` has one (it gets the button's image
// and tip; its image is not shown in menus), else a new action of `owner` carrying the command id
// that calls `handler`.
QAction* toolbar_action(const ToolBarButton& b, const QSize& icon_size, const CommandLookup& lookup, QObject* owner,
                        const std::function<void(std::uint32_t)>& handler);

// Gives the actions of `bar` that carry the buttons' command ids their tips again, in the
// language now in use.
void retranslate_tips(QWidget* bar, const std::vector<ToolBarButton>& buttons);

} // namespace zelmark
