// Texts of a label as the screen shows them and as the "PDF file" printer prints them: at their
// faces' own widths (Latin and Chinese) unless a width is set for their characters, with the
// spaces between words in the page's text, and an emoji in its colours with its character.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <sstream>

#include "tests/common/LabelOnView.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;

namespace {

constexpr int kDpi = 300;

std::string run(const std::string& command) { return testsupport::command_output(command); }

// The ink's left and right edges (exclusive) in rows top..bottom of a grey or colour picture; -1
// when there is none.
std::pair<int, int> ink_columns(const QImage& image, int top, int bottom, int left = 0, int right = -1) {
    if (right < 0) right = image.width();
    int from = -1, to = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 64) {
                if (from < 0 || x < from) from = x;
                if (x + 1 > to) to = x + 1;
            }
    return {from, to};
}

// The width of the ink of `text` drawn at a pixel size in a face as the label draws it (no
// antialiasing, full hinting) and at the face's own widths.
int face_ink_width(const char* face, int pixel_size, const QString& text) {
    QFont f(QString::fromLatin1(face));
    f.setPixelSize(pixel_size);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    f.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetricsF fm(f);
    QImage image(int(fm.horizontalAdvance(text)) + 4 * pixel_size, 3 * pixel_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(2 * pixel_size, 2 * pixel_size), text);
    }
    const auto [from, to] = ink_columns(image, 0, image.height());
    return to - from;
}

struct Sample {
    const char* face;
    const char* text;
    std::vector<std::string> words; // as pdftotext gives them
    double width_scale = 100.0;     // other than 100: the characters' width is set
};

// The ink of a text against the ink of its face's own widths: the same within `slack` pixels at
// the face's widths, clearly narrower with a width set.
void expect_width(const Sample& sample, int ink, int natural, int slack) {
    if (sample.width_scale == 100.0) EXPECT_NEAR(ink, natural, slack);
    else EXPECT_LT(ink, natural * 0.7);
}

} // namespace

TEST(PrintedText, AtTheFacesOwnWidthsWithWordSpaces) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Environment env;
    Label label{env};
    label.layout(100, 40, 1, 1, 100, 40);
    // New texts: 12 points, a character width of 4 points and a width scale of 100 %; the last
    // one's width set to 4 points at 60 %.
    const Sample samples[] = {{"Liberation Sans", "Item 1", {"Item", "1"}},
                              {"WenQuanYi Micro Hei", "标签打印 价格", {"标签打印", "价格"}},
                              {"Liberation Sans", "Lot 7", {"Lot", "7"}, 60.0}};
    std::vector<CText*> texts;
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        auto* t = dynamic_cast<CText*>(label.make("text", 2900, 2600 + 120 * int(i), 0, 0));
        ASSERT_NE(t, nullptr);
        t->data_sources.set_value_at(0, samples[i].text);
        platform::set_face_name(t->font, samples[i].face);
        EXPECT_EQ(t->font_info.size, 12);
        EXPECT_EQ(t->font_info.char_width, 4);
        EXPECT_EQ(t->width_scale, 100.0);
        t->width_scale = samples[i].width_scale;
        texts.push_back(t);
    }

    // On the screen (a view unit is a tenth of a millimetre).
    label.screen.fill(0xFFFFFFFF);
    const auto [margin, size] = testsupport::view_extent(label.view);
    label.canvas.on_draw(&label.dc, &label.view, margin.cx, margin.cy, size.cx, size.cy);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(samples[i].text);
        const int top = texts[i]->corners[0].y - 2400, bottom = texts[i]->corners[3].y - 2400;
        const auto [from, to] = ink_columns(label.screen, top, bottom, 110, 1090);
        ASSERT_GE(from, 0);
        expect_width(samples[i], to - from,
                     face_ink_width(samples[i].face, texts[i]->zoom_height(1.0), QString::fromUtf8(samples[i].text)),
                     2);
    }

    // On the page: the words at their places and widths as the face gives them.
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const testsupport::TempDir dir;
    const std::string out = (dir / "texts.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    const std::vector<testsupport::PdfWord> words = testsupport::pdf_words(out);
    std::vector<std::string> found;
    for (const auto& w : words) found.push_back(w.text);
    std::vector<std::string> expected_words;
    for (const Sample& sample : samples)
        expected_words.insert(expected_words.end(), sample.words.begin(), sample.words.end());
    EXPECT_EQ(found, expected_words);
    // The page's text, as poppler and MuPDF give it, line by line.
    for (const std::string& reader : {"pdftotext '" + out + "' -", "mutool draw -q -F txt '" + out + "'"}) {
        if (reader.starts_with("mutool") && std::system("command -v mutool >/dev/null 2>&1") != 0) continue;
        std::vector<std::string> lines;
        std::istringstream in(run(reader + " 2>/dev/null"));
        for (std::string line; std::getline(in, line);)
            if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
        std::vector<std::string> expected_lines;
        for (const Sample& sample : samples) expected_lines.push_back(sample.text);
        EXPECT_EQ(lines, expected_lines) << reader;
    }
    const QImage page = testsupport::render_page(out, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    std::size_t word = 0;
    for (std::size_t i = 0; i < texts.size() && word < words.size(); ++i) {
        SCOPED_TRACE(samples[i].text);
        // The rows of the text's words.
        const int top = int(words[word].y0 / 25.4 * kDpi), bottom = int(words[word].y1 / 25.4 * kDpi) + 1;
        word += samples[i].words.size();
        const auto [from, to] = ink_columns(page, top, bottom);
        ASSERT_GE(from, 0);
        expect_width(samples[i], to - from, face_ink_width(samples[i].face, 50, QString::fromUtf8(samples[i].text)), 3);
    }
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

// A label's text holding an emoji prints it in its colours, and the page's text holds it, as
// poppler and MuPDF read it.
TEST(PrintedText, AnEmojiPrintsInColourWithItsCharacter) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    if (std::system("command -v mutool >/dev/null 2>&1") != 0)
        ZM_LIVE_UNAVAILABLE("mutool is not installed (package mupdf-tools)");
    ASSERT_EQ(run("fc-match -f '%{family[0]}' 'Noto Color Emoji'"), "Noto Color Emoji")
        << "needs fonts-noto-color-emoji (scripts/setup)";
    Environment env;
    Label label{env};
    label.layout(100, 40, 1, 1, 100, 40);
    auto* t = dynamic_cast<CText*>(label.make("text", 2900, 2600, 0, 0));
    ASSERT_NE(t, nullptr);
    t->data_sources.set_value_at(0, "Fresh 🍎 apples");
    platform::set_face_name(t->font, "DejaVu Sans");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const testsupport::TempDir dir;
    const std::string out = (dir / "emoji.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    for (const std::string& reader : {"pdftotext '" + out + "' -", "mutool draw -q -F txt '" + out + "'"}) {
        std::string text = run(reader + " 2>/dev/null");
        text.erase(text.find_last_not_of(" \n\f") + 1);
        EXPECT_EQ(text, "Fresh 🍎 apples") << reader;
    }
    // The apple's red in the row of the text's words, between "Fresh" and "apples".
    const std::vector<testsupport::PdfWord> words = testsupport::pdf_words(out);
    ASSERT_EQ(words.size(), 3u);
    const std::string png = (dir / "page").string();
    run("pdftoppm -r 300 -png -singlefile '" + out + "' '" + png + "' 2>/dev/null");
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    const auto dots = [](double mm) { return int(mm / 25.4 * kDpi); };
    int red = 0;
    for (int y = dots(words[0].y0); y <= dots(words[0].y1); ++y)
        for (int x = dots(words[0].x1); x <= dots(words[2].x0); ++x) {
            const QRgb c = page.pixel(x, y);
            red += qRed(c) > 180 && qGreen(c) < 120 && qBlue(c) < 120;
        }
    EXPECT_GT(red, 200);
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
}

// A field of two lines (a quoted CSV line break: CR LF, LF or CR) prints on the text's one line
// with a space between its lines, on the page and in its text, never run together nor with a
// stand-in character between them.
TEST(PrintedText, AValueOfTwoLinesPrintsItsLinesApart) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Environment env;
    Label label{env};
    label.layout(100, 40, 1, 1, 100, 40);
    label.add_csv_database(
        "Code,Data\nA,\"Line one\r\nLine two\"\nB,\"Line one\nLine two\"\nC,\"Line one\rLine two\"\n");
    auto* t = dynamic_cast<CText*>(label.make("text", 2900, 2600, 0, 0));
    ASSERT_NE(t, nullptr);
    platform::set_face_name(t->font, "Liberation Sans");
    t->data_sources.remove_all();
    CDataSourceBase* field = nullptr;
    t->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
    field->set_value("Items_Data");
    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const testsupport::TempDir dir;
    const std::string out = (dir / "lines.pdf").string();
    label.host.files.push_back(out);
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    EXPECT_TRUE(env.texts().empty()) << env.texts().front();
    ASSERT_EQ(testsupport::pdf_pages(out), 3);
    // Each label's words, with the gap of a space between "one" and "Line".
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                                     out + "' - 2>/dev/null");
        EXPECT_EQ(text.substr(0, text.find_last_not_of(" \n\f") + 1), "Line one Line two");
        EXPECT_EQ(text.find("\xE2\x80\x8B"), std::string::npos) << "a zero-width space in the page's text";
    }
    const std::vector<testsupport::PdfWord> words = testsupport::pdf_words(out);
    ASSERT_EQ(words.size(), 12u);
    EXPECT_EQ(words[2].text, "Line");
    EXPECT_GT(words[2].x0 - words[1].x1, 0.5) << "millimetres between \"one\" and \"Line\"";
}
