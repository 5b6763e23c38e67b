/*
 * Builds tool bar actions and refreshes their tips after a language change. toolbar_action reuses
 * the frame's action for a command or creates one that reports its id to the handler, and both it
 * and retranslate_tips take their wording from toolbar_tip.
 */
#include "zelmark/shell/ToolBarButtons.h"

#include <QAction>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

QString toolbar_tip(const ToolBarButton& b) {
    if (auto s = zelfeed::CLanguage::TranslateString_s(b.id)) {
        const auto lf = s->find('\n');
        // For "Open a label\nOpen" the feed is at 12 and the tip is "Open". With nothing after the
        // feed, as in "Open\n" (5 < 5 fails), the table's text is used.
        if (lf != std::string::npos && lf + 1 < s->size()) return QString::fromStdString(s->substr(lf + 1));
    }
    if (!b.tip) return QString();
    return QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(b.tip));
}

QAction* toolbar_action(const ToolBarButton& b, const QSize& icon_size, const CommandLookup& lookup, QObject* owner,
                        const std::function<void(std::uint32_t)>& handler) {
    QAction* a = lookup ? lookup(b.id) : nullptr;
    if (!a) {
        a = new QAction(owner);
        platform::resources::set_command_id(a, b.id);
        // The lambda copies the id and the handler, since it runs long after the references passed
        // in may have ended.
        const std::uint32_t id = b.id;
        QObject::connect(a, &QAction::triggered, owner, [handler, id] {
            if (handler) handler(id);
        });
    }
    a->setIcon(command_icon(b.id, icon_size));
    a->setIconVisibleInMenu(false);
    const QString tip = toolbar_tip(b);
    if (!tip.isEmpty()) a->setToolTip(tip);
    // An action that already has a text, such as a menu's, keeps it.
    if (a->text().isEmpty()) a->setText(tip);
    return a;
}

void retranslate_tips(QWidget* bar, const std::vector<ToolBarButton>& buttons) {
    if (!bar) return;
    for (QAction* a : bar->actions()) {
        const std::uint32_t id = platform::resources::command_id(a);
        for (const ToolBarButton& b : buttons) {
            if (b.id == 0 || b.id != id) continue;
            const QString tip = toolbar_tip(b);
            a->setToolTip(tip);
            // A bar's own action is named by its tip; a menu's keeps its text.
            if (a->parent() == bar) a->setText(tip);
            break;
        }
    }
}

} // namespace zelmark
