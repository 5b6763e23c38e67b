// A label with an object of every kind and a barcode of every symbology printed through the canvas
// into label cells at 203 and 300 dpi: every barcode ZXing reads decodes to its data, the others
// and the shapes leave ink where they stand. Also the picture export and its failures, the end of a
// preview and the database question.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <functional>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CPrint_ControlInfo.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;
using platform::CPoint;
using platform::CRect;
using ZXing::BarcodeFormat;

namespace {

// The area of the image with a light margin round it, grey.
QImage area(const QImage& image, QRect r, int margin) {
    // The margin is clipped to the image because QImage::copy fills whatever lies outside with
    // zero, which is black in an RGB32 image and would count as ink or spoil the light border a
    // reader needs.
    r = r.adjusted(-margin, -margin, margin, margin).intersected(image.rect());
    return image.copy(r).convertToFormat(QImage::Format_Grayscale8);
}

// The dark pixels of the area cut out with `margin` light pixels round them.
QImage dark_part(const QImage& gray, int margin) {
    // The bounds start inside out, so the first dark pixel sets all four; right stays at -1 only
    // when no pixel is darker than 128.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            if (gray.constScanLine(y)[x] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Without dark pixels the bounds would give a negative width, so the input goes back unchanged
    // and the caller's decode or ink check fails instead.
    if (right < 0) return gray;
    QImage out(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.scanLine(y - top + margin)[x - left + margin] = gray.constScanLine(y)[x];
    return out;
}

std::string read(const QImage& gray, BarcodeFormat format, bool pure, bool extended) {
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setIsPure(pure);
    hints.setTryCode39ExtendedMode(extended);
    // The view only points into gray's pixels, so gray must outlive the read. The row stride is
    // passed because QImage pads rows to four bytes: a row 101 pixels wide takes 104 bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

// Counts pixels darker than 128, the same limit dark_part uses; each comparison adds 0 or 1.
int ink(const QImage& gray) {
    int n = 0;
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x) n += gray.constScanLine(y)[x] < 128;
    return n;
}

// One row of the print table. With format None the expected text is not looked at and only ink is
// checked; set adjusts the new object before printing and may be left empty.
struct Symbol {
    int symbology;
    std::string data;
    BarcodeFormat format; // None: ZXing does not read it
    std::string expected;
    std::function<void(CBarcodeBase&)> set = {};
};

std::vector<Symbol> symbols() {
    const std::string GS = "\x1d";
    // The expected text differs from the data where the symbol carries added digits. For EAN-8,
    // 1234567 weighted 3,1,3,1,3,1,3 sums to 60, so the check digit is 0 and 12345670 is read.
    // UPC-E 123456 comes back with the leading 0 and the check digit 5, as 01234565.
    return {
        {0, "12345678", BarcodeFormat::None, ""},
        {1, "1234-56:78", BarcodeFormat::Codabar, "1234-56:78",
         [](CBarcodeBase& o) {
             // The cast to a reference throws if the symbology number made another class, so a
             // wrong pairing cannot go unnoticed. The start and stop characters set here are not
             // part of the expected text.
             auto& c = dynamic_cast<CBarcode_Codabar&>(o);
             c.codabar_start = 'b', c.codabar_stop = 'c';
         }},
        {2, "Ab+1!", BarcodeFormat::Code39, "Ab+1!"},
        {3, "CODE39-12", BarcodeFormat::Code39, "CODE39-12"},
        {4, "Code93", BarcodeFormat::Code93, "Code93"},
        {5, "Cnv128", BarcodeFormat::Code128, "Cnv128"},
        {6, "Data Matrix 42", BarcodeFormat::DataMatrix, "Data Matrix 42"},
        {7, "1234567", BarcodeFormat::EAN8, "12345670"},
        {8, "400638133393", BarcodeFormat::EAN13, "4006381333931"},
        {9, "12", BarcodeFormat::None, ""},
        {10, "12345", BarcodeFormat::None, ""},
        {11, "12345678", BarcodeFormat::ITF, "12345678"},
        {12, "1234567", BarcodeFormat::None, ""},
        {13, "1234567", BarcodeFormat::None, ""},
        {14, "12345", BarcodeFormat::MicroQRCode, "12345"},
        {15, "123456", BarcodeFormat::None, ""},
        {16, "Canvas PDF417", BarcodeFormat::PDF417, "Canvas PDF417"},
        {17, "Canvas QR 2026", BarcodeFormat::QRCode, "Canvas QR 2026"},
        {18, "SN34RD1A", BarcodeFormat::None, ""},
        {19, "Telepen", BarcodeFormat::None, ""},
        {20, "03600029145", BarcodeFormat::UPCA, "036000291452"},
        {21, "123456", BarcodeFormat::UPCE, "01234565"},
        {22, "12345", BarcodeFormat::None, ""},
        // The further sources of a new MaxiCode object follow the first one.
        {23, "MaxiCode mode 4, 0123456789", BarcodeFormat::MaxiCode,
         "MaxiCode mode 4, 0123456789" + GS + "United States" + GS + "012\x04",
         [](CBarcodeBase& o) { dynamic_cast<CBarcode_MaxiCode&>(o).mode = "4"; }},
    };
}

// Places all objects once, then for each resolution sets the module widths, prints into a fresh
// white cell and looks for each object where its box maps to in dots.
TEST(CanvasPrint, EveryKindAndSymbologyAt203And300Dpi) {
    Environment env;
    Board b(env);
    b.doc.paper_format.label_setting.label_width = 200.0;
    b.doc.paper_format.label_setting.label_height = 290.0;
    struct Placed {
        CDrawBase* object;
        Symbol symbol;
    };
    std::vector<Placed> placed;
    int cell = 0;
    for (const Symbol& s : symbols()) {
        // Three columns, 650 units apart, and rows 320 apart, at ten units to the millimetre. The
        // last of the 24 symbols, cell 23, lands at x 3860, y 4820; its row ends at 5140, above
        // the shapes, which start at 5200. A new symbology takes a ninth row and would run into
        // them.
        const int x = 2500 + 60 + (cell % 3) * 650, y = 2500 + 80 + (cell / 3) * 320;
        ++cell;
        CDrawBase* o = b.make_barcode(s.symbology, x, y, s.data);
        auto* c = dynamic_cast<CBarcodeBase*>(o);
        ASSERT_NE(c, nullptr) << s.symbology;
        c->readable_hidden = 1;
        c->bar_height_mm = 12.0;
        // Most rows have no adjustment, and calling an empty std::function throws.
        if (s.set) s.set(*c);
        // The symbol is copied because the table is a temporary that ends with this loop, while
        // the print loop below still needs it.
        placed.push_back({o, s});
    }
    CDrawBase* shapes[] = {b.make("line", 2560, 5260, 2900, 5300), b.make("rect", 2960, 5220, 3200, 5320),
                           b.make("ellipse", 3260, 5220, 3500, 5320), b.make("text", 3700, 5270, 0, 0),
                           b.make("image", 4000, 5200, 0, 0)};
    for (CDrawBase* s : shapes) ASSERT_NE(s, nullptr);

    for (int dpi : {203, 300}) {
        // Modules of whole printer dots, as the document's printer of that resolution snaps them.
        const int dots_1d = dpi == 203 ? 2 : 3;
        for (const Placed& p : placed) {
            auto* c = dynamic_cast<CBarcodeBase*>(p.object);
            const int t = p.symbol.symbology;
            if (t == 23) continue;
            // Two dots at 203 dpi give 2 * 25.4 / 203 = 0.250 mm, three at 300 dpi give 0.254 mm;
            // Data Matrix, Micro QR and QR get twice that. MaxiCode was skipped above and keeps
            // the width it was made with.
            c->narrow_width_mm = (t == 6 || t == 14 || t == 17 ? 2 * dots_1d : dots_1d) * 25.4 / dpi;
        }
        // Millimetres to dots, rounded: 200 by 290 mm is 1598 by 2318 dots at 203 dpi and 2362 by
        // 3425 at 300.
        const int w = static_cast<int>(200.0 / 25.4 * dpi + 0.5), h = static_cast<int>(290.0 / 25.4 * dpi + 0.5);
        QImage cell_image(w, h, QImage::Format_RGB32);
        cell_image.fill(0xFFFFFFFF);
        platform::CDC dc;
        dc.AttachImage(&cell_image, dpi);
        CPrint_ControlInfo info;
        info.flag = 1;
        EXPECT_EQ(b.canvas.print_objects(&b.view, &dc, &info, 2500, 2500, dpi, nullptr, nullptr), 0);
        dc.DeleteDC();

        auto dots = [&](CDrawBase* o) {
            // Printing leaves the object as it was: its measures for the new module width come
            // from a drawing at zoom 1.
            auto* c = dynamic_cast<CBarcodeBase*>(o);
            // Shapes give a null controller and skip the drawing. For a barcode only the measures
            // it leaves in the object matter, so a scratch image of 8 by 8 pixels is enough.
            if (std::unique_ptr<CCtrlBarcodeBase> ctrl = c ? CSymbologyControllers::create(c->type_index) : nullptr) {
                QImage scratch(8, 8, QImage::Format_RGB32);
                platform::CDC scratch_dc;
                scratch_dc.AttachImage(&scratch);
                ctrl->draw_barcode(&scratch_dc, c, 1.0);
                scratch_dc.DeleteDC();
            }
            CRect r;
            o->get_bounds(&r, 1.0, 0);
            r.NormalizeRect();
            // Takes off the label origin at 2500 and scales by 254 units to the inch: x 2560 at
            // 300 dpi is 60 / 254 * 300 = 70.9, cut to 70. The margin given to area absorbs the
            // lost fraction.
            auto d = [&](int v) { return static_cast<int>((v - 2500) / 254.0 * dpi); };
            return QRect(QPoint(d(r.left), d(r.top)), QPoint(d(r.right), d(r.bottom)));
        };
        for (const Placed& p : placed) {
            // Thirty dots, 2.54 mm at 300 dpi, keep a quiet zone round the symbol for the reader.
            const QImage gray = area(cell_image, dots(p.object), 30);
            if (p.symbol.format == BarcodeFormat::None) {
                EXPECT_GT(ink(gray), 50) << p.symbol.symbology << " at " << dpi;
                continue;
            }
            const bool pure = p.symbol.format == BarcodeFormat::MaxiCode;
            // A pure read expects an image of the symbol alone, so the MaxiCode is trimmed to its
            // dark bounds with no margin.
            const QImage input = pure ? dark_part(gray, 0) : gray;
            // Extended mode is on for symbology 2 only: its lower-case b and its "!" exist in Code
            // 39 only as character pairs, while symbology 3 must read as plain Code 39.
            EXPECT_EQ(read(input, p.symbol.format, pure, p.symbol.symbology == 2), p.symbol.expected)
                << "symbology " << p.symbol.symbology << " at " << dpi << " dpi";
        }
        for (CDrawBase* s : shapes) EXPECT_GT(ink(area(cell_image, dots(s), 2)), 10) << s->name << " at " << dpi;
    }
    // A message raised during either print fails the test and brings its own text into the report.
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
}

TEST(CanvasPrint, DeletedObjectsGiveNoInkAndPreviewEnds) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2900, 2800);
    r->set_deleted(1);
    // Saved after the deletion, so the comparison at the end covers just the printing and the end
    // of the preview.
    const std::string before = b.save();
    QImage cell(400, 400, QImage::Format_RGB32);
    cell.fill(0xFFFFFFFF);
    platform::CDC dc;
    dc.AttachImage(&cell, 300);
    CPrint_ControlInfo info;
    info.flag = 1;
    info.Add(CPrint_info());
    b.canvas.print_objects(&b.view, &dc, &info, 2500, 2500, 300, nullptr, nullptr);
    dc.DeleteDC();
    EXPECT_EQ(ink(cell.convertToFormat(QImage::Format_Grayscale8)), 0);
    b.canvas.end_print_preview(&b.view, CPrint_ControlInfo());
    EXPECT_EQ(b.save(), before);
}

TEST(CanvasPrint, DatabaseFieldsOfLiveObjectsOnly) {
    Environment env;
    Board b(env);
    // Starting at -1 shows that the call itself writes the 0 for an empty label.
    int uses = -1;
    EXPECT_EQ(b.canvas.uses_database_fields(&b.view, &uses), 0);
    EXPECT_EQ(uses, 0);
    CDrawBase* t = b.make("text", 2700, 2700, 0, 0);
    t->data_sources.sources.append(std::make_unique<CDataSource_DataBase>());
    b.canvas.uses_database_fields(&b.view, &uses);
    EXPECT_EQ(uses, 1);
    t->set_deleted(1);
    b.canvas.uses_database_fields(&b.view, &uses);
    EXPECT_EQ(uses, 0);
}

TEST(CanvasPrint, PictureExportWritesEveryLiveObjectAndReportsFailures) {
    Environment env;
    Board b(env);
    CDrawBase* o = b.make_barcode(17, 2700, 2700, "export me");
    // Nothing selected: the picture is the whole label all the same; a deleted object is left out.
    b.make_barcode(17, 2700, 3400, "deleted")->set_deleted(1);
    const std::string path = (env.home / "exportpicture.bmp").string();
    EXPECT_EQ(b.canvas.export_picture(&b.view, path), 0);
    QImage written(QString::fromStdString(path));
    ASSERT_FALSE(written.isNull());
    int tenths = 0;
    b.doc.paper_format.label_setting.get_width(&tenths);
    // The width comes in tenths of a millimetre: 1000 would be 100 mm, or 1181 dots at 300 dpi.
    EXPECT_EQ(written.width(), static_cast<int>(tenths / 10.0 / 25.4 * 300 + 0.5));
    // The whole picture goes to the reader, not a cut-out, so pure stays off and the code has to
    // be located first.
    EXPECT_EQ(read(written.convertToFormat(QImage::Format_Grayscale8), BarcodeFormat::QRCode, false, false),
              "export me");
    EXPECT_TRUE(env.messages.messages.empty());
    (void)o;

    // A folder that does not exist: the failure is reported, not swallowed.
    EXPECT_EQ(b.canvas.export_picture(&b.view, (env.home / "no" / "such" / "x.bmp").string()), 1);
    ASSERT_EQ(env.messages.messages.size(), 1u);
    // A printer without a resolution: reported too.
    b.doc.paper_format.printer.printer_name = "Nowhere";
    env.printers.default_name.clear();
    CCanvasView no_doc;
    EXPECT_EQ(b.canvas.export_picture(&no_doc, path), 1);
    // Messages add up over the test, so two means that this failure reported exactly one more.
    EXPECT_EQ(env.messages.messages.size(), 2u);
}

} // namespace
