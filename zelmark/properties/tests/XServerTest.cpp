// The property sheet in the running program on an X server (run by the CTest entry
// zelmark_properties.on_xvfb; skipped on the offscreen platform): a Code 128 turned into a QR
// Code with its level, undone, redone, saved and reopened, and its drawing read back; and a width
// given to 200 pasted rectangles at once.
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "tests/common/ShellFixture.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CDrawPropertySheet.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CPropertySheetRunner.h"
#include "zelmark/properties/CRectangleProperty.h"
#include "zelmark/properties/resource.h"
#include "zelmark/shell/resource.h"
#include "zelmark/widgets/CMyButton.h"

namespace {

using namespace zelmark;

// Drives the program through real windows and mouse events. A test hands its script to on_sheet
// before the click or command that opens the sheet, because the sheet has been and gone by the
// time that call returns.
class OnXServer : public shelltest::ShellTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the base has set anything up, and the test body is
        // then not run.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs on an X server (zelmark_properties.on_xvfb)";
        ShellTest::SetUp();
        // Set before the tests call start(), so the program has the runner from its beginning.
        services.property_sheets = &runner;
    }
    // The viewport point over a point in view units.
    QPoint pixel(platform::CPoint p) {
        // View units count from the origin of the scrolled content, so the scroll positions are
        // taken off: x 500 with the bar at 120 is viewport x 380.
        CZelmarkView* v = view();
        return QPoint(p.x - v->horizontalScrollBar()->value(), p.y - v->verticalScrollBar()->value());
    }
    // Turns millimetres on the label into a viewport point. The label begins 2500 units into the
    // view, ten units to a millimetre, all scaled by the zoom: at zoom 0.5, (10, 20) gives 1250 +
    // 50 = 1300 and 1250 + 100 = 1350 before scrolling.
    QPoint at(double x_mm, double y_mm) {
        const double z = view()->zoom;
        const int margin = static_cast<int>(2500 * z);
        return pixel(
            platform::CPoint(margin + static_cast<int>(x_mm * 10 * z), margin + static_cast<int>(y_mm * 10 * z)));
    }
    // Runs `script` on the sheet the next double click opens.
    void on_sheet(std::function<void(CDrawPropertySheet&)> script) {
        // The script is copied into the handler, which outlives this call. The handler stays in
        // place for later dialogs and passes over those of any other name.
        messages.on_dialog = [script](const std::string& name) {
            if (name != "CDrawPropertySheet") return;
            CDrawPropertySheet* sheet = CDrawPropertySheet::running();
            ASSERT_NE(sheet, nullptr);
            sheet->show();
            // Mouse events are sent to the sheet only once the X server has really put its window
            // up.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
            script(*sheet);
            QApplication::processEvents();
        };
    }
    // The context menu on an object of the selection, then its Property command.
    void context_properties(QPoint p) {
        QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, p);
        frame().on_command(ID_PROPERTY);
        QApplication::processEvents();
    }
    void double_click(QPoint p) {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // Built with the fixture, so it exists when SetUp hands out its address.
    CPropertySheetRunner runner{dialogs, defaults.data_sources};
};

std::string read_qr(const QImage& image) {
    // Kept in a named variable because the ZXing view below only points at its pixels and must not
    // outlive them.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // The row length in bytes is passed on its own because QImage pads rows to four bytes: a width
    // of 101 has rows of 104, and reading them as 101 would skew the picture.
    const ZXing::ImageView v(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                             static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(v, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

} // namespace

TEST_F(OnXServer, Code128BecomesAQrCodeThroughTheSheet) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CZelmarkDoc* doc = view()->GetDocument();
    frame().on_command(ID_BC_CODE128);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at(10, 20));
    // Back to selecting, so that the double click below acts on the barcode instead of placing
    // another.
    frame().on_command(ID_MODE_SELECT);
    QApplication::processEvents();
    ASSERT_EQ(doc->barcode_array.list.size(), 1u);
    auto* code128 = dynamic_cast<CBarcodeBase*>(doc->barcode_array.list.front().get());
    // Set before the bounds are taken, since the data decides how wide the bars run.
    code128->data_sources.set_value_at(0, "ZELMARK-29");
    platform::CRect b;
    code128->get_bounds(&b, view()->zoom, 0);
    int opened = 0;
    on_sheet([&](CDrawPropertySheet& sheet) {
        ++opened;
        auto* page = proptest::show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
        ASSERT_NE(page, nullptr);
        page->symbology_list()->setCurrentIndex(17);
        // Entry 17 has to be the QR Code, as the cast after the sheet closes checks. The signal is
        // sent by hand because setCurrentIndex does not emit activated.
        emit page->symbology_list()->activated(17);
        // Chosen after the symbology, as the level is an option of the new one. Entry 2 is
        // expected to be stored as error_level 3.
        page->option_list(IDC_OPT_ECC_LEVEL)->setCurrentIndex(2);
        QTest::mouseClick(sheet.ok_button(), Qt::LeftButton);
    });
    double_click(pixel(platform::CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2)));
    // Tells a double click that missed the barcode apart from a sheet that changed nothing.
    ASSERT_EQ(opened, 1);
    // Looks the object up at each call: the change of symbology, undo and redo put different
    // objects in the list, so a pointer kept from before, code128 included, must not be used.
    auto qr = [&] { return dynamic_cast<CBarcode_QrCode*>(doc->barcode_array.list.front().get()); };
    ASSERT_NE(qr(), nullptr);
    EXPECT_EQ(qr()->error_level, 3);
    frame().on_command(ID_EDIT_UNDO);
    EXPECT_EQ(qr(), nullptr);
    frame().on_command(ID_EDIT_REDO);
    ASSERT_NE(qr(), nullptr);
    const std::string path = (files / "qr.sav").string();
    ASSERT_TRUE(doc->OnSaveDocument(path));

    // Ends the first program before the second starts; doc belongs to the first and is not used
    // past this point.
    app.reset();
    QApplication::processEvents();
    ASSERT_TRUE(start({QString::fromStdString(path)}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CZelmarkDoc* reopened = view()->GetDocument();
    ASSERT_EQ(reopened->barcode_array.list.size(), 1u);
    auto* loaded = dynamic_cast<CBarcode_QrCode*>(reopened->barcode_array.list.front().get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->error_level, 3);
    view()->viewport()->repaint();
    QApplication::processEvents();
    // Decodes the pixels as painted, so the value must have survived the change of symbology, the
    // file and the drawing.
    EXPECT_EQ(read_qr(view()->viewport()->grab().toImage()), "ZELMARK-29");
}

TEST_F(OnXServer, TwoHundredPastedRectanglesTakeAWidth) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CZelmarkDoc* doc = view()->GetDocument();
    frame().on_command(ID_DRAW_RECT);
    QWidget* vp = view()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, at(5, 5));
    // A move between press and release makes this a drag; the rectangle comes out about 15 mm wide
    // and 10 mm high.
    QTest::mouseMove(vp, at(15, 10));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(20, 15));
    frame().on_command(ID_SELECT_ALL);
    frame().on_command(ID_EDIT_COPY);
    // Counts from 1 because the drawn rectangle is the first: 199 pastes make 200.
    for (int i = 1; i < 200; ++i) frame().on_command(ID_EDIT_PASTE);
    QApplication::processEvents();
    ASSERT_EQ(doc->rectangle_array.list.size(), 200u);
    frame().on_command(ID_SELECT_ALL);
    // Corners 0 and 3 are opposite ones. The integer halving can drop half a unit, which is why
    // centres are compared to within 1.
    auto centre = [](const CRectangle* r) {
        return std::pair((r->corner[0].x + r->corner[3].x) / 2, (r->corner[0].y + r->corner[3].y) / 2);
    };
    // Both lists are filled in the order of the document's list and matched by index later, so
    // that order has to hold through the edit and the undo.
    std::vector<std::pair<int, int>> centres;
    std::vector<std::vector<int>> corners;
    for (const auto& o : doc->rectangle_array.list) {
        auto* r = dynamic_cast<CRectangle*>(o.get());
        centres.push_back(centre(r));
        corners.push_back({r->corner[0].x, r->corner[0].y, r->corner[3].x, r->corner[3].y});
    }
    auto* first = dynamic_cast<CRectangle*>(doc->rectangle_array.list.front().get());
    const platform::CPoint top_edge = first->scaled(
        platform::CPoint((first->corner[0].x + first->corner[1].x) / 2, first->corner[0].y), view()->zoom);
    on_sheet([&](CDrawPropertySheet& sheet) {
        auto* page = proptest::show<CRectangleProperty>(sheet, CPropertyPage::kRectangle);
        ASSERT_NE(page, nullptr);
        proptest::type_text(page->width_edit(), "25");
        QTest::mouseClick(sheet.ok_button(), Qt::LeftButton);
    });
    context_properties(pixel(top_edge));
    std::size_t i = 0;
    for (const auto& o : doc->rectangle_array.list) {
        auto* r = dynamic_cast<CRectangle*>(o.get());
        // 25 mm is 250 units at scale 1. The rectangles were drawn about 150 wide, so one that was
        // passed over fails here.
        EXPECT_NEAR(r->get_scaled_width(1.0), 250, 1) << i;
        EXPECT_NEAR(centre(r).first, centres[i].first, 1) << i;
        EXPECT_NEAR(centre(r).second, centres[i].second, 1) << i;
        ++i;
    }
    // A single undo has to take back the width of all 200, to the exact corners and with no
    // tolerance.
    frame().on_command(ID_EDIT_UNDO);
    i = 0;
    for (const auto& o : doc->rectangle_array.list) {
        auto* r = dynamic_cast<CRectangle*>(o.get());
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((std::vector<int>{r->corner[0].x, r->corner[0].y, r->corner[3].x, r->corner[3].y}), corners[i]) << i;
        ++i;
    }
}
