// Two windows of one label (Window > New Window): objects moved with the mouse in each window are
// the label's own objects, both windows show and select the same objects, a change in one window
// repaints the other, and the saved label holds each object once, where it was moved to.
#include "tests/common/ShellFixture.h"

#include <algorithm>
#include <filesystem>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "tests/common/ModelServices.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/shell/CChildFrame.h"
#include "zelmark/shell/resource.h"

// What QTest's own mouse functions send through: a mouse event of the window system, here with
// the keys held, which QTest's mouse moves cannot carry.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

using namespace zelmark;
namespace fs = std::filesystem;

class TwoWindows : public shelltest::ShellTest {
protected:
    // Starts the program, draws rectangles of 20 x 20 mm at (10 + 20 i, 10) mm in the first
    // window, opens a second window on the label and tiles the two.
    void open_two_windows(int rectangles) {
        ASSERT_TRUE(start());
        frame().showNormal();
        frame().resize(1200, 900);
        first = view();
        for (int i = 0; i < rectangles; ++i) {
            frame().on_command(ID_DRAW_RECT);
            drag(first, at(first, 10 + 20 * i, 10), at(first, 20 + 20 * i, 30));
        }
        frame().on_command(ID_MODE_SELECT);
        doc = first->GetDocument();
        ASSERT_EQ(live_objects(*doc), rectangles);
        frame().on_command(ID_WINDOW_NEW);
        second = view();
        ASSERT_NE(second, first);
        ASSERT_EQ(second->GetDocument(), doc);
        frame().on_command(ID_WINDOW_TILE_VERT);
        QApplication::processEvents();
        ASSERT_TRUE(first->isVisible() && second->isVisible());
    }
    // The viewport point over (x, y) millimetres from the label's top-left corner in `v`.
    static QPoint at(CZelmarkView* v, double x_mm, double y_mm) {
        const int margin = static_cast<int>(2500 * v->zoom);
        return QPoint(margin + static_cast<int>(x_mm * 10 * v->zoom) - v->horizontalScrollBar()->value(),
                      margin + static_cast<int>(y_mm * 10 * v->zoom) - v->verticalScrollBar()->value());
    }
    static void drag(CZelmarkView* v, QPoint from, QPoint to) {
        QWidget* vp = v->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, (from * 2 + to) / 3);
        QTest::mouseMove(vp, (from + to * 2) / 3);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    static void click(CZelmarkView* v, QPoint p) {
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, p);
    }
    // Makes `v` the active window, as a click on its caption does.
    void activate(CZelmarkView* v) {
        frame().mdi_area()->setActiveSubWindow(v->child_frame());
        QApplication::processEvents();
        ASSERT_EQ(view(), v);
    }
    // Ctrl goes down in the window `from` and comes up after a Ctrl+click on the empty label of
    // the window `to`, which the click brings up: the key's release goes to `to`.
    void ctrl_click_into(CZelmarkView* from, CZelmarkView* to) {
        activate(from);
        QTest::keyPress(from, Qt::Key_Control, Qt::ControlModifier);
        const QPoint empty = at(to, 90, 140);
        QTest::mousePress(to->viewport(), Qt::LeftButton, Qt::ControlModifier, empty);
        QTest::mouseRelease(to->viewport(), Qt::LeftButton, Qt::ControlModifier, empty);
        QApplication::processEvents();
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
    }
    int select_all_in(CZelmarkView* v) {
        activate(v);
        frame().on_command(ID_SELECT_ALL);
        return v->m_canvas.selection_count();
    }
    static int live_objects(const CZelmarkDoc& d) {
        return static_cast<int>(
            std::count_if(d.all_objects.begin(), d.all_objects.end(), [](const CDrawBase* o) { return !o->deleted; }));
    }
    // The object's top-left corner on the label, tenths of a millimetre.
    static QPoint corner(CDrawBase* o) {
        platform::CRect box;
        o->get_bounds(&box, 1.0, 0);
        return QPoint(box.left - 2500, box.top - 2500);
    }

    CZelmarkView* first = nullptr;
    CZelmarkView* second = nullptr;
    CZelmarkDoc* doc = nullptr;
};

TEST_F(TwoWindows, ObjectsMovedInEachWindowStayOneLabel) {
    open_two_windows(4);
    // Before each move Ctrl went down in that window and up in the other: the move is a plain
    // one, without Ctrl. Each rectangle is taken by its top edge, beside its handles.
    ctrl_click_into(first, second);
    activate(first);
    click(first, at(first, 12.5, 10));
    drag(first, at(first, 12.5, 10), at(first, 12.5, 50));
    ctrl_click_into(second, first);
    activate(second);
    click(second, at(second, 52.5, 10));
    drag(second, at(second, 52.5, 10), at(second, 52.5, 80));
    QApplication::processEvents();

    EXPECT_EQ(live_objects(*doc), 4);
    EXPECT_EQ(select_all_in(first), 4);
    EXPECT_EQ(select_all_in(second), 4);

    const fs::path file = files / "two windows.sav";
    dialogs.answers.push_back({file.string(), 1});
    frame().on_command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(fs::exists(file));
    CZelmarkDoc reopened(testsupport::default_document_services());
    ASSERT_TRUE(reopened.OnOpenDocument(file.string()));
    ASSERT_EQ(live_objects(reopened), 4);
    std::vector<QPoint> corners;
    for (CDrawBase* o : reopened.all_objects) corners.push_back(corner(o));
    std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    // Moved by 40 and 70 mm; the others where they were drawn (a pixel of the fitted zoom apart).
    const int expected_y[] = {500, 100, 800, 100};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[static_cast<std::size_t>(i)].x(), 100 + 200 * i, 6);
        EXPECT_NEAR(corners[static_cast<std::size_t>(i)].y(), expected_y[i], 6);
    }
}

TEST_F(TwoWindows, ADragWithCtrlHeldStillCopies) {
    open_two_windows(1);
    activate(second);
    click(second, at(second, 12.5, 10));
    QWindow* window = second->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto send = [&](QEvent::Type type, Qt::MouseButtons held, Qt::MouseButton button, QPoint p) {
        const QPointF local = second->viewport()->mapTo(second->window(), p);
        qt_handleMouseEvent(window, local, window->mapToGlobal(local.toPoint()), held, button, type,
                            Qt::ControlModifier, 0);
        QApplication::processEvents();
    };
    const QPoint from = at(second, 12.5, 10), to = at(second, 12.5, 60);
    QTest::keyPress(second, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    for (int i = 1; i <= 3; ++i) send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, from + (to - from) * i / 3);
    send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, to);
    QTest::keyRelease(second, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(live_objects(*doc), 2);
    EXPECT_EQ(select_all_in(first), 2);
}

TEST_F(TwoWindows, AMoveInOneWindowRepaintsTheOther) {
    open_two_windows(1);
    // The second window has been worked in: it shows what it drew until told to draw again.
    activate(second);
    click(second, at(second, 90, 140));
    // Whether the rectangle's lower edge (its upper one is the selection's when it is selected)
    // crosses the column of the point within a pixel or two, in the second window's pixels.
    auto dark_at = [&](double x_mm, double y_mm) {
        const QImage shown = second->viewport()->grab().toImage();
        const QPoint p = at(second, x_mm, y_mm);
        for (int dy = -2; dy <= 2; ++dy)
            if (qGray(shown.pixel(p + QPoint(0, dy))) < 128) return true;
        return false;
    };
    ASSERT_TRUE(dark_at(17.5, 30));
    ASSERT_FALSE(dark_at(17.5, 70));

    activate(first);
    click(first, at(first, 12.5, 10));
    drag(first, at(first, 12.5, 10), at(first, 12.5, 50));
    QApplication::processEvents();
    EXPECT_FALSE(dark_at(17.5, 30));
    EXPECT_TRUE(dark_at(17.5, 70));
}

} // namespace
