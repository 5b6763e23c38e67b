/*
 * Gives the property pages one way to read, set and compare their controls, whatever the widget
 * class behind them. Most functions accept a null or unsuitable control and then do nothing or
 * return a neutral value, so pages can pass on the result of a lookup directly. Setting a text
 * here is kept apart from typing, and controls_state turns a page into one text, so that a page
 * can compare an earlier state with the present one.
 */
#include "zelmark/properties/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cstdint>

#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark::pagectl {

std::string tr(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

QString qtr(const char* text) { return QString::fromStdString(tr(text)); }

std::string text_of(const QWidget* w) { return platform::resources::window_text(w); }

void set_text(QWidget* w, const std::string& text) {
    if (!w) return;
    // Typing handlers listen to textEdited, which a program's setText does not send; a plain-text
    // edit reports every change, so its signals are held while the text is set.
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QSignalBlocker block(p);
        p->setPlainText(QString::fromStdString(text));
        return;
    }
    platform::resources::set_window_text(w, text);
}

double number_of(const std::string& text) { return platform::text::to_double(text); }

double number_of(const QWidget* w) { return number_of(text_of(w)); }

void set_check(QAbstractButton* box, int state) {
    auto* c = qobject_cast<QCheckBox*>(box);
    if (!c) {
        // Buttons other than check boxes have no third state, so 2 leaves them unchecked.
        if (box) box->setChecked(state == 1);
        return;
    }
    if (state == 2) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    } else {
        // A box made three-state earlier stays so here; make_two_state is what ends it.
        c->setCheckState(state ? Qt::Checked : Qt::Unchecked);
    }
}

int get_check(const QAbstractButton* box) {
    if (auto* c = qobject_cast<const QCheckBox*>(box)) {
        switch (c->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
        }
    }
    return box && box->isChecked() ? 1 : 0;
}

void make_two_state(QAbstractButton* box) {
    auto* c = qobject_cast<QCheckBox*>(box);
    if (!c) return;
    // The undecided state becomes checked first, since a two-state box should not be left holding
    // it.
    if (c->checkState() == Qt::PartiallyChecked) c->setCheckState(Qt::Checked);
    c->setTristate(false);
    c->update();
}

void select_entry(QComboBox* list, int index) {
    if (!list) return;
    // Index 5 in a list of 3 entries clears the selection instead of keeping the old one.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int find_prefix(const QComboBox* list, const std::string& prefix) {
    if (!list) return -1;
    const QString p = QString::fromStdString(prefix);
    // The first match in list order wins, so several entries with the same beginning give the
    // lowest index.
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).startsWith(p, Qt::CaseInsensitive)) return i;
    return -1;
}

int find_exact(const QComboBox* list, const std::string& text) {
    if (!list) return -1;
    const QString t = QString::fromStdString(text);
    // The whole text must match apart from case; a longer entry with the same beginning does not
    // count.
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).compare(t, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void show_message(const std::string& text, unsigned flags) { platform::message_box(text, "Zelmark", flags); }

void show_range_message() {
    show_message(tr("Height range exceeded, re-enter the numbers among 0.1-1524!"), platform::MB_ICONERROR);
}

void colour_group_captions(QWidget* page, std::initializer_list<int> ids) {
    for (int id : ids) {
        QWidget* w = platform::resources::find_control(page, id);
        if (!w) continue;
        // Works on a copy of the control's palette, so only the caption colour changes and the
        // other colours stay.
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, QColor(0, 70, 213));
        w->setPalette(p);
    }
}

std::string controls_state(const QWidget* page) {
    std::string out;
    if (!page) return out;
    // Each line is keyed by the widget's address, so two texts can be compared only while the same
    // widgets live; a replaced control counts as a change.
    const auto add = [&out](const QWidget* w, const QString& state) {
        out += std::to_string(reinterpret_cast<std::uintptr_t>(w));
        out += '=';
        out += state.toStdString();
        out += '\n';
    };
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        // Tested before the general button case, so that a colour button is recorded by its colour
        // rather than by a checked state.
        if (auto* c = qobject_cast<const CColorButton*>(w)) {
            add(w, QString::number(c->get_color_state()) + ' ' + QString::number(c->GetColor()));
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // Plain push buttons hold no state and add no line.
            if (b->isCheckable()) {
                // These are Qt's numbers, 0, 1 for partial and 2 for checked, not the ones
                // get_check returns. Other buttons give 0 or 1.
                const auto* box = qobject_cast<const QCheckBox*>(w);
                add(w, QString::number(box ? int(box->checkState()) : int(b->isChecked())));
            }
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            add(w, QString::number(c->currentIndex()) + ' ' + c->currentText());
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The edit inside an editable list is left out, because the list's own line already
            // holds its text.
            if (!qobject_cast<const QComboBox*>(e->parentWidget())) add(w, e->text());
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            add(w, p->toPlainText());
        } else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            add(w, s->text());
        }
    }
    return out;
}

void set_and_select(QWidget* edit, const std::string& text) {
    // A text refused after its message is replaced at once, even while the user types in it.
    if (auto* e = qobject_cast<QLineEdit*>(edit)) {
        // setText does not send textEdited, so handlers for typing stay quiet. With all of it
        // selected, the next key replaces the text.
        e->setText(QString::fromStdString(text));
        e->selectAll();
        return;
    }
    set_text(edit, text);
    if (auto* p = qobject_cast<QPlainTextEdit*>(edit)) p->selectAll();
}

} // namespace zelmark::pagectl
