#include "zelmark/label_setup/SpinBuddy.h"

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"

namespace zelmark {

namespace numedit = platform::resources::numedit;

void bind_spin_buddy(QSpinBox* spin, QLineEdit* edit, int low, int high) {
    if (!spin || !edit) return;
    numedit::attach(edit);
    spin->setRange(low, high);
    // Only the arrows of the spin are used; the edit shows the number.
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) {
        if (edit->text() != QString::number(v)) {
            numedit::show(edit, QString::number(v));
            emit edit->textEdited(edit->text());
        }
    });
    // A typed number moves the spin too, so its steps go on from there.
    QObject::connect(edit, &QLineEdit::textEdited, spin, [spin, edit] {
        const QSignalBlocker block(spin);
        spin->setValue(spin_position(spin, edit));
    });
}

int spin_position(const QSpinBox* spin, const QLineEdit* edit) {
    if (!edit) return spin ? spin->value() : 0;
    const int v = platform::text::to_int(edit->text().toStdString());
    if (!spin) return v;
    return std::clamp(v, spin->minimum(), spin->maximum());
}

void set_spin_position(QSpinBox* spin, QLineEdit* edit, int value) {
    if (spin) {
        const QSignalBlocker block(spin);
        spin->setValue(value);
    }
    if (edit) numedit::show(edit, QString::number(spin ? spin->value() : value));
}

} // namespace zelmark
