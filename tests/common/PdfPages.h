#pragma once
// A printed PDF read back as a person's scanner would: pages counted by pdfinfo, rendered in grey by
// pdftoppm, the symbols of a part of a page read by ZXing, and the words of a page with their boxes
// as pdftotext gives them.
#include <QImage>
#include <QRect>
#include <ZXing/BarcodeFormat.h>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What a shell command writes to its standard output.
std::string command_output(const std::string& command);

// True when pdfinfo, pdftoppm and pdftotext (poppler-utils) are installed.
bool have_poppler();
// pdfinfo's page count; -1 when pdfinfo cannot read the file.
int pdf_pages(const std::filesystem::path& pdf);
// Page `page` (from 1) rendered in grey at `dpi`; null when it cannot be.
QImage render_page(const std::filesystem::path& pdf, int page, int dpi);
// Every page rendered in grey at `dpi`.
std::vector<QImage> render_pages(const std::filesystem::path& pdf, int dpi);

// The part of a page a label cell takes: millimetres from the page's top-left corner at `dpi`.
QRect cell_rect(double x_mm, double y_mm, double w_mm, double h_mm, int dpi);

// The text of the one symbol of `formats` ZXing reads in a part of an image (all of it when `part`
// is null); empty when it reads none. ZXing 1.4 asserts when it compares several linear results,
// so one symbol a call.
struct ReadOptions {
    bool pure = false;            // the part is the symbol alone, up to its edges (MaxiCode needs it)
    bool code39_extended = false; // Code 39 read as full ASCII
};
std::string read_symbol(const QImage& image, ZXing::BarcodeFormats formats, const QRect& part = {},
                        ReadOptions options = {});
// Every symbol of `formats` ZXing reads in the image, as (format, text).
std::vector<std::pair<ZXing::BarcodeFormat, std::string>> read_symbols(const QImage& image,
                                                                       ZXing::BarcodeFormats formats);

// One word of a PDF page, its box in millimetres from the page's top-left corner.
struct PdfWord {
    int page = 0; // from 1
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;
};
// The words of every page as pdftotext -bbox gives them.
std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf);

} // namespace testsupport
