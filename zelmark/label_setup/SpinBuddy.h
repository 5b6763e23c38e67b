#pragma once
// A spin control that steps the number of the edit beside it, as an up-down control with a buddy
// edit does: its position is the edit's number within its range.
class QLineEdit;
class QSpinBox;

namespace zelmark {

// Binds `spin` to `edit` with the range [low, high]: a step writes the new number into the edit.
void bind_spin_buddy(QSpinBox* spin, QLineEdit* edit, int low, int high);
// The position: the edit's number clamped to the spin's range (the low end for no number).
int spin_position(const QSpinBox* spin, const QLineEdit* edit);
// Sets the position and the edit's text.
void set_spin_position(QSpinBox* spin, QLineEdit* edit, int value);

} // namespace zelmark
