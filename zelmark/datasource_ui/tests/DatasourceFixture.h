#pragma once
// What the database dialog tests share: a document environment without windows (printer, shell
// with the active document, the editing services for undo, recorded messages, a scripted file
// dialog), outside databases (SQLite files as ODBC data sources of the test registry, the test
// run's PostgreSQL and MariaDB), and ways to act on the modal dialogs the code under test opens.
#include <QApplication>
#include <QDialog>
#include <QTreeWidgetItem>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelmark/datasource_ui/DatabaseDialogServices.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/services/CShellServices.h"

namespace dstest {

using TestShell = testsupport::TestShell;

// The program's file dialog answers with the next of `paths` (cancelled when none is left).
class ScriptedDialogs : public zelmark::CShellDialogs {
public:
    bool run_file_dialog(zelmark::file_dialog_request& request) override;
    std::vector<std::string> paths;
    std::vector<std::string> filters; // the filters asked for
};

// Messages and modal dialogs recorded; a handler may act on a named modal dialog (the dialog
// object is found among the top-level widgets) and give its answer.
class Messages : public testsupport::RecordingMessages {
public:
    Messages();
    using Handler = std::function<int(QWidget* dialog)>;
    // The next modal dialog of this name runs `handler` (once) on the newest window of class T.
    template <class T> void on_next(const std::string& name, std::function<int(T*)> handler) {
        add_handler(name, [handler](QWidget*) {
            T* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = dynamic_cast<T*>(w)) found = t;
            return found ? handler(found) : platform::IDCANCEL;
        });
    }
    void add_handler(const std::string& name, Handler handler);
    std::vector<std::string> texts() const;

private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

class Environment {
public:
    Environment();
    ~Environment();
    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    TestShell shell;
    zelmark::CEditingServices editing;
    zelmark::CBarcodeServices barcodes;
    zelmark::CDataTreeServices tree;
    zelmark::CDocumentServices services{shell, editing, barcodes, tree};
    ScriptedDialogs dialogs;
    Messages messages;
    // What the database dialogs are handed: the shell's active document and the scripted file dialog.
    zelmark::CDatabaseDialogServices database{dialogs, [this] { return shell.active_document(); }};

private:
    platform::ScopedPrinterBackend printer_guard_;
};

// A document made active, with a view on it (for undo and redo).
struct Label {
    explicit Label(Environment& env);
    ~Label();
    zelmark::CZelmarkDoc doc;
    zelmark::CCanvasView view;
    Environment& env;
};

// Runs statements on an ODBC connection text; fails the test on an error.
void odbc_exec(const std::string& connection_text, const std::vector<std::string>& statements);
// A new SQLite file with the statements run on it, registered as data source `dsn`.
std::filesystem::path make_sqlite_dsn(const std::string& dsn, const std::vector<std::string>& statements);

// The test run's PostgreSQL with a database of this process's own.
struct PgServer {
    int port = 0;
    std::string password, database, unavailable, error;
    std::string dsn = "zm_dsui_pg";
    bool ok() const { return port != 0; }
    std::string odbc_text() const;
    // The login for the data source ("UID=...;PWD=...;").
    std::string login() const;
};
const PgServer& pg_server();

// The test run's MariaDB (on a Unix socket) with a database of this process's own.
struct MariaServer {
    std::string socket, user, database, unavailable, error;
    std::string dsn = "zm_dsui_maria";
    bool ok() const { return !socket.empty(); }
    // An ODBC text for the database whose session reads names in double quotes and "\" as a
    // character, as standard SQL does.
    std::string standard_odbc_text() const;
};
const MariaServer& maria_server();

// An ODBC database of the set on data source `dsn` with the given tables chosen (fields read).
zelfeed::CEachDataBase_ODBC* add_odbc(zelfeed::CAllDataBase_SQLite& set, const std::string& alias,
                                      const std::string& dsn, const std::string& driver,
                                      const std::vector<std::string>& tables, const std::string& login = {});
// A text-file database on `path` with its one table.
zelfeed::CEachDataBase_File* add_file(zelfeed::CAllDataBase_SQLite& set, const std::string& alias,
                                      const std::string& path, const std::string& delimiter, int first_row_names);

// Why the text reader stops reading the file at `path` ("" when it reads it to its end).
std::string text_file_failure(const std::filesystem::path& path);

// Processes posted events (grid choices).
void pump();

// What `text` prints for each record of the print cache built from a copy of `set`, in print
// order; a cache that cannot be built fails the test.
std::vector<std::string> printed_records(const zelfeed::CAllDataBase_SQLite& set, zelmark::CText& text);

// The texts of a node's children.
std::vector<std::string> children(const QTreeWidgetItem* node);

} // namespace dstest
