// A read-only observer preloaded into the program under test (LD_PRELOAD). It answers a test
// driver's questions on a local socket ($ZELMARK_XTEST_SOCKET): the visible windows and their
// widgets with their global rectangles, the widget under a point, and how often each button sent
// clicked. It never calls a slot, emits a signal or sets a value: input reaches the program only
// through the X server.
//
// Protocol: one request a line, one JSON object a line in answer.
//   tree          every visible top-level window (its X window id) with its visible widgets, and
//                 the application's active window, modal widget, popup, focus widget and mouse
//                 grabber
//   tree top      the same, without the main window's widgets while a modal dialog is up
//   at W X Y      the widget a mouse event at (X, Y) in the top-level of X window W goes to
//   clicks        how often each button sent clicked (counted as the signal starts, before the
//                 program's own slots run: a slot that opens a modal dialog does not hold it back)
// Rectangles are [x, y, width, height] in the coordinates of their top-level window: where a
// window is on the screen is the X server's to say (Qt's own idea of it may lag behind the window
// manager), so the driver adds the window's origin as X reports it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <cstdlib>
#include <functional>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"

// Qt's hook for signal spies (qobject_p.h): called as each signal starts, before its slots.
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject* caller, int signal_index, void** argv);
    using EndCallback = void (*)(QObject* caller, int signal_index);
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
Q_CORE_EXPORT void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callback_set);

namespace {

double id_of(const QObject* o) { return static_cast<double>(reinterpret_cast<quintptr>(o)); }

QJsonArray rect_of(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

// A rectangle of `w` in the coordinates of its top-level window.
QJsonArray window_rect(const QWidget* w, const QRect& r) {
    return rect_of(QRect(w->isWindow() ? r.topLeft() : w->mapTo(w->window(), r.topLeft()), r.size()));
}

// The nearest Qt class of a widget's class chain (QPushButton for the program's own buttons).
QString qt_base(const QWidget* w) {
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (name.startsWith('Q') && name.size() > 1 && name[1].isUpper()) return name;
    }
    return {};
}

QString text_of(const QWidget* w) {
    if (w->isWindow()) return w->windowTitle();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* m = qobject_cast<const QMdiSubWindow*>(w)) return m->windowTitle();
    return {};
}

QJsonArray actions_of(const QWidget* w) {
    QJsonArray out;
    auto* bar = qobject_cast<const QMenuBar*>(w);
    auto* menu = qobject_cast<const QMenu*>(w);
    for (QAction* a : w->actions()) {
        if (!a->isVisible()) continue;
        const QRect r = bar ? bar->actionGeometry(a) : menu->actionGeometry(a);
        QJsonObject o;
        o["text"] = a->text();
        o["cmd"] = static_cast<double>(platform::resources::command_id(a));
        o["enabled"] = a->isEnabled();
        o["separator"] = a->isSeparator();
        o["submenu"] = a->menu() != nullptr;
        o["checked"] = a->isChecked();
        o["rect"] = window_rect(w, r);
        o["active"] = (bar ? bar->activeAction() : menu->activeAction()) == a;
        out.append(o);
    }
    return out;
}

// The rows of an item view that lie in its viewport, with their global rectangles.
QJsonArray rows_of(const QAbstractItemView* v) {
    QJsonArray out;
    const QAbstractItemModel* model = v->model();
    if (!model) return out;
    const QRect port = v->viewport()->rect();
    auto* tree = qobject_cast<const QTreeView*>(v);
    auto* table = qobject_cast<const QTableView*>(v);
    const int columns = table ? model->columnCount(v->rootIndex()) : 1;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        const int rows = model->rowCount(parent);
        for (int r = 0; r < rows && out.size() < 400; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QModelIndex i = model->index(r, c, parent);
                const QRect vr = v->visualRect(i);
                if (!vr.isEmpty() && vr.intersects(port)) {
                    QJsonObject o;
                    o["text"] = i.data(Qt::DisplayRole).toString();
                    o["row"] = r;
                    o["column"] = c;
                    o["depth"] = depth;
                    o["selected"] = v->selectionModel() && v->selectionModel()->isSelected(i);
                    o["current"] = v->currentIndex() == i;
                    o["enabled"] = (model->flags(i) & Qt::ItemIsEnabled) != 0;
                    const QVariant check = i.data(Qt::CheckStateRole);
                    if (check.isValid()) o["check"] = check.toInt();
                    const QRect g = vr.intersected(port);
                    o["rect"] = window_rect(v->viewport(), g);
                    out.append(o);
                }
            }
            if (tree && tree->isExpanded(model->index(r, 0, parent))) walk(model->index(r, 0, parent), depth + 1);
        }
    };
    walk(v->rootIndex(), 0);
    return out;
}

QJsonObject describe(const QWidget* w, const QWidget* focus) {
    QJsonObject o;
    o["id"] = id_of(w);
    o["cls"] = QString::fromLatin1(w->metaObject()->className());
    o["base"] = qt_base(w);
    if (!w->objectName().isEmpty()) o["name"] = w->objectName();
    if (auto cid = platform::resources::control_id(w)) o["cid"] = *cid & 0xFFFF;
    o["text"] = text_of(w);
    o["enabled"] = w->isEnabled();
    o["rect"] = window_rect(w, w->rect());
    o["focus"] = w == focus;
    if (w->parentWidget()) o["parent"] = id_of(w->parentWidget());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        o["button"] = true;
        o["checkable"] = b->isCheckable();
        o["checked"] = b->isChecked();
        o["down"] = b->isDown();
        if (auto* p = qobject_cast<const QPushButton*>(w)) o["default"] = p->isDefault();
        if (auto* t = qobject_cast<const QToolButton*>(w); t && t->defaultAction()) {
            o["cmd"] = static_cast<double>(platform::resources::command_id(t->defaultAction()));
            if (o["text"].toString().isEmpty()) o["text"] = t->defaultAction()->text();
        }
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QJsonArray items;
        for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
        o["items"] = items;
        o["index"] = c->currentIndex();
        o["editable"] = c->isEditable();
    }
    if (auto* t = qobject_cast<const QTabBar*>(w)) {
        QJsonArray tabs;
        for (int i = 0; i < t->count(); ++i) {
            const QRect r = t->tabRect(i);
            tabs.append(QJsonObject{{"text", t->tabText(i)},
                                    {"enabled", t->isTabEnabled(i)},
                                    {"visible", t->isTabVisible(i)},
                                    {"rect", window_rect(t, r)}});
        }
        o["tabs"] = tabs;
        o["index"] = t->currentIndex();
    }
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) o["rows"] = rows_of(v);
    if (auto* s = qobject_cast<const QAbstractSlider*>(w)) o["value"] = s->value();
    if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w)) o["actions"] = actions_of(w);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) o["readonly"] = e->isReadOnly();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // A label shows an "&" of its text unless it has a buddy (a mnemonic) or shows rich text.
        o["buddy"] = l->buddy() ? id_of(l->buddy()) : 0.0;
        o["rich"] =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    }
    return o;
}

QHash<double, int>& clicks() {
    static QHash<double, int> counts;
    return counts;
}

// The signal index (signals only, counted through the class chain) of a method.
int signal_index(const QMetaMethod& m) {
    const QMetaObject* mo = m.enclosingMetaObject();
    int index = 0;
    for (int i = 0; i < m.methodIndex(); ++i)
        if (mo->method(i).methodType() == QMetaMethod::Signal) ++index;
    return index;
}

int clicked_index = -1, clicked_plain_index = -1;

void on_signal(QObject* caller, int index, void**) {
    if (index != clicked_index && index != clicked_plain_index) return;
    if (auto* b = qobject_cast<QAbstractButton*>(caller)) ++clicks()[id_of(b)];
}

void start_counting() {
    const QMetaObject& mo = QAbstractButton::staticMetaObject;
    clicked_index = signal_index(mo.method(mo.indexOfSignal("clicked(bool)")));
    clicked_plain_index = signal_index(mo.method(mo.indexOfSignal("clicked()")));
    static QSignalSpyCallbackSet callbacks{on_signal, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&callbacks);
}

class Observer : public QObject {
public:
    Observer(const QString& path, QObject* parent) : QObject(parent) {
        QLocalServer::removeServer(path);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_.listen(path)) qWarning("xtest observer: cannot listen on %s", qPrintable(path));
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QLocalSocket::readyRead, this, [this, s] { serve(s); });
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        start_counting();
    }

private:
    void serve(QLocalSocket* s) {
        while (s->canReadLine()) {
            const QByteArray line = s->readLine().trimmed();
            const QJsonObject answer = answer_to(QString::fromUtf8(line));
            s->write(QJsonDocument(answer).toJson(QJsonDocument::Compact));
            s->write("\n");
            s->flush();
        }
    }

    QJsonObject answer_to(const QString& line) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) return {{"error", "empty request"}};
        if (words[0] == "tree") return tree(words.size() > 1 && words[1] == "top");
        if (words[0] == "at" && words.size() == 4) {
            const QWidget* w = widget_at(words[1].toULongLong(), QPoint(words[2].toInt(), words[3].toInt()));
            QJsonObject o{{"id", w ? id_of(w) : 0.0}};
            if (w) o["cls"] = QString::fromLatin1(w->metaObject()->className());
            return o;
        }
        if (words[0] == "clicks") {
            QJsonObject o;
            for (auto it = clicks().begin(); it != clicks().end(); ++it)
                o[QString::number(static_cast<quintptr>(it.key()))] = it.value();
            return o;
        }
        return {{"error", "unknown request: " + line}};
    }

    // The widget that takes a mouse event at `p` in the top-level window of X window `win`, as
    // Qt routes it: the deepest child there that is not transparent for the mouse.
    static const QWidget* widget_at(unsigned long long win, QPoint p) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->internalWinId() != win) continue;
            if (!top->rect().contains(p)) return nullptr;
            const QWidget* child = top->childAt(p);
            return child ? child : top;
        }
        return nullptr;
    }

    // With `dialogs_only`, the main window's widgets are left out while a modal dialog takes the
    // input (its header stays): most questions are about the dialog, and the main window is large.
    QJsonObject tree(bool dialogs_only) {
        const QWidget* focus = QApplication::focusWidget();
        const bool modal = QApplication::activeModalWidget() != nullptr;
        QJsonArray windows;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            const bool headers_only = dialogs_only && modal && top->inherits("QMainWindow");
            QJsonObject win = describe(top, focus);
            win["modal"] = top->isModal();
            win["popup"] = top->windowType() == Qt::Popup;
            win["active"] = top->isActiveWindow();
            win["win"] = static_cast<double>(top->internalWinId());
            const QPoint qt_origin = top->mapToGlobal(QPoint(0, 0));
            win["qt_origin"] = QJsonArray{qt_origin.x(), qt_origin.y()};
            if (auto d = platform::resources::dialog_id(top)) win["dialog_id"] = static_cast<double>(*d);
            QJsonArray widgets;
            for (QWidget* w : headers_only ? QList<QWidget*>() : top->findChildren<QWidget*>()) {
                // A dialog owned by this window lists its widgets itself.
                if (!w->isVisible() || w->window() != top) continue;
                QJsonObject o = describe(w, focus);
                if (auto d = platform::resources::dialog_id(w)) o["dialog_id"] = static_cast<double>(*d);
                widgets.append(o);
            }
            win["widgets"] = widgets;
            windows.append(win);
        }
        auto id = [](const QWidget* w) { return w ? id_of(w) : 0.0; };
        return {{"windows", windows},
                {"active_window", id(QApplication::activeWindow())},
                {"active_modal", id(QApplication::activeModalWidget())},
                {"active_popup", id(QApplication::activePopupWidget())},
                {"focus", id(focus)},
                {"mouse_grabber", id(QWidget::mouseGrabber())}};
    }

    QLocalServer server_;
};

void start_observer() {
    const char* path = std::getenv("ZELMARK_XTEST_SOCKET");
    if (!path || !*path) return;
    // The observer lives as long as the application object.
    new Observer(QString::fromLocal8Bit(path), QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start_observer)
