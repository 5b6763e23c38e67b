#pragma once
// The way into the Database set dialog for the rest of the program: the data-source kind tree, the
// database-field editors of the data page and the shell.

class QWidget;

namespace zelmark {

struct CDatabaseDialogServices;

// Runs the Database set dialog on a working copy of the active document's database set; on OK
// the document's set becomes a copy of the dialog's working set. IDOK or IDCANCEL.
int run_database_setup(const CDatabaseDialogServices& services, QWidget* parent = nullptr);

} // namespace zelmark
