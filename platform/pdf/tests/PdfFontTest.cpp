#include <gtest/gtest.h>

#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pdf/PdfFont.h"
#include "platform/pdf/TrueTypeSubset.h"
#include "platform/pdf/Type0Font.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"

// A named namespace: the files of a test program are compiled together.
namespace pdf_font_test {

using platform::pdf::ObjectSink;
using platform::pdf::PdfFont;
using platform::pdf::TrueTypeFace;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberationSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kCffFace = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t be32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}
std::uint16_t be16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) << 8 | static_cast<std::uint8_t>(s[at + 1]));
}
void set16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
}
void set32(std::string& s, std::size_t at, std::uint32_t v) {
    set16(s, at, static_cast<std::uint16_t>(v >> 16));
    set16(s, at + 2, static_cast<std::uint16_t>(v));
}

std::uint32_t sfnt_sum(const std::string& s) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::string word = s.substr(i, 4);
        word.resize(4, '\0');
        sum += be32(word, 0);
    }
    return sum;
}

// The objects a PdfFont writes, kept as they come and written out as a one-page PDF.
class PdfFile : public ObjectSink {
public:
    int reserve() override { return next_++; }
    void put(int number, std::string_view body) override { objects_[number] = std::string(body); }
    void put_stream(int number, std::string_view dictionary, std::string_view data, bool = true) override {
        streams_[number] = std::string(data);
        objects_[number] = "<< " + std::string(dictionary) + " /Length " + std::to_string(data.size()) +
                           " >>\nstream\n" + std::string(data) + "\nendstream";
    }

    // The data of the stream whose dictionary holds `key`.
    std::string stream_with(const std::string& key) const {
        for (const auto& [n, data] : streams_)
            if (objects_.at(n).find(key) < objects_.at(n).find("stream")) return data;
        return {};
    }
    // The first object holding `key`.
    std::string object_with(const std::string& key) const {
        for (const auto& [n, body] : objects_)
            if (body.find(key) != std::string::npos) return body;
        return {};
    }

    // A page of 200 x 100 points showing `content` with the fonts `fonts` (/F1, /F2...).
    void write(const std::filesystem::path& path, const std::vector<int>& fonts, const std::string& content) {
        const int catalog = reserve(), pages = reserve(), page = reserve(), contents = reserve();
        std::string resources;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            resources += "/F" + std::to_string(i + 1) + " " + std::to_string(fonts[i]) + " 0 R ";
        put(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        put(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        put(page, "<< /Type /Page /Parent " + std::to_string(pages) +
                      " 0 R /MediaBox [0 0 200 100] /Resources "
                      "<< /Font << " +
                      resources + ">> >> /Contents " + std::to_string(contents) + " 0 R >>");
        put_stream(contents, "", content);
        std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets(std::size_t(next_), 0);
        for (const auto& [n, body] : objects_) {
            offsets[std::size_t(n)] = pdf.size();
            pdf += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(next_) + "\n0000000000 65535 f \n";
        for (int n = 1; n < next_; ++n) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[std::size_t(n)]);
            pdf += line;
        }
        pdf += "trailer\n<< /Size " + std::to_string(next_) + " /Root " + std::to_string(catalog) +
               " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::ofstream(path, std::ios::binary) << pdf;
    }

private:
    int next_ = 1;
    std::map<int, std::string> objects_;
    std::map<int, std::string> streams_;
};

// The glyphs of `text` in `font`, each standing for its character, as a content string.
std::string show(PdfFont& pdf_font, const QRawFont& font, const QString& text) {
    std::string hex = "<";
    for (const QChar c : text) {
        const QList<quint32> ids = font.glyphIndexesForString(QString(c));
        EXPECT_EQ(ids.size(), 1);
        EXPECT_NE(ids.value(0), 0u) << "no glyph for " << int(c.unicode());
        pdf_font.use(ids.value(0), QString(c));
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", ids.value(0));
        hex += buf;
    }
    return hex + ">";
}

platform::pdf::TableGetter tables_of(const std::map<std::string, std::string>& tables) {
    return [&tables](std::string_view tag) {
        auto it = tables.find(std::string(tag));
        return it == tables.end() ? std::string() : it->second;
    };
}

// The subset file of each face keeps every glyph shown and the components of the composite ones
// with the original outlines and advances, under their own ids; the others are empty.
TEST(PdfFont, SubsetKeepsOutlinesAndAdvancesOfItsGlyphs) {
    struct Case {
        const char* path;
        QString text;
    } cases[] = {
        {kDejaVu, "Zelmark éàüÅ"},
        {kLiberationSerif, "Label Ñoño"},
        // Chinese glyph ids are high: the empty glyphs before them take their 'loca' and 'hmtx'
        // entries, which compress to almost nothing.
        {kMicroHei, QString::fromUtf8("标签打印机")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QRawFont original(QString::fromUtf8(c.path), 200);
        ASSERT_TRUE(original.isValid());
        PdfFont font(original);
        ASSERT_TRUE(font.embeddable());
        PdfFile sink;
        show(font, original, c.text);
        ASSERT_TRUE(font.write(sink, sink.reserve()));
        const std::string subset = sink.stream_with("/Length1");
        ASSERT_FALSE(subset.empty());
        // A few kB as the document holds it (compressed), not the whole face.
        EXPECT_LT(qCompress(QByteArray::fromStdString(subset)).size(), 6000);

        // Checksums: each table's in the directory, the whole file's through head.checkSumAdjustment.
        EXPECT_EQ(sfnt_sum(subset), 0xB1B0AFBAu);
        const std::uint16_t count = be16(subset, 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t rec = 12 + 16 * i;
            std::string table = subset.substr(be32(subset, rec + 8), be32(subset, rec + 12));
            if (subset.substr(rec, 4) == "head") set32(table, 8, 0);
            EXPECT_EQ(sfnt_sum(table), be32(subset, rec + 4)) << subset.substr(rec, 4);
        }

        const QRawFont copy = QRawFont(QByteArray(subset.data(), qsizetype(subset.size())), 200);
        ASSERT_TRUE(copy.isValid());
        const auto tables = platform::pdf::sfnt_tables(subset);
        ASSERT_TRUE(tables);
        const auto face = TrueTypeFace::read(tables_of(*tables));
        ASSERT_TRUE(face);
        std::set<std::uint32_t> shown;
        for (quint32 g : original.glyphIndexesForString(c.text)) shown.insert(g);
        const auto original_face = TrueTypeFace::read(
            [&](std::string_view tag) { return original.fontTable(std::string(tag).c_str()).toStdString(); });
        const std::set<std::uint16_t> kept = original_face->closure(shown);
        for (int g = 0; g < face->glyph_count(); ++g) {
            const quint32 id = quint32(g);
            const QPainterPath path = copy.pathForGlyph(id);
            if (kept.contains(std::uint16_t(g))) {
                EXPECT_EQ(path, original.pathForGlyph(id)) << "glyph " << g;
                EXPECT_EQ(copy.advancesForGlyphIndexes(QList<quint32>{id}),
                          original.advancesForGlyphIndexes(QList<quint32>{id}))
                    << "glyph " << g;
            } else {
                EXPECT_TRUE(path.isEmpty()) << "glyph " << g << " not shown yet kept";
            }
        }
    }
}

// The descriptor and widths say what the face's tables do, in thousandths of the em.
TEST(PdfFont, DescriptorAndWidthsFollowTheFace) {
    struct Case {
        const char* path;
        std::vector<std::string> patterns; // each found in the font objects
    } cases[] = {
        {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
         {R"(/FontName /[A-Z]{6}\+LiberationSerif-Italic )", "/Flags 70 ", "/ItalicAngle -16.33 ", "/CapHeight 655 ",
          R"(/FontBBox \[-?\d+ -\d+ \d+ \d+\])", "/Ascent 891 ", "/Descent -216 "}},
        // Monospaced: 1233 units of 2048 for every glyph shown; "AB" are glyphs 36 and 37.
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
         {R"(/BaseFont /[A-Z]{6}\+DejaVuSansMono )", "/Flags 5 ", "/ItalicAngle 0 ", R"(/W \[36 \[602 602\] \])"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QRawFont raw(QString::fromUtf8(c.path), 50);
        PdfFont font(raw);
        ASSERT_TRUE(font.embeddable());
        show(font, raw, "AB");
        PdfFile sink;
        ASSERT_TRUE(font.write(sink, sink.reserve()));
        const std::string objects = sink.object_with("/CIDFontType2") + sink.object_with("/Type /FontDescriptor");
        for (const std::string& pattern : c.patterns)
            EXPECT_TRUE(
                QRegularExpression(QString::fromStdString(pattern)).match(QString::fromStdString(objects)).hasMatch())
                << pattern << " in " << objects;
    }
}

// Accented letters of DejaVu Sans are composites: their components come along although the text
// never shows them.
TEST(PdfFont, CompositeGlyphKeepsItsComponents) {
    const QRawFont original(QString::fromUtf8(kDejaVu), 100);
    const quint32 e_acute = original.glyphIndexesForString(QString::fromUtf8("é")).value(0);
    const quint32 e = original.glyphIndexesForString("e").value(0);
    const auto face = TrueTypeFace::read(
        [&](std::string_view tag) { return original.fontTable(std::string(tag).c_str()).toStdString(); });
    ASSERT_TRUE(face);
    const std::set<std::uint16_t> kept = face->closure({e_acute});
    EXPECT_TRUE(kept.contains(std::uint16_t(e))) << "the base letter of é";
    EXPECT_GE(kept.size(), 4u) << "glyph 0, é, e and the accent";

    const std::string subset = face->subset({e_acute});
    const QRawFont copy = QRawFont(QByteArray(subset.data(), qsizetype(subset.size())), 100);
    ASSERT_TRUE(copy.isValid());
    EXPECT_FALSE(copy.pathForGlyph(e_acute).isEmpty());
    EXPECT_EQ(copy.pathForGlyph(e_acute), original.pathForGlyph(e_acute));
}

// A page showing Latin with accents, Chinese and a character outside the BMP through three
// embedded subsets renders with ink and reads back as the text.
TEST(PdfFont, PageRendersAndReadsBackAsTheText) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("poppler-utils is not installed");
    const QRawFont dejavu(QString::fromUtf8(kDejaVu), 100), serif(QString::fromUtf8(kLiberationSerif), 100),
        hei(QString::fromUtf8(kMicroHei), 100);
    PdfFont f1(dejavu), f2(serif), f3(hei);
    PdfFile pdf;
    std::string content =
        "BT /F1 14 Tf 10 75 Td " + show(f1, dejavu, QString::fromUtf8("Étiquette_à_prix")) + " Tj ET\n";
    content += "BT /F2 14 Tf 10 50 Td " + show(f2, serif, QString::fromUtf8("Größe")) + " Tj ET\n";
    content += "BT /F3 14 Tf 10 25 Td " + show(f3, hei, QString::fromUtf8("标签打印")) + " Tj ET\n";
    // The first text of a glyph stays.
    f1.use(dejavu.glyphIndexesForString(QString::fromUtf8("É")).value(0), "E");
    // A glyph standing for a character outside the BMP (U+1D400) in the ToUnicode map.
    const quint32 a = dejavu.glyphIndexesForString("A").value(0);
    f1.use(a, QString::fromUcs4(U"\U0001D400"));
    content += "BT /F1 14 Tf 150 25 Td <" + QString::number(a, 16).rightJustified(4, '0').toStdString() + "> Tj ET\n";
    std::vector<int> fonts;
    for (PdfFont* f : {&f1, &f2, &f3}) {
        fonts.push_back(pdf.reserve());
        ASSERT_TRUE(f->write(pdf, fonts.back()));
    }
    testsupport::TempDir dir;
    pdf.write(dir / "fonts.pdf", fonts, content);

    const QImage page = testsupport::render_page(dir / "fonts.pdf", 1, 150);
    ASSERT_FALSE(page.isNull());
    // Ink in each line's band.
    for (int line = 0; line < 3; ++line) {
        const int y0 = int((100 - 75 + 25 * line - 14) * 150 / 72.0), y1 = int((100 - 75 + 25 * line + 4) * 150 / 72.0);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width() / 2; ++x) dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200) << "line " << line;
    }
    std::vector<std::string> words;
    for (const auto& w : testsupport::pdf_words(dir / "fonts.pdf")) words.push_back(w.text);
    EXPECT_EQ(words, (std::vector<std::string>{"Étiquette_à_prix", "Größe", "标签打印", "\U0001D400"}));
}

// Damaged tables and licences that forbid embedding make a face not embeddable, never a read past
// a table's end (the sanitizer watches).
TEST(PdfFont, DamagedOrRestrictedFacesAreNotEmbeddable) {
    const auto dejavu = platform::pdf::sfnt_tables(file_bytes(kDejaVu));
    ASSERT_TRUE(dejavu);
    ASSERT_TRUE(TrueTypeFace::read(tables_of(*dejavu)));
    const QRawFont raw(QString::fromUtf8(kDejaVu), 100);
    const std::uint16_t e_acute = std::uint16_t(raw.glyphIndexesForString(QString::fromUtf8("é")).value(0));
    const std::uint16_t glyphs = be16(dejavu->at("maxp"), 4);
    const bool long_loca = be16(dejavu->at("head"), 50) == 1;
    auto loca_at = [&](std::uint16_t g) {
        const std::string& l = dejavu->at("loca");
        return long_loca ? be32(l, 4 * std::size_t(g)) : 2u * be16(l, 2 * std::size_t(g));
    };

    struct Case {
        const char* what;
        std::function<void(std::map<std::string, std::string>&)> damage;
        bool embeddable;
    } cases[] = {
        {"no 'glyf' (CFF outlines)", [](auto& t) { t.erase("glyf"); }, false},
        {"'loca' cut short", [](auto& t) { t["loca"].resize(t["loca"].size() / 2); }, false},
        {"'glyf' cut short", [](auto& t) { t["glyf"].resize(t["glyf"].size() - 100); }, false},
        {"'loca' offsets descend",
         [&](auto& t) {
             const std::uint32_t past_next = loca_at(11) + 4;
             if (long_loca) set32(t["loca"], 40, past_next);
             else set16(t["loca"], 20, std::uint16_t(past_next / 2));
         },
         false},
        {"a glyph shorter than its header",
         [&](auto& t) {
             // The glyph after é starts 4 bytes after é does.
             const std::uint32_t at = loca_at(e_acute) + 4;
             if (long_loca) set32(t["loca"], 4 * (e_acute + 1u), at);
             else set16(t["loca"], 2 * (e_acute + 1u), std::uint16_t(at / 2));
         },
         false},
        {"a component past the last glyph", [&](auto& t) { set16(t["glyf"], loca_at(e_acute) + 12, glyphs); }, false},
        {"'head' magic wrong", [](auto& t) { set32(t["head"], 12, 0); }, false},
        {"'hmtx' shorter than its long metrics", [](auto& t) { t["hmtx"].resize(8); }, false},
        {"'OS/2' cut before fsType", [](auto& t) { t["OS/2"].resize(9); }, false},
        {"restricted licence", [](auto& t) { set16(t["OS/2"], 8, 0x0002); }, false},
        {"bitmap embedding only", [](auto& t) { set16(t["OS/2"], 8, 0x0200); }, false},
        {"restricted with preview and print", [](auto& t) { set16(t["OS/2"], 8, 0x0006); }, true},
        {"editable", [](auto& t) { set16(t["OS/2"], 8, 0x0008); }, true},
        {"no 'OS/2', 'name' or 'post'",
         [](auto& t) {
             t.erase("OS/2");
             t.erase("name");
             t.erase("post");
         },
         true},
    };
    for (const Case& c : cases) {
        auto tables = *dejavu;
        c.damage(tables);
        EXPECT_EQ(bool(TrueTypeFace::read(tables_of(tables))), c.embeddable) << c.what;
    }

    // Through the face a document shows: a font file whose licence is restricted, and a CFF face.
    std::string restricted = file_bytes(kDejaVu);
    const auto dir_count = be16(restricted, 4);
    for (std::size_t i = 0; i < dir_count; ++i)
        if (restricted.substr(12 + 16 * i, 4) == "OS/2") set16(restricted, be32(restricted, 12 + 16 * i + 8) + 8, 2);
    const QRawFont restricted_font = QRawFont(QByteArray::fromStdString(restricted), 100);
    ASSERT_TRUE(restricted_font.isValid());
    PdfFont font(restricted_font);
    EXPECT_FALSE(font.embeddable());
    PdfFile sink;
    EXPECT_FALSE(font.write(sink, sink.reserve()));
    const QRawFont cff(QString::fromUtf8(kCffFace), 100);
    ASSERT_TRUE(cff.isValid());
    EXPECT_FALSE(PdfFont(cff).embeddable());
}

// A licence without subsetting embeds the whole face; its outlines need the long 'loca'.
TEST(PdfFont, NoSubsettingLicenceEmbedsEveryGlyphWithLongLoca) {
    auto tables = *platform::pdf::sfnt_tables(file_bytes(kLiberationSerif));
    set16(tables["OS/2"], 8, 0x0100);
    const auto face = TrueTypeFace::read(tables_of(tables));
    ASSERT_TRUE(face);
    const std::string whole = face->subset({36});
    const auto copy_tables = platform::pdf::sfnt_tables(whole);
    ASSERT_TRUE(copy_tables);
    EXPECT_EQ(copy_tables->at("glyf").size(), tables["glyf"].size());
    EXPECT_EQ(be16(copy_tables->at("head"), 50), 1) << "long 'loca'";
    const QRawFont original(QString::fromUtf8(kLiberationSerif), 100);
    const QRawFont copy(QByteArray::fromStdString(whole), 100);
    ASSERT_TRUE(copy.isValid());
    for (quint32 g : original.glyphIndexesForString(QString::fromUtf8("Zß€ỹ")))
        EXPECT_EQ(copy.pathForGlyph(g), original.pathForGlyph(g)) << "glyph " << g;
}

// Glyphs standing for runs of consecutive characters share one range; a range never crosses a
// block of 256; texts of several characters and surrogate pairs are single entries.
TEST(PdfFont, ToUnicodeMap) {
    const std::map<std::uint32_t, std::u16string> used{{3, u"A"},    {4, u"B"},           {5, u"C"},
                                                       {9, u"fi"},   {10, u"\U00020000"}, {11, u""},
                                                       {0xFE, u"x"}, {0xFF, u"y"},        {0x100, u"z"}};
    const std::string cmap = platform::pdf::to_unicode_cmap(used);
    EXPECT_NE(cmap.find("<0003> <0005> <0041>"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("<0009> <00660069>"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("<000A> <D840DC00>"), std::string::npos) << cmap;
    EXPECT_EQ(cmap.find("<000B>"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("<00FE> <00FF> <0078>"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("<0100> <007A>"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("3 beginbfchar"), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("2 beginbfrange"), std::string::npos) << cmap;
}

} // namespace pdf_font_test
