// The program as a user drives it on a real X server (the Xvfb registration; elsewhere the test
// skips itself): File > New runs the new-label wizard to a 2 x 5 sheet on the "PDF file" printer,
// a text, a Code 128 with a counter, a QR code and a counter text are placed with their tools, the
// label is saved, and File > Print with 10 serialized labels writes a PDF. pdfinfo counts its pages;
// each page rendered by pdftoppm shows in every cell the barcodes of that label, read by ZXing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/printing/FakePrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/label_setup/CSetupDialogs.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/print/CPrintSetup.h"
#include "zelmark/print/resource.h"
#include "zelmark/services/CServices.h"
#include "zelmark/shell/CMainFrame.h"
#include "zelmark/shell/CZelmarkApp.h"
#include "zelmark/shell/CZelmarkView.h"
#include "zelmark/shell/resource.h"

using namespace zelmark;
namespace fs = std::filesystem;

namespace {

// The label setup's dialogs with the file dialogs answered from a queue (cancel when empty).
class ScriptedFiles : public CSetupDialogs {
public:
    bool run_file_dialog(file_dialog_request& r) override {
        if (answers.empty()) return false;
        r.path = answers.front();
        r.filter_index = 1;
        answers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
};

QImage capture(QWidget& w) {
    QApplication::processEvents();
    if (w.windowHandle() && w.windowHandle()->screen())
        return w.windowHandle()->screen()->grabWindow(w.winId()).toImage();
    return w.grab().toImage();
}

int colours_in(const QImage& img, const QRect& r) {
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); y += 2)
        for (int x = r.left(); x <= r.right() && x < img.width(); x += 2) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

// The Code 128 and QR codes ZXing reads in one label's part of the page.
std::set<std::pair<ZXing::BarcodeFormat, std::string>> read_all(const QImage& label) {
    std::set<std::pair<ZXing::BarcodeFormat, std::string>> out;
    for (ZXing::BarcodeFormat format : {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::QRCode}) {
        const std::string text = testsupport::read_symbol(label, format);
        if (!text.empty()) out.emplace(format, text);
    }
    return out;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        zelfeed::CLanguage::m_tzFileName[0] = 0;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.str()));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings.str()));
        auto& p = printers.add("Label printer");
        p.dpi_x = p.dpi_y = 203;
        printers.default_name = "Label printer";
        // A modal dialog runs when the test has a driver for it; the driver works once the dialog
        // shows, and a dialog its driver leaves open is cancelled, so a failure never hangs.
        messages.on_dialog = [this](const std::string& name) {
            messages.run_dialogs = drivers.count(name) != 0;
            if (messages.run_dialogs) drive(name, 0);
        };
    }
    void drive(const std::string& name, int tries) {
        QTimer::singleShot(20, [this, name, tries] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible()) {
                if (tries < 250) drive(name, tries + 1);
                else ADD_FAILURE() << name << " is not shown";
                return;
            }
            drivers[name](*modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << name << " is still open";
                modal->reject();
            }
        });
    }
    void TearDown() override {
        app.reset();
        QApplication::processEvents();
    }

    // The point of the view over (x, y) millimetres from the label's top-left corner.
    QPoint at(double x_mm, double y_mm) {
        CZelmarkView* v = app->active_view();
        const int margin = static_cast<int>(2500 * v->zoom);
        return QPoint(margin + static_cast<int>(x_mm * 10 * v->zoom) - v->horizontalScrollBar()->value(),
                      margin + static_cast<int>(y_mm * 10 * v->zoom) - v->verticalScrollBar()->value());
    }
    CDrawBase* newest(CZelmarkDoc& doc) {
        for (auto it = doc.all_objects.rbegin(); it != doc.all_objects.rend(); ++it)
            if (!(*it)->deleted) return *it;
        return nullptr;
    }

    testsupport::TempHome home;
    testsupport::TempDir settings, files;
    testsupport::RecordingMessages messages;
    std::map<std::string, std::function<void(QDialog&)>> drivers;
    platform::FakePrinterBackend printers;
    platform::DesktopPrinterBackend desktop{&printers};
    platform::ScopedPrinterBackend backend{&desktop};
    ScriptedFiles dialogs;
    CDefaultServices defaults;
    CServices services{&dialogs, &defaults.property_sheets, &defaults.data_sources, &defaults.data_trees};
    std::unique_ptr<CZelmarkApp> app;
};

} // namespace

TEST_F(EndToEnd, WizardSheetOfTenPrintsEveryLabelToAPdfFile) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)";
    if (!testsupport::have_poppler())
        ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");

    // The start-up wizard is closed; File > New runs it again, driven page by page with Next.
    app = std::make_unique<CZelmarkApp>(services);
    dialogs.open_document = [this](const std::string& path) { return app->OpenDocumentFile(path) != nullptr; };
    ASSERT_TRUE(app->InitApplication());
    messages.dialog_answer = platform::IDCANCEL;
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_TRUE(app->documents().empty());
    messages.dialog_answer = platform::IDOK;
    fs::create_directories("wizard-screenshots");
    std::vector<int> road;
    drivers["CWzdDlg_AppInit"] = [&](QDialog& modal) {
        auto* w = dynamic_cast<CWzdDlg_AppInit*>(&modal);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        int left = 0, top = 0, width = 0, height = 0;
        w->get_page_rect(&left, &top, &width, &height);
        for (int guard = 0; guard < 12 && w->isVisible(); ++guard) {
            const int id = w->current_page()->dialog_id;
            road.push_back(id);
            if (id == IDD_WZ_SELECT_PRINTER) {
                QListWidget* list = w->select_printer.printer_list();
                const auto found = list->findItems("PDF file", Qt::MatchExactly);
                ASSERT_FALSE(found.isEmpty());
                list->setCurrentItem(found.front());
            }
            QTest::qWait(30);
            const QImage shot = capture(*w);
            shot.save(QString("wizard-screenshots/page-%1.png").arg(id));
            EXPECT_GT(colours_in(shot, QRect(left, top, width, height)), 3) << "page " << id << " looks blank";
            const int button = id == IDD_WZ_FINISH ? CWzdDlg::IDC_FINISH : CWzdDlg::IDC_NEXT;
            ASSERT_TRUE(w->button(button)->isEnabled()) << "page " << id;
            QTest::mouseClick(w->button(button), Qt::LeftButton);
        }
    };
    app->main_frame()->on_command(ID_FILE_NEW);
    QApplication::processEvents();
    for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text;
    ASSERT_EQ(road.size(), 10u) << ::testing::PrintToString(road);
    EXPECT_EQ(road.back(), IDD_WZ_FINISH);
    ASSERT_EQ(app->documents().size(), 1u);
    CZelmarkDoc& doc = *app->documents()[0];
    const CPaperFormat& pf = doc.paper_format;
    EXPECT_EQ(pf.printer.printer_name, "PDF file");
    EXPECT_EQ(pf.paper_name, "A4");
    ASSERT_EQ(pf.rows, 5);
    ASSERT_EQ(pf.columns, 2);
    CMainFrame& frame = *app->main_frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QWidget* vp = app->active_view()->viewport();

    // The objects with their tools; their data as the data page would set it.
    frame.on_command(ID_DRAW_TEXT);
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(4, 3));
    CDrawBase* text = newest(doc);
    ASSERT_NE(text, nullptr);
    text->data_sources.set_value_at(0, "Zelmark test label");
    for (auto [command, x, y] : {std::tuple{ID_BC_CODE128, 4.0, 14.0}, {ID_BC_QRCODE, 66.0, 8.0}}) {
        frame.on_command(command);
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(x, y));
        auto* code = dynamic_cast<CBarcodeBase*>(newest(doc));
        ASSERT_NE(code, nullptr);
        code->readable_hidden = 1;
        code->bar_height_mm = 10.0;
        code->narrow_width_mm = (command == ID_BC_QRCODE ? 6 : 3) * 25.4 / 300;
        if (command == ID_BC_QRCODE) {
            code->data_sources.set_value_at(0, "QR ZELMARK");
        } else {
            // The Code 128 counts from 5001, one step a label.
            code->data_sources.set_value_at(0, "5001");
            CDataSourceBase* counter = nullptr;
            code->data_sources.get_at(0, &counter);
            counter->sequence().counter_on = 1;
        }
    }
    frame.on_command(ID_DRAW_TEXT);
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(4, 40));
    CDrawBase* counter_text = newest(doc);
    ASSERT_NE(counter_text, nullptr);
    ASSERT_NE(counter_text, text);
    counter_text->data_sources.set_value_at(0, "1");
    CDataSourceBase* counter = nullptr;
    counter_text->data_sources.get_at(0, &counter);
    counter->sequence().counter_on = 1;
    frame.on_command(ID_MODE_SELECT);

    // Saved under a name the user gives.
    const fs::path label = files / "sheet.sav";
    dialogs.answers.push_back(label.string());
    frame.on_command(ID_FILE_SAVE);
    ASSERT_TRUE(fs::exists(label));

    // File > Print: the count typed, then the mouse on one of Print, Close and Cancel (pressed
    // where the button shows, held, released: the press goes to whatever lies there).
    const std::string* count = nullptr;
    int pressed = 0;
    drivers["CPrintSetup"] = [&](QDialog& modal) {
        auto* setup = dynamic_cast<CPrintSetup*>(&modal);
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
        auto* serial = platform::resources::control<QLineEdit>(&setup->page(), IDC_SERIALIZED_EDIT);
        ASSERT_NE(serial, nullptr);
        serial->selectAll();
        QTest::keyClicks(serial, QString::fromStdString(*count));
        QWidget* button = platform::resources::find_control(setup, pressed);
        ASSERT_NE(button, nullptr);
        const QPoint at = button->mapTo(setup, button->rect().center());
        QTest::mousePress(setup->windowHandle(), Qt::LeftButton, {}, at);
        QTest::qWait(150);
        QTest::mouseRelease(setup->windowHandle(), Qt::LeftButton, {}, at);
    };
    const fs::path pdf = files / "sheet.pdf";
    auto print_with = [&](const std::string& serialized, int button) {
        count = &serialized;
        pressed = button;
        frame.on_command(ID_FILE_PRINT);
        QApplication::processEvents();
    };
    // Cancel drops the count and prints nothing; Close keeps it and prints nothing.
    const int serialized_before = doc.paper_format.printer.serialized_count;
    print_with("7", platform::IDCANCEL);
    EXPECT_EQ(doc.paper_format.printer.serialized_count, serialized_before);
    EXPECT_NE(serialized_before, 7);
    print_with("10", IDC_PRINT_SETUP_CLOSE);
    EXPECT_EQ(doc.paper_format.printer.serialized_count, 10);
    EXPECT_FALSE(fs::exists(pdf));
    // Print: 10 serialized labels, into the PDF file the user names.
    dialogs.answers.push_back(pdf.string());
    print_with("10", platform::IDOK);
    QApplication::processEvents();
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(testsupport::pdf_pages(pdf), 1);

    // Each cell of the page, in the sheet's order, holds its label's barcodes.
    const QImage page = testsupport::render_page(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    const double w = pf.label_setting.label_width, h = pf.label_setting.label_height;
    auto dots = [](double mm) { return static_cast<int>(mm / 25.4 * 300); };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) {
            const int k = r * 2 + c;
            const QRect cell(dots(pf.margin_left + c * (w + pf.gap_h)), dots(pf.margin_top + r * (h + pf.gap_v)),
                             dots(w), dots(h));
            const std::set<std::pair<ZXing::BarcodeFormat, std::string>> expected{
                {ZXing::BarcodeFormat::Code128, std::to_string(5001 + k)},
                {ZXing::BarcodeFormat::QRCode, "QR ZELMARK"}};
            EXPECT_EQ(read_all(page.copy(cell)), expected) << "label " << k;
        }
    for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text;
}
