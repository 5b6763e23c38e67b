// A symbol whose data is taken, then the same object with data its symbology refuses, drawn the
// four ways a barcode reaches a picture (the view, the print job's label renderer, the export's
// bitmap, Glyphcast): the refused data leaves the invalid mark alone, never the earlier symbol,
// which a reader would take for the refused record's data; Glyphcast tells its caller why.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/common/CanvasTestSupport.h"
#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/model/CDrawContext.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark {
namespace {

struct RefusedCase {
    const char* name;
    int type;
    std::string taken, refused;
    void (*setup)(CBarcodeBase&);
    ZXing::BarcodeFormat format;
    std::string read; // what a reader reads of the taken symbol
    // Glyphcast's key (null: none) and option string.
    const char* key;
    const char* special;
};

void mode4(CBarcodeBase& b) { static_cast<CBarcode_MaxiCode&>(b).mode = "4"; }
void mode5(CBarcodeBase& b) { static_cast<CBarcode_MaxiCode&>(b).mode = "5"; }
void fixed_10x10(CBarcodeBase& b) {
    auto& o = static_cast<CBarcode_DataMatrix&>(b);
    o.shape = CBarcode_DataMatrix::kFixed, o.layout.fixed_columns = o.layout.fixed_rows = 10;
}

// The dark part of a picture read as the symbol alone (MaxiCode) or with a quiet zone.
std::string read_symbol(const QImage& image, const RefusedCase& c) {
    glyphtest::DecodeOptions options;
    options.pure = c.format == ZXing::BarcodeFormat::MaxiCode;
    return glyphtest::decode(image, c.format, options);
}

bool drawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
    return false;
}

TEST(RefusedSymbols, RefusedDataLeavesNoSymbolOfTheDataBefore) {
    const std::string refused_maxi = "say \"hi\"";
    const RefusedCase cases[] = {
        {"MaxiCode mode 4", symbology::kMaxiCode, "WORLD", refused_maxi, mode4, ZXing::BarcodeFormat::MaxiCode,
         "WORLD\x04", "u", "4"},
        {"MaxiCode mode 5", symbology::kMaxiCode, "WORLD", refused_maxi, mode5, ZXing::BarcodeFormat::MaxiCode,
         "WORLD\x04", "u", "5"},
        {"Data Matrix 10 x 10", symbology::kDataMatrix, "12", "does not fit ten by ten", fixed_10x10,
         ZXing::BarcodeFormat::DataMatrix, "12", "W1c", "010010"},
        {"PDF417", symbology::kPdf417, "PDF ok", std::string(3001, '1'), nullptr, ZXing::BarcodeFormat::PDF417,
         "PDF ok", nullptr, nullptr},
        {"QR Code", symbology::kQrCode, "QR ok", std::string(8000, 'A'), nullptr, ZXing::BarcodeFormat::QRCode, "QR ok",
         "QrCode", "0M00"},
        {"Micro QR Code", symbology::kMicroQr, "12345", std::string(36, '7'), nullptr,
         ZXing::BarcodeFormat::MicroQRCode, "12345", "MicroQr", "0L00"},
    };
    canvastest::Environment env;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        canvastest::Board board(env);
        board.doc.paper_format.label_setting.label_width = 200.0;
        board.doc.paper_format.label_setting.label_height = 200.0;
        board.screen = QImage(2000, 2000, QImage::Format_RGB32);
        board.dc.AttachImage(&board.screen);
        board.dc.SetViewportOrg(-2000, -2000);
        board.view.client_rect = platform::CRect(2000, 2000, 4000, 4000);
        constexpr int kAt = 2700;
        auto* b = dynamic_cast<CBarcodeBase*>(board.make_barcode(c.type, kAt, kAt, c.taken));
        ASSERT_NE(b, nullptr);
        while (b->data_sources.get_count() > 1) b->data_sources.remove_at(b->data_sources.get_count() - 1);
        if (c.setup) c.setup(*b);
        b->selected = 0;
        // The view's part of the screen about the symbol; the print job's and the export's
        // pictures of the same part; the print job's renderer kept from label to label.
        const QRect about(kAt - 2000 - 40, kAt - 2000 - 40, 720, 720);
        const platform::CPoint corner(kAt - 100, kAt - 100);
        QImage printed(1000, 1000, QImage::Format_RGB32), exported(700, 700, QImage::Format_RGB32);
        CLabelRender render(&CSymbologyControllers::drawer);
        const auto view = [&] {
            board.screen.fill(0xFFFFFFFF);
            board.paint();
            return board.screen.copy(about);
        };
        const auto print = [&] {
            printed.fill(0xFFFFFFFF);
            platform::CDC dc;
            dc.AttachImage(&printed, 300);
            render.render_object(CDrawContext::device(&dc, 1.0, corner, 300), *b, CLabelRender::Use::print);
            dc.DeleteDC();
            return printed;
        };
        const auto exporting = [&] {
            exported.fill(0xFFFFFFFF);
            platform::CDC dc;
            dc.AttachImage(&exported, 203);
            writers::paint_for_export(&dc, b, corner, 203);
            dc.DeleteDC();
            return exported;
        };
        const auto glyphcast_drawn = [&](const std::string& data) {
            glyphcast::_s_displaybarcode_param r = glyphtest::record(c.key, data, c.special);
            r.NarrowBarWidth = "3";
            return glyphtest::draw(r);
        };
        const auto glyphcast = [&](const std::string& data) { return glyphcast_drawn(data).image; };

        EXPECT_EQ(read_symbol(view(), c), c.read) << "view";
        EXPECT_EQ(read_symbol(print(), c), c.read) << "print";
        EXPECT_EQ(read_symbol(exporting(), c), c.read) << "export";
        if (c.key) {
            EXPECT_EQ(read_symbol(glyphcast(c.taken), c), c.read) << "glyphcast";
        }
        ASSERT_TRUE(env.texts().empty()) << env.texts().front();

        // The refused data: the export first, from the layout the view last drew.
        b->data_sources.set_value_at(0, c.refused);
        for (const auto& [path, image] :
             {std::pair<const char*, QImage>{"export", exporting()}, {"view", view()}, {"print", print()}}) {
            EXPECT_EQ(read_symbol(image, c), "<none>") << path;
            EXPECT_TRUE(drawn(image)) << path << ": no invalid mark";
        }
        EXPECT_EQ(b->layout.valid, 0);
        EXPECT_TRUE(env.texts().empty());
        if (!c.key) continue;
        // Glyphcast tells its caller which symbology refused the data and why, and shows nothing.
        const glyphtest::Drawn refused = glyphcast_drawn(c.refused);
        EXPECT_EQ(read_symbol(refused.image, c), "<none>") << "glyphcast";
        EXPECT_TRUE(drawn(refused.image)) << "glyphcast: no invalid mark";
        EXPECT_EQ(refused.result, glyphcast::kRefused);
        EXPECT_EQ(refused.refusal.symbology, symbology::name(c.type));
        EXPECT_FALSE(refused.refusal.reason.empty());
        EXPECT_TRUE(env.texts().empty()) << "glyphcast: " << env.texts().front();
    }
}

// Code 39 (not full ASCII) of lower-case letters is one symbol on every path (the view, the
// print job's renderer, the export's bitmap, Glyphcast's "CODE39"): each letter the "0" of a
// character the symbology lacks. Glyphcast had only "a", full ASCII, which drew "+A+B+C".
TEST(OneSymbolOnEveryPath, Code39OfLowerCaseLetters) {
    canvastest::Environment env;
    canvastest::Board board(env);
    board.doc.paper_format.label_setting.label_width = 200.0;
    board.doc.paper_format.label_setting.label_height = 200.0;
    board.screen = QImage(2000, 2000, QImage::Format_RGB32);
    board.dc.AttachImage(&board.screen);
    board.dc.SetViewportOrg(-2000, -2000);
    board.view.client_rect = platform::CRect(2000, 2000, 4000, 4000);
    constexpr int kAt = 2700;
    auto* b = dynamic_cast<CBarcodeBase*>(board.make_barcode(symbology::kCode39, kAt, kAt, "abc"));
    ASSERT_NE(b, nullptr);
    b->selected = 0;
    b->narrow_width_mm = 0.34;
    board.screen.fill(0xFFFFFFFF);
    board.paint();
    const platform::CPoint corner(kAt - 100, kAt - 100);
    QImage printed(1000, 1000, QImage::Format_RGB32), exported(700, 700, QImage::Format_RGB32);
    printed.fill(0xFFFFFFFF), exported.fill(0xFFFFFFFF);
    {
        CLabelRender render(&CSymbologyControllers::drawer);
        platform::CDC dc;
        dc.AttachImage(&printed, 300);
        render.render_object(CDrawContext::device(&dc, 1.0, corner, 300), *b, CLabelRender::Use::print);
        dc.DeleteDC();
    }
    {
        platform::CDC dc;
        dc.AttachImage(&exported, 203);
        writers::paint_for_export(&dc, b, corner, 203);
        dc.DeleteDC();
    }
    glyphcast::_s_displaybarcode_param r = glyphtest::record("CODE39", "abc", "**00U");
    const glyphtest::Drawn glyphcast = glyphtest::draw(r);
    EXPECT_EQ(glyphcast.result, 0);
    const std::pair<const char*, QImage> paths[] = {{"view", board.screen.copy(kAt - 2040, kAt - 2040, 720, 720)},
                                                    {"print", printed},
                                                    {"export", exported},
                                                    {"glyphcast", glyphcast.image}};
    for (const auto& [path, image] : paths) {
        EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::Code39), "000") << path;
        EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::Code39, {.code39_extended = true}), "000") << path;
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

} // namespace
} // namespace zelmark
