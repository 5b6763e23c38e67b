#include <gtest/gtest.h>
#include <hb.h>

#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pdf/FontFace.h"
#include "platform/pdf/PdfFont.h"
#include "platform/pdf/TextLayerFont.h"
#include "platform/pdf/Type0Font.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"

// A named namespace: the files of a test program are compiled together.
namespace pdf_font_test {

using platform::pdf::FontFace;
using platform::pdf::ObjectSink;
using platform::pdf::PdfFont;
using Tables = std::map<std::string, QByteArray>;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberationSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// OpenType-CFF: a face whose glyphs are named, and two CID-keyed subsets of Noto Sans CJK SC made by
// HarfBuzz, one renumbering its glyphs (CIDs apart from glyph ids), one keeping their ids.
const char* const kNimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char* const kNotoRenumbered = ZM_TEST_DATA "/NotoSansCJKsc-subset.otf";
const char* const kNotoIdsKept = ZM_TEST_DATA "/NotoSansCJKsc-latin.otf";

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

    // A page of 200 x `height` points showing `content` with the fonts `fonts` (/F1, /F2...).
    void write(const std::filesystem::path& path, const std::vector<int>& fonts, const std::string& content,
               int height = 100) {
        const int catalog = reserve(), pages = reserve(), page = reserve(), contents = reserve();
        std::string resources;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            resources += "/F" + std::to_string(i + 1) + " " + std::to_string(fonts[i]) + " 0 R ";
        put(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        put(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        put(page, "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 200 " +
                      std::to_string(height) +
                      "] /Resources "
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

std::string run(const std::string& command) { return testsupport::command_output(command); }

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }
QByteArray bytes_of(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// Every table of the first face of a font file, as HarfBuzz finds them.
Tables file_tables(const std::string& file) {
    hb_blob_t* blob = hb_blob_create(file.data(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_tag_t tags[64];
    unsigned count = 64;
    hb_face_get_table_tags(face, 0, &count, tags);
    Tables tables;
    for (unsigned i = 0; i < count; ++i) {
        hb_blob_t* table = hb_face_reference_table(face, tags[i]);
        unsigned length = 0;
        const char* data = hb_blob_get_data(table, &length);
        char name[4];
        hb_tag_to_string(tags[i], name);
        tables[std::string(name, 4)] = QByteArray(data, qsizetype(length));
        hb_blob_destroy(table);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return tables;
}

platform::pdf::TableGetter tables_of(const Tables& tables) {
    return [&tables](std::string_view tag) {
        auto it = tables.find(std::string(tag));
        return it == tables.end() ? QByteArray() : it->second;
    };
}

// A font file (not a collection) with its licence bits, OS/2 fsType, set to `fs_type`.
std::string with_licence(std::string file, std::uint16_t fs_type) {
    const auto count = be16(file, 4);
    for (std::size_t i = 0; i < count; ++i)
        if (file.substr(12 + 16 * i, 4) == "OS/2") set16(file, be32(file, 12 + 16 * i + 8) + 8, fs_type);
    return file;
}

// The font program a face's objects hold: a TrueType file or a bare CFF table.
std::string program_of(const PdfFile& sink) {
    const std::string true_type = sink.stream_with("/Length1");
    return true_type.empty() ? sink.stream_with("/CIDFontType0C") : true_type;
}

// The CID of each code (a glyph id of the face) in the font's encoding: its own CMap, or
// Identity-H (none).
std::map<quint32, quint32> encoding_of(const PdfFile& sink) {
    std::map<quint32, quint32> cids;
    const QString cmap = QString::fromStdString(sink.stream_with("/Type /CMap"));
    const QRegularExpression entry(R"(<([0-9A-F]{4})> (\d+)\n)");
    for (auto it = entry.globalMatch(cmap); it.hasNext();) {
        const auto m = it.next();
        cids[m.captured(1).toUInt(nullptr, 16)] = m.captured(2).toUInt();
    }
    return cids;
}

// The id under which glyph `glyph` of the face is found in its program read by FreeType: its CID
// (the glyph's number in a TrueType or name-keyed CFF program, by which FreeType reads a CID-keyed
// one).
quint32 id_in_program(const PdfFile& sink, quint32 glyph) {
    if (!sink.object_with("/Encoding /Identity-H").empty()) return glyph;
    return encoding_of(sink).at(glyph);
}

// The number of glyphs a font program holds.
int glyphs_in_program(const std::string& program) {
    if (program.compare(0, 4, std::string("\0\1\0\0", 4)) != 0)
        return platform::pdf::read_cff_glyphs(program).value_or(platform::pdf::CffGlyphs{}).glyph_count;
    const std::uint16_t count = be16(program, 4);
    for (std::size_t i = 0; i < count; ++i)
        if (program.substr(12 + 16 * i, 4) == "maxp") return be16(program, be32(program, 12 + 16 * i + 8) + 4);
    return 0;
}

// The program of each face keeps every glyph shown, and the components of the composite ones, with
// the original outlines and advances, numbered anew; glyphs not shown are left out.
TEST(PdfFont, ProgramKeepsOutlinesAndAdvancesOfTheGlyphsShown) {
    struct Case {
        const char* path;
        QString text, left_out;
    } cases[] = {
        {kDejaVu, "Zelmark éàüÅ", "Q"},
        {kLiberationSerif, "Label Ñoño", "Q"},
        // Chinese glyph ids are high: numbered anew, the program has no entries for the glyphs
        // before them.
        {kMicroHei, QString::fromUtf8("标签打印机"), QString::fromUtf8("品")},
        {kNimbusSans, "Label Größe", "Q"},
        {kNotoRenumbered, QString::fromUtf8("标签打印机 Zelmark"), "0"},
        {kNotoIdsKept, "Zelmark", "0"},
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
        const std::string program = program_of(sink);
        ASSERT_FALSE(program.empty());
        // A few kB as the document holds it (compressed), not the whole face: glyph 0, the glyphs
        // shown and their components (two at most for an accented letter).
        EXPECT_LT(qCompress(bytes_of(program)).size(), 6000);
        const auto shown = original.glyphIndexesForString(c.text);
        const int distinct = int(std::set<quint32>(shown.begin(), shown.end()).size());
        EXPECT_GT(glyphs_in_program(program), distinct);
        EXPECT_LE(glyphs_in_program(program), 1 + 3 * distinct);

        if (!sink.stream_with("/Length1").empty()) {
            // Checksums: each table's in the directory, the whole file's through head.checkSumAdjustment.
            EXPECT_EQ(sfnt_sum(program), 0xB1B0AFBAu);
            const std::uint16_t count = be16(program, 4);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t rec = 12 + 16 * i;
                std::string table = program.substr(be32(program, rec + 8), be32(program, rec + 12));
                if (program.substr(rec, 4) == "head") set32(table, 8, 0);
                EXPECT_EQ(sfnt_sum(table), be32(program, rec + 4)) << program.substr(rec, 4);
            }
        }

        const QRawFont copy(bytes_of(program), 200);
        ASSERT_TRUE(copy.isValid());
        for (quint32 g : original.glyphIndexesForString(c.text)) {
            const quint32 id = id_in_program(sink, g);
            EXPECT_FALSE(copy.pathForGlyph(id).isEmpty() && !original.pathForGlyph(g).isEmpty()) << "glyph " << g;
            EXPECT_EQ(copy.pathForGlyph(id), original.pathForGlyph(g)) << "glyph " << g;
            EXPECT_EQ(copy.advancesForGlyphIndexes(QList<quint32>{id}),
                      original.advancesForGlyphIndexes(QList<quint32>{g}))
                << "glyph " << g;
        }
        const quint32 left_out = original.glyphIndexesForString(c.left_out).value(0);
        ASSERT_NE(left_out, 0u);
        EXPECT_FALSE(encoding_of(sink).contains(left_out));
    }
}

// The CIDFont, its descriptor and widths say what the face's tables do, in thousandths of the em.
TEST(PdfFont, DescriptorAndWidthsFollowTheFace) {
    struct Case {
        const char* path;
        QString text;
        std::vector<std::string> patterns; // each found in the font objects
    } cases[] = {
        {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
         "AB",
         {R"(/FontName /[A-Z]{6}\+LiberationSerif-Italic )", "/Flags 70 ", "/ItalicAngle -16.33 ", "/CapHeight 655 ",
          R"(/FontBBox \[-?\d+ -\d+ \d+ \d+\])", "/Ascent 891 ", "/Descent -216 ", "/Subtype /CIDFontType2 ",
          "/CIDToGIDMap /Identity ", "/FontFile2 ", R"(/Encoding \d+ 0 R )"}},
        // Monospaced: 1233 units of 2048 for every glyph shown; "AB" are glyphs 1 and 2 of the
        // program (36 and 37 of the face).
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
         "AB",
         {R"(/BaseFont /[A-Z]{6}\+DejaVuSansMono )", "/Flags 5 ", "/ItalicAngle 0 ", R"(/W \[1 \[602 602\] \])"}},
        // CFF, its glyphs named: CIDs are the glyphs' numbers in the program.
        {kNimbusSans,
         "AB",
         {R"(/BaseFont /[A-Z]{6}\+NimbusSans-Regular )", "/Subtype /CIDFontType0 ", "/FontFile3 ",
          R"(/W \[1 \[667 667\] \])", R"(/Encoding \d+ 0 R )"}},
        // CID-keyed CFF whose CIDs are not its glyph ids: an encoding of its own maps them.
        {kNotoRenumbered,
         "Ze",
         {R"(/BaseFont /[A-Z]{6}\+NotoSansCJKsc-Regular )", "/Subtype /CIDFontType0 ", R"(/Encoding \d+ 0 R )",
          R"(/W \[59 \[\d+\] 70 \[\d+\] \])"}},
        // CID-keyed CFF whose CIDs are its glyph ids: the codes are the CIDs.
        {kNotoIdsKept, "Ze", {"/Subtype /CIDFontType0 ", "/Encoding /Identity-H "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QRawFont raw(QString::fromUtf8(c.path), 50);
        PdfFont font(raw);
        ASSERT_TRUE(font.embeddable());
        show(font, raw, c.text);
        PdfFile sink;
        ASSERT_TRUE(font.write(sink, sink.reserve()));
        const std::string objects = sink.object_with("/DescendantFonts") + sink.object_with("/CIDSystemInfo") +
                                    sink.object_with("/Type /FontDescriptor");
        for (const std::string& pattern : c.patterns)
            EXPECT_TRUE(
                QRegularExpression(QString::fromStdString(pattern)).match(QString::fromStdString(objects)).hasMatch())
                << pattern << " in " << objects;
    }
}

// Accented letters of DejaVu Sans are composites: their components come along although the text
// never shows them, and the composite drawn from them is the face's.
TEST(PdfFont, CompositeGlyphKeepsItsComponents) {
    const QRawFont original(QString::fromUtf8(kDejaVu), 100);
    const quint32 e_acute = original.glyphIndexesForString(QString::fromUtf8("é")).value(0);
    PdfFont font(original);
    font.use(e_acute, QString::fromUtf8("é"));
    PdfFile sink;
    ASSERT_TRUE(font.write(sink, sink.reserve()));
    const std::string program = program_of(sink);
    EXPECT_EQ(glyphs_in_program(program), 4) << "glyph 0, é, e and the accent";
    const QRawFont copy(bytes_of(program), 100);
    ASSERT_TRUE(copy.isValid());
    const quint32 id = id_in_program(sink, e_acute);
    EXPECT_FALSE(copy.pathForGlyph(id).isEmpty());
    EXPECT_EQ(copy.pathForGlyph(id), original.pathForGlyph(e_acute));
}

// A page showing Latin with accents and Chinese through TrueType and CFF faces, and a character
// outside the BMP, renders with ink and reads back as the text in poppler and MuPDF; every face is
// embedded.
TEST(PdfFont, PageRendersAndReadsBackAsTheText) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("poppler-utils is not installed");
    struct Line {
        const char* path;
        QString text;
    } lines[] = {
        {kDejaVu, QString::fromUtf8("Étiquette_à_prix")},   {kLiberationSerif, QString::fromUtf8("Größe")},
        {kMicroHei, QString::fromUtf8("标签打印")},         {kNimbusSans, QString::fromUtf8("Nimbus_Größe")},
        {kNotoRenumbered, QString::fromUtf8("标签打印机")}, {kNotoIdsKept, QString::fromUtf8("Zelmark")},
    };
    constexpr int kLines = int(std::size(lines)), kHeight = 25 * (kLines + 1);
    std::vector<QRawFont> raws;
    std::vector<std::unique_ptr<PdfFont>> fonts;
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; i < kLines; ++i) {
        raws.emplace_back(QString::fromUtf8(lines[i].path), 100);
        fonts.push_back(std::make_unique<PdfFont>(raws.back()));
        ASSERT_TRUE(fonts.back()->embeddable()) << lines[i].path;
        content += "BT /F" + std::to_string(i + 1) + " 14 Tf 10 " + std::to_string(kHeight - 25 * (i + 1)) + " Td " +
                   show(*fonts.back(), raws.back(), lines[i].text) + " Tj ET\n";
        expected.push_back(lines[i].text.toStdString());
    }
    // A glyph standing for a character outside the BMP (U+1D400) in the ToUnicode map.
    const quint32 a = raws[0].glyphIndexesForString("A").value(0);
    fonts[0]->use(a, QString::fromUcs4(U"\U0001D400"));
    content += "BT /F1 14 Tf 150 25 Td <" + QString::number(a, 16).rightJustified(4, '0').toStdString() + "> Tj ET\n";
    expected.push_back("\U0001D400");
    // A glyph drawn for other characters too: its first text stays, and a code of its own, past the
    // face's glyphs, stands for the other ones. A CFF program names a glyph by one CID: none.
    const quint32 e_acute = raws[0].glyphIndexesForString(QString::fromUtf8("É")).value(0);
    EXPECT_EQ(fonts[0]->use(e_acute, QString::fromUtf8("É")), e_acute);
    const std::optional<quint32> other = fonts[0]->use(e_acute, u"E");
    ASSERT_TRUE(other.has_value());
    const QByteArray maxp = raws[0].fontTable("maxp");
    ASSERT_GE(maxp.size(), 6);
    EXPECT_GE(*other, quint32(uchar(maxp[4]) << 8 | uchar(maxp[5])));
    EXPECT_EQ(fonts[0]->use(e_acute, u"E"), other);
    content +=
        "BT /F1 14 Tf 120 25 Td <" + QString::number(*other, 16).rightJustified(4, '0').toStdString() + "> Tj ET\n";
    expected.insert(expected.end() - 1, "E");
    EXPECT_FALSE(fonts[3]->use(raws[3].glyphIndexesForString("N").value(0), u"M").has_value());
    PdfFile pdf;
    std::vector<int> numbers;
    for (auto& f : fonts) {
        numbers.push_back(pdf.reserve());
        ASSERT_TRUE(f->write(pdf, numbers.back()));
    }
    testsupport::TempDir dir;
    const auto file = dir / "fonts.pdf";
    pdf.write(file, numbers, content, kHeight);

    const QImage page = testsupport::render_page(file, 1, 150);
    ASSERT_FALSE(page.isNull());
    // Ink in each line's band.
    for (int line = 0; line < kLines; ++line) {
        const int y0 = int((25 * (line + 1) - 14) * 150 / 72.0), y1 = int((25 * (line + 1) + 4) * 150 / 72.0);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width() / 2; ++x) dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200) << "line " << line;
    }
    std::vector<std::string> words;
    for (const auto& w : testsupport::pdf_words(file)) words.push_back(w.text);
    EXPECT_EQ(words, expected);
    if (have("mutool")) {
        const std::string text = run("mutool draw -q -F txt -o - '" + file.string() + "' 2>&1");
        for (const std::string& w : expected) EXPECT_NE(text.find(w), std::string::npos) << w << " in " << text;
    }

    // pdffonts: every face embedded, a subset, with a ToUnicode map.
    const std::string listed = run("pdffonts '" + file.string() + "' 2>&1");
    const QString rows = QString::fromStdString(listed);
    const QRegularExpression true_type(R"(\+\S+ +CID TrueType +\S+ +yes +yes +yes )"),
        cff(R"(\+\S+ +CID Type 0C +\S+ +yes +yes +yes )");
    EXPECT_EQ(rows.count(true_type), 3) << listed;
    EXPECT_EQ(rows.count(cff), 3) << listed;
    if (have("qpdf")) {
        const std::string check = run("qpdf --check '" + file.string() + "' 2>&1; echo rc=$?");
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
        EXPECT_NE(check.find("rc=0"), std::string::npos) << check;
    }
}

// A CFF table names its glyphs, or gives each its CID through its charset.
TEST(PdfFont, CffGlyphsAndTheirCids) {
    const auto nimbus =
        platform::pdf::read_cff_glyphs(view(QRawFont(QString::fromUtf8(kNimbusSans), 10).fontTable("CFF ")));
    ASSERT_TRUE(nimbus);
    EXPECT_FALSE(nimbus->cid_keyed);
    EXPECT_EQ(nimbus->glyph_count, 855);

    const QRawFont renumbered(QString::fromUtf8(kNotoRenumbered), 10);
    const auto noto = platform::pdf::read_cff_glyphs(view(renumbered.fontTable("CFF ")));
    ASSERT_TRUE(noto);
    EXPECT_TRUE(noto->cid_keyed);
    EXPECT_EQ(noto->cids.size(), std::size_t(noto->glyph_count));
    EXPECT_EQ(noto->cids.at(0), 0);
    // "标" is CID 21085 of Noto Sans CJK SC.
    EXPECT_EQ(noto->cids.at(renumbered.glyphIndexesForString(QString::fromUtf8("标")).value(0)), 21085);

    const auto kept =
        platform::pdf::read_cff_glyphs(view(QRawFont(QString::fromUtf8(kNotoIdsKept), 10).fontTable("CFF ")));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->cid_keyed);
    for (std::size_t g = 0; g < kept->cids.size(); ++g) EXPECT_EQ(kept->cids[g], g);
}

// Damaged tables and licences that forbid embedding make a face not embeddable, never a read past
// a table's end (the sanitizer watches).
TEST(PdfFont, DamagedOrRestrictedFacesAreNotEmbeddable) {
    const Tables dejavu = file_tables(file_bytes(kDejaVu)), nimbus = file_tables(file_bytes(kNimbusSans));
    ASSERT_TRUE(dejavu.contains("glyf") && nimbus.contains("CFF "));
    struct Case {
        const char* what;
        const Tables& face;
        std::function<void(Tables&)> damage;
        bool embeddable;
    } cases[] = {
        {"TrueType", dejavu, [](Tables&) {}, true},
        {"no outlines", dejavu,
         [](Tables& t) {
             t.erase("glyf");
             t.erase("loca");
         },
         false},
        {"'loca' cut short", dejavu, [](Tables& t) { t["loca"].resize(t["loca"].size() / 2); }, false},
        {"'loca' of no known format", dejavu, [](Tables& t) { t["head"][51] = 2; }, false},
        {"'head' magic wrong", dejavu, [](Tables& t) { t["head"][12] = 0; }, false},
        {"'hhea' of another major version", dejavu, [](Tables& t) { t["hhea"][1] = 5; }, false},
        {"no 'hmtx'", dejavu, [](Tables& t) { t.erase("hmtx"); }, false},
        {"'maxp' 1.0 cut short", dejavu, [](Tables& t) { t["maxp"].resize(6); }, false},
        {"'maxp' of no known version", dejavu, [](Tables& t) { t["maxp"][1] = 2; }, false},
        {"'OS/2' cut before fsType", dejavu, [](Tables& t) { t["OS/2"].resize(9); }, false},
        {"restricted licence", dejavu, [](Tables& t) { t["OS/2"][9] = 0x02; }, false},
        {"bitmap embedding only", dejavu, [](Tables& t) { t["OS/2"][8] = 0x02; }, false},
        {"restricted with preview and print", dejavu, [](Tables& t) { t["OS/2"][9] = 0x06; }, true},
        {"editable", dejavu, [](Tables& t) { t["OS/2"][9] = 0x08; }, true},
        {"no 'OS/2', 'name' or 'post'", dejavu,
         [](Tables& t) {
             t.erase("OS/2");
             t.erase("name");
             t.erase("post");
         },
         true},
        {"CFF", nimbus, [](Tables&) {}, true},
        {"'CFF ' cut in its top dictionary", nimbus, [](Tables& t) { t["CFF "].resize(30); }, false},
        {"'CFF ' of another major version", nimbus, [](Tables& t) { t["CFF "][0] = 2; }, false},
        {"'CFF ' without its glyphs", nimbus, [](Tables& t) { t["CFF "].resize(t["CFF "].size() / 2); }, false},
        {"CFF2 outlines", nimbus,
         [](Tables& t) {
             t["CFF2"] = t["CFF "];
             t.erase("CFF ");
         },
         false},
        {"CFF, restricted licence", nimbus, [](Tables& t) { t["OS/2"][9] = 0x02; }, false},
    };
    for (const Case& c : cases) {
        Tables tables = c.face;
        c.damage(tables);
        EXPECT_EQ(bool(FontFace::read(tables_of(tables))), c.embeddable) << c.what;
    }

    // Through the face a document shows: a font file whose licence is restricted.
    const QRawFont restricted(bytes_of(with_licence(file_bytes(kDejaVu), 0x0002)), 100);
    ASSERT_TRUE(restricted.isValid());
    PdfFont font(restricted);
    EXPECT_FALSE(font.embeddable());
    PdfFile sink;
    EXPECT_FALSE(font.write(sink, sink.reserve()));
}

// A licence without subsetting embeds the whole face, named without a subset tag.
TEST(PdfFont, NoSubsettingLicenceEmbedsTheWholeFaceUntagged) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{kLiberationSerif, "LiberationSerif"}, {kNimbusSans, "NimbusSans-Regular"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QRawFont original(QString::fromUtf8(c.path), 100);
        const QRawFont whole(bytes_of(with_licence(file_bytes(c.path), 0x0100)), 100);
        ASSERT_TRUE(whole.isValid());
        PdfFont font(whole);
        ASSERT_TRUE(font.embeddable());
        show(font, whole, "A");
        PdfFile sink;
        ASSERT_TRUE(font.write(sink, sink.reserve()));
        const std::string base = "/BaseFont /" + std::string(c.name) + " ";
        EXPECT_NE(sink.object_with("/DescendantFonts").find(base), std::string::npos)
            << sink.object_with("/DescendantFonts");
        EXPECT_NE(sink.object_with("/FontName /" + std::string(c.name) + " "), "");
        const QRawFont copy(bytes_of(program_of(sink)), 100);
        ASSERT_TRUE(copy.isValid());
        for (quint32 g : original.glyphIndexesForString(QString::fromUtf8("Zß€")))
            EXPECT_EQ(copy.pathForGlyph(g), original.pathForGlyph(g)) << "glyph " << g;
    }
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

// The text layer's font program is a TrueType face FreeType reads, its checksums right: glyph 1 a
// box over the em, an em wide.
TEST(PdfFont, TextLayerProgramIsAFace) {
    const std::string program = platform::pdf::glyphless_font_program();
    const QRawFont face(bytes_of(program), 100);
    ASSERT_TRUE(face.isValid());
    EXPECT_EQ(glyphs_in_program(program), 2);
    EXPECT_NEAR(face.advancesForGlyphIndexes(QList<quint32>{1}, QRawFont::UseDesignMetrics).value(0).x(), 100, 0.1);
    const QRectF box = face.pathForGlyph(1).boundingRect();
    EXPECT_NEAR(box.left(), 0, 0.1);
    EXPECT_NEAR(box.top(), -80, 0.1);
    EXPECT_NEAR(box.right(), 100, 0.1);
    EXPECT_NEAR(box.bottom(), 20, 0.1);
    EXPECT_TRUE(face.pathForGlyph(0).isEmpty());
    EXPECT_EQ(sfnt_sum(program), 0xB1B0AFBAu);
    for (std::size_t i = 0, count = be16(program, 4); i < count; ++i) {
        const std::size_t rec = 12 + 16 * i;
        std::string table = program.substr(be32(program, rec + 8), be32(program, rec + 12));
        if (program.substr(rec, 4) == "head") set32(table, 8, 0);
        EXPECT_EQ(sfnt_sum(table), be32(program, rec + 4)) << program.substr(rec, 4);
    }
}

} // namespace pdf_font_test
