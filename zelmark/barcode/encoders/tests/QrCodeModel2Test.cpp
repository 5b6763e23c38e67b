// Our byte-mode QR Code encoder against libqrencode, module for module: every version at every
// level with the lengths where the version changes, texts of every kind that stay one byte-mode
// segment, the splitting rule at its edges, data with NUL bytes, and what does not fit.
#include <gtest/gtest.h>

#include <map>
#include <qrencode.h>
#include <random>
#include <string>

#include "zelmark/barcode/encoders/CQRCodeEncoder.h"
#include "zelmark/barcode/encoders/QrCodeModel2.h"

using namespace zelmark;

namespace {

constexpr int kLevels[4] = {CQRCodeEncoder::kLevelL, CQRCodeEncoder::kLevelM, CQRCodeEncoder::kLevelQ,
                            CQRCodeEncoder::kLevelH};

QRecLevel library_level(int level) {
    switch (level) {
    case CQRCodeEncoder::kLevelL: return QR_ECLEVEL_L;
    case CQRCodeEncoder::kLevelM: return QR_ECLEVEL_M;
    case CQRCodeEncoder::kLevelQ: return QR_ECLEVEL_Q;
    default: return QR_ECLEVEL_H;
    }
}

// libqrencode's symbol as the program asked it for before: the string split with the byte-mode
// hint, data with NUL bytes as one byte-mode segment. Empty when it fails.
std::optional<CModuleMatrix> libqrencode(const std::string& bytes, int level) {
    QRcode* q = bytes.find('\0') != std::string::npos
                    ? QRcode_encodeData(static_cast<int>(bytes.size()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), 0, library_level(level))
                    : QRcode_encodeString(bytes.c_str(), 0, library_level(level), QR_MODE_8, 1);
    if (!q) return std::nullopt;
    CModuleMatrix m(q->width, q->width);
    for (int y = 0; y < q->width; ++y)
        for (int x = 0; x < q->width; ++x) m.set(y, x, q->data[y * q->width + x] & 1);
    QRcode_free(q);
    return m;
}

std::string picture(const CModuleMatrix& m) {
    std::string out;
    for (int y = 0; y < m.rows(); ++y) {
        for (int x = 0; x < m.columns(); ++x) out += m.at(y, x) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// A text of `length` bytes of every kind (letters, digits, punctuation, bytes above 127) that
// stays one byte-mode segment.
std::string byte_text(std::size_t length, std::mt19937& rng) {
    std::string s;
    int run = 0, digits = 0;
    while (s.size() < length) {
        auto c = static_cast<unsigned char>(rng() % 8 == 0 ? 0x80 + rng() % 128 : 32 + rng() % 95);
        const bool digit = c >= '0' && c <= '9';
        const bool alnum =
            digit || (c >= 'A' && c <= 'Z') || std::string_view(" $%*+-./:").find(char(c)) != std::string_view::npos;
        if (alnum && (run + 1 > 4 || (digit && digits + 1 > 2))) c = static_cast<unsigned char>('a' + rng() % 26);
        if (c >= 'a' && c <= 'z') run = digits = 0;
        else if (alnum) ++run, digits = digit ? digits + 1 : 0;
        else run = digits = 0;
        s += static_cast<char>(c);
    }
    if (!qrcode::one_byte_segment(s)) s.back() = 'z';
    return s;
}

void expect_same(const std::string& bytes, int level) {
    const std::optional<CModuleMatrix> ours = qrcode::encode_bytes(bytes, level);
    const std::optional<CModuleMatrix> theirs = libqrencode(bytes, level);
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << bytes.size() << " bytes";
    if (ours) {
        ASSERT_EQ(picture(*ours), picture(*theirs)) << bytes.size() << " bytes, level " << level;
    }
}

} // namespace

TEST(QrCodeModel2, EveryVersionAndLevelMatchesLibqrencode) {
    std::mt19937 rng(26);
    for (const int level : kLevels) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // Lengths up to past the largest symbol; then the exact length where each version starts.
        std::map<int, int> widths; // length -> width, 0 when it does not fit
        for (int n = 1; n <= 3000; n += std::max(1, n / 12)) {
            const std::string s = byte_text(static_cast<std::size_t>(n), rng);
            expect_same(s, level);
            const std::optional<CModuleMatrix> m = qrcode::encode_bytes(s, level);
            widths[n] = m ? m->columns() : 0;
        }
        std::map<int, bool> versions;
        int last_n = 0, last_w = 0;
        for (const auto& [n, width] : widths) {
            versions[width] = true;
            // Every version between: the first length of each larger symbol, found on
            // libqrencode's side, and the one before it.
            for (int lo = last_n; last_n && last_w != width;) {
                int hi = n;
                while (hi - lo > 1) {
                    const int mid = (lo + hi) / 2;
                    const std::optional<CModuleMatrix> t = libqrencode(std::string(std::size_t(mid), 'x'), level);
                    ((t ? t->columns() : 0) == last_w ? lo : hi) = mid;
                }
                expect_same(byte_text(std::size_t(lo), rng), level);
                expect_same(byte_text(std::size_t(hi), rng), level);
                const std::optional<CModuleMatrix> t = qrcode::encode_bytes(std::string(std::size_t(hi), 'x'), level);
                last_w = t ? t->columns() : 0;
                versions[last_w] = true;
                lo = hi;
            }
            last_n = n, last_w = width;
        }
        versions.erase(0);
        EXPECT_EQ(versions.size(), 40u);
    }
}

TEST(QrCodeModel2, TextsOfOneByteSegmentMatchLibqrencode) {
    std::mt19937 rng(4);
    for (int i = 0; i < 400; ++i) {
        const std::string s = byte_text(1 + rng() % 90, rng);
        expect_same(s, kLevels[i % 4]);
    }
    // NUL bytes are data.
    for (const std::string& s : {std::string("a\0b", 3), std::string("\0", 1), std::string(40, '\0') + "1234567890"})
        for (const int level : kLevels) expect_same(s, level);
}

TEST(QrCodeModel2, TheSplittingRuleAtItsEdges) {
    // One byte segment: no alphanumeric run over four, no digits over two, something else.
    const struct {
        const char* text;
        bool one;
    } cases[] = {
        {"QR Code, thirty characters: M", true},
        {"ABCD-x", false}, // '-' is alphanumeric: a run of five
        {"ABCD,x", true},
        {"ABCDEF,x", false},
        {"x,ABCD", true},
        {"x,ABCDE", false},
        {"12x", true},
        {"123x", false},
        {"x12", true},
        {"x123", false},
        {"ab12cd34ef", true},
        {"A1B2", false}, // all alphanumeric
        {"", false},
        {"https://example.com/p/12", true},
        {"https://example.com/p/123", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qrcode::one_byte_segment(c.text), c.one);
        // Through the encoder the program calls: the same symbol either way.
        for (const int level : kLevels) {
            if (!*c.text) continue;
            CQRCodeEncoder encoder;
            const std::optional<CModuleMatrix> ours = encoder.GetQrcodeResult(c.text, level);
            const std::optional<CModuleMatrix> theirs = libqrencode(c.text, level);
            ASSERT_TRUE(ours && theirs);
            EXPECT_EQ(picture(*ours), picture(*theirs));
        }
    }
}

TEST(QrCodeModel2, WhatDoesNotFit) {
    // 2953 bytes are the most at level L, 1273 at H.
    EXPECT_TRUE(qrcode::encode_bytes(std::string(2953, 'x'), CQRCodeEncoder::kLevelL));
    EXPECT_FALSE(qrcode::encode_bytes(std::string(2954, 'x'), CQRCodeEncoder::kLevelL));
    EXPECT_TRUE(qrcode::encode_bytes(std::string(1273, 'x'), CQRCodeEncoder::kLevelH));
    EXPECT_FALSE(qrcode::encode_bytes(std::string(1274, 'x'), CQRCodeEncoder::kLevelH));
    EXPECT_FALSE(qrcode::encode_bytes("x", 4));
    CQRCodeEncoder encoder;
    EXPECT_FALSE(encoder.GetQrcodeResult(std::string(3000, 'x'), CQRCodeEncoder::kLevelM));
    EXPECT_EQ(encoder.error_text(), "The data is too long for the symbol");
}
