/*
 * Turns a ZXing result into bytes, text and an ECI number, and supplies texts with the ECI and
 * bytes expected of their symbols. An image goes through read_content, which crops the dark part
 * and decodes it, then through symbol_content, which unpacks the result. charset_bytes gives the
 * bytes to compare with, for a row as it stands or one that maxicode_row has adapted.
 */
#include "tests/common/SymbolContent.h"

#include "platform/text/Text.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>

namespace testsupport {

SymbolContent symbol_content(const ZXing::Result& result) {
    SymbolContent out;
    out.ok = result.isValid();
    if (!out.ok) return out;
    out.bytes.assign(result.bytes().begin(), result.bytes().end());
    out.text = result.text();
    // The ECI protocol's form: the symbology identifier ("]Q2"), then the data with each ECI as a
    // backslash and six digits and each backslash of the data doubled.
    const ZXing::ByteArray protocol = result.bytesECI();
    const std::string s(protocol.begin(), protocol.end());
    // The identifier fills indexes 0 to 2, so a leading ECI has its backslash at 3 and its digits
    // at 4 to 9: "]Q2\000029" gives 29. A backslash at 4 as well is a doubled one of the data, and
    // eci stays -1.
    if (s.size() >= 10 && s[3] == '\\' && s[4] != '\\') out.eci = platform::text::to_int(s.substr(4, 6));
    return out;
}

SymbolContent read_content(const QImage& image, ZXing::BarcodeFormat format, bool pure) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The box starts inside out, so the first dark pixel sets all four sides; right still at -1
    // after the scan means there was none.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            if (gray.constScanLine(y)[x] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    const int margin = pure ? 0 : 20;
    QImage part(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin, QImage::Format_Grayscale8);
    part.fill(255);
    for (int y = top; y <= bottom; ++y)
        std::copy(gray.constScanLine(y) + left, gray.constScanLine(y) + right + 1,
                  part.scanLine(y - top + margin) + margin);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setIsPure(pure);
    // QImage pads its scan lines to four bytes, so the stride is passed along with the width.
    return symbol_content(
        ZXing::ReadBarcode(ZXing::ImageView(part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum,
                                            static_cast<int>(part.bytesPerLine())),
                           hints));
}

const std::vector<CharsetRow>& charset_rows() {
    static const std::vector<CharsetRow> rows = {
        {"Caf\u00e9 d\u00e9j\u00e0 vu", 29},
        {"M\u00fcller", 29},
        {"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432", 29},
        {"\u5317\u4eac", 29},
        {"\u738b\u5586 \u6731\u9555\u57fa", 26},
        {"Plain ASCII 0123\\45", -1},
        {"Zo\u00eb \u00c5ngstr\u00f6m", 26},
        {"\u20ac 5", 26},
        {"Rocket \U0001F680 \u5317\u4eac", 26},
    };
    return rows;
}

CharsetRow maxicode_row(const CharsetRow& row) {
    const QString text = QString::fromStdString(row.text);
    // A character beyond U+FFFF is two surrogates here, both above 0xFF, so it fails the test too.
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    return latin1 ? CharsetRow{row.text, -1} : row;
}

std::string charset_bytes(const CharsetRow& row) {
    if (row.eci == 29) return platform::text::utf8_to_cp936(row.text);
    if (row.eci == -1) return QString::fromStdString(row.text).toLatin1().toStdString();
    return row.text;
}

} // namespace testsupport
