// Where a text goes as the user places it: a drag at a corner of the selected text resizes it in
// select mode and turns it in rotate mode (Draw > Circumvolve); a position typed on the property
// sheet holds whatever else the same visit changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "tests/common/TestSupport.h"
#include "tests/xtest/LabelFile.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

// File > Save (Save as... the first time) to `file`; the text read back.
SavedObject saved_text(Session& s, const fs::path& file) {
    save_label(s, file);
    const std::vector<SavedObject> objects = read_label_objects(file);
    if (objects.size() != 1 || objects[0].kind != 3) throw Failure("the label does not hold the one text");
    return objects[0];
}

class RotateMode : public ::testing::Test {
protected:
    testsupport::TempDir work;
};

} // namespace

TEST_F(RotateMode, ACornerDragResizesTheTextInSelectModeAndTurnsItInRotateMode) {
    Session s(work.path());
    const fs::path file = s.work() / "files" / "rotate.sav";
    run_guarded(s, "rotate_mode", [&] {
        s.start();
        cancel_startup_wizard(s);
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        draw(s, {"Draw", "Text"}, label.at(25, 10), label.rect);
        const SavedObject drawn = saved_text(s, file);
        ASSERT_NEAR(drawn.angle_deg, 0, 0.01);

        // Select mode: the text chosen with a click, then its bottom-right corner dragged out.
        s.click_at(label.at(drawn.centre_x(), drawn.centre_y()));
        s.settle();
        // Longer than a double-click: the press that drags is not a second click.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        s.input().drag(label.at(drawn.right_mm, drawn.bottom_mm), label.at(drawn.right_mm + 8, drawn.bottom_mm + 4));
        s.settle();
        const SavedObject resized = saved_text(s, file);
        EXPECT_NEAR(resized.angle_deg, 0, 0.01) << "select mode turned the text";
        EXPECT_GT(resized.right_mm - resized.left_mm, drawn.right_mm - drawn.left_mm + 3)
            << "select mode did not resize the text";

        // Rotate mode: the same corner turns the text about its rotation centre (its top-left
        // corner, as a new text has it) and keeps its size.
        s.menu({"Draw", "Circumvolve"});
        s.settle();
        s.input().drag(label.at(resized.right_mm, resized.bottom_mm),
                       label.at(resized.right_mm - 4, resized.bottom_mm + 8));
        s.settle();
        const SavedObject turned = saved_text(s, file);
        EXPECT_GT(std::abs(turned.angle_deg), 5) << "rotate mode did not turn the text";
        const double a = turned.angle_deg * std::acos(-1.0) / 180, w = resized.right_mm - resized.left_mm,
                     h = resized.bottom_mm - resized.top_mm;
        double xs[4], ys[4];
        const double box[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (int i = 0; i < 4; ++i) {
            xs[i] = resized.left_mm + box[i][0] * std::cos(a) - box[i][1] * std::sin(a);
            ys[i] = resized.top_mm + box[i][0] * std::sin(a) + box[i][1] * std::cos(a);
        }
        EXPECT_NEAR(turned.left_mm, *std::min_element(xs, xs + 4), 1.0);
        EXPECT_NEAR(turned.right_mm, *std::max_element(xs, xs + 4), 1.0);
        EXPECT_NEAR(turned.top_mm, *std::min_element(ys, ys + 4), 1.0);
        EXPECT_NEAR(turned.bottom_mm, *std::max_element(ys, ys + 4), 1.0);
        if (::testing::Test::HasFailure()) s.save_screen("rotate_mode");
    });
}

TEST_F(RotateMode, APositionTypedWithALongerTextHoldsAfterOk) {
    enum { kScreenData = 1360, kPositionX = 1062 };
    Session s(work.path());
    const fs::path file = s.work() / "files" / "position.sav";
    run_guarded(s, "typed_position", [&] {
        s.start();
        cancel_startup_wizard(s);
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        const QRect shown = draw(s, {"Draw", "Text"}, label.at(40, 10), label.rect);
        const SavedObject drawn = saved_text(s, file);
        // One visit: a text three times as long on the data page, then X on the position page.
        open_properties(s, shown.center());
        show_tab(s, "Datasource");
        s.type_into(control(s, kScreenData, "QLineEdit"), "A much longer text than before");
        show_tab(s, "Position");
        s.type_into(control(s, kPositionX, "QLineEdit"), "5");
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
        const SavedObject placed = saved_text(s, file);
        EXPECT_GT(placed.right_mm - placed.left_mm, 2 * (drawn.right_mm - drawn.left_mm)) << "the text did not grow";
        // A new text turns about its top-left corner: X is its left edge.
        EXPECT_NEAR(placed.left_mm, 5.0, 0.2) << "the typed position did not hold";
        EXPECT_NEAR(placed.top_mm, drawn.top_mm, 0.2);
        if (::testing::Test::HasFailure()) s.save_screen("typed_position");
    });
}
