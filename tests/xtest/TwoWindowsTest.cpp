// One label in two windows (Window > New Window), an object dragged with the mouse in each: both
// windows show both objects where they were moved, the saved file holds each object once where it
// was moved, and the label opened again from that file is the same.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/common/TestSupport.h"
#include "tests/xtest/LabelFile.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

int dark_screen_pixels(const QImage& screen, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(screen.pixel(x, y)) < 100) ++n;
    return n;
}

// A square of 3 mm around a point of the label.
QRect around(const LabelOnScreen& l, double x_mm, double y_mm) {
    return QRect(l.at(x_mm - 1.5, y_mm - 1.5), l.at(x_mm + 1.5, y_mm + 1.5));
}

class TwoWindows : public ::testing::Test {
protected:
    testsupport::TempDir work;
};

} // namespace

TEST_F(TwoWindows, ObjectsMovedInEachWindowAreShownSavedAndReopenedWhereTheyWereMoved) {
    Session s(work.path());
    const fs::path file = s.work() / "files" / "two.sav", again = s.work() / "files" / "again.sav";
    run_guarded(s, "two_windows", [&] {
        s.start();
        cancel_startup_wizard(s);
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        draw(s, {"Draw", "Text"}, label.at(25, 10), label.rect);
        draw(s, {"Draw", "Barcode", "Code128"}, label.at(20, 30), label.rect);
        save_label(s, file);
        const std::vector<SavedObject> before = read_label_objects(file);
        ASSERT_EQ(before.size(), 2u);

        // Where each window shows the label: both windows tiled side by side.
        auto tiled = [&] {
            s.menu({"Window", "Tile Vertical"});
            const std::vector<Widget> ports = s.viewports();
            if (ports.size() != 2) throw Failure("two windows of the label are not both shown");
            std::vector<LabelOnScreen> labels;
            for (const Widget& port : ports)
                labels.push_back(s.label_on_screen(sheet.width_mm, sheet.height_mm, port.id));
            return labels;
        };
        // Both windows show each object where it is now, and nothing where it was.
        const double moves[2][2] = {{0, 15}, {15, 10}};
        auto check_both = [&](const bool(&moved)[2], const std::string& when) {
            const std::vector<LabelOnScreen> labels = tiled();
            const QImage screen = s.input().screen();
            const bool failed_before = ::testing::Test::HasFailure();
            for (std::size_t w = 0; w < 2; ++w)
                for (std::size_t i = 0; i < 2; ++i) {
                    const SavedObject& o = before[i];
                    const double dx = moved[i] ? moves[i][0] : 0, dy = moved[i] ? moves[i][1] : 0;
                    EXPECT_GT(dark_screen_pixels(screen, around(labels[w], o.centre_x() + dx, o.centre_y() + dy)), 0)
                        << when << ": window " << w + 1 << " does not show object " << i + 1 << " where it is";
                    if (moved[i]) {
                        EXPECT_EQ(dark_screen_pixels(screen, around(labels[w], o.centre_x(), o.centre_y())), 0)
                            << when << ": window " << w + 1 << " still shows object " << i + 1 << " where it was";
                    }
                }
            if (!failed_before && ::testing::Test::HasFailure()) s.save_screen("two_windows-disagree");
        };
        // The program maximises the window it activates: the object is chosen with a click and
        // dragged there.
        auto drag = [&](std::size_t i) {
            const LabelOnScreen l = s.label_on_screen(sheet.width_mm, sheet.height_mm);
            const SavedObject& o = before[i];
            s.click_at(l.at(o.centre_x(), o.centre_y()));
            s.settle();
            // A pause longer than a double-click, as a person makes: the press that drags is not
            // taken as the second click.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            s.input().drag(l.at(o.centre_x(), o.centre_y()),
                           l.at(o.centre_x() + moves[i][0], o.centre_y() + moves[i][1]));
            s.settle();
        };

        s.menu({"Window", "New Window"});
        s.wait([&](const Snapshot&) { return s.viewports().size() == 2; }, "a second window of the label");
        // The barcode moved in the new window; then, tiled, a click on the first window's title
        // activates it, and the text is moved there.
        drag(1);
        const double second = s.top_viewport();
        check_both({false, true}, "after the move in the second window");
        {
            s.settle();
            const Snapshot n = s.wait([&](const Snapshot& x) { return x.main() && x.widget(second); },
                                      "the main window with the second window of the label");
            const Widget* first = n.main()->find([&](const Widget& w) {
                return w.is("QMdiSubWindow") && !w.rect.contains(n.widget(second)->rect.center());
            });
            if (!first) throw Failure("the first window is not shown");
            s.click_at(QPoint(first->rect.center().x(), first->rect.top() + 10));
        }
        s.wait([&](const Snapshot&) { return s.top_viewport() != second && s.top_viewport() != 0; },
               "the first window on top");
        drag(0);
        check_both({true, true}, "after the move in the first window");
        save_label(s, file);
        const std::vector<SavedObject> after = read_label_objects(file);
        ASSERT_EQ(after.size(), 2u) << "objects are duplicated in the file";
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(after[i].kind, before[i].kind);
            EXPECT_NEAR(after[i].centre_x() - before[i].centre_x(), moves[i][0], 1.0) << "object " << i + 1;
            EXPECT_NEAR(after[i].centre_y() - before[i].centre_y(), moves[i][1], 1.0) << "object " << i + 1;
        }
        s.menu({"File", "Exit"});
        ASSERT_TRUE(s.wait_exit(60s).has_value()) << "the program did not end after File > Exit";

        // Opened again from the command line, saved under another name: the same objects.
        s.start({file.string()});
        s.wait([&](const Snapshot&) { return s.viewports().size() == 1; }, "the label opened from its file");
        s.menu({"File", "Save as..."});
        s.answer_file_dialog(again);
        s.wait([&](const Snapshot& n) { return !n.modal() && fs::exists(again); }, "the label saved again");
        const std::vector<SavedObject> reopened = read_label_objects(again);
        ASSERT_EQ(reopened.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(reopened[i].kind, after[i].kind);
            EXPECT_NEAR(reopened[i].centre_x(), after[i].centre_x(), 0.05);
            EXPECT_NEAR(reopened[i].centre_y(), after[i].centre_y(), 0.05);
        }
        s.menu({"File", "Exit"});
        ASSERT_TRUE(s.wait_exit(60s).has_value());
    });
}
