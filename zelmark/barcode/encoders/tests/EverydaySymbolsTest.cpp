// Everyday data of each 2-D symbology gives the same symbol, module for module, as the encoders
// made before ECIs were given to code-page-936 text and before PDF417 kept every byte: plain ASCII,
// digits, addresses, text outside code page 936 (UTF-8 under ECI 26) and Micro QR's Chinese. Each
// row holds the fingerprint of the symbol the earlier encoders made.
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zelmark;

namespace {

// FNV-1a over the size and the modules.
std::uint64_t fingerprint(const CModuleMatrix& m) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    add(static_cast<std::uint64_t>(m.columns()));
    add(static_cast<std::uint64_t>(m.rows()));
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.columns(); ++c) add(m.at(r, c));
    return h;
}

std::uint64_t fingerprint(const std::vector<CMaxiPoint>& points) {
    CModuleMatrix m(400, 400);
    for (const CMaxiPoint& p : points) m.set(p.y, p.x, true);
    return fingerprint(m);
}

CPdf417Settings pdf417(int columns, int level, bool truncated = false) {
    CPdf417Settings s;
    s.automatic_columns = columns == 0;
    s.columns = columns;
    s.automatic_level = level < 0;
    s.security_level = level;
    s.truncated = truncated;
    return s;
}

struct EverydayRow {
    const char* symbology;
    std::string text;
    std::function<std::optional<std::uint64_t>(const std::string&)> encode;
    std::uint64_t expected;
};

auto qr(int level) {
    return [level](const std::string& t) -> std::optional<std::uint64_t> {
        CQRCodeEncoder e;
        auto m = e.GetQrcodeResult(t, level);
        return m ? std::optional(fingerprint(*m)) : std::nullopt;
    };
}

auto micro(int level) {
    return [level](const std::string& t) -> std::optional<std::uint64_t> {
        CQRCodeEncoder e;
        auto m = e.GetMicroQrResult(t, level);
        return m ? std::optional(fingerprint(*m)) : std::nullopt;
    };
}

auto data_matrix(int columns, int rows, bool square) {
    return [=](const std::string& t) -> std::optional<std::uint64_t> {
        CDataMatrixEncoder e;
        auto m = e.GetDataMatrixEcc200Result(t, columns, rows, square);
        return m ? std::optional(fingerprint(*m)) : std::nullopt;
    };
}

auto pdf(CPdf417Settings s) {
    return [s](const std::string& t) -> std::optional<std::uint64_t> {
        CPdf417Encoder e;
        auto symbol = e.encode(t, s);
        return symbol ? std::optional(fingerprint(symbol->matrix)) : std::nullopt;
    };
}

auto maxi(const char* mode, const char* postal = "", const char* country = "", const char* service = "") {
    return [=](const std::string& t) -> std::optional<std::uint64_t> {
        CMaxiMessage message;
        message.mode = mode;
        message.postal_code = postal;
        message.country_code = country;
        message.service_class = service;
        message.secondary_message = t;
        CMaxiCodeEncoder e;
        auto points = e.encode_message(message);
        return points ? std::optional(fingerprint(*points)) : std::nullopt;
    };
}

} // namespace

TEST(EverydaySymbols, SameModulesAsBefore) {
    const std::string zoe = "Zo\u00eb \u00c5ngstr\u00f6m";
    const std::string rocket = "Rocket \U0001F680 Launch";
    const EverydayRow rows[] = {
        {"QR L", "12345678", qr(CQRCodeEncoder::kLevelL), 0xefc63fc4e2b9df7dull},
        {"QR M", "https://example.com/item?id=42&lot=A7", qr(CQRCodeEncoder::kLevelM), 0x7ee9140a1851db57ull},
        {"QR Q", "Order 2026-0042, 3 boxes", qr(CQRCodeEncoder::kLevelQ), 0xdadd711181e40c66ull},
        {"QR H", "HELLO WORLD 0123456789", qr(CQRCodeEncoder::kLevelH), 0xe367f9f07b580d73ull},
        {"QR M",
         "line 1\r\nline 2\ttab\x1d"
         "GS",
         qr(CQRCodeEncoder::kLevelM), 0x7d15e8a6ee92ebd5ull},
        {"QR M", zoe, qr(CQRCodeEncoder::kLevelM), 0x1d670c4e88d3f956ull},
        {"QR L", rocket, qr(CQRCodeEncoder::kLevelL), 0x102c40df4826d187ull},
        {"Micro QR L", "12345", micro(CQRCodeEncoder::kLevelL), 0x7d5daf30833ae34cull},
        {"Micro QR M", "ABC-42", micro(CQRCodeEncoder::kLevelM), 0x67e569bcaa97fc51ull},
        {"Micro QR L", "\u5317\u4eac", micro(CQRCodeEncoder::kLevelL), 0x8ac8c0b8128cc889ull},
        {"Data Matrix square", "12345678", data_matrix(0, 0, true), 0x2cca9e803f90e322ull},
        {"Data Matrix square", "Data Matrix 0123456789", data_matrix(0, 0, true), 0x89bdba5b83743195ull},
        {"Data Matrix rectangle", "Rect 42", data_matrix(0, 0, false), 0x05afb52b5e01b8c4ull},
        {"Data Matrix 16 x 36", "Fixed size", data_matrix(36, 16, false), 0xeb7f8c1e5b216cdeull},
        {"Data Matrix square",
         "[)>\x1e"
         "06\x1dP12345\x1e\x04",
         data_matrix(0, 0, true), 0x605595e9cf0e55a9ull},
        {"Data Matrix square", zoe, data_matrix(0, 0, true), 0x1888e8edd4833938ull},
        {"PDF417 automatic", "12345678", pdf(pdf417(0, -1)), 0xc3e2de5bd7607ab9ull},
        {"PDF417 3 columns, level 0", "Hello, World! aBc;<>", pdf(pdf417(3, 0)), 0xcecb2ab457d80991ull},
        {"PDF417 6 columns, level 5", "01234567890123456789012345678901234567890123456789", pdf(pdf417(6, 5)),
         0xd0f283cc9c1f72c3ull},
        {"PDF417 truncated", "Truncated 42", pdf(pdf417(4, 2, true)), 0x5d22041100c3649eull},
        {"PDF417 automatic", "line1\r\nline2\tend;<>@[\\]_`\"'?", pdf(pdf417(0, -1)), 0xf29a34af5694c98dull},
        {"PDF417 automatic", "Item 7; Lot A-0042 / 3.5 kg = $12.40 (net) {x} ~ |y| ^z", pdf(pdf417(0, -1)),
         0x9204a7a047c79e9cull},
        {"PDF417 automatic", zoe, pdf(pdf417(0, -1)), 0xd29a0ebd07a35420ull},
        {"MaxiCode 2", "Hello", maxi("2", "152382802", "840", "1"), 0xcd8c6ef26c98f7d4ull},
        {"MaxiCode 3", "ABC", maxi("3", "B1050", "056", "999"), 0xcd16e89de8938078ull},
        {"MaxiCode 4", "MaxiCode mode 4, 0123456789", maxi("4"), 0xbf206e73ad05125bull},
        // Latin-1 in MaxiCode's own code sets, with no ECI.
        {"MaxiCode 4", zoe, maxi("4"), 0x90cf7349b8cbee9eull},
    };
    for (const EverydayRow& row : rows) {
        const std::optional<std::uint64_t> got = row.encode(row.text);
        ASSERT_TRUE(got) << row.symbology << ": " << row.text;
        EXPECT_EQ(*got, row.expected) << row.symbology << ": " << row.text;
    }
}
