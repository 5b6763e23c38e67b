#pragma once
// The ways into the database dialogs for the rest of the program: the data-source kind tree, the
// database-field editors of the data page and the shell.

class QWidget;

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

// Runs the Database set dialog on a working copy of the active document's database set; on OK
// the document's set becomes a copy of the dialog's working set. IDOK or IDCANCEL.
int run_database_setup(QWidget* parent = nullptr);

// Runs the database wizard on `set` (mode 1: started by the Database set dialog on an empty set,
// 0: from its "&Add" button); `owner` is the Database set dialog whose tree shows the new
// database, or null. The wizard's modal result.
int run_database_wizard(int mode, zelfeed::CAllDataBase_SQLite* set, QWidget* owner);

} // namespace zelmark
