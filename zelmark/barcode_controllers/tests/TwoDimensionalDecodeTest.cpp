// The two-dimensional symbologies drawn through their controllers on screen and in printer dots,
// upright and turned by 90, 180 and 270 degrees, and read back by ZXing; MaxiCode read upright,
// its turned drawings compared module by module with the upright symbol.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>
#include <functional>
#include <set>

#include "platform/text/Text.h"
#include "tests/common/ControllerTestSupport.h"
#include "tests/common/SymbolContent.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Maxi.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MicroQr.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"
#include "zelmark/model/CDataSource_ScreenData.h"

using namespace zelmark;
using ctrltest::Canvas;
using ZXing::BarcodeFormat;

namespace {

struct Read {
    bool ok = false;
    std::string bytes;
    std::string text;
    int orientation = 0;
    bool mirrored = false;
    testsupport::SymbolContent content;
};

// The drawn area with a light margin round it (the readers look for a symbol from the middle).
QImage cropped(const QImage& image, int margin) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return image;
    QImage out(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.scanLine(y - top + margin)[x - left + margin] = qGray(image.pixel(x, y));
    return out;
}

Read read(const QImage& image, BarcodeFormat format, bool pure = false) {
    const QImage gray = cropped(image, pure ? 0 : 30);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setIsPure(pure);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Read out;
    out.ok = r.isValid();
    if (!out.ok) return out;
    out.bytes.assign(r.bytes().begin(), r.bytes().end());
    out.content = testsupport::symbol_content(r);
    out.text = r.text();
    out.orientation = r.orientation();
    out.mirrored = r.isMirrored();
    return out;
}

struct Symbol {
    std::unique_ptr<CCtrlBarcodeBase> controller;
    std::unique_ptr<CBarcodeBase> object;
};

template <class C, class O> Symbol make(const std::string& data, std::function<void(O&)> set = {}) {
    Symbol s{std::make_unique<C>(), nullptr};
    auto o = ctrltest::new_object<O>(*s.controller, data, 60, 60);
    if (set) set(*o);
    s.object = std::move(o);
    return s;
}

struct Case {
    std::string what;
    std::function<Symbol()> make;
    BarcodeFormat format;
    std::string text;
};

std::vector<Case> matrix_cases() {
    auto pdf = [](std::string what, std::string text, std::function<void(CBarcode_Pdf417&)> set) {
        return Case{"PDF417 " + what, [=] { return make<CCtrlBarcode_CodePdf417, CBarcode_Pdf417>(text, set); },
                    BarcodeFormat::PDF417, text};
    };
    auto fixed = [](int columns, int level, bool truncated = false) {
        return [=](CBarcode_Pdf417& o) {
            o.auto_columns = 0, o.columns() = columns;
            o.auto_level = 0, o.security_level() = level;
            o.truncated = truncated;
        };
    };
    auto qr = [](const char* level_name, int level, std::string text) {
        return Case{
            std::string("QR ") + level_name,
            [=] { return make<CCtrlBarcode_QrCode, CBarcode_QrCode>(text, [=](auto& o) { o.error_level = level; }); },
            BarcodeFormat::QRCode, text};
    };
    auto micro = [](std::string version, int level, std::string text) {
        return Case{"Micro QR " + version,
                    [=] {
                        return make<CCtrlBarcode_MicroQr, CBarcode_MicroQrCode>(
                            text, [=](auto& o) { o.error_level = level; });
                    },
                    BarcodeFormat::MicroQRCode, text};
    };
    auto dm = [](std::string what, std::string text, int shape, int columns, int rows) {
        return Case{"Data Matrix " + what,
                    [=] {
                        return make<CCtrlBarcode_DataMatrix, CBarcode_DataMatrix>(text, [=](auto& o) {
                            o.shape = shape, o.layout.fixed_columns = columns, o.layout.fixed_rows = rows;
                            o.narrow_width_mm = 0.38;
                        });
                    },
                    BarcodeFormat::DataMatrix, text};
    };
    return {
        pdf("automatic", "12345678", {}),
        pdf("level 0, 3 columns, text", "Hello, World! aBc;<>", fixed(3, 0)),
        pdf("level 5, 6 columns, digits", "01234567890123456789012345678901234567890123456789", fixed(6, 5)),
        pdf("level 7, 10 columns", "Level seven", fixed(10, 7)),
        pdf("level 8, 8 columns", "Level eight", fixed(8, 8)),
        pdf("truncated", "Truncated 42", fixed(4, 2, true)),
        pdf("bytes, Chinese", "中文条码测试 A", {}),
        qr("L", 1, "QR level L 01234567"),
        qr("M", 0, "12345678"),
        qr("Q", 3, "Quality Q: https://example.com/?q=1"),
        qr("H", 2, "高 H 纠错"),
        micro("M1", 1, "12345"),
        micro("M2", 0, "ABC12"),
        micro("M3", 1, "micro qr"),
        micro("M4", 3, "MICRO Q"),
        dm("automatic square", "Data Matrix 0123456789", CBarcode_DataMatrix::kAutoSquare, 0, 0),
        dm("automatic rectangle", "Rect 42", CBarcode_DataMatrix::kAutoRectangle, 0, 0),
        dm("fixed 16 x 36", "Fixed size", CBarcode_DataMatrix::kFixed, 36, 16),
    };
}

constexpr int kRotations[4] = {0, 90, 180, 270};

} // namespace

TEST(TwoDimensionalDecode, OnScreenAndInPrinterDotsAtEachRotation) {
    testsupport::RecordingMessages messages;
    for (const Case& c : matrix_cases()) {
        const std::string expected = platform::text::utf8_to_cp936(c.text);
        QImage upright;
        for (int rotation : kRotations) {
            for (int mode = 0; mode < 3; ++mode) {
                Symbol s = c.make();
                s.object->rotation_degrees = rotation;
                Canvas canvas(1100, 1100);
                const char* how = mode == 0 ? "screen" : mode == 1 ? "preview 300 dpi" : "print 203 dpi";
                if (mode == 0) s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
                else if (mode == 1)
                    EXPECT_EQ(s.controller->draw_object_preview(&canvas.dc, s.object.get(), {0, 0}, 1.0, 300), 0);
                else
                    EXPECT_EQ(
                        s.controller->draw_object_print(&canvas.dc, s.object.get(), {0, 0}, 1.0, 203, nullptr, nullptr),
                        0);
                const Read r = read(canvas.image, c.format);
                ASSERT_TRUE(r.ok) << c.what << " at " << rotation << ", " << how;
                EXPECT_EQ(r.bytes, expected) << c.what << " at " << rotation << ", " << how;
                EXPECT_FALSE(r.mirrored) << c.what;
                // Turned counter-clockwise on the page, as the reader sees it (the readers of the
                // other symbologies report no reliable orientation).
                if (c.format == BarcodeFormat::QRCode || c.format == BarcodeFormat::MicroQRCode) {
                    EXPECT_EQ((r.orientation + 360 + rotation) % 360, 0) << c.what;
                }
                if (mode == 0) {
                    // On screen the turned symbol is the upright one turned, pixel for pixel.
                    const QImage drawn = cropped(canvas.image, 0);
                    if (rotation == 0) upright = drawn;
                    else
                        EXPECT_EQ(drawn, upright.transformed(QTransform().rotate(-rotation)))
                            << c.what << " at " << rotation;
                }
                EXPECT_EQ(s.object->layout.valid, 1) << c.what;
                EXPECT_EQ(s.object->layout.origin.x, 60);
            }
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

namespace {

struct MaxiCase {
    const char* mode;
    std::vector<std::string> sources;
    std::string text; // what ZXing reads
};

std::vector<MaxiCase> maxi_cases() {
    const std::string GS = "\x1d";
    return {
        {"2",
         {"152382802", "840", "1", "Hello", "World"},
         "152382802" + GS + "840" + GS + "001" + GS + "Hello" + GS + "World\x04"},
        {"3", {"B1050", "056", "999", "ABC"}, "B1050 " + GS + "056" + GS + "999" + GS + "ABC\x04"},
        {"4", {"MaxiCode mode 4, 0123456789", "end"}, "MaxiCode mode 4, 0123456789" + GS + "end\x04"},
    };
}

std::unique_ptr<CBarcode_MaxiCode> maxi_object(CCtrlBarcode_Maxi& controller, const MaxiCase& c, int rotation) {
    auto o = std::make_unique<CBarcode_MaxiCode>();
    controller.init_new_barcode(o.get(), nullptr, 60, 60, 1.0);
    o->data_sources.remove_all();
    for (const std::string& text : c.sources) {
        auto s = std::make_unique<CDataSource_ScreenData>();
        s->set_value(text);
        o->data_sources.sources.append(std::move(s));
    }
    o->mode = c.mode;
    o->rotation_degrees = rotation;
    return o;
}

} // namespace

TEST(TwoDimensionalDecode, MaxiCodeModesUprightAndTurned) {
    testsupport::RecordingMessages messages;
    CCtrlBarcode_Maxi controller;
    const double zoom = 2.0;
    for (const MaxiCase& c : maxi_cases()) {
        auto upright = maxi_object(controller, c, 0);
        Canvas screen(800, 800);
        controller.draw_barcode(&screen.dc, upright.get(), zoom);
        ASSERT_EQ(upright->layout.valid, 1) << c.mode << ": " << upright->layout.error_text;
        const Read r = read(screen.image, BarcodeFormat::MaxiCode, true);
        ASSERT_TRUE(r.ok) << "mode " << c.mode;
        EXPECT_EQ(r.text, c.text) << "mode " << c.mode;
        for (int dpi : {203, 300}) {
            Canvas dots(800, 800);
            EXPECT_EQ(controller.draw_object_preview(&dots.dc, upright.get(), {0, 0}, 1.0, dpi), 0);
            EXPECT_EQ(read(dots.image, BarcodeFormat::MaxiCode, true).text, c.text) << "mode " << c.mode << " " << dpi;
        }

        // The turned symbols: each dark hexagon where its upright centre lands turned about the
        // symbol's centre, counter-clockwise for 90; the light modules' places stay light.
        std::set<std::pair<int, int>> dark;
        for (int k = 0; k + 1 < upright->layout.maxi.point_count; ++k)
            dark.insert({upright->layout.maxi.xs[k], upright->layout.maxi.ys[k]});
        const CMaxiPoint eye = CMaxiCodeEncoder::bullseye_point();
        for (int rotation : {90, 180, 270}) {
            auto turned = maxi_object(controller, c, rotation);
            Canvas canvas(800, 800);
            controller.draw_barcode(&canvas.dc, turned.get(), zoom);
            int checked = 0;
            for (int row = 0; row < CMaxiCodeEncoder::kRows; ++row)
                for (int column = 0; column < CMaxiCodeEncoder::kColumns; ++column) {
                    const CMaxiPoint p = CMaxiCodeEncoder::module_point(row, column);
                    const int dx = p.x - 145, dy = p.y - 145;
                    if ((p.x - eye.x) * (p.x - eye.x) + (p.y - eye.y) * (p.y - eye.y) < 50 * 50) continue;
                    int tx = 0, ty = 0; // the module's point turned
                    if (rotation == 90) tx = 145 + dy, ty = 145 - dx;
                    if (rotation == 180) tx = 145 - dx, ty = 145 - dy;
                    if (rotation == 270) tx = 145 - dy, ty = 145 + dx;
                    const int x = static_cast<int>(120 + (tx + 5) * 0.88 * zoom);
                    const int y = static_cast<int>(120 + (ty + 5.5) * 0.88 * zoom);
                    EXPECT_EQ(canvas.dark(x, y), dark.count({p.x, p.y}) == 1)
                        << "mode " << c.mode << " at " << rotation << ": row " << row << ", column " << column;
                    ++checked;
                }
            EXPECT_GT(checked, 800);
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// A new MaxiCode keeps its default country text "United States" and encodes it as the country's
// ISO 3166 number: the symbol reads upright with 840 in the country field.
TEST(TwoDimensionalDecode, NewMaxiCodeWithItsDefaultCountryName) {
    testsupport::RecordingMessages messages;
    CCtrlBarcode_Maxi controller;
    CBarcode_MaxiCode o;
    controller.init_new_barcode(&o, nullptr, 60, 60, 1.0);
    Canvas screen(800, 800);
    controller.draw_barcode(&screen.dc, &o, 2.0);
    ASSERT_EQ(o.layout.valid, 1) << o.layout.error_text;
    EXPECT_EQ(o.data_sources.get_text(), "12345678United States012");
    const Read r = read(screen.image, BarcodeFormat::MaxiCode, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text.substr(0, 16), "12345678\x1d"
                                    "840\x1d"
                                    "012");
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// Texts of every character set, drawn on screen and printed at 203 dpi: each symbol says which set
// its bytes are (ECI 29 for code-page-936 bytes of GB 2312, ECI 26 for UTF-8, none for ASCII and,
// in MaxiCode, Latin-1) and reads back byte for byte.
TEST(TwoDimensionalDecode, TextsReadBackWithTheirCharacterSet) {
    testsupport::RecordingMessages messages;
    struct Kind {
        const char* what;
        std::function<Symbol(const std::string&)> make;
        BarcodeFormat format;
    };
    const Kind kinds[] = {
        {"QR Code", [](const std::string& t) { return make<CCtrlBarcode_QrCode, CBarcode_QrCode>(t); },
         BarcodeFormat::QRCode},
        {"Data Matrix",
         [](const std::string& t) {
             return make<CCtrlBarcode_DataMatrix, CBarcode_DataMatrix>(t, [](auto& o) { o.narrow_width_mm = 0.38; });
         },
         BarcodeFormat::DataMatrix},
        {"PDF417", [](const std::string& t) { return make<CCtrlBarcode_CodePdf417, CBarcode_Pdf417>(t); },
         BarcodeFormat::PDF417},
    };
    for (const Kind& k : kinds)
        for (const testsupport::CharsetRow& row : testsupport::charset_rows()) {
            for (bool print : {false, true}) {
                const std::string what = std::string(k.what) + (print ? " printed: " : " on screen: ") + row.text;
                Symbol s = k.make(row.text);
                Canvas canvas(1100, 1100);
                if (print)
                    ASSERT_EQ(
                        s.controller->draw_object_print(&canvas.dc, s.object.get(), {0, 0}, 1.0, 203, nullptr, nullptr),
                        0);
                else s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
                const Read r = read(canvas.image, k.format);
                ASSERT_TRUE(r.ok) << what;
                EXPECT_EQ(s.object->layout.valid, 1) << what;
                EXPECT_EQ(r.content.eci, row.eci) << what;
                EXPECT_EQ(r.content.bytes, testsupport::charset_bytes(row)) << what;
                EXPECT_EQ(testsupport::content_text(r.content), row.text) << what;
            }
        }
    // MaxiCode's secondary message (mode 4), which ends with EOT; Latin-1 goes with no ECI.
    for (const testsupport::CharsetRow& any : testsupport::charset_rows()) {
        const testsupport::CharsetRow row = testsupport::maxicode_row(any);
        CCtrlBarcode_Maxi controller;
        auto o = maxi_object(controller, MaxiCase{"4", {row.text}, ""}, 0);
        Canvas screen(800, 800);
        controller.draw_barcode(&screen.dc, o.get(), 2.0);
        ASSERT_EQ(o->layout.valid, 1) << row.text << ": " << o->layout.error_text;
        const Read r = read(screen.image, BarcodeFormat::MaxiCode, true);
        ASSERT_TRUE(r.ok) << "MaxiCode: " << row.text;
        EXPECT_EQ(r.content.eci, row.eci) << "MaxiCode: " << row.text;
        EXPECT_EQ(r.content.bytes, testsupport::charset_bytes(row) + "\x04") << "MaxiCode: " << row.text;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// A PDF417 of control characters and DEL, drawn on screen and printed at 203 dpi, reads back byte
// for byte: a shipping message keeps its record and group separators.
TEST(TwoDimensionalDecode, Pdf417KeepsEveryByte) {
    testsupport::RecordingMessages messages;
    const std::string texts[] = {std::string("[)>\x1e") + "01\x1d" + "0246290\x1d" + "840\x1d" + "01\x1d" + "56227485",
                                 "123\x1d", "\r\r\r\r\x08\r", "ABCDEF1234567890123\x7f\x7f\x7f\x7fVWXYZ",
                                 "\x7f\x7f\x7f\x7f\x7f"};
    for (const std::string& text : texts)
        for (bool print : {false, true}) {
            Symbol s = make<CCtrlBarcode_CodePdf417, CBarcode_Pdf417>(text);
            Canvas canvas(1100, 1100);
            if (print)
                ASSERT_EQ(
                    s.controller->draw_object_print(&canvas.dc, s.object.get(), {0, 0}, 1.0, 203, nullptr, nullptr), 0);
            else s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
            const Read r = read(canvas.image, BarcodeFormat::PDF417);
            ASSERT_TRUE(r.ok) << testing::PrintToString(text);
            EXPECT_EQ(r.content.eci, -1);
            EXPECT_EQ(r.content.bytes, text) << (print ? "printed" : "on screen");
        }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}
