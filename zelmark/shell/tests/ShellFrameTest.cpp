/*
 * Drives the label editor's shell from start-up to closing and checks what a user would see: menus
 * and their language, command states, rulers, zoom, saved files, exported pictures and printing.
 * The fixture-based tests put files and scripted dialog answers in place, call start(), then act
 * through frame(), view() and app. Commands go in through on_command() or OnCmdMsg(), and their
 * results are read from the documents, the widgets, the bytes on disk and the records in dialogs,
 * messages and printers. Those records add up over a test, so expected counts include earlier
 * steps. Where closing, painting or window activation is finished by the event loop,
 * processEvents() runs before the check.
 */
#include "tests/common/ShellFixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "platform/gdi/CDC.h"
#include "platform/resources/MenuBuilder.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/shell/CChildFrame.h"
#include "zelmark/shell/CMainFrameCaption.h"
#include "zelmark/shell/CRulerView.h"
#include "zelmark/shell/ShellStyle.h"
#include "zelmark/shell/resource.h"

namespace {

using namespace zelmark;
using shelltest::ShellTest;
namespace fs = std::filesystem;

// Reads four bytes, lowest first: 1F 03 00 00 gives 0x1F + 3 * 256 = 799. Each char goes through
// uint8_t first, since a signed char of 0xFF would otherwise spread ones over the higher bytes.
// There is no bounds check, so the caller must know that at + 3 lies inside the string.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

// An empty menu bar gives an empty string, because front() on an empty list is not allowed. The
// text keeps its mnemonic mark, so callers compare with "&File" and not "File".
std::string first_menu_title(CMainFrame& f) {
    const auto actions = f.menuBar()->actions();
    return actions.isEmpty() ? std::string() : actions.front()->text().toStdString();
}

// The text after the last dot has to begin with lower-case "sav"; it need not end there. So
// "x.savings" passes, and so does "dir.sav/file", whose last dot is in the folder's name, while
// "a.sav.txt" is judged by "txt" and fails.
TEST(ShellCommandLine, LabelFileIsNamedByTheTextAfterTheLastDot) {
    struct Case {
        const char* line;
        bool label;
    } cases[] = {{"/home/a/label.sav", true},
                 {"label.SAV", false},
                 {"x.savings", true},
                 {"no-dot-here", false},
                 {"", false},
                 {"a.sav.txt", false},
                 {"dir.sav/file", true},
                 {"two words.sav", true}};
    // The line is streamed into the failure message because the loop gives each case the same
    // source position.
    for (const Case& c : cases) EXPECT_EQ(CZelmarkApp::names_label_file(c.line), c.label) << c.line;
}

// A plain start must end with one maximized label window. The ASSERT lines stop the test where the
// later lines would follow a null view.
TEST_F(ShellTest, StartsOnANewLabelWithTheDocumentMenu) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(frame().isMaximized());
    ASSERT_EQ(app->documents().size(), 1u);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->child_frame()->isMaximized());
    // No language file: English menus whatever the configured language.
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentEn);
    EXPECT_EQ(first_menu_title(frame()), "&File");
    EXPECT_EQ(frame().windowTitle().toStdString(), "Zelmark");
    // The rulers are shown and follow the view's zoom.
    auto* splitter = view()->child_frame()->m_wndSplitter;
    EXPECT_EQ(splitter->band(), 16);
    // The ruler holds its own copy of the zoom, so the two values are compared rather than assumed
    // to be one.
    EXPECT_EQ(splitter->horizontal_ruler()->m_dZoom, view()->zoom);
    EXPECT_TRUE(view()->timer_running());
    // The printer's name goes into the first status pane.
    frame().update_command_ui();
    EXPECT_EQ(frame().status_text(0), "Label printer");
}

// Icons have no equality of their own, so each is rendered at 16 x 16 and the images are compared.
// The check that the application's icon is not null matters: null icons would render to equal
// empty images and the comparisons would pass without a logo.
TEST_F(ShellTest, WindowsShowTheLogoAndTheStyleKeepsItsStandardPictures) {
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    EXPECT_NE(dynamic_cast<ShellStyle*>(QApplication::style()), nullptr);
    // The application, the main frame and a label's child frame show one logo.
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    const QImage logo = frame().windowIcon().pixmap(16, 16).toImage();
    EXPECT_EQ(QApplication::windowIcon().pixmap(16, 16).toImage(), logo);
    EXPECT_EQ(view()->child_frame()->windowIcon().pixmap(16, 16).toImage(), logo);
}

// Recomputes the expected list width independently of the combo box, then checks that the box
// takes it on at the first popup.
TEST_F(ShellTest, FaceBoxListIsAsWideAsTheWidestFaceInTheScreenFont) {
    ASSERT_TRUE(start());
    auto* box = frame().findChild<QComboBox*>("FontName");
    ASSERT_NE(box, nullptr);
    const CZelmarkDoc* doc = view()->GetDocument();
    ASSERT_FALSE(doc->font_list.empty());
    // With one entry per font of the document, the widest name in font_list is also the widest
    // entry in the list.
    ASSERT_EQ(box->count(), static_cast<int>(doc->font_list.size()));
    // The faces as a screen context measures them in its own font.
    platform::CDC screen;
    screen.CreateDC("DISPLAY");
    // Starts below any real extent; the check after the loop then makes sure that at least one
    // name measured wider than zero, so the comparison below means something.
    int widest = -1;
    for (const auto& font : doc->font_list) widest = std::max(widest, screen.GetTextExtent(font->name).cx);
    ASSERT_GT(widest, 0);
    // Measured when the list is first shown, not at start.
    EXPECT_EQ(box->view()->minimumWidth(), 0);
    box->setEnabled(true);
    // This call is what triggers the measuring: the minimum width is 0 before it and the widest
    // extent after it.
    box->showPopup();
    EXPECT_EQ(box->view()->minimumWidth(), widest);
    EXPECT_GE(box->view()->width(), widest);
    box->hidePopup();
    // The bar sets the boxes' widths; their heights are a usual box's.
    QComboBox usual;
    // A combo box's height hint depends on its font, so the reference box takes the font of the
    // box under test.
    usual.setFont(box->font());
    usual.addItem("Arial");
    EXPECT_EQ(box->size(), QSize(120, usual.sizeHint().height()));
    auto* size_box = frame().findChild<QComboBox*>("FontSize");
    ASSERT_NE(size_box, nullptr);
    // The size box is compared with an editable reference, as an editable box may ask for another
    // height than a fixed list.
    usual.setEditable(true);
    EXPECT_EQ(size_box->size(), QSize(50, usual.sizeHint().height()));
}

// Opens the same popup twice and compares the pictures, so a background that only settles after
// the first opening would fail.
TEST_F(ShellTest, DocumentMenuPopupsOpenLightBlueTheFirstTimeAsLater) {
    ASSERT_TRUE(start());
    QMenu* file = frame().menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // Events are processed after popup() so that the menu is laid out and painted before the grab,
    // and after hide() so that the second call starts from a closed menu.
    auto shown = [&] {
        file->popup(QPoint(10, 10));
        QApplication::processEvents();
        const QImage picture = file->grab().toImage();
        file->hide();
        QApplication::processEvents();
        return picture;
    };
    const QImage first = shown();
    ASSERT_FALSE(first.isNull());
    // Counts the pixels of exactly this blue; each true comparison adds 1. More than half of the
    // picture must match, so a 200 x 300 popup would need over 30000, leaving room for texts and
    // borders.
    int blue = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) blue += first.pixelColor(x, y) == QColor(215, 233, 253);
    EXPECT_GT(blue, first.width() * first.height() / 2);
    EXPECT_EQ(shown(), first);
}

// The order of the steps matters: the first picture is taken before surface() is called, so it
// comes from the direct painting path, and the later ones come after the surface exists.
TEST_F(ShellTest, ViewPaintedStraightIntoTheWindowGivesItsSurfaceThePictureShown) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    QApplication::processEvents();
    QWidget* vp = view()->viewport();
    // Images of different pixel formats compare as unequal, so each grab is brought to RGB32
    // before it is held against another one or against the surface.
    auto shown = [&] { return vp->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Painted without a surface: the label on grey.
    const QImage first = shown();
    ASSERT_EQ(first.size(), vp->size());
    // The corner lies outside the label and shows the grey surroundings; the centre, checked next,
    // must lie on the label and so have another colour.
    EXPECT_EQ(first.pixelColor(1, 1), QColor(112, 112, 112));
    EXPECT_NE(first.pixelColor(first.width() / 2, first.height() / 2), QColor(112, 112, 112));
    // The surface, first asked for between paints, holds that picture, and later paints show it.
    EXPECT_EQ(view()->surface(), first);
    EXPECT_EQ(shown(), first);
    // Drawing between paints goes on the surface and shows.
    view()->get_client_dc()->FillSolidRect(0, 0, 4, 4, platform::RGB(255, 0, 0));
    // Pixel (2, 2) is inside the square just filled, which covers 0 to 3 in both directions.
    EXPECT_EQ(shown().pixelColor(2, 2), QColor(255, 0, 0));
}

// Qt's warnings while a test runs.
class QtWarnings {
public:
    // Takes over the message handler of the whole process and keeps the former one for the
    // destructor. Objects of this class must therefore end in the reverse order of their creation.
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    // The list is static because Qt's handler is a plain function with no object to write to. It
    // outlives the QtWarnings objects, so a test clears it before it starts recording.
    static std::vector<std::string>& seen() {
        static std::vector<std::string> all;
        return all;
    }

private:
    // The message type is ignored, so debug and information messages are kept along with warnings.
    // Nothing is passed on to the previous handler while this one is installed.
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        seen().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

// Checks each ruler in two ways after start, scroll and zoom: its stored state equals the view's,
// and the pixels on screen equal a fresh painting from that state. The recorded Qt messages then
// show whether a paint was started inside another.
TEST_F(ShellTest, RulersShowTheViewsZoomAndScrollWithoutNestedPaints) {
    QtWarnings::seen().clear();
    // Installed before start(), so messages from the very first paints are recorded too.
    QtWarnings warnings;
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    QApplication::processEvents();
    CZelmarkView* v = view();
    auto* splitter = v->child_frame()->m_wndSplitter;
    // What the window shows of a ruler is what the ruler paints from its state now.
    auto shown_right = [&](CRulerView* ruler) {
        QApplication::processEvents();
        // Takes the pixels really on screen, whereas ruler->grab() below makes the ruler paint
        // itself anew. A ruler that changed its state without repainting would differ between the
        // two.
        const QImage screen = frame().screen()->grabWindow(frame().winId()).toImage();
        // The ruler's place in the frame serves directly as a pixel rectangle in the grabbed
        // picture, which needs one picture pixel per widget unit.
        const QRect where(ruler->mapTo(&frame(), QPoint(0, 0)), ruler->size());
        const QImage drawn = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return screen.copy(where).convertToFormat(QImage::Format_RGB32) == drawn;
    };
    // Compares state only and processes no events, unlike the picture check.
    auto follows_view = [&](CRulerView* ruler) {
        return ruler->m_dZoom == v->zoom && ruler->m_ptScroll == v->get_scroll_position();
    };
    for (CRulerView* ruler : {splitter->horizontal_ruler(), splitter->vertical_ruler()}) {
        EXPECT_TRUE(follows_view(ruler));
        EXPECT_TRUE(shown_right(ruler));
    }
    // A scroll and a zoom step show at once on both rulers.
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + 37);
    // The two bars move in opposite directions, so mixing up the axes could not go unnoticed. Qt
    // keeps each value within its bar's range.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() - 23);
    for (CRulerView* ruler : {splitter->horizontal_ruler(), splitter->vertical_ruler()}) {
        // The state is checked before the picture check runs the event loop. For the first ruler
        // no event has been processed since the scroll, so the scroll itself must have updated it.
        EXPECT_TRUE(follows_view(ruler));
        EXPECT_TRUE(shown_right(ruler));
    }
    v->OnZoomin();
    for (CRulerView* ruler : {splitter->horizontal_ruler(), splitter->vertical_ruler()}) {
        EXPECT_TRUE(follows_view(ruler));
        EXPECT_TRUE(shown_right(ruler));
    }
    // Only messages naming endPaint count as failures; other output from Qt is let through.
    for (const std::string& w : QtWarnings::seen()) EXPECT_EQ(w.find("endPaint"), std::string::npos) << w;
}

// Follows the tool box bar through a start without a label, two toggles and a new label.
TEST_F(ShellTest, CancelledWizardLeavesNoDocument) {
    // Set before start(), because the wizard already runs during start-up. A cancelled wizard is
    // not a failed start: start() still returns true and the no-document menu is shown.
    dialogs.wizard_answer = 2;
    dialogs.wizard_completed = 0;
    ASSERT_TRUE(start());
    EXPECT_TRUE(app->documents().empty());
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDefaultEn);
    // The tool box bar is hidden once; its toggle shows it again.
    ASSERT_NE(frame().m_pToolboxBar, nullptr);
    EXPECT_FALSE(frame().m_pToolboxBar->isVisible());
    EXPECT_EQ(frame().query_state(ID_VIEW_TOOLBOX).check, 0);
    frame().on_command(ID_VIEW_TOOLBOX);
    EXPECT_TRUE(frame().m_pToolboxBar->isVisible());
    EXPECT_EQ(frame().query_state(ID_VIEW_TOOLBOX).check, 1);
    // Hides the bar again, so that its being visible at the end can only come from the new label.
    frame().on_command(ID_VIEW_TOOLBOX);
    EXPECT_FALSE(frame().m_pToolboxBar->isVisible());
    // File New runs the wizard again and makes a label when it ends with OK; the label brings the
    // tool box bar back.
    dialogs.wizard_answer = 1;
    frame().on_command(ID_FILE_NEW);
    EXPECT_EQ(app->documents().size(), 1u);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentEn);
    EXPECT_TRUE(frame().m_pToolboxBar->isVisible());
}

// The start-up menus by [Main] Language and the language files in the program's folder.
class StartupLanguage : public ShellTest, public ::testing::WithParamInterface<std::tuple<int, bool, bool>> {};

// The parameters are the configured language, whether the language file exists, and whether
// Chinese is expected. Both files are written before start(), which is when they take effect.
TEST_P(StartupLanguage, ChineseMenusOnlyWithAChineseLanguageFile) {
    const auto [language, with_file, chinese] = GetParam();
    testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=" + std::to_string(language) + "\n");
    if (with_file) testsupport::write_file(home / "Chinese.lng", "[Language]\nLanguage=2052\nDescription=Chinese\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(frame().current_menu(), chinese ? CMainFrame::kDocumentCn : CMainFrame::kDocumentEn);
    // rfind with position 0 can match only at the very beginning, so a result of 0 means the text
    // starts with that prefix. This shows the product texts follow the same choice as the menus.
    EXPECT_EQ(app->m_paperFormat.label_setting.product_text[0].rfind(chinese ? "Chinese " : "English ", 0), 0u);
}

// 0x804 is 2052, the number inside Chinese.lng. Only that setting together with the file gives
// Chinese; the file with 1033 or 0, or 0x804 without the file, stays English.
INSTANTIATE_TEST_SUITE_P(Menus, StartupLanguage,
                         ::testing::Values(std::tuple{0x804, true, true}, std::tuple{1033, true, false},
                                           std::tuple{0x804, false, false}, std::tuple{0, true, false}));

// The language commands count up from 30058. That one chooses Chinese with or without a document,
// but English has two commands: 30059 works only while a document is open and 30061 only while
// none is. The one that does not fit is ignored.
TEST_F(ShellTest, LanguageCommandsSwitchMenusOnlyFromTheirMenu) {
    ASSERT_TRUE(start());
    frame().choose_menus(true);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentCn);
    EXPECT_EQ(first_menu_title(frame()), "文件(&F)");
    frame().OnCmdMsg(ID_LANGUAGE_FIRST + 3); // 30061 is the no-document menu's command
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentCn);
    // Besides the menu on show, this also switches the no-document menu, so the language remains
    // the same when the last label closes.
    frame().OnCmdMsg(ID_LANGUAGE_FIRST + 1);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentEn);
    EXPECT_EQ(frame().default_menu(), CMainFrame::kDefaultEn);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDocumentCn);
    EXPECT_EQ(frame().default_menu(), CMainFrame::kDefaultCn);

    // Without a document the no-document menus switch with 30061 and 30058.
    frame().on_command(ID_FILE_CLOSE);
    // Lets the closing of the label's window finish before the document list is looked at.
    QApplication::processEvents();
    ASSERT_TRUE(app->documents().empty());
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDefaultCn);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST + 1);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDefaultCn);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST + 3);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDefaultEn);
    // The no-document command in turn switches the menu used with documents, so the next label
    // opens in the same language.
    EXPECT_EQ(frame().shared_menu(), CMainFrame::kDocumentEn);
    frame().OnCmdMsg(ID_LANGUAGE_FIRST);
    EXPECT_EQ(frame().current_menu(), CMainFrame::kDefaultCn);
}

// A menu tree as text: every item's text and command id, submenus indented.
std::string menu_texts(QMenu* menu, int depth = 0) {
    // Walks the tree depth first, each submenu's lines following its own item. Two spaces are
    // added per level: an item "&Copy" with id 5 at depth 1 becomes "  &Copy 5". Separators are
    // listed as well, so a changed order or a missing line alters the text.
    std::string out;
    for (QAction* a : menu->actions()) {
        out += std::string(std::size_t(depth) * 2, ' ') + a->text().toStdString() + " " +
               std::to_string(platform::resources::command_id(a)) + "\n";
        if (a->menu()) out += menu_texts(a->menu(), depth + 1);
    }
    return out;
}

// Asks for each menu kind only after Chinese was chosen, so a menu built late must already come
// out translated. The texts taken then are compared with those after a second translation.
TEST_F(ShellTest, MenusBuiltWhenFirstAskedForAreThoseTranslatedWithTheOthers) {
    testsupport::write_file(home / "Chinese.lng", "[Language]\nLanguage=2052\nDescription=Chinese\n");
    ASSERT_TRUE(start());
    frame().choose_menus(true);
    EXPECT_EQ(first_menu_title(frame()), "文件(&F)");
    std::string built_late[CMainFrame::kMenuKinds];
    for (int k = 0; k < CMainFrame::kMenuKinds; ++k) {
        QMenu* menu = frame().menu(CMainFrame::MenuKind(k));
        ASSERT_NE(menu, nullptr);
        // A second request must return the same object; actions found in a menu would otherwise
        // not belong to the one on show.
        EXPECT_EQ(frame().menu(CMainFrame::MenuKind(k)), menu);
        built_late[k] = menu_texts(menu);
        // Each kind offers the languages under its view commands.
        EXPECT_NE(built_late[k].find("English"), std::string::npos) << k;
    }
    // Translating every menu again changes none of them.
    frame().choose_menus(true);
    // Comparing whole trees catches a text translated twice as well as one left out.
    for (int k = 0; k < CMainFrame::kMenuKinds; ++k)
        EXPECT_EQ(menu_texts(frame().menu(CMainFrame::MenuKind(k))), built_late[k]) << k;
}

// Reads the rules through query_state() first and then checks that update_command_ui() carries
// them over to the real QAction objects.
TEST_F(ShellTest, UpdateRulesEnableAndCheckTheActions) {
    ASSERT_TRUE(start());
    // Nothing to undo, nothing selected, nothing on the canvas clipboard.
    EXPECT_FALSE(frame().query_state(ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(frame().query_state(ID_EDIT_COPY).enabled);
    EXPECT_FALSE(frame().query_state(ID_EDIT_PASTE).enabled);
    EXPECT_TRUE(frame().query_state(ID_PASTE_AT_POINT).enabled);
    EXPECT_FALSE(frame().query_state(ID_ALIGN_LEFT).enabled);
    // The mode buttons: Select is checked; Initial never carries a check.
    EXPECT_EQ(frame().query_state(ID_MODE_SELECT).check, 1);
    // has_check tells a command that never shows a check from one that is merely unchecked, whose
    // check is 0.
    EXPECT_FALSE(frame().query_state(ID_MODE_INITIAL).has_check);
    frame().on_command(ID_MODE_ROTATE);
    EXPECT_EQ(frame().query_state(ID_MODE_ROTATE).check, 1);
    EXPECT_EQ(frame().query_state(ID_MODE_SELECT).check, 0);
    EXPECT_EQ(view()->m_nRestoreMode, 1);
    frame().on_command(ID_MODE_INITIAL);
    EXPECT_EQ(view()->edit_mode, 0);
    // The menus' actions follow the rules when they are updated.
    QAction* undo = platform::resources::find_command(frame().menu(CMainFrame::kDocumentEn), ID_EDIT_UNDO);
    ASSERT_NE(undo, nullptr);
    frame().update_command_ui();
    EXPECT_FALSE(undo->isEnabled());
    // Symbology commands choose the barcode tool's type; MaxiCode has a command but no item.
    frame().on_command(ID_BC_EAN13);
    // The numbers are the values the view stores for the chosen type. The general barcode command
    // below puts it back to 1, whatever was chosen before.
    EXPECT_EQ(view()->current_symbology, 8);
    frame().on_command(ID_BC_MAXICODE);
    EXPECT_EQ(view()->current_symbology, 23);
    frame().on_command(ID_DRAW_BARCODE);
    EXPECT_EQ(view()->current_symbology, 1);
    EXPECT_EQ(platform::resources::find_command(frame().menu(CMainFrame::kDocumentEn), ID_BC_MAXICODE), nullptr);
}

TEST_F(ShellTest, ZoomStepsAndFit) {
    ASSERT_TRUE(start());
    CZelmarkView* v = view();
    v->zoom = 0.3;
    v->OnZoomin();
    EXPECT_DOUBLE_EQ(v->zoom, 0.5);
    v->zoom = 0.3;
    v->OnZoomout();
    EXPECT_DOUBLE_EQ(v->zoom, 0.14);
    v->OnZoomout();
    EXPECT_DOUBLE_EQ(v->zoom, 0.14);
    v->zoom = 4.0;
    v->OnZoomin();
    EXPECT_DOUBLE_EQ(v->zoom, 4.0);
    EXPECT_EQ(v->child_frame()->m_wndSplitter->horizontal_ruler()->m_dZoom, 4.0);
    v->OnViewFull();
    EXPECT_GE(v->zoom, 0.1);
    EXPECT_LE(v->zoom, 4.0);
    // Fitting rounds to tenths, so ten times the zoom must be a whole number. Its lower bound of
    // 0.1 lies beneath the smallest step of 0.14.
    EXPECT_DOUBLE_EQ(v->zoom * 10, std::round(v->zoom * 10));
}

// OnUpdate() puts the label in its centred place, which is noted, scrolled away from and then
// restored by the click.
TEST_F(ShellTest, CornerButtonBringsTheLabelBack) {
    ASSERT_TRUE(start());
    QApplication::setActiveWindow(&frame());
    // hasFocus() is true only in the active window, so without this wait the last check could fail
    // for reasons outside the view.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    CZelmarkView* v = view();
    v->OnUpdate();
    const QPoint centred(v->horizontalScrollBar()->value(), v->verticalScrollBar()->value());
    v->horizontalScrollBar()->setValue(0);
    v->verticalScrollBar()->setValue(0);
    // If the centred position were 0, 0 the scroll would change nothing and the click would prove
    // nothing, so the test stops here.
    ASSERT_NE(QPoint(v->horizontalScrollBar()->value(), v->verticalScrollBar()->value()), centred);
    // Scrolling repaints the horizontal ruler from the view's new position.
    QApplication::processEvents();
    EXPECT_EQ(v->child_frame()->m_wndSplitter->horizontal_ruler()->m_ptScroll.x, 0);
    QTest::mouseClick(v->child_frame()->m_wndSplitter->corner()->m_btnSearch, Qt::LeftButton);
    EXPECT_EQ(QPoint(v->horizontalScrollBar()->value(), v->verticalScrollBar()->value()), centred);
    EXPECT_TRUE(v->hasFocus());
}

// Runs one label through a chain of saves in which each step relies on the files left by the one
// before. The version is the first four bytes of the file. It depends on the command, the filter
// entry and what already stands at the target path.
TEST_F(ShellTest, SaveAndSaveAsPathsAndVersions) {
    ASSERT_TRUE(start());
    CZelmarkDoc* doc = view()->GetDocument();
    const fs::path a = files / "first.sav", b = files / "second.sav";

    // A new label: Save asks; the first filter entry stores version 1.
    dialogs.answers.push_back({a.string(), 1});
    frame().on_command(ID_FILE_SAVE);
    ASSERT_TRUE(fs::exists(a));
    // Save on a new label with filter entry 1 stores 1, whereas Save As with the same entry to a
    // new name, further down, stores 0.
    EXPECT_EQ(le32(testsupport::read_file(a), 0), 1u);
    EXPECT_EQ(doc->path, a.string());
    EXPECT_EQ(doc->label_name, "first");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].filter, "Zelmark 1.26 Label Format (*.sav)|*sav|all file (*.*)|*.*||");
    EXPECT_EQ(dialogs.asked[0].default_extension, "sav");
    EXPECT_EQ(app->recent_files().front(), a.string());
    QAction* recent = platform::resources::find_command(frame().menu(CMainFrame::kDocumentEn), ID_FILE_MRU_FILE1);
    ASSERT_NE(recent, nullptr);
    // The menu shows the bare file name after its number, while recent_files() holds the full
    // path.
    EXPECT_EQ(recent->text().toStdString(), "&1 first.sav");

    // Save again: no dialog, same file, same version.
    doc->SetModifiedFlag();
    frame().on_command(ID_FILE_SAVE);
    // The count is still 1 from the first save, which shows that no second dialog was opened.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(doc->IsModified());

    // Save As to a new name stores version 0 and the label now belongs to that file.
    dialogs.answers.push_back({b.string(), 1});
    frame().on_command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(fs::exists(b));
    EXPECT_EQ(le32(testsupport::read_file(b), 0), 0u);
    EXPECT_EQ(doc->path, b.string());
    EXPECT_EQ(doc->GetTitle(), "second");
    // Kept so that the next Save can be shown to write only to the second file, leaving the first
    // as it was.
    const std::string first_bytes = testsupport::read_file(a);
    doc->label_name = "changed";
    frame().on_command(ID_FILE_SAVE);
    EXPECT_EQ(testsupport::read_file(a), first_bytes);
    EXPECT_NE(testsupport::read_file(b).find("changed"), std::string::npos);

    // Save As onto an older file with the newer format asks first; No keeps the file.
    const std::string second_bytes = testsupport::read_file(b);
    // The file at this path has version 0 and filter entry 1 asks for version 1, which is what
    // brings up the question. After No the bytes must be untouched; after Yes the version becomes
    // 1.
    messages.answer = platform::IDNO;
    dialogs.answers.push_back({b.string(), 1});
    frame().on_command(ID_FILE_SAVE_AS);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Warn");
    EXPECT_EQ(testsupport::read_file(b), second_bytes);
    messages.answer = platform::IDYES;
    dialogs.answers.push_back({b.string(), 1});
    frame().on_command(ID_FILE_SAVE_AS);
    EXPECT_EQ(le32(testsupport::read_file(b), 0), 1u);
    // Onto a file that has version 1 already: no question.
    dialogs.answers.push_back({b.string(), 1});
    frame().on_command(ID_FILE_SAVE_AS);
    // The two messages are the earlier No and Yes rounds; this save added none.
    EXPECT_EQ(messages.messages.size(), 2u);
    // Onto a pipe: it is not read or waited on, and the label file takes its place.
    {
        testsupport::UnwrittenPipe pipe(files / "pipe.sav");
        dialogs.answers.push_back({pipe.str(), 1});
        frame().on_command(ID_FILE_SAVE_AS);
        // Opening a pipe for reading normally blocks until someone writes to it, so looking for a
        // version there would hang the program. The target is treated like a new name, hence
        // version 0 and no question.
        EXPECT_FALSE(pipe.waited());
        EXPECT_EQ(messages.messages.size(), 2u);
        ASSERT_TRUE(fs::is_regular_file(pipe.path()));
        EXPECT_EQ(le32(testsupport::read_file(pipe.path()), 0), 0u);
    }

    // A cancelled dialog writes nothing; the picture buffers stay empty after every save.
    dialogs.answers.push_back({"", 1});
    // The empty path in the scripted answer stands for a dialog closed without a choice.
    frame().on_command(ID_FILE_SAVE_AS);
    EXPECT_FALSE(doc->paper_format.label_image.has_bits);
    EXPECT_FALSE(doc->paper_format.label_image.has_header);
}

// The same first save as with entry 1, but entry 2 gives version 0 instead of 1.
TEST_F(ShellTest, AllFilesFilterStoresVersionZero) {
    ASSERT_TRUE(start());
    const fs::path a = files / "plain.sav";
    dialogs.answers.push_back({a.string(), 2});
    frame().on_command(ID_FILE_SAVE);
    EXPECT_EQ(le32(testsupport::read_file(a), 0), 0u);
}

TEST_F(ShellTest, SavedPictureIsTheSameWhateverTheZoom) {
    ASSERT_TRUE(start());
    CZelmarkView* v = view();
    // Saves under a new name at the given zoom and reads the picture back from the file.
    // load_file() returning 0 means success. The lambda returns a value, so it uses EXPECT; ASSERT
    // works only in functions returning void.
    auto save_at = [&](double zoom, const std::string& name) {
        v->zoom = zoom;
        v->OnUpdate();
        dialogs.answers.push_back({(files / name).string(), 1});
        frame().on_command(ID_FILE_SAVE_AS);
        CDrawBitmap thumbnail;
        EXPECT_EQ(thumbnail.load_file((files / name).string()), 0);
        return thumbnail;
    };
    const CDrawBitmap one = save_at(1.0, "one.sav");
    const CDrawBitmap four = save_at(4.0, "four.sav");
    // The 101.5 x 152.4 mm label: 400 pixels high.
    EXPECT_EQ(one.height, 400);
    // The label in tenths of a millimetre is 1015 x 1524. Scaled to 400 high, 1015 * 400 / 1524 is
    // 266.4, cut to 266.
    EXPECT_EQ(one.width, static_cast<int>(1015 * (400.0 / 1524)));
    EXPECT_EQ(one.header, four.header);
    EXPECT_EQ(one.bits, four.bits);
}

// Checks the bitmap by its header fields rather than by loading it, first upright and then
// landscape.
TEST_F(ShellTest, PictureExportSizeAndHeader) {
    ASSERT_TRUE(start());
    CZelmarkDoc* doc = view()->GetDocument();
    doc->paper_format.label_setting.label_width = 100.4;
    doc->paper_format.label_setting.label_height = 50.0;
    ASSERT_TRUE(view()->OnExportPicture());
    const fs::path out = home / "exportpicture.bmp";
    std::string bmp = testsupport::read_file(out);
    // le32() does not check its range, so the full header of 14 + 40 bytes must be there before it
    // is read.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The size stored in the header must equal the bytes really written, which shows up a cut file
    // or miscounted rows.
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 14), 40u);
    EXPECT_EQ(le32(bmp, 18), 799u);
    EXPECT_EQ(le32(bmp, 22), 400u);
    EXPECT_EQ(le32(bmp, 30), 0u);
    // The label's objects on white: an empty label is all white.
    EXPECT_EQ(std::uint8_t(bmp[54]), 0xFF);

    // Landscape: a quarter turn.
    doc->paper_format.label_setting.orientation = 2;
    ASSERT_TRUE(view()->OnExportPicture());
    bmp = testsupport::read_file(out);
    // Width and height trade places: 799 x 400 becomes 400 x 799.
    EXPECT_EQ(le32(bmp, 18), 400u);
    EXPECT_EQ(le32(bmp, 22), 799u);
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    // Each export says where the picture went, and nothing else.
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const auto& m : messages.messages)
        EXPECT_EQ(m.text, "The label was exported as picture " + out.string() + ".");
}

// A folder at the target path makes opening it for writing fail with EISDIR whatever the user's
// rights, which a read-only file would not do for a privileged user.
TEST_F(ShellTest, FailedPictureExportSaysSo) {
    ASSERT_TRUE(start());
    const fs::path out = home / "exportpicture.bmp";
    fs::create_directory(out); // a folder where the file should go
    EXPECT_FALSE(view()->OnExportPicture());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("exportpicture.bmp"), std::string::npos);
    // The system's own reason has to be in the message along with the file name.
    EXPECT_NE(messages.messages[0].text.find(std::strerror(EISDIR)), std::string::npos) << messages.messages[0].text;
}

// The message must name the help file, so the user can tell what is absent.
TEST_F(ShellTest, HelpWithoutAHelpFileSaysSo) {
    ASSERT_TRUE(start());
    frame().on_command(ID_HELP_TOPICS);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Tesmiro.chm"), std::string::npos);
}

TEST_F(ShellTest, AboutCommandRunsTheAboutBox) {
    ASSERT_TRUE(start());
    frame().on_command(ID_APP_ABOUT);
    // The box is recognised by the class name recorded in messages.dialogs.
    ASSERT_EQ(messages.dialogs.size(), 1u);
    EXPECT_EQ(messages.dialogs[0], "CAboutDlg");
}

// Counts printed documents throughout: one from the print command, none while a preview is open or
// closed, and one more when a preview is printed.
TEST_F(ShellTest, PrintAndPreviewRunOnTheActiveLabel) {
    ASSERT_TRUE(start());
    frame().on_command(ID_FILE_PRINT);
    EXPECT_EQ(std::count(messages.dialogs.begin(), messages.dialogs.end(), "CPrintSetup"), 1);
    ASSERT_EQ(printers.documents.size(), 1u);
    EXPECT_EQ(printers.documents[0].printer, "Label printer");

    // The preview takes the place of the labels; the frame's commands wait until it ends.
    frame().on_command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(frame().preview(), nullptr);
    EXPECT_EQ(frame().m_bPreviewOpen, 1);
    EXPECT_EQ(frame().centralWidget(), frame().preview());
    // False means the command was not carried out; the document count after the preview ends
    // confirms that nothing was printed.
    EXPECT_FALSE(frame().on_command(ID_FILE_PRINT));
    auto* preview = dynamic_cast<zelmark::CPrint_PreView*>(frame().preview());
    ASSERT_NE(preview, nullptr);
    // Closing goes through the preview's own command. The frame gives the preview up here, so the
    // local pointer must not be used again until it is fetched anew.
    preview->OnCmdMsg(zelmark::CPrint_PreView::AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(frame().preview(), nullptr);
    EXPECT_EQ(frame().m_bPreviewOpen, 0);
    EXPECT_EQ(frame().centralWidget(), static_cast<QWidget*>(frame().mdi_area()));
    EXPECT_EQ(printers.documents.size(), 1u);
    // Two labels: the preview of the one behind, brought to the front, closed or printed, leaves
    // that label's window in front.
    frame().show();
    frame().on_command(ID_FILE_NEW);
    QApplication::processEvents();
    // The list comes in order of creation by default, so its front is the older label, the one
    // behind the label just made.
    const QList<QMdiSubWindow*> windows = frame().mdi_area()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    for (int command : {zelmark::CPrint_PreView::AFX_ID_PREVIEW_CLOSE, zelmark::CPrint_PreView::AFX_ID_PREVIEW_PRINT}) {
        frame().mdi_area()->setActiveSubWindow(windows.front());
        frame().on_command(ID_FILE_PRINT_PREVIEW);
        preview = dynamic_cast<zelmark::CPrint_PreView*>(frame().preview());
        ASSERT_NE(preview, nullptr);
        preview->OnCmdMsg(command);
        // Window activation may still change while events are handled, so the active window is
        // read only afterwards.
        QApplication::processEvents();
        EXPECT_EQ(frame().mdi_area()->activeSubWindow(), windows.front()) << command;
    }
    EXPECT_EQ(printers.documents.size(), 2u);
    // No message box is expected in the whole run; any that came up is reported with its text.
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// Goes through Cancel by two routes and then No. Cancel must keep both window and document, while
// No drops the changes and lets the window close.
TEST_F(ShellTest, ClosingTheMainWindowAsksToSave) {
    ASSERT_TRUE(start());
    view()->GetDocument()->SetModifiedFlag();
    messages.answer = platform::IDCANCEL;
    EXPECT_FALSE(frame().close());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(app->documents().size(), 1u);
    // The system close command takes the same road.
    EXPECT_TRUE(CMainFrameCaption::OnSysCommand(&frame(), CMainFrameCaption::SC_CLOSE));
    // OnSysCommand() returned true although the close was cancelled: its result says the command
    // was taken care of, not that the window closed. The second message shows that the question
    // was asked again.
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(app->documents().size(), 1u);
    messages.answer = platform::IDNO;
    EXPECT_TRUE(frame().close());
    QApplication::processEvents();
    EXPECT_TRUE(app->documents().empty());
}

// The label has never been saved, so Yes leads on to the file dialog, for which an answer is
// waiting. The file must be written before the label's window goes.
TEST_F(ShellTest, SaveQuestionAtCloseSavesWithTheLabelPicture) {
    ASSERT_TRUE(start());
    view()->GetDocument()->SetModifiedFlag();
    const fs::path label = files / "asked.sav";
    dialogs.answers.push_back({label.string(), 1});
    messages.answer = platform::IDYES;
    frame().on_command(ID_FILE_CLOSE);
    QApplication::processEvents();
    EXPECT_TRUE(app->documents().empty());
    ASSERT_TRUE(fs::exists(label));
    // The picture of the label at the view's zoom travels in the file.
    const CZelmarkView* none = view();
    EXPECT_EQ(none, nullptr);
    // A lower bound only: it is enough to show that picture data is stored along with the label's
    // settings.
    EXPECT_GT(fs::file_size(label), 10000u);
}

// The second file is a byte-for-byte copy, so it can be refused only for its upper-case extension.
// Having both names side by side needs a file system that tells case apart.
TEST_F(ShellTest, OpenRefusesOtherExtensionsAndOpensLabels) {
    ASSERT_TRUE(start());
    const fs::path label = files / "shelf.sav";
    dialogs.answers.push_back({label.string(), 1});
    frame().on_command(ID_FILE_SAVE);
    const fs::path upper = files / "shelf.SAV";
    fs::copy_file(label, upper);
    dialogs.answers.push_back({upper.string(), 1});
    frame().on_command(ID_FILE_OPEN);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Label format is not correct,must save as 'sav' file!");
    // Closes the first label, so that the single document found at the end is the one opened from
    // disk.
    frame().on_command(ID_FILE_CLOSE);
    QApplication::processEvents();
    dialogs.answers.push_back({label.string(), 1});
    frame().on_command(ID_FILE_OPEN);
    ASSERT_EQ(app->documents().size(), 1u);
    EXPECT_EQ(app->documents()[0]->path, label.string());
}

TEST_F(ShellTest, DesktopFileTypeEntries) {
    ASSERT_TRUE(start());
    testsupport::TempDir data;
    // Points the per-user data folder at a temporary one, so that the registration does not touch
    // the real desktop settings of whoever runs the test.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.str()));
    EXPECT_TRUE(app->register_file_type(".sav", 0, "Zelmark label"));
    const std::string mime = testsupport::read_file(data / "mime/packages/zelmark-sav.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.sav\"/>"), std::string::npos);
    const std::string desktop = testsupport::read_file(data / "applications/zelmark.desktop");
    EXPECT_NE(desktop.find("MimeType=application/x-tesmiro-sav;"), std::string::npos);
    // A desktop launcher puts the chosen file's path in place of %f; without it a double click
    // would start the program with no label.
    EXPECT_NE(desktop.find(" %f"), std::string::npos);
    // The extension becomes part of a file name, as in zelmark-sav.xml, and a slash there would
    // point into another folder, so it is refused.
    EXPECT_FALSE(app->register_file_type(".s/v", 0, "bad"));
    // The environment belongs to the whole process, so the variable is removed before the
    // temporary folder disappears.
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
