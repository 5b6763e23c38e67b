// The new-label wizard shown on a screen (an X server in CI, see CMakeLists) on the "PDF file"
// printer: each page is captured and must show something, the road to a 2 x 5 sheet ends with
// OK, and the label made from it is saved and read back.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/printing/PrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/HeldClick.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/CWzdDlg_ReSet_PassWord.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;

namespace {

// A capture of the wizard as the screen shows it (the widget's own rendering off screen).
QImage capture_wizard(QWidget& w) {
    QApplication::processEvents();
    if (QGuiApplication::platformName() == "xcb" && w.windowHandle() && w.windowHandle()->screen())
        return w.windowHandle()->screen()->grabWindow(w.winId()).toImage();
    return w.grab().toImage();
}

// Colours in the page rectangle: a blank page has one or two.
int wizard_colours_in(const QImage& img, const QRect& r) {
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); y += 2)
        for (int x = r.left(); x <= r.right() && x < img.width(); x += 2) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST(WizardOnScreen, EveryPageShowsAndTheSheetOfTenIsMadeOnThePdfPrinter) {
    testsupport::TempHome home;
    testsupport::RecordingMessages messages;
    CPaperFormat app;
    app.printer.SelectDefaultPrinter();
    CWzdDlg_AppInit w(0, app);
    w.background_id = CWzdDlg_AppInit::kBackground;
    w.OnInitDialog();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int left = 0, top = 0, width = 0, height = 0;
    w.get_page_rect(&left, &top, &width, &height);
    const QRect page_rect(left, top, width, height);

    std::vector<int> road;
    for (int guard = 0; guard < 12; ++guard) {
        const int id = w.current_page()->dialog_id;
        road.push_back(id);
        if (id == IDD_WZ_SELECT_PRINTER) {
            QListWidget* list = w.select_printer.printer_list();
            const auto found = list->findItems("PDF file", Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            list->setCurrentItem(found.front());
        }
        QTest::qWait(50);
        const QImage shot = capture_wizard(w);
        ASSERT_FALSE(shot.isNull());
        EXPECT_GT(wizard_colours_in(shot, page_rect), 3) << "page " << id << " looks blank";
        if (id == IDD_WZ_FINISH) break;
        w.OnNext();
    }
    const std::vector<int> expected{IDD_WZ_SELECT_LABEL, IDD_WZ_SELECT_PRINTER, IDD_WZ_SELECT_VOLUME, IDD_WZ_PAPER_SIZE,
                                    IDD_WZ_LABEL_SHAPE,  IDD_WZ_PAGE_MARGIN,    IDD_WZ_ROWS_COLUMNS,  IDD_WZ_LABEL_SIZE,
                                    IDD_WZ_SEQUENCE,     IDD_WZ_FINISH};
    EXPECT_EQ(road, expected);
    EXPECT_TRUE(w.button(CWzdDlg::IDC_FINISH)->isEnabled());
    w.OnFinish();
    EXPECT_EQ(w.end_result(), platform::IDOK);
    EXPECT_EQ(app.printer.printer_name, "PDF file");
    EXPECT_EQ(app.paper_name, "A4");

    // The new label copies the wizard's format; saved and read back it keeps the 2 x 5 sheet.
    testsupport::TempDir dir;
    CZelmarkDoc doc(testsupport::default_document_services(), "sheet");
    doc.paper_format = app;
    ASSERT_TRUE(doc.OnSaveDocument((dir / "sheet.sav").string()));
    CZelmarkDoc read(testsupport::default_document_services());
    read.paper_format = app;
    ASSERT_TRUE(read.OnOpenDocument((dir / "sheet.sav").string()));
    EXPECT_EQ(read.paper_format.rows, 5);
    EXPECT_EQ(read.paper_format.columns, 2);
    EXPECT_EQ(read.paper_format.printer.printer_name, "PDF file");
    EXPECT_NEAR(read.paper_format.label_setting.label_width, (210 - 12.8) / 2, 1e-4);
    EXPECT_NEAR(read.paper_format.label_setting.label_height, (297 - 25.4) / 5, 1e-4);
}

// Every button pressed as a person presses it (down, held while the window repaints, up) on each
// page: a page that took the focus while it painted would make the held button drop its click.
TEST(WizardOnScreen, HeldClicksOnEveryPageOfTheNewLabelAndPasswordWizards) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)";
    testsupport::TempHome home;
    testsupport::RecordingMessages messages;
    CPaperFormat app;
    app.printer.SelectDefaultPrinter();
    CWzdDlg_AppInit w(0, app);
    w.OnInitDialog();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::vector<int> road{w.current_page()->dialog_id};
    for (int guard = 0; guard < 12 && road.back() != IDD_WZ_FINISH; ++guard) {
        if (road.back() == IDD_WZ_SELECT_PRINTER) {
            const auto found = w.select_printer.printer_list()->findItems("PDF file", Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            w.select_printer.printer_list()->setCurrentItem(found.front());
        }
        testsupport::held_click(w.button(CWzdDlg::IDC_NEXT));
        const int next = w.current_page()->dialog_id;
        ASSERT_NE(next, road.back()) << "Next did nothing on page " << road.back();
        testsupport::held_click(w.button(CWzdDlg::IDC_BACK));
        EXPECT_EQ(w.current_page()->dialog_id, road.back()) << "Back from page " << next;
        testsupport::held_click(w.button(CWzdDlg::IDC_NEXT));
        ASSERT_EQ(w.current_page()->dialog_id, next);
        road.push_back(next);
    }
    EXPECT_EQ(road.size(), 10u);
    testsupport::held_click(w.button(CWzdDlg::IDC_FINISH));
    EXPECT_EQ(w.end_result(), platform::IDOK);
    EXPECT_EQ(app.printer.printer_name, "PDF file");

    // The password page: its field has the focus for typing; Finish, Cancel, Close and the close box
    // work.
    for (int button : {CWzdDlg::IDC_FINISH, CWzdDlg::IDC_CANCEL, CWzdDlg::IDC_CLOSE, CWzdDlg::IDC_CLOSE_PICTURE}) {
        CWzdDlg_ReSet_PassWord password(1, nullptr);
        password.OnInitDialog();
        password.show();
        password.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&password));
        QTest::qWait(50);
        auto* field = platform::resources::control<QLineEdit>(&password.page, 1000);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field);
        for (char c : std::string("secret")) QTest::keyClick(password.windowHandle(), c);
        EXPECT_EQ(password.page.password, "secret");
        QWidget* target = button == CWzdDlg::IDC_CLOSE_PICTURE ? static_cast<QWidget*>(password.close_picture)
                                                               : password.button(button);
        testsupport::held_click(target);
        EXPECT_EQ(password.end_result(), button == CWzdDlg::IDC_FINISH ? platform::IDOK : platform::IDCANCEL) << button;
        EXPECT_FALSE(password.isVisible()) << button;
    }
}
