// A program without a temporary folder: a new label says why the database cache has no work
// folder, the label opens and the program stays up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
using testsupport::ScopedEnv;
namespace fs = std::filesystem;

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
