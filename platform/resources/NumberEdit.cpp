#include "platform/resources/NumberEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "platform/text/Text.h"

namespace platform::resources::numedit {

namespace {

constexpr const char* kWatchName = "zm_numedit";

// The numeric edit whose key press is being handled (one at a time in a process).
QPointer<QLineEdit> key_edit;

// Lives on a numeric edit: notes the user's typing and holds what waits to be shown.
class Watch : public QObject {
public:
    explicit Watch(QLineEdit* edit) : QObject(edit), m_edit(edit) {
        setObjectName(kWatchName);
        edit->installEventFilter(this);
    }

    // The user types in the edit while a key of theirs is handled there, and between keys while
    // the edit has the focus and holds a text they changed.
    bool typing() const { return key_edit == m_edit || (m_edit->hasFocus() && m_edit->isModified()); }

    // The text the program put in the edit and the value it showed with it.
    QString shown_text;
    std::optional<double> shown_value;

    void show(const QString& text, std::optional<double> value) {
        if (typing()) {
            // Kept for the end of the typing, and only for the text the user has now. Only the
            // page's answer to a key shows the user's value; a text shown meanwhile for any other
            // reason (a drawing, a refresh) is left out.
            m_waiting = text;
            m_waiting_value = value;
            m_waiting_for = m_edit->text();
            m_waiting_answers_key = key_edit == m_edit;
            return;
        }
        m_waiting.reset();
        shown_text = text;
        shown_value = value;
        if (m_edit->text() != text) m_edit->setText(text);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_edit) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: end_typing(); break; // the value is entered
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta: break;
            default: key_edit = m_edit;
            }
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && key_edit == m_edit) key_edit = nullptr;
            break;
        case QEvent::FocusOut: {
            // A message box or a popup over the edit does not end the typing.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) end_typing();
            break;
        }
        case QEvent::Hide: end_typing(); break;
        default: break;
        }
        return false;
    }

private:
    void end_typing() {
        if (key_edit == m_edit) key_edit = nullptr;
        m_edit->setModified(false);
        if (!m_waiting) return;
        const QString text = *m_waiting;
        const std::optional<double> value = m_waiting_value;
        const bool current = m_waiting_answers_key && m_waiting_for == m_edit->text();
        m_waiting.reset();
        if (current) show(text, value);
    }

    QLineEdit* m_edit;
    std::optional<QString> m_waiting;
    std::optional<double> m_waiting_value;
    QString m_waiting_for;
    bool m_waiting_answers_key = false;
};

Watch* watch_of(const QLineEdit* edit) {
    QObject* w = edit ? edit->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<Watch*>(w);
}

Watch* ensure(QLineEdit* edit) {
    if (!edit) return nullptr;
    if (Watch* w = watch_of(edit)) return w;
    return new Watch(edit);
}

} // namespace

void attach(QLineEdit* edit) { ensure(edit); }

bool attached(const QLineEdit* edit) { return watch_of(edit) != nullptr; }

bool being_typed(const QLineEdit* edit) {
    const Watch* w = watch_of(edit);
    return w && w->typing();
}

void show(QLineEdit* edit, const QString& text) {
    if (Watch* w = ensure(edit)) w->show(text, std::nullopt);
}

void show_value(QLineEdit* edit, double value, const QString& text) {
    if (Watch* w = ensure(edit)) w->show(text, value);
}

bool read_value(const QLineEdit* edit, double& value) {
    if (!edit) return false;
    const QString text = edit->text();
    if (const Watch* w = watch_of(edit); w && w->shown_value && !text.isEmpty() && text == w->shown_text) {
        value = *w->shown_value;
        return true;
    }
    const std::string s = text.toStdString();
    const std::string t = platform::text::trim(s);
    // A number starts with digits, or with a sign or a point before them.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    value = platform::text::to_double(t);
    return true;
}

} // namespace platform::resources::numedit
