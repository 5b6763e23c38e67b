#pragma once
// Makes the run-time dialog builder create the shell's own controls: the skinned push button and
// the hand-painted edit, list, combo box and spin button of the property-page flavour.
namespace zelmark {

void register_shell_controls();

} // namespace zelmark
