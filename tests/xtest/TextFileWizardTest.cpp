// The database wizard's text-file kind on paths the reader refuses (a pipe, a workbook, a gzip
// archive and a light-grey picture named ".csv"): Next, clicked, says why and the wizard stays on
// the page with nothing attached. Then two files attached (one in Windows-1252, as a spreadsheet
// program of a Western desktop saves it) and not joined: the preview says which tables are joined to
// nothing and where joins are made. A file of more columns than the cache holds: the preview says
// why in one message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/TestSupport.h"
#include "tests/xtest/ControlIds.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

TEST(TextFileWizard, RefusedFilesAreNotAttachedAndUnjoinedFilesSayWhereJoinsAreMade) {
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path pipe = s.work() / "files" / "labels.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path workbook = s.work() / "files" / "prices.csv";
    fs::copy_file(ZM_XTEST_XLS, workbook);
    const fs::path archive = s.work() / "files" / "names.csv";
    fs::copy_file(fs::path(ZM_XTEST_XLS).parent_path() / "gzip-named.csv", archive);
    const fs::path picture = s.work() / "files" / "grey.csv";
    testsupport::write_file(picture, "P5\n128 128\n255\n" + std::string(16384, '\xB4'));
    const fs::path towns = s.work() / "files" / "towns.csv", people = s.work() / "files" / "people.csv";
    testsupport::write_file(towns, "id,town\n1,Oslo\n");
    testsupport::write_file(people, "id,name\n1,Zo\xEB \xC5ngstr\xF6m\n");
    run_guarded(s, "text_file_wizard", [&] {
        s.start();
        cancel_startup_wizard(s);
        Window w = open_database_kind(s, "Text file", "the text-file page");
        const Widget* file = w.by_cid(kTextFile, "QLineEdit");
        if (!file) throw Failure("the text-file page has no file box:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(pipe.string()));
        press(s, kNext);
        EXPECT_EQ(answer_message(s, "the message of Next"),
                  "Fail to open the file!\n" + pipe.string() + ": it is a pipe (FIFO), not a regular file");
        // The wizard stays on the page; nothing was attached.
        w = modal_window(s, "the text-file page again");
        file = w.by_cid(kTextFile, "QLineEdit");
        if (!file) throw Failure("the wizard left the text-file page:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(workbook.string()));
        press(s, kNext);
        EXPECT_EQ(answer_message(s, "the message of Next on the workbook"),
                  "Fail to open the file!\n" + workbook.string() +
                      ": it is not a text file but binary data, such as a workbook");
        w = modal_window(s, "the text-file page after the workbook");
        file = w.by_cid(kTextFile, "QLineEdit");
        if (!file) throw Failure("the wizard left the text-file page:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(archive.string()));
        press(s, kNext);
        EXPECT_EQ(answer_message(s, "the message of Next on the archive"),
                  "Fail to open the file!\n" + archive.string() + ": it is a gzip archive, not text");
        w = modal_window(s, "the text-file page after the archive");
        file = w.by_cid(kTextFile, "QLineEdit");
        if (!file) throw Failure("the wizard left the text-file page:\n" + s.snap().describe());
        s.type_into(*file, QString::fromStdString(picture.string()));
        press(s, kNext);
        EXPECT_EQ(
            answer_message(s, "the message of Next on the picture"),
            "Fail to open the file!\n" + picture.string() +
                ": it is not text in UTF-8, nor in a code page that can be told from its bytes; save it as UTF-8");
        w = modal_window(s, "the text-file page after the picture");
        EXPECT_NE(w.by_cid(kTextFile, "QLineEdit"), nullptr) << "the wizard left the text-file page";
        press(s, kCancel);
        w = modal_window(s, "the Database set dialog");
        const Widget* tree = w.find([](const Widget& x) { return x.is("QTreeWidget"); });
        ASSERT_NE(tree, nullptr) << s.snap().describe();
        for (const Item& r : tree->rows()) EXPECT_EQ(r.text.indexOf("textfile"), -1) << r.text.toStdString();

        add_csv_database(s, towns);
        add_csv_database(s, people);
        press(s, "OK");
        const Widget fields = control(s, kFieldName, "QComboBox");
        const QStringList items = fields.items();
        const auto name =
            std::find_if(items.begin(), items.end(), [](const QString& i) { return i.endsWith("_name"); });
        if (name == items.end()) throw Failure("the field box offers no name: " + items.join(", ").toStdString());
        s.choose(fields, *name);
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
        s.menu({"File", "Print Preview"});
        EXPECT_EQ(answer_message(s, "the message of the preview"),
                  "Failed to connect to datadase: \nConnection condition is not complete.\nTables joined to no other "
                  "database: textfile1.towns, textfile2.people.\nJoins between databases are made in Database "
                  "Setup, under \"Multi-Database Joins\".");
    });
}

// A file of more columns than the database cache holds: Print Preview shows one message, in
// English as the menus are, that says which table could not be made and why; no error dialog before
// it and no message after it.
TEST(TextFileWizard, AFileOfMoreColumnsThanTheCacheHoldsSaysWhyInEnglish) {
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path wide = s.work() / "files" / "wide.csv";
    std::string header, row;
    for (int i = 0; i <= 2000; ++i) {
        header += (i ? ",c" : "c") + std::to_string(i);
        row += i ? ",1" : "1";
    }
    testsupport::write_file(wide, header + "\n" + row + "\n");
    run_guarded(s, "wide_file", [&] {
        s.start();
        cancel_startup_wizard(s);
        open_database_kind(s, "Text file", "the text-file page");
        add_csv_database(s, wide);
        press(s, "OK");
        const Widget fields = control(s, kFieldName, "QComboBox");
        if (fields.items().isEmpty()) throw Failure("the field box offers no field");
        s.choose(fields, fields.items().front());
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
        s.menu({"File", "Print Preview"});
        const Window first = modal_window(s, "the message of the preview");
        ASSERT_EQ(first.base, "QMessageBox") << s.snap().describe();
        EXPECT_EQ(answer_message(s, "the message of the preview"),
                  "Failed to create the local database table textfile1!\n"
                  "The table has 2001 columns; the local database holds at most 2000.");
        // The message was the preview's last word: the main window is left, with no other box.
        const Snapshot after = s.settle();
        EXPECT_EQ(after.modal(), nullptr) << after.describe();
    });
}
