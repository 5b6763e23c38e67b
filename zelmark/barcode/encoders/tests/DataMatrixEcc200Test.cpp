#include "zelmark/barcode/encoders/DataMatrixEcc200.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

#include "SymbolRender.h"

#include <dmtx.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace datamatrix = zelmark::encoders::datamatrix;
using zelmark::CDataMatrixEncoder;
using zelmark::CModuleMatrix;

namespace {

// libdmtx's symbol of the bytes under ASCII encodation, as a matrix with row 0 at the top;
// nullopt when libdmtx refuses them. columns = rows = 0: the smallest square or rectangle.
std::optional<CModuleMatrix> libdmtx_symbol(const std::string& bytes, int columns, int rows, bool square) {
    int request = square ? DmtxSymbolSquareAuto : DmtxSymbolRectAuto;
    if (columns != 0 || rows != 0)
        for (int i = DmtxSymbol10x10; i <= DmtxSymbol16x48; ++i)
            if (dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, i) == columns &&
                dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, i) == rows)
                request = i;
    auto destroy = [](DmtxEncode* e) { dmtxEncodeDestroy(&e); };
    std::unique_ptr<DmtxEncode, decltype(destroy)> enc(dmtxEncodeCreate(), destroy);
    dmtxEncodeSetProp(enc.get(), DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc.get(), DmtxPropSizeRequest, request);
    dmtxEncodeSetProp(enc.get(), DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(enc.get(), DmtxPropModuleSize, 1);
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    if (dmtxEncodeDataMatrix(enc.get(), static_cast<int>(data.size()), data.data()) != DmtxPass) return std::nullopt;
    const int size = enc->region.sizeIdx;
    const int cols = dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, size);
    const int rws = dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, size);
    CModuleMatrix m(cols, rws);
    for (int r = 0; r < rws; ++r)
        for (int c = 0; c < cols; ++c)
            m.set(rws - 1 - r, c, dmtxSymbolModuleStatus(enc->message, size, r, c) & DmtxModuleOnRGB);
    return m;
}

std::optional<CModuleMatrix> ours(const std::string& bytes, int columns, int rows, bool square) {
    CModuleMatrix m;
    if (datamatrix::encode(bytes, columns, rows, square, m) != datamatrix::Failure::none) return std::nullopt;
    return m;
}

// `count` characters of a kind: digits (two to a codeword), text, bytes above 127 (two codewords
// each), or a mix with odd runs of digits.
std::string payload(char kind, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case 'd': s += static_cast<char>('0' + (i * 7) % 10); break;
        case 't': s += static_cast<char>(' ' + (i * 13) % 95); break;
        case 'b': s += static_cast<char>(128 + (i * 37) % 128); break;
        default: s += "a1b22c333\xb0\xa1z\x01"[i % 14];
        }
    }
    return s;
}

// How many characters of the kind make `words` codewords or just under.
int characters_for(char kind, int words) {
    int n = 0;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(words) + 2);
    while (datamatrix::encode_ascii(payload(kind, n + 1), out.data(), words) >= 0) ++n;
    return n;
}

} // namespace

// libdmtx interleaves the error words of 144 x 144 as if the data words divided evenly into its
// ten blocks, which readers refuse; that size is checked by decoding instead.
TEST(DataMatrixEcc200, EverySizeMatchesLibdmtx) {
    for (const datamatrix::SymbolSize& size : datamatrix::kSizes) {
        const bool libdmtx_wrong = size.columns == 144;
        for (char kind : {'d', 't', 'b', 'm'}) {
            // Full (no pad), one short (a single pad) and short (randomised pads).
            const int full = characters_for(kind, size.data_words);
            for (int count : {full, full - 1, std::max(1, full / 3)}) {
                if (count < 1) continue;
                const std::string bytes = payload(kind, count);
                const std::string name =
                    std::to_string(size.columns) + "x" + std::to_string(size.rows) + " " + kind + std::to_string(count);
                const auto want = libdmtx_symbol(bytes, size.columns, size.rows, true);
                ASSERT_TRUE(want) << name;
                const auto got = ours(bytes, size.columns, size.rows, true);
                ASSERT_TRUE(got) << name;
                if (libdmtx_wrong) {
                    EXPECT_NE(*got, *want) << name;
                } else {
                    EXPECT_EQ(*got, *want) << name;
                }
            }
            // One character more than fits is refused by both.
            const std::string over = payload(kind, full + 1);
            EXPECT_FALSE(libdmtx_symbol(over, size.columns, size.rows, true)) << size.columns << "x" << size.rows;
            CModuleMatrix m;
            EXPECT_EQ(datamatrix::encode(over, size.columns, size.rows, true, m),
                      datamatrix::Failure::too_long_for_size)
                << size.columns << "x" << size.rows << " " << kind;
        }
    }
}

TEST(DataMatrixEcc200, AutomaticSizesMatchLibdmtx) {
    // Every length up to past the largest rectangle, and a few up to the largest square.
    for (bool square : {true, false}) {
        for (char kind : {'d', 't', 'm'}) {
            for (int count = 1; count <= 1200; count += count < 120 ? 1 : 97) {
                const std::string bytes = payload(kind, count);
                const auto want = libdmtx_symbol(bytes, 0, 0, square);
                const auto got = ours(bytes, 0, 0, square);
                ASSERT_EQ(got.has_value(), want.has_value()) << kind << count << (square ? " square" : " rectangle");
                if (want) {
                    EXPECT_EQ(*got, *want) << kind << count << (square ? " square" : " rectangle");
                }
            }
        }
    }
}

TEST(DataMatrixEcc200, Failures) {
    CModuleMatrix m;
    EXPECT_EQ(datamatrix::encode("", 0, 0, true, m), datamatrix::Failure::no_data);
    EXPECT_EQ(datamatrix::encode("1", 11, 11, true, m), datamatrix::Failure::unsupported_size);
    EXPECT_EQ(datamatrix::encode("", 11, 11, true, m), datamatrix::Failure::unsupported_size);
    EXPECT_EQ(datamatrix::encode(std::string(1559 * 2, '7'), 0, 0, true, m), datamatrix::Failure::too_long);
    EXPECT_EQ(datamatrix::encode(std::string(1558 * 2, '7'), 0, 0, true, m), datamatrix::Failure::none);
    EXPECT_EQ(m.columns(), 144);
    EXPECT_EQ(datamatrix::encode(std::string(50, 'x'), 0, 0, false, m), datamatrix::Failure::too_long);
    EXPECT_EQ(datamatrix::encode(std::string(100000, '\xff'), 0, 0, true, m), datamatrix::Failure::too_long);
    // An upper-shifted byte that would leave one codeword over the end.
    EXPECT_EQ(datamatrix::encode("ab\xb0", 10, 10, true, m), datamatrix::Failure::too_long_for_size);
    EXPECT_EQ(datamatrix::encode("a\xb0", 10, 10, true, m), datamatrix::Failure::none);
    // A rectangle asked by its size whatever the shape.
    EXPECT_EQ(datamatrix::encode("abc", 18, 8, true, m), datamatrix::Failure::none);
    EXPECT_EQ(m.rows(), 8);
    // Placement takes only the sizes of the table; any other gives no symbol and writes nothing
    // outside its matrix (the sanitizer's build sees every write).
    std::vector<std::uint8_t> codewords(datamatrix::kMaxCodewords, 0x5A);
    const datamatrix::SymbolSize others[] = {
        {12, 12, 10, 4, 5, 7, 1}, {4, 4, 2, 2, 1, 1, 1}, {3, 3, 1, 1, 1, 1, 1}, {146, 146, 144, 144, 1558, 620, 10},
        {10, 10, 0, 8, 3, 5, 1},  {0, 0, 0, 0, 0, 0, 1},
    };
    for (const datamatrix::SymbolSize& size : others) {
        m.reset(10, 10);
        datamatrix::place(size, codewords.data(), m);
        EXPECT_TRUE(m.empty()) << size.columns << "x" << size.rows;
    }
    datamatrix::place(datamatrix::kSizes[0], codewords.data(), m);
    EXPECT_EQ(m.columns(), 10);
}

TEST(DataMatrixEcc200, LargeSymbolsDecode) {
    struct Case {
        const char* name;
        std::string bytes;
        int columns, rows;
    } cases[] = {
        {"144 x 144, ten blocks", payload('m', 1200), 144, 144},
        {"64 x 64, bytes above 127", payload('b', 120), 64, 64},
        {"120 x 120, digits", payload('d', 2000), 120, 120},
        {"16 x 48", payload('t', 40), 48, 16},
    };
    for (const Case& c : cases) {
        const auto m = ours(c.bytes, c.columns, c.rows, true);
        ASSERT_TRUE(m) << c.name;
        const testrender::Decoded d =
            testrender::decode(testrender::render_matrix(*m, 3, 1, 2), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.bytes, c.bytes) << c.name;
        EXPECT_FALSE(d.mirrored) << c.name;
    }
    const auto libdmtx = libdmtx_symbol(cases[0].bytes, 144, 144, true);
    ASSERT_TRUE(libdmtx);
    EXPECT_FALSE(testrender::decode(testrender::render_matrix(*libdmtx, 3, 1, 2), ZXing::BarcodeFormat::DataMatrix).ok);
}
