/*
 * Walks the widgets of a dialog and reports, as lines of text, layout mistakes and the texts on
 * show. layout_faults and shown_texts both pass over windows and the inner parts of composite
 * controls, and describe names the widget in each line. layout_faults compares positions, so the
 * dialog must have its final layout by then. has_cjk stands apart and tests a single text, such as
 * one of those lines.
 */
#include "tests/common/DialogChecks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"

namespace testsupport {

namespace res = platform::resources;

namespace {

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

std::string describe(const QWidget* w) {
    std::string s = w->metaObject()->className();
    // Only the low 16 bits of the id are printed, so an id of -1 reads 65535.
    if (auto id = res::control_id(w)) s += " " + std::to_string(*id & 0xFFFF);
    if (!w->objectName().isEmpty()) s += " " + utf8(w->objectName());
    const std::string text = res::window_text(w);
    if (!text.empty()) s += " \"" + text + "\"";
    return s;
}

// A widget a composite control is made of (a combo box's list, a spin box's edit, a tab bar's
// scroll buttons): checked as its control, not on its own.
bool inside_composite(const QWidget* w, const QWidget* dialog) {
    // The walk starts at the parent, so a combo box counts as a control of its own while its edit
    // field does not. It stops at the dialog, so whatever holds the dialog has no effect.
    for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

bool shown_in(const QWidget* w, const QWidget* dialog) {
    // isVisibleTo tells whether the widget would show if the dialog did, so the dialog need not be
    // on screen.
    return w->isVisibleTo(dialog) && !w->isWindow() && !inside_composite(w, dialog);
}

// A static text of a template that takes "&" as a mnemonic (no SS_NOPREFIX).
bool prefixed_static(const QLabel* l) {
    // A label without this property did not get a template style, and its invalid variant keeps it
    // out of the ampersand check.
    const QVariant style = l->property("zmStyle");
    return style.isValid() && !(style.toUInt() & 0x80);
}

bool rich(const QLabel* l) {
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

} // namespace

std::vector<std::string> layout_faults(const QWidget* dialog) {
    std::vector<std::string> faults;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!shown_in(w, dialog)) continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !qobject_cast<const QToolButton*>(w)) {
            const QPoint centre = b->mapTo(dialog, b->rect().center());
            const QWidget* hit = dialog->childAt(centre);
            // childAt gives the topmost child at the button's centre, or null, reported as
            // "nothing". A hit on a child of the button still counts as the button.
            if (hit != b && !b->isAncestorOf(hit))
                faults.push_back(describe(b) + " lies under " + (hit ? describe(hit) : std::string("nothing")));
        }
        if (auto* l = qobject_cast<const QLabel*>(w); l && prefixed_static(l) && !rich(l)) {
            // QLabel turns "&" into an underlined mnemonic only when it has a buddy; otherwise the
            // character is drawn. Rich text is passed over because there "&" can begin an entity.
            if (l->text().contains(u'&') && !l->buddy()) faults.push_back(describe(l) + " shows a literal \"&\"");
        }
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            const QRect face = c->geometry();
            // Siblings share their parent's coordinates, so their geometries compare directly. Two
            // combo boxes that partly overlap are reported twice, once from each side.
            for (const QObject* o : c->parentWidget()->children()) {
                auto* other = qobject_cast<const QWidget*>(o);
                if (!other || other == c || !shown_in(other, dialog)) continue;
                const QRect r = other->geometry();
                // A group box or frame around the combo box holds it; anything else it touches
                // lies under or over its face.
                if (r.intersects(face) && !r.contains(face))
                    faults.push_back(describe(c) + " overlaps " + describe(other));
            }
        }
    }
    return faults;
}

std::vector<std::string> shown_texts(const QWidget* dialog, bool hidden_too) {
    std::vector<std::string> out;
    auto add = [&](const QWidget* w, const QString& text) {
        if (!text.isEmpty()) out.push_back(describe(w) + ": " + utf8(text));
    };
    add(dialog, dialog->windowTitle());
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        // hidden_too drops only the visibility test; windows and composite parts stay out either
        // way.
        if (hidden_too ? (w->isWindow() || inside_composite(w, dialog)) : !shown_in(w, dialog)) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) add(w, l->text());
        else if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(w, b->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(w)) add(w, g->title());
        else if (auto* e = qobject_cast<const QLineEdit*>(w)) add(w, e->text());
        else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) add(w, p->toPlainText());
        else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) add(w, c->itemText(i));
        } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) add(w, list->item(i)->text());
        } else if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) add(w, tabs->tabText(i));
        } else if (auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            if (!tree->isHeaderHidden())
                for (int i = 0; i < tree->columnCount(); ++i) add(w, tree->headerItem()->text(i));
            // The iterator takes a non-const tree, hence the cast; the items are only read. Items
            // under collapsed branches are visited as well.
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
                for (int i = 0; i < tree->columnCount(); ++i) add(w, (*it)->text(i));
        }
    }
    return out;
}

bool has_cjk(const std::string& text) {
    // Works on whole code points, because characters above 0xFFFF are two surrogates in a QString
    // and would miss the last range.
    for (char32_t c : QString::fromStdString(text).toUcs4()) {
        // The ranges are wider than ideographs: they take in kana, Hangul syllables and full-width
        // forms such as U+FF01, so one full-width exclamation mark is enough for true.
        if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F))
            return true;
    }
    return false;
}

} // namespace testsupport
