// Each 2-D encoder says which character set its bytes are: plain ASCII with no ECI, a text wholly
// in GB 2312 as its code-page-936 bytes behind ECI 29, any other text as UTF-8 under ECI 26;
// MaxiCode, whose default set is ISO 8859-1, carries a text wholly in Latin-1 with no ECI. ZXing
// reads every symbol back byte for byte, and its text is the symbol's text. Micro QR carries no
// ECI: its code-page-936 bytes stay bare.
#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"

#include "SymbolRender.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zelmark;
using ZXing::BarcodeFormat;

namespace {

struct EciKind {
    const char* what;
    BarcodeFormat format;
    std::function<QImage(const std::string&)> draw; // null image when the encoder fails
    bool pure = false;
    bool latin1_default = false;
};

QImage eci_matrix_image(const std::optional<CModuleMatrix>& m, int module, int row_height) {
    return m ? testrender::render_matrix(*m, module, row_height, 4) : QImage();
}

const EciKind kEciKinds[] = {
    {"QR Code", BarcodeFormat::QRCode,
     [](const std::string& t) {
         CQRCodeEncoder e;
         return eci_matrix_image(e.GetQrcodeResult(t, CQRCodeEncoder::kLevelM), 4, 1);
     }},
    {"Data Matrix", BarcodeFormat::DataMatrix,
     [](const std::string& t) {
         CDataMatrixEncoder e;
         return eci_matrix_image(e.GetDataMatrixEcc200Result(t, 0, 0, true), 4, 1);
     }},
    {"PDF417", BarcodeFormat::PDF417,
     [](const std::string& t) {
         CPdf417Encoder e;
         auto s = e.encode(t, CPdf417Settings{});
         return s ? testrender::render_matrix(s->matrix, 2, 3, 2) : QImage();
     }},
    {"MaxiCode", BarcodeFormat::MaxiCode,
     [](const std::string& t) {
         CMaxiMessage message;
         message.mode = "4";
         message.secondary_message = t;
         CMaxiCodeEncoder e;
         auto points = e.encode_message(message);
         return points ? testrender::render_maxicode(*points, 2) : QImage();
     },
     true, true},
};

} // namespace

TEST(SymbolEci, EachSymbolSaysWhatItsBytesAre) {
    for (const EciKind& k : kEciKinds)
        for (const testsupport::CharsetRow& any : testsupport::charset_rows()) {
            const testsupport::CharsetRow row = k.latin1_default ? testsupport::maxicode_row(any) : any;
            const QImage image = k.draw(row.text);
            ASSERT_FALSE(image.isNull()) << k.what << ": " << row.text;
            const testrender::Decoded d = testrender::decode(image, k.format, k.pure);
            ASSERT_TRUE(d.ok) << k.what << ": " << row.text;
            EXPECT_EQ(d.content.eci, row.eci) << k.what << ": " << row.text;
            EXPECT_EQ(d.content.bytes, testsupport::charset_bytes(row)) << k.what << ": " << row.text;
            EXPECT_EQ(testsupport::content_text(d.content), row.text) << k.what;
        }
}

TEST(SymbolEci, MicroQrKeepsBareCodePage936Bytes) {
    for (const std::string text : {"\u5317\u4eac", "M\u00fcller", "AB12"}) {
        CQRCodeEncoder e;
        const auto m = e.GetMicroQrResult(text, CQRCodeEncoder::kLevelL);
        ASSERT_TRUE(m) << text << ": " << e.error_text();
        const testrender::Decoded d =
            testrender::decode(testrender::render_matrix(*m, 4, 1, 4), BarcodeFormat::MicroQRCode);
        ASSERT_TRUE(d.ok) << text;
        EXPECT_EQ(d.content.eci, -1) << text;
        EXPECT_EQ(d.content.bytes, platform::text::utf8_to_cp936(text)) << text;
    }
}

// Peers' mixed-set MaxiCodes (mode 4): Latin-1 letters and signs among ASCII fill the symbol
// through its code sets, with no ECI; the same text under ECI 26 would not fit.
TEST(SymbolEci, MaxiCodeTakesLatin1InItsCodeSets) {
    for (const std::string text :
         {"ABCDE12abcde1\u00c0\u00c1\u00c2\u00c3\u00a2\u00a3\u00a4\u00a51\u00e0\u00e1\u00e2\u00e3abcde123A12345",
          "ABCDE12abcde1\u00c0\u00c1\u00c2\u00c3\u00a2\u00a3\u00a4\u00a51\u00e0\u00e1\u00e2\u00e3abcde123A123456789"
          "\u00e0\u00e1\u00e2\u00e3\u00a2\u00a3\u00a4\u00a5abc"}) {
        CMaxiMessage message;
        message.mode = "4";
        message.secondary_message = text;
        CMaxiCodeEncoder e;
        const auto points = e.encode_message(message);
        ASSERT_TRUE(points) << text << ": " << e.GetErrorMessage();
        const testrender::Decoded d =
            testrender::decode(testrender::render_maxicode(*points, 2), BarcodeFormat::MaxiCode, true);
        ASSERT_TRUE(d.ok) << text;
        EXPECT_EQ(d.content.eci, -1) << text;
        EXPECT_EQ(d.content.bytes, QString::fromStdString(text).toLatin1().toStdString()) << text;
        EXPECT_EQ(testsupport::content_text(d.content), text);
    }
}
