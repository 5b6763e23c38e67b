#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/resources/QtText.h"

namespace platform::resources {

namespace {

constexpr const char* kDialogId = "zmDialogId";
constexpr std::uint32_t WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000;

int muldiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return int(q);
}

QString lower(const std::string& s) { return qs(s).toLower(); }

constexpr std::uint32_t SS_NOPREFIX = 0x80, CBS_SIMPLE = 1;

// A control the keyboard can reach: not a static text, frame or group box.
bool takes_focus(const QWidget* w) {
    return !qobject_cast<const QLabel*>(w) && w->metaObject() != &QFrame::staticMetaObject &&
           !qobject_cast<const QGroupBox*>(w) && w->focusPolicy() != Qt::NoFocus;
}

// A caption without "&" that shows its key in brackets at its end, "Top(T)" or "Label Size(S):"
// (or a full-width colon),
// gets that letter as its mnemonic; the caption reads back as it was written.
void show_caption(QLabel* l, const QString& text) {
    static const QRegularExpression bracketed(QStringLiteral("\\(([A-Za-z0-9])\\)[:\\x{FF1A}]?$"));
    const QRegularExpressionMatch m = text.contains('&') || (l->property("zmStyle").toUInt() & SS_NOPREFIX)
                                          ? QRegularExpressionMatch()
                                          : bracketed.match(text);
    l->setProperty("zmBracketKey", m.hasMatch());
    if (!m.hasMatch()) {
        l->setText(text);
        return;
    }
    QString marked = text;
    marked.insert(m.capturedStart(1), '&');
    l->setText(marked);
}

} // namespace

// Control ids by widget, kept out of the widgets' named properties: a named property is looked up
// through every meta-object of the class first (dozens of names for a widget), and dialogs set and
// look up ids for every control. An entry holds a guard of its widget, so a later widget at the
// same address never takes an id from a widget gone (whatever its connections). Widgets live on
// the program's main thread only.
namespace {
struct ControlIds {
    std::unordered_map<const QObject*, std::pair<QPointer<const QObject>, int>> by_widget;
    std::size_t sweep_at = 256;
};

ControlIds& control_ids() {
    static auto* ids = new ControlIds();
    return *ids;
}
} // namespace

std::optional<int> control_id(const QWidget* w) {
    if (!w) return std::nullopt;
    const auto& ids = control_ids().by_widget;
    auto it = ids.find(w);
    if (it == ids.end() || it->second.first.isNull()) return std::nullopt;
    return it->second.second;
}

void set_control_id(QWidget* w, int id) {
    ControlIds& ids = control_ids();
    auto& entry = ids.by_widget[w];
    entry.first = w;
    entry.second = id;
    if (ids.by_widget.size() < ids.sweep_at) return;
    // The entries of widgets gone go now and then.
    std::erase_if(ids.by_widget, [](const auto& e) { return e.second.first.isNull(); });
    ids.sweep_at = std::max<std::size_t>(256, 2 * ids.by_widget.size());
}

void hand_over(const QWidget* old, QWidget* made) {
    if (!old || !old->parentWidget()) return;
    for (QLabel* l : old->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == old) l->setBuddy(made);
}

std::optional<unsigned> dialog_id(const QWidget* w) {
    if (!w) return std::nullopt;
    QVariant v = w->property(kDialogId);
    if (!v.isValid()) return std::nullopt;
    return v.toUInt();
}

QWidget* find_control(const QWidget* dialog, int id) {
    if (!dialog) return nullptr;
    const int want = id & 0xFFFF;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        auto cid = control_id(w);
        if (cid && (*cid & 0xFFFF) == want) return w;
    }
    return nullptr;
}

std::string window_text(const QWidget* w) {
    QString t;
    if (!w) return {};
    if (w->isWindow()) t = w->windowTitle();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) t = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) {
        t = l->text();
        if (l->property("zmBracketKey").toBool()) t.remove(t.lastIndexOf(QStringLiteral("(&")) + 1, 1);
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) t = e->text();
    else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) t = p->toPlainText();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) t = g->title();
    else if (auto* c = qobject_cast<const QComboBox*>(w)) t = c->currentText();
    else t = w->windowTitle();
    QByteArray u = t.toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

void set_window_text(QWidget* w, const std::string& text) {
    if (!w) return;
    QString t = qs(text);
    if (w->isWindow()) w->setWindowTitle(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) show_caption(l, t);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (numedit::attached(e)) numedit::show(e, t);
        else e->setText(t);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable() && numedit::attached(c->lineEdit())) numedit::show(c->lineEdit(), t);
        else if (c->isEditable()) c->setEditText(t);
    } else w->setWindowTitle(t);
}

DialogUnits DialogUnits::of_font(const QFont& font) {
    // Every dialog and page measures its font; the few fonts in use are measured once each (at
    // the screen resolution they were measured at).
    struct Measured {
        QString font;
        qreal dpi;
        DialogUnits units;
    };
    thread_local std::vector<Measured> measured;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0;
    const QString key = font.key();
    for (const Measured& m : measured)
        if (m.dpi == dpi && m.font == key) return m.units;
    QFontMetrics fm(font);
    DialogUnits u;
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    u.base_x = std::max(1, (width / 26 + 1) / 2);
    u.base_y = std::max(1, fm.height());
    if (measured.size() >= 16) measured.erase(measured.begin());
    measured.push_back({key, dpi, u});
    return u;
}

int DialogUnits::x(int du) const { return muldiv(du, base_x, 4); }
int DialogUnits::y(int du) const { return muldiv(du, base_y, 8); }

QRect DialogUnits::rect(int left, int top, int right, int bottom) const {
    return QRect(QPoint(x(left), y(top)), QPoint(x(right) - 1, y(bottom) - 1));
}

std::optional<QFont> DialogBuilder::template_font(const DialogTemplate& t) {
    if (!(t.style & DS_SETFONT)) return std::nullopt;
    QFont f(qs(t.face_name));
    if (t.point_size > 0 && t.point_size != 0x7FFF) f.setPointSize(t.point_size);
    return f;
}

QWidget* DialogBuilder::create_control(const DialogItem& item, QWidget* parent, const QRect& rect) {
    QWidget* w = nullptr;
    const std::uint32_t st = item.style;
    const QString title = item.title.is_number ? QString() : qs(item.title.text);
    if (item.window_class.is_number) {
        switch (item.window_class.number) {
        case 0x80: { // button
            switch (st & 0xF) {
            case 2:
            case 3:
            case 5:
            case 6: {
                auto* c = new QCheckBox(title, parent);
                c->setTristate((st & 0xF) == 5 || (st & 0xF) == 6);
                w = c;
                break;
            }
            case 4:
            case 9: w = new QRadioButton(title, parent); break;
            case 7: w = new QGroupBox(title, parent); break;
            default: {
                auto* b = new QPushButton(title, parent);
                if ((st & 0xF) == 1) b->setDefault(true);
                w = b;
            }
            }
            break;
        }
        case 0x81: { // edit
            if (st & 0x4) {
                auto* e = new QPlainTextEdit(parent);
                e->setReadOnly(st & 0x800);
                w = e;
            } else {
                auto* e = new QLineEdit(parent);
                e->setReadOnly(st & 0x800);
                if (st & 0x20) e->setEchoMode(QLineEdit::Password);
                if (st & 0x2) e->setAlignment(Qt::AlignRight);
                else if (st & 0x1) e->setAlignment(Qt::AlignHCenter);
                w = e;
            }
            break;
        }
        case 0x82: { // static
            const unsigned kind = st & 0x1F;
            if (kind == 0x10 || kind == 0x11 || (kind >= 4 && kind <= 9) || kind == 0x12) {
                auto* f = new QFrame(parent);
                f->setFrameShape(kind == 0x10 ? QFrame::HLine : kind == 0x11 ? QFrame::VLine : QFrame::Box);
                f->setFrameShadow(QFrame::Sunken);
                w = f;
            } else {
                auto* l = new QLabel(kind == 3 || kind == 0xE ? QString() : title, parent);
                l->setAlignment((kind == 1   ? Qt::AlignHCenter
                                 : kind == 2 ? Qt::AlignRight
                                             : Qt::AlignLeft) |
                                ((st & 0x200) ? Qt::AlignVCenter : Qt::AlignTop));
                l->setWordWrap(kind <= 2);
                if (!(st & 0x80)) l->setTextFormat(Qt::PlainText);
                if (st & 0x1000) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                w = l;
            }
            break;
        }
        case 0x83: w = new QListWidget(parent); break;
        case 0x84: w = new QScrollBar((st & 1) ? Qt::Vertical : Qt::Horizontal, parent); break;
        case 0x85: {
            auto* c = new QComboBox(parent);
            c->setEditable((st & 3) == 1 || (st & 3) == 2);
            w = c;
            break;
        }
        default: return nullptr;
        }
    } else {
        const QString cls = lower(item.window_class.text);
        if (cls == "syslistview32") {
            auto* t = new QTreeWidget(parent);
            t->setRootIsDecorated(false);
            t->setHeaderHidden(st & 0x4000);
            t->setColumnCount(0);
            w = t;
        } else if (cls == "systreeview32") {
            w = new QTreeWidget(parent);
            static_cast<QTreeWidget*>(w)->setHeaderHidden(true);
        } else if (cls == "systabcontrol32") {
            w = new QTabBar(parent);
        } else if (cls == "msctls_updown32") {
            auto* s = new QSpinBox(parent);
            s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            w = s;
        } else if (cls == "msctls_progress32") {
            w = new QProgressBar(parent);
        } else if (cls == "button") {
            w = new QPushButton(title, parent);
        } else {
            // An own or unknown window class: a plain widget the owner fills in.
            w = new QWidget(parent);
            w->setProperty("zmWindowClass", qs(item.window_class.text));
        }
    }
    set_control_id(w, item.id);
    place_control(w, rect, st);
    w->setProperty("zmStyle", QVariant::fromValue<uint>(st));
    if (auto* l = qobject_cast<QLabel*>(w)) show_caption(l, l->text());
    if (st & WS_DISABLED) w->setEnabled(false);
    if (!(st & WS_VISIBLE)) w->setVisible(false);
    return w;
}

void DialogBuilder::build(QWidget* dialog, const DialogTemplate& t, std::optional<unsigned> id) {
    if (id) dialog->setProperty(kDialogId, *id);
    if (auto f = template_font(t)) dialog->setFont(*f);
    dialog->setWindowTitle(qs(t.title));
    DialogUnits du = DialogUnits::of_font(dialog->font());
    dialog->setFixedSize(du.x(t.cx), du.y(t.cy));
    auto* dlg = qobject_cast<QDialog*>(dialog);
    std::vector<QWidget*> made;
    made.reserve(t.items.size());
    for (const DialogItem& item : t.items) {
        QRect r = du.rect(item.x, item.y, item.x + item.cx, item.y + item.cy);
        QWidget* w = create_control(item, dialog, r);
        if (!w) continue;
        made.push_back(w);
        if (auto* b = qobject_cast<QPushButton*>(w); b && dlg) {
            if (item.id == 1) QObject::connect(b, &QPushButton::clicked, dlg, &QDialog::accept);
            else if (item.id == 2) QObject::connect(b, &QPushButton::clicked, dlg, &QDialog::reject);
        }
    }
    link_mnemonics(made);
}

void DialogBuilder::place_control(QWidget* w, const QRect& rect, std::uint32_t style) {
    w->setGeometry(rect);
    // A drop-down combo box's rectangle includes its dropped list: the closed face is only as
    // high as the box needs, so it never lies over the controls under it.
    if (auto* c = qobject_cast<QComboBox*>(w); c && (style & 3) != CBS_SIMPLE)
        w->setGeometry(rect.x(), rect.y(), rect.width(), c->sizeHint().height());
}

void DialogBuilder::link_mnemonics(const std::vector<QWidget*>& controls) {
    // A static text's "&" marks a mnemonic that moves the focus to the next control that takes
    // it: that control is the label's buddy, which makes Qt underline the letter instead of
    // showing the "&".
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls[i]);
        if (!label || (label->property("zmStyle").toUInt() & SS_NOPREFIX)) continue;
        for (std::size_t step = 1; step < controls.size(); ++step) {
            QWidget* next = controls[(i + step) % controls.size()];
            if (!takes_focus(next)) continue;
            label->setBuddy(next);
            break;
        }
    }
}

void DialogBuilder::link_mnemonics(QWidget* root) {
    if (!root) return;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(all[i]);
        if (!label || label->buddy() || !label->text().contains('&') ||
            (label->property("zmStyle").toUInt() & SS_NOPREFIX))
            continue;
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (takes_focus(all[j])) {
                label->setBuddy(all[j]);
                break;
            }
    }
}

bool DialogBuilder::build(QWidget* dialog, const ResourceModule& module, const ResId& id) {
    auto bytes = module.find(RT_DIALOG, id);
    if (!bytes) return false;
    auto t = DialogTemplate::parse(*bytes);
    if (!t) return false;
    build(dialog, *t, id.is_number() ? std::optional<unsigned>(id.number()) : std::nullopt);
    if (!id.is_number()) dialog->setProperty("zmDialogName", qs(id.name()));
    return true;
}

} // namespace platform::resources
