// The database wizard's text-file kind on a path the reader refuses (a pipe): Next, clicked, says
// why and the wizard stays on the page with nothing attached. And a program without a temporary
// folder: a new label says why the database cache has no folder, and the program stays up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
using testsupport::ScopedEnv;
namespace fs = std::filesystem;

namespace {

enum {
    kTextFile = 1256, // text-file page: the file's path
};

} // namespace

TEST(TextFileWizard, AFileTheReaderRefusesIsNotAttachedAndNextSaysWhy) {
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path pipe = s.work() / "files" / "labels.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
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
        EXPECT_NE(w.by_cid(kTextFile, "QLineEdit"), nullptr) << "the wizard left the text-file page";
        press(s, kCancel);
        w = modal_window(s, "the Database set dialog");
        const Widget* tree = w.find([](const Widget& x) { return x.is("QTreeWidget"); });
        ASSERT_NE(tree, nullptr) << s.snap().describe();
        for (const Item& r : tree->rows()) EXPECT_EQ(r.text.indexOf("textfile"), -1) << r.text.toStdString();
    });
}

TEST(WorkFolder, WithoutATemporaryFolderANewLabelSaysWhyAndTheProgramStaysUp) {
    testsupport::TempDir work;
    Session s(work.path());
    // Neither the runtime folder nor the temporary folder the environment names is there (the
    // runtime folder's name left to a link to nothing, which Qt cannot make a folder of).
    const std::string missing = (s.work() / "no-tmp").string();
    fs::remove_all(s.work() / "run");
    fs::create_symlink(s.work() / "nowhere", s.work() / "run");
    ScopedEnv tmp("TMPDIR", missing.c_str());
    run_guarded(s, "work_folder", [&] {
        s.start();
        cancel_startup_wizard(s);
        s.menu({"File", "New"});
        // The new-label wizard to its end, then the new document's message.
        std::optional<std::string> said;
        for (int page = 0; page < 14 && !said; ++page) {
            const Snapshot n = s.wait([](const Snapshot& x) { return x.modal() && x.modal()->active; },
                                      "the new-label wizard or a message");
            if (n.modal()->base == "QMessageBox") {
                said = answer_message(s, "the message of the new label");
                break;
            }
            const Window w = modal_window(s, "the new-label wizard");
            const Widget* next = w.by_cid(kNext);
            const Widget* finish = w.by_cid(kFinish);
            if (next && next->enabled) s.click_button(*next);
            else if (finish && finish->enabled) s.click_button(*finish);
            else throw Failure("the wizard page has neither Next nor Finish enabled:\n" + s.snap().describe());
        }
        ASSERT_TRUE(said.has_value()) << "the new label said nothing";
        EXPECT_EQ(*said,
                  "Error code : 0000041E\ncannot create a work folder in " + missing + ": No such file or directory");
        // The label opens and the program goes on.
        s.wait(
            [](const Snapshot& n) {
                const Window* m = n.main();
                return !n.modal() && m && m->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
            },
            "the new label's window");
        EXPECT_TRUE(s.running());
        s.menu({"File", "New"});
        modal_window(s, "the new-label wizard again");
        press(s, kCancel);
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the wizard to close");
        EXPECT_TRUE(s.running());
    });
}
