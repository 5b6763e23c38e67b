// The database wizard's text-file kind on a path the reader refuses (a pipe): Next, clicked, says
// why and the wizard stays on the page with nothing attached.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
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
