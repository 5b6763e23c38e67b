// The editor as a new user meets it: the File menu's picture export, saving without losing
// anything, failed opens, the language switch, the Window menu, the label's commands without a
// label, the tools' buttons and the file dialogs' folders.
#include "tests/common/ShellFixture.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <vector>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "platform/resources/MenuBuilder.h"
#include "zelmark/canvas/CCanvasDocumentServices.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/shell/CChildFrame.h"
#include "zelmark/shell/CReToolBar.h"
#include "zelmark/shell/CToolbarExtend.h"
#include "zelmark/shell/resource.h"
#include "zelmark/shell/toolbox/CCoolTabCtrl.h"

namespace {

using namespace zelmark;
namespace fs = std::filesystem;
namespace res = platform::resources;

bool shown(const testsupport::RecordingMessages& m, const std::string& part) {
    for (const auto& msg : m.messages)
        if (msg.text.find(part) != std::string::npos) return true;
    return false;
}

class EditorSession : public shelltest::ShellTest {
protected:
    // The point of the viewport over (x, y) millimetres from the label's top-left corner.
    QPoint at(double x_mm, double y_mm) {
        CZelmarkView* v = view();
        const int margin = static_cast<int>(2500 * v->zoom);
        return QPoint(margin + static_cast<int>(x_mm * 10 * v->zoom) - v->horizontalScrollBar()->value(),
                      margin + static_cast<int>(y_mm * 10 * v->zoom) - v->verticalScrollBar()->value());
    }
    void drag(QPoint from, QPoint to) {
        QWidget* vp = view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, (from + to) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    // The action of a command in the menu bar as the user sees it.
    QAction* menu_item(std::uint32_t id) {
        for (QAction* top : frame().menuBar()->actions())
            if (QMenu* m = top->menu())
                if (QAction* a = res::find_command(m, id)) return a;
        return nullptr;
    }
    QAction* bar_button(QWidget* bar, std::uint32_t id) {
        for (QAction* a : bar->actions())
            if (res::command_id(a) == id) return a;
        return nullptr;
    }
    QMenu* window_menu() {
        QAction* a = menu_item(ID_WINDOW_NEW);
        return a ? qobject_cast<QMenu*>(a->parent()) : nullptr;
    }
    QStringList window_items() {
        QStringList out;
        if (QMenu* m = window_menu())
            for (QAction* a : m->actions())
                if (a->property("zmWindowItem").toInt() >= 0 && a->property("zmWindowItem").isValid())
                    out << a->text() + (a->isChecked() ? "*" : "");
        return out;
    }
    void save_as(const fs::path& path) {
        dialogs.answers.push_back({path.string(), 1});
        frame().on_command(ID_FILE_SAVE_AS);
    }
    void restart(const QStringList& arguments = {}) {
        EXPECT_TRUE(frame().close());
        app->ExitInstance();
        app.reset();
        QApplication::processEvents();
        ASSERT_TRUE(start(arguments));
    }
};

TEST_F(EditorSession, ExportsThePictureFromTheFileMenuAndSaysWhereItWent) {
    ASSERT_TRUE(start());
    frame().on_command(ID_DRAW_RECT);
    drag(at(10, 10), at(60, 40));
    QAction* item = menu_item(ID_EXPORT_PICTURE);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    const fs::path bmp = home / "exportpicture.bmp";
    ASSERT_TRUE(fs::exists(bmp));
    // The picture's place is said where it cannot be missed, and stays in the status bar.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The label was exported as picture " + bmp.string() + ".");
    EXPECT_NE(frame().status_text(1).find(bmp.string()), std::string::npos);
    // The 101.5 x 152.4 mm label at 203 dpi with the rectangle's outline on white.
    const QImage picture(QString::fromStdString(bmp.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(),
              QSize(static_cast<int>(203 * 101 / 25.4 + 0.5), static_cast<int>(203 * 152 / 25.4 + 0.5)));
    const int x = static_cast<int>(35 * 203 / 25.4), y = static_cast<int>(10 * 203 / 25.4);
    int dark = 0;
    for (int dy = -4; dy <= 4; ++dy) dark += qGray(picture.pixel(x, y + dy)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(qGray(picture.pixel(x, y + 60)), 255);
    // The next command clears the note.
    frame().on_command(ID_MODE_SELECT);
    EXPECT_EQ(frame().status_text(1), "");
}

TEST_F(EditorSession, ZoomStepsStayWhateverTheWindowDoes) {
    ASSERT_TRUE(start());
    frame().showNormal();
    frame().resize(1000, 800);
    QApplication::processEvents();
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    const double fitted = view()->zoom;
    ASSERT_GT(fitted, 0.25);
    ASSERT_LT(fitted, 1.0);
    // Out by the steps below the fitted zoom down to the smallest, and in again.
    std::vector<double> seen;
    auto step = [&](std::uint32_t id) {
        frame().on_command(id);
        QApplication::processEvents();
        seen.push_back(view()->zoom);
    };
    for (int i = 0; i < 3; ++i) step(ID_ZOOM_OUT);
    // From the step nearest the fitted zoom (0.25 or 0.5 here) one down, then to the end.
    EXPECT_EQ(seen, (std::vector<double>{fitted < 0.375 ? 0.14 : 0.25, 0.14, 0.14}));
    seen.clear();
    for (int i = 0; i < 6; ++i) step(ID_ZOOM_IN);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5, 1.0, 2.0, 4.0, 4.0}));
    // Hiding and showing the tool box and resizing the window keep a chosen zoom.
    frame().on_command(ID_ZOOM_OUT);
    frame().on_command(ID_ZOOM_OUT);
    QApplication::processEvents();
    ASSERT_EQ(view()->zoom, 1.0);
    frame().on_command(ID_VIEW_TOOLBOX);
    QApplication::processEvents();
    frame().on_command(ID_VIEW_TOOLBOX);
    QApplication::processEvents();
    frame().resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(view()->zoom, 1.0);
    // The fitted zoom follows the window again once chosen.
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    const double refit = view()->zoom;
    frame().resize(1200, 1000);
    QApplication::processEvents();
    EXPECT_GT(view()->zoom, refit);
}

TEST_F(EditorSession, ZoomInCentresOnTheSelectionElseOnTheViewsCentre) {
    ASSERT_TRUE(start());
    frame().showNormal();
    frame().resize(1000, 800);
    QApplication::processEvents();
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    // The middle of the viewport in label millimetres.
    auto middle = [&] {
        CZelmarkView* v = view();
        const QSize c = v->viewport()->size();
        const double margin = 2500 * v->zoom;
        return QPointF((v->horizontalScrollBar()->value() + c.width() / 2.0 - margin) / (10 * v->zoom),
                       (v->verticalScrollBar()->value() + c.height() / 2.0 - margin) / (10 * v->zoom));
    };
    const QPointF before = middle();
    frame().on_command(ID_ZOOM_IN);
    QApplication::processEvents();
    frame().on_command(ID_ZOOM_IN);
    QApplication::processEvents();
    EXPECT_NEAR(middle().x(), before.x(), 2.0);
    EXPECT_NEAR(middle().y(), before.y(), 2.0);
    // A rectangle in the label's lower right corner, selected: zoom in brings it to the middle.
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    frame().on_command(ID_DRAW_RECT);
    drag(at(80, 130), at(90, 140));
    frame().on_command(ID_MODE_SELECT);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(80, 135));
    ASSERT_TRUE(view()->m_canvas.has_selection());
    frame().on_command(ID_ZOOM_IN);
    QApplication::processEvents();
    frame().on_command(ID_ZOOM_IN);
    QApplication::processEvents();
    EXPECT_NEAR(middle().x(), 85.0, 3.0);
    EXPECT_NEAR(middle().y(), 135.0, 3.0);
}

// The first row, in the exported 203 dpi picture, with ink over an object's span.
int first_ink_row(const QImage& picture, const platform::CRect& bounds_at_1) {
    auto px = [](int v) { return static_cast<int>((v - 2500) / 254.0 * 203); };
    const int left = std::max(0, px(bounds_at_1.left)), right = std::min(picture.width(), px(bounds_at_1.right));
    const int from = std::max(0, px(bounds_at_1.top) - 40), to = std::min(picture.height(), px(bounds_at_1.bottom));
    for (int y = from; y < to; ++y)
        for (int x = left; x < right; ++x)
            if (qGray(picture.pixel(x, y)) < 128) return y;
    return -1;
}

// The pointer over a handle of the selected object shows the handle's cursor in the view's mode;
// rotate mode stays while the mouse moves.
TEST_F(EditorSession, HandlesShowTheirCursorInTheViewsMode) {
    ASSERT_TRUE(start());
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    frame().on_command(ID_DRAW_RECT);
    drag(at(20, 20), at(40, 30));
    frame().on_command(ID_MODE_SELECT);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(30, 20));
    ASSERT_TRUE(view()->m_canvas.has_selection());
    auto cursor_over = [&](QPoint p) {
        QTest::mouseMove(view()->viewport(), p);
        return view()->viewport()->cursor().shape();
    };
    EXPECT_EQ(cursor_over(at(40, 30)), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursor_over(at(30, 30)), Qt::SizeVerCursor);
    EXPECT_EQ(cursor_over(at(60, 60)), Qt::ArrowCursor);
    frame().on_command(ID_MODE_ROTATE);
    EXPECT_EQ(cursor_over(at(40, 30)), Qt::ClosedHandCursor);
    EXPECT_EQ(view()->edit_mode, 1);
    EXPECT_EQ(cursor_over(at(30, 30)), Qt::SizeVerCursor);
    frame().on_command(ID_MODE_SELECT);
    EXPECT_EQ(cursor_over(at(40, 30)), Qt::SizeFDiagCursor);
}

TEST_F(EditorSession, AlignTopLinesUpWhatIsDrawnOfEveryKind) {
    ASSERT_TRUE(start());
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    CZelmarkDoc* doc = view()->GetDocument();
    struct Placed {
        const char* name;
        std::uint32_t tool;
        double x0, y0, x1, y1; // a click when x1 is 0
        bool inked_top;        // the object's ink starts on its top edge
    };
    // Two rounds with a QR code as the reference, each object in a column of its own.
    const std::vector<std::vector<Placed>> rounds = {
        {{"Code 128", ID_BC_CODE128, 3, 20, 0, 0, true},
         {"EAN-13", ID_BC_EAN13, 20, 50, 0, 0, true},
         {"QR Code", ID_BC_QRCODE, 40, 80, 0, 0, true},
         {"Data Matrix", ID_BC_DATAMATRIX, 57, 110, 0, 0, true},
         {"rectangle", ID_DRAW_RECT, 74, 10, 84, 20, true},
         {"ellipse", ID_DRAW_ELLIPSE, 88, 30, 98, 40, true}},
        {{"line", ID_DRAW_LINE, 3, 50, 13, 60, true},
         {"text", ID_DRAW_TEXT, 18, 70, 35, 80, false},
         {"QR Code", ID_BC_QRCODE, 40, 120, 0, 0, true},
         {"picture", ID_DRAW_IMAGE, 60, 100, 0, 0, false}},
    };
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        // The previous round's objects go.
        frame().on_command(ID_SELECT_ALL);
        QTest::keyClick(view(), Qt::Key_Delete);
        std::vector<CDrawBase*> objects;
        CDrawBase* reference = nullptr;
        for (const Placed& p : rounds[round]) {
            frame().on_command(p.tool);
            if (p.x1 == 0) QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(p.x0, p.y0));
            else drag(at(p.x0, p.y0), at(p.x1, p.y1));
            frame().on_command(ID_MODE_SELECT);
            std::vector<CDrawBase*> live;
            for (CDrawBase* o : doc->all_objects)
                if (o && !o->deleted && std::find(objects.begin(), objects.end(), o) == objects.end())
                    live.push_back(o);
            ASSERT_EQ(live.size(), 1u) << p.name;
            objects.push_back(live[0]);
            if (p.tool == ID_BC_QRCODE) reference = live[0];
        }
        // Everything selected, the QR code pressed last: the reference.
        frame().on_command(ID_SELECT_ALL);
        platform::CRect qr;
        reference->get_bounds(&qr, view()->zoom, 0);
        const QPoint on_qr((qr.left + qr.right) / 2 - view()->horizontalScrollBar()->value(),
                           (qr.top + qr.bottom) / 2 - view()->verticalScrollBar()->value());
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, on_qr);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, on_qr);
        frame().on_command(ID_ALIGN_TOP);
        ASSERT_TRUE(view()->OnExportPicture());
        const QImage picture(QString::fromStdString((home / "exportpicture.bmp").string()));
        ASSERT_FALSE(picture.isNull());
        fs::create_directories("shell-screenshots");
        picture.save(QString("shell-screenshots/align-top-%1.png").arg(round));
        platform::CRect b;
        reference->get_bounds(&b, 1.0, 0);
        const int top = first_ink_row(picture, b);
        ASSERT_GT(top, 0);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i]->get_bounds(&b, 1.0, 0);
            if (rounds[round][i].inked_top) EXPECT_NEAR(first_ink_row(picture, b), top, 2) << rounds[round][i].name;
            else EXPECT_NEAR((b.top - 2500) / 254.0 * 203, top, 2) << rounds[round][i].name;
        }
    }
}

// The ink of a barcode picture: the bars' columns and, below them, the readable text in runs of
// columns. A guard bar (EAN/UPC) runs on from the bars into the text; a run holding both guard
// and other columns is text touching a guard bar.
struct SymbolInk {
    struct Run {
        int left, right;
    };
    int bars_left = -1, bars_right = -1, text_left = -1, text_right = -1, touching = 0;
    std::vector<Run> glyphs, guards;
};

SymbolInk measure_symbol(const QImage& image) {
    SymbolInk ink;
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // The first row that changes between dark and light many times is the bars'; the rows equal
    // to it follow down to the end of the shortest bars, where the text may start.
    int first_bar_row = -1;
    for (int y = 0; y < image.height() && first_bar_row < 0; ++y) {
        int changes = 0;
        for (int x = 1; x < image.width(); ++x) changes += dark(x, y) != dark(x - 1, y);
        if (changes >= 20) first_bar_row = y;
    }
    if (first_bar_row < 0) return ink;
    int last_bar_row = first_bar_row;
    auto same_row = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y) != dark(x, first_bar_row)) return false;
        return true;
    };
    while (last_bar_row + 1 < image.height() && same_row(last_bar_row + 1)) ++last_bar_row;
    if (last_bar_row + 2 >= image.height()) return ink;
    for (int y = first_bar_row; y <= last_bar_row; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y)) {
                if (ink.bars_left < 0 || x < ink.bars_left) ink.bars_left = x;
                ink.bars_right = std::max(ink.bars_right, x);
            }
    // How far each column stays dark from the bars' top: guard bars reach well past the others.
    std::vector<int> reach(static_cast<std::size_t>(image.width()), 0);
    int longest = last_bar_row;
    for (int x = 0; x < image.width(); ++x) {
        int y = first_bar_row;
        while (y < image.height() && dark(x, y)) ++y;
        reach[static_cast<std::size_t>(x)] = y - 1;
        longest = std::max(longest, y - 1);
    }
    const bool has_guards = longest - last_bar_row > 4;
    const int guard_reach = (last_bar_row + longest) / 2;
    // Per column: 0 light below the bars, 1 text, 2 a guard bar.
    std::vector<int> kind(static_cast<std::size_t>(image.width()), 0);
    for (int x = 0; x < image.width(); ++x) {
        const bool guard = has_guards && reach[static_cast<std::size_t>(x)] >= guard_reach;
        bool any = false;
        for (int y = last_bar_row + 1; y < image.height() && !any; ++y) any = dark(x, y);
        kind[static_cast<std::size_t>(x)] = guard ? 2 : any ? 1 : 0;
        if (kind[static_cast<std::size_t>(x)] == 1) {
            if (ink.text_left < 0) ink.text_left = x;
            ink.text_right = x;
        }
    }
    for (int x = 0; x < image.width();) {
        if (kind[static_cast<std::size_t>(x)] == 0) {
            ++x;
            continue;
        }
        const int left = x;
        bool text = false, guard = false;
        for (; x < image.width() && kind[static_cast<std::size_t>(x)] != 0; ++x)
            (kind[static_cast<std::size_t>(x)] == 2 ? guard : text) = true;
        if (text && guard) ++ink.touching;
        else (guard ? ink.guards : ink.glyphs).push_back({left, x - 1});
    }
    return ink;
}

TEST_F(EditorSession, ReadableTextFitsItsSymbolOnScreenAndInPrint) {
    ASSERT_TRUE(start());
    frame().on_command(ID_LABEL_FULL);
    QApplication::processEvents();
    CZelmarkDoc* doc = view()->GetDocument();
    struct Symbol {
        const char* name;
        std::uint32_t tool;
        double y;
        CDrawBase* object = nullptr;
    } symbols[] = {{"ean13", ID_BC_EAN13, 20}, {"code128", ID_BC_CODE128, 80}};
    for (Symbol& s : symbols) {
        frame().on_command(s.tool);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(10, s.y));
        frame().on_command(ID_MODE_SELECT);
        s.object = doc->all_objects.back();
    }
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(95, 145)); // nothing selected
    // Each symbol's pictures side by side, screen at zooms 0.5, 1 and 2, then the print.
    std::map<std::string, std::vector<QImage>> sheets;
    auto check = [&](const Symbol& s, const QImage& picture, const QString& where) {
        sheets[s.name].push_back(picture);
        const SymbolInk ink = measure_symbol(picture);
        SCOPED_TRACE(std::string(s.name) + " " + where.toStdString());
        ASSERT_GE(ink.bars_left, 0);
        ASSERT_FALSE(ink.glyphs.empty());
        if (s.tool == ID_BC_EAN13) {
            const double module = (ink.bars_right - ink.bars_left + 1) / 95.0;
            if (module < 1) {
                // Below a pixel a module, digits are blots: they only stay within the symbol.
                EXPECT_GE(ink.text_left, ink.bars_left - 11 * module);
                EXPECT_LE(ink.text_right, ink.bars_right);
                return;
            }
            // The digits as the symbology lays them out: the first in the quiet zone left of the
            // start guard, six between it and the centre guard, six between that and the end
            // guard, each apart from the others and from the guard bars. A guard's two bars may
            // join at a small zoom: the guards are told by their place.
            EXPECT_EQ(ink.touching, 0);
            ASSERT_EQ(ink.glyphs.size(), 13u);
            int start_end = -1, centre_left = -1, centre_right = -1, end_left = -1;
            for (const SymbolInk::Run& g : ink.guards) {
                if (g.left < ink.bars_left + 3 * module) start_end = g.right;
                else if (g.right > ink.bars_right - 3 * module) end_left = end_left < 0 ? g.left : end_left;
                else centre_left = centre_left < 0 ? g.left : centre_left, centre_right = g.right;
            }
            ASSERT_TRUE(start_end >= 0 && centre_left >= 0 && end_left >= 0);
            EXPECT_GE(ink.glyphs[0].left, ink.bars_left - 11 * module);
            EXPECT_LT(ink.glyphs[0].right, ink.bars_left);
            EXPECT_GT(ink.glyphs[1].left, start_end);
            EXPECT_LT(ink.glyphs[6].right, centre_left);
            EXPECT_GT(ink.glyphs[7].left, centre_right);
            EXPECT_LT(ink.glyphs[12].right, end_left);
        } else {
            EXPECT_EQ(ink.touching, 0);
            EXPECT_TRUE(ink.guards.empty());
            EXPECT_GE(ink.text_left, ink.bars_left);
            EXPECT_LE(ink.text_right, ink.bars_right);
        }
    };
    // On screen at zooms 0.5, 1 and 2, reached by the zoom steps.
    for (std::uint32_t id : {ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_IN, ID_ZOOM_IN}) frame().on_command(id);
    for (double zoom : {0.5, 1.0, 2.0}) {
        ASSERT_EQ(view()->zoom, zoom);
        for (const Symbol& s : symbols) {
            platform::CRect b;
            s.object->get_bounds(&b, zoom, 0);
            b.InflateRect(static_cast<int>(30 * zoom), static_cast<int>(30 * zoom));
            view()->set_scroll_position(b.left, b.top);
            view()->Invalidate();
            view()->viewport()->repaint();
            const QImage shown = view()->surface();
            const platform::CPoint at = view()->get_scroll_position();
            check(s, shown.copy(b.left - at.x, b.top - at.y, b.Width(), b.Height()), QString("screen-%1").arg(zoom));
        }
        frame().on_command(ID_ZOOM_IN);
    }
    // Printed at 203 dpi: the exported picture is the printer's rendering of the label. Printing
    // draws a copy of each object, so the objects' bounds are taken from a drawing at zoom 1.
    while (view()->zoom > 1.0) frame().on_command(ID_ZOOM_OUT);
    ASSERT_EQ(view()->zoom, 1.0);
    view()->Invalidate();
    view()->viewport()->repaint();
    ASSERT_TRUE(view()->OnExportPicture());
    const QImage printed(QString::fromStdString((home / "exportpicture.bmp").string()));
    for (const Symbol& s : symbols) {
        platform::CRect b;
        s.object->get_bounds(&b, 1.0, 0);
        auto px = [](int v) { return static_cast<int>((v - 2500) / 254.0 * 203); };
        check(
            s,
            printed.copy(px(b.left) - 24, px(b.top) - 24, px(b.right) - px(b.left) + 48, px(b.bottom) - px(b.top) + 48),
            "print-203dpi");
    }
    fs::create_directories("shell-screenshots");
    for (const auto& [name, pictures] : sheets) {
        int width = 0, height = 0;
        for (const QImage& p : pictures) width += p.width() + 10, height = std::max(height, p.height());
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(Qt::lightGray);
        QPainter painter(&sheet);
        int x = 0;
        for (const QImage& p : pictures) painter.drawImage(x, 0, p), x += p.width() + 10;
        painter.end();
        EXPECT_TRUE(sheet.save(QString("shell-screenshots/readable-%1.png").arg(QString::fromStdString(name))));
    }
}

TEST_F(EditorSession, ReverseTextSurvivesSaveAndReopen) {
    ASSERT_TRUE(start());
    frame().on_command(ID_DRAW_TEXT);
    drag(at(10, 10), at(60, 20));
    CZelmarkDoc* doc = view()->GetDocument();
    ASSERT_EQ(doc->text_array.get_count(), 1);
    doc->text_array.get_at(0)->font_info.white_on_black = 1;
    const fs::path label = files / "reverse.sav";
    dialogs.answers.push_back({label.string(), 1});
    frame().on_command(ID_FILE_SAVE);
    ASSERT_TRUE(fs::exists(label));
    restart({QString::fromStdString(label.string())});
    ASSERT_EQ(app->documents().size(), 1u);
    CZelmarkDoc* read = app->documents()[0].get();
    ASSERT_EQ(read->text_array.get_count(), 1);
    EXPECT_EQ(read->text_array.get_at(0)->font_info.white_on_black, 1);
    // Drawn white on black: the text's cell in the exported picture is mostly black.
    ASSERT_TRUE(view()->OnExportPicture());
    const QImage picture(QString::fromStdString((home / "exportpicture.bmp").string()));
    platform::CRect box;
    read->text_array.get_at(0)->get_bounds(&box, 1.0, 0);
    int black = 0, all = 0;
    for (int y = box.top - 2500; y < box.bottom - 2500; y += 2)
        for (int x = box.left - 2500; x < box.right - 2500; x += 2) {
            const QPoint p(static_cast<int>(x / 254.0 * 203), static_cast<int>(y / 254.0 * 203));
            ++all;
            black += qGray(picture.pixel(p)) < 64;
        }
    // The cell is the text's extent inside the box the text tool drew; a normal text is white there.
    ASSERT_GT(all, 0);
    EXPECT_GT(black * 3, all);
}

TEST_F(EditorSession, TheStoredPictureIsBoundedWhateverTheZoomAndNotBlack) {
    ASSERT_TRUE(start());
    frame().on_command(ID_DRAW_RECT);
    drag(at(10, 10), at(60, 40));
    frame().on_command(ID_BC_CODE128);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(10, 60));
    frame().on_command(ID_MODE_SELECT);
    view()->zoom = 4.0;
    view()->OnUpdate();
    save_as(files / "zoom4.sav");
    frame().on_command(ID_LABEL_FULL);
    save_as(files / "fit00.sav"); // a name of the same length
    const std::uintmax_t size4 = fs::file_size(files / "zoom4.sav");
    EXPECT_EQ(size4, fs::file_size(files / "fit00.sav"));
    // 400 x 266 pixels of 4 bytes and their headers, whatever the zoom.
    EXPECT_LT(size4, 500'000u);
    CDrawBitmap four, fit;
    ASSERT_EQ(four.load_file((files / "zoom4.sav").string()), 0);
    ASSERT_EQ(fit.load_file((files / "fit00.sav").string()), 0);
    EXPECT_EQ(four.height, CCanvasDocumentServices::kPictureSide);
    EXPECT_EQ(four.bits, fit.bits);
    // Drawn right: the thumbnail the dialogs paint shows white paper and the dark outline.
    QImage thumb(200, 200, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    platform::CDC dc;
    dc.AttachImage(&thumb);
    fit.draw(&dc, platform::CRect(0, 0, 200, 200));
    dc.DeleteDC();
    int white = 0, dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const int g = qGray(thumb.pixel(x, y));
            white += g == 255;
            dark += g < 64;
        }
    EXPECT_GT(white, 200 * 200 / 3);
    EXPECT_GT(dark, 50);
    fs::create_directories("shell-screenshots");
    thumb.save("shell-screenshots/label-thumbnail.png");
}

TEST_F(EditorSession, SaveAsThatFailsKeepsTheLabelsNameAndFile) {
    ASSERT_TRUE(start());
    CZelmarkDoc* doc = view()->GetDocument();
    const fs::path first = files / "first.sav";
    save_as(first);
    ASSERT_EQ(doc->path, first.string());
    const std::string first_bytes = testsupport::read_file(first);
    // A folder the program cannot write into (as root only a virtual file system refuses).
    const fs::path locked = files / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path target =
        ::access(locked.c_str(), W_OK) == 0 ? fs::path("/proc/self/other.sav") : locked / "other.sav";
    doc->SetModifiedFlag();
    save_as(target);
    // The message names the file and the system's reason.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind("Failed to save document.\n" + target.string() + ": ", 0), 0u)
        << messages.messages[0].text;
    EXPECT_TRUE(shown(messages, std::strerror(EACCES)) || shown(messages, std::strerror(ENOENT)))
        << messages.messages[0].text;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(doc->path, first.string());
    EXPECT_EQ(doc->label_name, "first");
    EXPECT_EQ(view()->child_frame()->windowTitle().toStdString(), "first *");
    EXPECT_EQ(app->recent_files().front(), first.string());
    // Save still writes the label's own file, under its own name.
    frame().on_command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(testsupport::read_file(first), first_bytes);
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(EditorSession, FailedOpensNameTheFileAndKeepTheRecentList) {
    ASSERT_TRUE(start());
    CZelmarkDoc* doc = view()->GetDocument();
    doc->add_object(CDrawBase::kText)->name = "kept";
    doc->add_object(CDrawBase::kLine)->name = "lost";
    const fs::path good = files / "good.sav";
    save_as(good);
    const std::string bytes = testsupport::read_file(good);
    const std::vector<std::string> recent = app->recent_files();
    ASSERT_EQ(recent.front(), good.string());
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"notes.sav", "Shopping: milk, bread\n", "it is not a label file"},
        {"empty.sav", "", "the file is empty"},
        {"cut.sav", bytes.substr(0, 80), "ends before the label does"},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        const fs::path file = files / c.name;
        testsupport::write_file(file, c.content);
        dialogs.answers.push_back({file.string(), 1});
        frame().on_command(ID_FILE_OPEN);
        EXPECT_EQ(app->documents().size(), 1u) << c.name;
        ASSERT_EQ(messages.messages.size(), 1u) << c.name;
        EXPECT_TRUE(shown(messages, file.string())) << c.name;
        EXPECT_TRUE(shown(messages, c.reason)) << c.name;
        EXPECT_FALSE(shown(messages, "Error code")) << c.name;
        EXPECT_EQ(app->recent_files(), recent) << c.name;
    }
    // Damaged among its objects: what was read opens as a new label, not as that file.
    messages.messages.clear();
    const fs::path damaged = files / "damaged.sav";
    testsupport::write_file(damaged, bytes.substr(0, bytes.size() - 2));
    dialogs.answers.push_back({damaged.string(), 1});
    frame().on_command(ID_FILE_OPEN);
    ASSERT_EQ(app->documents().size(), 2u);
    CZelmarkDoc* partly = view()->GetDocument();
    EXPECT_TRUE(shown(messages, damaged.string()));
    EXPECT_TRUE(partly->path.empty());
    EXPECT_NE(partly->label_name, "good");
    EXPECT_EQ(view()->child_frame()->windowTitle().toStdString(), partly->label_name);
    EXPECT_EQ(partly->text_array.get_count(), 1);
    EXPECT_EQ(app->recent_files(), recent);
    // Save asks for a new file and leaves the damaged one alone.
    dialogs.answers.push_back({"", 1});
    frame().on_command(ID_FILE_SAVE);
    EXPECT_EQ(testsupport::read_file(damaged), bytes.substr(0, bytes.size() - 2));
}

TEST_F(EditorSession, ALabelOnTheCommandLineThatCannotBeOpenedLeavesANewLabel) {
    const fs::path notes = files / "notes.sav";
    testsupport::write_file(notes, "not a label");
    ASSERT_TRUE(start({QString::fromStdString(notes.string())}));
    EXPECT_TRUE(shown(messages, notes.string()));
    ASSERT_EQ(app->documents().size(), 1u);
    EXPECT_TRUE(app->documents()[0]->path.empty());
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentEn);
    EXPECT_TRUE(frame().isVisible());
    EXPECT_TRUE(app->recent_files().empty());
}

TEST_F(EditorSession, LanguagesSwitchBothWaysAndEveryVisibleTextFollows) {
    testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=0\n");
    testsupport::write_file(home / "Deutsch.lng", "[Language]\nLanguage=1031\nDescription=Deutsche Texte\n"
                                                  "[00000]\nBarcode=Strichcode\nObject=Objekte\n"
                                                  "Control Bar=Steuerleiste\nToolBar Box=Werkzeugleiste\n"
                                                  "&Language=&Sprache\nZoom In=Vergrößern\n"
                                                  "[String]\n1732=Kundendienst: 0800 000\n"
                                                  "[422]\n|0=&Datei\n57600=&Neu\\tStrg+N\n");
    ASSERT_TRUE(start());
    QMenu* languages = frame().language_menu();
    ASSERT_NE(languages, nullptr);
    QStringList offered;
    for (QAction* a : languages->actions())
        if (!a->isSeparator()) offered << a->text();
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("中文"), "English", "Deutsch"}));
    frame().update_command_ui();
    auto checked = [&] {
        QStringList out;
        for (QAction* a : languages->actions())
            if (a->isChecked()) out << a->text();
        return out;
    };
    EXPECT_EQ(checked(), QStringList{"English"});

    auto* toolbox_list = frame().m_wndToolBox->findChild<QListWidget*>();
    ASSERT_NE(toolbox_list, nullptr);
    QAction* zoom_tip = bar_button(frame().m_wndToolBar, ID_ZOOM_IN);
    ASSERT_NE(zoom_tip, nullptr);
    auto* service = frame().statusBar()->findChild<QLabel*>("pane2");
    ASSERT_NE(service, nullptr);
    struct Texts {
        QString file_menu, toolbox_item, toolbox_tab, dock, tip, service, language_menu;
    };
    auto texts = [&] {
        return Texts{frame().menuBar()->actions().front()->text(),
                     toolbox_list->item(0)->text(),
                     QString::fromStdString(frame().m_wndToolBox->get_page(0)->title),
                     frame().m_pToolboxBar->windowTitle(),
                     zoom_tip->toolTip(),
                     service->text(),
                     languages->title()};
    };
    const Texts english = texts();
    EXPECT_EQ(english.file_menu, "&File");
    EXPECT_EQ(english.toolbox_item, "Barcode");
    EXPECT_EQ(english.dock, "Control Bar");

    // A language file: menus, tool box, bars, tips and the status bar change at once.
    languages->actions()[3]->trigger();
    const Texts german = texts();
    EXPECT_EQ(german.file_menu, "&Datei");
    EXPECT_EQ(german.toolbox_item, "Strichcode");
    EXPECT_EQ(german.toolbox_tab, "Objekte");
    EXPECT_EQ(german.dock, "Steuerleiste");
    EXPECT_EQ(german.tip, QString::fromUtf8("Vergrößern"));
    EXPECT_EQ(german.service, QString::fromUtf8("Kundendienst: 0800 000"));
    EXPECT_EQ(german.language_menu, "&Sprache");
    EXPECT_EQ(checked(), QStringList{"Deutsch"});
    fs::create_directories("shell-screenshots");
    frame().grab().save("shell-screenshots/language-deutsch.png");

    // Back to English: every text as built in.
    languages->actions()[1]->trigger();
    const Texts back = texts();
    EXPECT_EQ(back.file_menu, english.file_menu);
    EXPECT_EQ(back.toolbox_item, english.toolbox_item);
    EXPECT_EQ(back.toolbox_tab, english.toolbox_tab);
    EXPECT_EQ(back.dock, english.dock);
    EXPECT_EQ(back.tip, english.tip);
    EXPECT_EQ(back.service, english.service);
    EXPECT_EQ(checked(), QStringList{"English"});

    // Chinese menus and back.
    languages->actions()[0]->trigger();
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentCn);
    EXPECT_EQ(texts().file_menu, QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(texts().language_menu, QString::fromUtf8("语言(&L)"));
    EXPECT_EQ(checked(), QStringList{QString::fromUtf8("中文")});
    // The tool box follows the menus.
    EXPECT_EQ(texts().toolbox_item, QString::fromUtf8("条码"));
    EXPECT_EQ(texts().toolbox_tab, QString::fromUtf8("对象"));
    EXPECT_EQ(texts().dock, QString::fromUtf8("控制栏"));
    frame().grab().save("shell-screenshots/language-chinese.png");
    languages->actions()[1]->trigger();
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentEn);
    EXPECT_EQ(texts().file_menu, "&File");
    EXPECT_EQ(texts().toolbox_item, english.toolbox_item);
    EXPECT_EQ(texts().toolbox_tab, english.toolbox_tab);
    // The recent files keep their names through the switches.
    save_as(files / "kept.sav");
    languages->actions()[0]->trigger();
    EXPECT_EQ(res::find_command(frame().menu(CMainFrame::kDocumentCn), ID_FILE_MRU_FILE1)->text(), "&1 kept.sav");
}

TEST_F(EditorSession, TheWindowMenuListsTheOpenLabels) {
    ASSERT_TRUE(start());
    frame().on_command(ID_FILE_NEW);
    ASSERT_EQ(app->documents().size(), 2u);
    const QString first = QString::fromStdString(app->documents()[0]->GetTitle());
    const QString second = QString::fromStdString(app->documents()[1]->GetTitle());
    EXPECT_EQ(window_items(), (QStringList{"&1 " + first, "&2 " + second + "*"}));
    // Choosing the first brings it to the front.
    for (QAction* a : window_menu()->actions())
        if (a->property("zmWindowItem").isValid() && a->property("zmWindowItem").toInt() == 0) {
            a->trigger();
            break;
        }
    EXPECT_EQ(view()->GetDocument(), app->documents()[0].get());
    EXPECT_EQ(window_items(), (QStringList{"&1 " + first + "*", "&2 " + second}));
    // A renamed label is listed by its new name; a closed one is gone.
    save_as(files / "named.sav");
    EXPECT_EQ(window_items()[0], "&1 named*");
    frame().on_command(ID_FILE_CLOSE);
    QApplication::processEvents();
    EXPECT_EQ(window_items(), (QStringList{"&1 " + second + "*"}));
}

TEST_F(EditorSession, TheLabelsCommandsWaitForALabel) {
    ASSERT_TRUE(start());
    frame().on_command(ID_FILE_CLOSE);
    QApplication::processEvents();
    ASSERT_TRUE(app->documents().empty());
    for (std::uint32_t id : {ID_FILE_SAVE, ID_ZOOM_IN, ID_DRAW_RECT, ID_BC_EAN13, ID_EDIT_PASTE, ID_EXPORT_PICTURE,
                             ID_TEXT_BOLD, ID_MODE_SELECT, ID_ALIGN_TOP})
        EXPECT_FALSE(frame().query_state(id).enabled) << id;
    for (std::uint32_t id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_APP_EXIT, ID_VIEW_TOOLBOX})
        EXPECT_TRUE(frame().query_state(id).enabled) << id;
    EXPECT_FALSE(bar_button(frame().m_wndToolBar, ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(bar_button(frame().m_wndQuickMenu, ID_DRAW_TEXT_MENU)->isEnabled());
    EXPECT_TRUE(bar_button(frame().m_wndToolBar, ID_FILE_OPEN)->isEnabled());
    frame().on_command(ID_FILE_NEW);
    EXPECT_TRUE(bar_button(frame().m_wndToolBar, ID_FILE_SAVE)->isEnabled());
}

TEST_F(EditorSession, ToolButtonsShowTheToolInForce) {
    ASSERT_TRUE(start());
    QAction* rect = bar_button(frame().m_wndQuickMenu, ID_DRAW_RECT_MENU);
    QAction* text = bar_button(frame().m_wndQuickMenu, ID_DRAW_TEXT_MENU);
    QAction* select = bar_button(frame().m_wndToolBar, ID_MODE_SELECT);
    ASSERT_TRUE(rect && text && select);
    EXPECT_TRUE(select->isChecked());
    rect->trigger();
    EXPECT_TRUE(rect->isChecked());
    EXPECT_FALSE(select->isChecked());
    // The rectangle tool stays after placing, shown pressed; the right button ends it.
    drag(at(10, 10), at(40, 30));
    EXPECT_TRUE(rect->isChecked());
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, at(80, 120));
    frame().update_command_ui();
    EXPECT_FALSE(rect->isChecked());
    EXPECT_TRUE(select->isChecked());
    // The text tool returns to Select after placing.
    text->trigger();
    EXPECT_TRUE(text->isChecked());
    drag(at(10, 50), at(50, 60));
    EXPECT_FALSE(text->isChecked());
    EXPECT_TRUE(select->isChecked());
    // A symbology of the Draw menu is checked while its barcode tool is in force.
    menu_item(ID_BC_EAN13)->trigger();
    EXPECT_EQ(frame().query_state(ID_BC_EAN13).check, 1);
    EXPECT_EQ(frame().query_state(ID_BC_CODE128).check, 0);
    EXPECT_EQ(frame().query_state(ID_DRAW_BARCODE_MENU).check, 1);
    // Escape drops the tool in force, placed or not, and the mode in force before it comes back.
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(frame().query_state(ID_BC_EAN13).check, 0);
    EXPECT_TRUE(select->isChecked());
    frame().on_command(ID_MODE_ROTATE);
    rect->trigger();
    CZelmarkDoc* doc = view()->GetDocument();
    const std::size_t objects = doc->all_objects.size();
    QTest::keyClick(view(), Qt::Key_Return); // a rectangle at the view's focus point
    EXPECT_EQ(doc->all_objects.size(), objects + 1);
    EXPECT_TRUE(rect->isChecked());
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_FALSE(rect->isChecked());
    EXPECT_EQ(frame().query_state(ID_MODE_ROTATE).check, 1);
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(doc->all_objects.size(), objects + 1) << "Enter placed an object with no tool in force";
    messages.messages.clear();
}

TEST_F(EditorSession, FileDialogsStartInTheFolderLastUsed) {
    ASSERT_TRUE(start());
    dialogs.answers.push_back({"", 1});
    frame().on_command(ID_FILE_OPEN);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].initial_folder, QDir::homePath().toStdString());
    const fs::path folder = files / "labels";
    fs::create_directories(folder);
    save_as(folder / "one.sav");
    frame().on_command(ID_FILE_SAVE_AS); // cancelled
    EXPECT_EQ(dialogs.asked.back().initial_folder, folder.string());
    // The folder is remembered across starts; one that is gone falls back to the home folder.
    restart();
    frame().on_command(ID_FILE_OPEN);
    EXPECT_EQ(dialogs.asked.back().initial_folder, folder.string());
    fs::remove_all(folder);
    frame().on_command(ID_FILE_OPEN);
    EXPECT_EQ(dialogs.asked.back().initial_folder, QDir::homePath().toStdString());
}

} // namespace
