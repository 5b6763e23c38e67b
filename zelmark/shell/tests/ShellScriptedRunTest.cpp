// The program run as a user runs it: tools, mouse drags and commands on the real widgets, then
// the label saved, the program closed and started again on the file.
#include "tests/common/ShellFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "platform/gdi/CDC.h"
#include "platform/printing/DesktopPrinterBackend.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/components/SymbologyItems.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/shell/CShellCanvasHost.h"
#include "zelmark/shell/resource.h"

namespace {

using namespace zelmark;
using shelltest::ShellTest;
namespace fs = std::filesystem;

// What identifies an object of a label across a save and a load.
using object_key = std::tuple<int, std::string, int, int, int, int, int, int>;

platform::CRect bounds(CDrawBase* o, double zoom = 1.0) {
    platform::CRect r;
    o->get_bounds(&r, zoom, 0);
    return r;
}

std::vector<object_key> live_objects(const CZelmarkDoc& doc) {
    std::vector<object_key> out;
    for (CDrawBase* o : doc.all_objects)
        if (!o->deleted) {
            // A barcode's extent is measured when it is drawn: its origin stands for it.
            const platform::CRect r = o->kind == CDrawBase::kBarcode ? platform::CRect() : bounds(o);
            out.emplace_back(o->kind, o->name, o->first_corner.x, o->first_corner.y, r.left, r.top, r.right, r.bottom);
        }
    std::sort(out.begin(), out.end());
    return out;
}

std::map<int, int> kinds(const CZelmarkDoc& doc) {
    std::map<int, int> out;
    for (const CDrawBase* o : doc.all_objects)
        if (!o->deleted) ++out[o->kind];
    return out;
}

// Distinct colours in an image: a blank window has one or two.
std::size_t colour_count(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return colours.size();
}

class ScriptedRun : public ShellTest {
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
    void click(QPoint p) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, p); }
    void tool_drag(std::uint32_t command, QPoint from, QPoint to) {
        frame().on_command(command);
        drag(from, to);
    }
};

TEST_F(ScriptedRun, DrawsEditsSavesAndReopensALabel) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    QApplication::processEvents();
    CZelmarkDoc* doc = view()->GetDocument();
    ASSERT_NE(doc, nullptr);

    // Every object kind with its tool.
    tool_drag(ID_DRAW_LINE, at(5, 5), at(40, 5));
    tool_drag(ID_DRAW_RECT, at(5, 15), at(35, 35));
    tool_drag(ID_DRAW_ELLIPSE, at(50, 15), at(80, 35));
    tool_drag(ID_DRAW_TEXT, at(5, 45), at(45, 55));
    tool_drag(ID_DRAW_IMAGE, at(55, 45), at(75, 60));
    // Several symbologies with the barcode tool.
    for (auto [command, y] : {std::pair{ID_BC_CODE128, 70}, {ID_BC_EAN13, 95}, {ID_BC_QRCODE, 120}}) {
        frame().on_command(command);
        click(at(10, y));
    }
    QApplication::processEvents();
    std::map<int, int> counts = kinds(*doc);
    EXPECT_EQ(counts[CDrawBase::kLine], 1);
    EXPECT_EQ(counts[CDrawBase::kRectangle], 1);
    EXPECT_EQ(counts[CDrawBase::kEllipse], 1);
    EXPECT_EQ(counts[CDrawBase::kText], 1);
    EXPECT_EQ(counts[CDrawBase::kImage], 1);
    EXPECT_EQ(counts[CDrawBase::kBarcode], 3);

    // Select and move the rectangle by its inside; undo puts it back, redo moves it again.
    frame().on_command(ID_MODE_SELECT);
    CDrawBase* rect = nullptr;
    for (CDrawBase* o : doc->all_objects)
        if (o->kind == CDrawBase::kRectangle) rect = o;
    ASSERT_NE(rect, nullptr);
    const platform::CRect before = bounds(rect);
    // An unfilled rectangle is taken by its outline.
    click(at(12, 15));
    drag(at(12, 15), at(22, 20));
    const platform::CRect moved = bounds(rect);
    EXPECT_NE(moved.left, before.left);
    EXPECT_EQ(moved.Width(), before.Width());
    frame().on_command(ID_EDIT_UNDO);
    EXPECT_EQ(bounds(rect).left, before.left);
    frame().on_command(ID_EDIT_REDO);
    EXPECT_EQ(bounds(rect).left, moved.left);

    // Select the rectangle again (undo and redo clear the selection) and resize it by its
    // bottom-right handle.
    click(at(22, 20));
    const platform::CRect now = bounds(rect, view()->zoom);
    const QPoint handle(now.right - view()->horizontalScrollBar()->value(),
                        now.bottom - view()->verticalScrollBar()->value());
    drag(handle, handle + QPoint(30, 20));
    EXPECT_GT(bounds(rect).Width(), moved.Width());

    // Delete an object with the key, undo brings it back.
    click(at(75.6, 17.93)); // on the outline, between two handles
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(kinds(*doc)[CDrawBase::kEllipse], 0);
    frame().on_command(ID_EDIT_UNDO);
    EXPECT_EQ(kinds(*doc)[CDrawBase::kEllipse], 1);
    frame().update_command_ui();
    EXPECT_TRUE(frame().query_state(ID_EDIT_UNDO).enabled);

    // The picture export holds every object, selected or not, on white.
    ASSERT_TRUE(view()->OnExportPicture());
    const QImage picture(QString::fromStdString((home / "exportpicture.bmp").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), static_cast<int>(203 * 101 / 25.4 + 0.5));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000);
    // It said where the picture went.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find((home / "exportpicture.bmp").string()), std::string::npos);
    messages.messages.clear();

    // Screenshots of the main window with English and with Chinese menus.
    fs::create_directories("shell-screenshots");
    QImage english = frame().grab().toImage();
    english.save("shell-screenshots/main-window-en.png");
    EXPECT_GT(colour_count(english), 10u);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST);
    ASSERT_EQ(frame().current_menu(), CMainFrame::kDocumentCn);
    QApplication::processEvents();
    QImage chinese = frame().grab().toImage();
    chinese.save("shell-screenshots/main-window-zh.png");
    EXPECT_GT(colour_count(chinese), 10u);
    EXPECT_NE(english, chinese);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST + 1);

    // Save, close the program, start it again on the file.
    const std::vector<object_key> drawn = live_objects(*doc);
    const fs::path label = files / "scripted.sav";
    dialogs.answers.push_back({label.string(), 1});
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(fs::exists(label));
    EXPECT_TRUE(frame().close());
    app->ExitInstance();
    app.reset();
    QApplication::processEvents();

    ASSERT_TRUE(start({QString::fromStdString(label.string())}));
    EXPECT_EQ(dialogs.wizard_runs, 1); // only the first start ran the wizard
    ASSERT_EQ(app->documents().size(), 1u);
    EXPECT_EQ(app->documents()[0]->path, label.string());
    EXPECT_EQ(live_objects(*app->documents()[0]), drawn);
    EXPECT_EQ(app->documents()[0]->label_name, "scripted");
    for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text;
}

TEST_F(ScriptedRun, TextFormatButtonsToggle) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    tool_drag(ID_DRAW_TEXT, at(5, 10), at(45, 20));
    tool_drag(ID_DRAW_TEXT, at(5, 40), at(45, 50));
    frame().on_command(ID_MODE_SELECT);
    // Nothing selected: the buttons are disabled.
    frame().on_command(ID_EDIT_UNDO);
    frame().on_command(ID_EDIT_REDO);
    EXPECT_FALSE(frame().query_state(ID_TEXT_BOLD).enabled);
    // The second text is selected after its creation: the first click sets bold, the second
    // clears it.
    frame().on_command(ID_SELECT_ALL);
    frame().on_command(ID_TEXT_BOLD);
    command_state bold = frame().query_state(ID_TEXT_BOLD);
    EXPECT_TRUE(bold.enabled);
    EXPECT_EQ(bold.check, 1);
    frame().on_command(ID_TEXT_BOLD);
    EXPECT_EQ(frame().query_state(ID_TEXT_BOLD).check, 0);
    // The quick-menu bar's font boxes are filled and enabled for a selected text, disabled when
    // nothing is selected.
    auto* face = frame().findChild<QComboBox*>("FontName");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isEnabled());
    EXPECT_GT(face->count(), 0);
    // Its list opens as wide as the widest font name in the device context's default font.
    platform::CDC measure;
    ASSERT_TRUE(measure.CreateDC("DISPLAY"));
    int widest = -1;
    for (int i = 0; i < face->count(); ++i)
        widest = std::max(widest, measure.GetTextExtent(face->itemText(i).toStdString()).cx);
    EXPECT_GT(widest, 0);
    face->showPopup();
    EXPECT_EQ(face->view()->minimumWidth(), widest);
    face->hidePopup();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(80, 120));
    EXPECT_FALSE(face->isEnabled());
}

TEST_F(ScriptedRun, RightButtonEndsToolsAndAsksForTheContextMenus) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    tool_drag(ID_DRAW_RECT, at(10, 10), at(40, 30));
    frame().on_command(ID_DRAW_LINE);
    ASSERT_EQ(view()->m_canvas.get_mode(), CCtrlAllDraw::kShapeTool);
    // The press returns the canvas to the checked mode before the canvas sees it.
    frame().update_command_ui();
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, at(60, 80));
    EXPECT_EQ(view()->m_canvas.get_mode(), CCtrlAllDraw::kSelect);
    EXPECT_EQ(view()->canvas_host().last_context_menu, 137);
    EXPECT_GT(view()->canvas_host().last_context_items, 10);
    // On an object: the object menu.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(20, 10));
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, at(20, 10));
    EXPECT_EQ(view()->canvas_host().last_context_menu, 139);
    EXPECT_GT(view()->canvas_host().last_context_items, 10);
    EXPECT_EQ(messages.dialogs.size(), 2u);
}

TEST_F(ScriptedRun, DragFromTheToolBoxOnlyWithItsOwnPayload) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CZelmarkDoc* doc = view()->GetDocument();
    QWidget* vp = view()->viewport();
    auto drop = [&](QMimeData& data) {
        const QPoint p = at(20, 20);
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QDropEvent dropped(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &dropped);
        return dropped.isAccepted();
    };
    // Plain text that looks like a payload is not one.
    QMimeData text;
    text.setText(QString::fromLatin1("\\0\\0\\0\\0\\5\\0\\0\\0text"));
    EXPECT_FALSE(drop(text));
    // A forged payload under the private type: a count that runs past the bytes.
    QMimeData forged;
    std::string bad = encode_drag_payload(0, "text");
    bad[4] = 100;
    forged.setData(kObjectDragMimeType, QByteArray::fromStdString(bad));
    EXPECT_FALSE(drop(forged));
    EXPECT_EQ(kinds(*doc)[CDrawBase::kText], 0);
    // The tool box's payload of an object type drops a new object.
    QMimeData good;
    good.setData(kObjectDragMimeType, QByteArray::fromStdString(encode_drag_payload(0, "text")));
    EXPECT_TRUE(drop(good));
    EXPECT_EQ(kinds(*doc)[CDrawBase::kText], 1);

    // A built-in component of the symbology tree drops its barcode.
    const fs::path shelf = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "bin" / "Shapeshelf.res";
    ASSERT_TRUE(fs::exists(shelf));
    CComShapes::set_resource_module_path(shelf);
    int groups = 0;
    const SymbologyGroup* group = symbology_groups(&groups);
    ASSERT_GT(groups, 0);
    QMimeData builtin;
    builtin.setData(kObjectDragMimeType, QByteArray::fromStdString(encode_drag_payload(
                                             object_drag_payload::kBuiltinComponent, group[0].items[0].text)));
    EXPECT_TRUE(drop(builtin));
    CComShapes::set_resource_module_path({});
    EXPECT_EQ(kinds(*doc)[CDrawBase::kBarcode], 1);
    // A component file outside the component folder is refused.
    const fs::path outside = files / "stray.xxx";
    testsupport::write_file(outside, "not a component");
    QMimeData stray;
    stray.setData(kObjectDragMimeType, QByteArray::fromStdString(
                                           encode_drag_payload(object_drag_payload::kComponentFile, outside.string())));
    EXPECT_FALSE(drop(stray));
    EXPECT_EQ(kinds(*doc).size(), 2u);
}

TEST_F(ScriptedRun, PreviewsPagesThroughAndPrintsToAPdfFile) {
    platform::DesktopPrinterBackend desktop(&printers);
    platform::ScopedPrinterBackend with_pdf(&desktop);
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CZelmarkDoc* doc = view()->GetDocument();
    tool_drag(ID_DRAW_RECT, at(5, 5), at(60, 40));
    tool_drag(ID_DRAW_TEXT, at(10, 50), at(50, 60));
    frame().on_command(ID_BC_CODE128);
    click(at(10, 80));
    frame().on_command(ID_MODE_SELECT);
    // Three copies, one label a page, on the "PDF file" printer.
    CPrinter_setting& printer = doc->paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    printer.identical_copies = 3;

    frame().on_command(ID_FILE_PRINT_PREVIEW);
    auto* preview = dynamic_cast<CPrint_PreView*>(frame().preview());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    auto button = [&](int id) {
        for (QPushButton* b : preview->findChildren<QPushButton*>())
            if (b->property("command_id").toInt() == id) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    QApplication::processEvents();
    EXPECT_EQ(frame().status_text(0), "Page 1");
    QTest::mouseClick(button(CPrint_PreView::AFX_ID_PREVIEW_NEXT), Qt::LeftButton);
    QTest::mouseClick(button(CPrint_PreView::AFX_ID_PREVIEW_NEXT), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(preview->current_page(), 3);
    EXPECT_FALSE(button(CPrint_PreView::AFX_ID_PREVIEW_NEXT)->isEnabled());
    QTest::mouseClick(button(CPrint_PreView::AFX_ID_PREVIEW_PREV), Qt::LeftButton);
    QTest::mouseClick(button(CPrint_PreView::AFX_ID_PREVIEW_NUMPAGE), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frame().status_text(0), "Pages 2-3");
    fs::create_directories("shell-screenshots");
    const QImage shot = frame().grab().toImage();
    shot.save("shell-screenshots/print-preview.png");
    EXPECT_GT(colour_count(shot), 3u);

    // Print from the preview, into the file the user names.
    const fs::path pdf = files / "labels.pdf";
    dialogs.answers.push_back({pdf.string(), 1});
    QTest::mouseClick(button(CPrint_PreView::AFX_ID_PREVIEW_PRINT), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frame().preview(), nullptr);
    EXPECT_EQ(frame().centralWidget(), static_cast<QWidget*>(frame().mdi_area()));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string bytes = testsupport::read_file(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 3u);
    for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text;
}

} // namespace
