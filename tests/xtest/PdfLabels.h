#pragma once
// A printed PDF read back as a person's scanner would: pages counted by pdfinfo, rendered by
// pdftoppm, and the barcodes of each label cell read by ZXing.
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace xtest {

// pdfinfo's page count; -1 when pdfinfo cannot read the file.
int pdf_pages(const std::filesystem::path& pdf);
// Every page rendered in grey at `dpi`.
std::vector<QImage> render_pages(const std::filesystem::path& pdf, int dpi);

enum class Symbology { Code128, QRCode };
// The text of the one symbol ZXing reads in a part of a page; empty when it reads none.
std::string read_symbol(const QImage& page, const QRect& part, Symbology symbology);

// The part of a page a label cell takes: millimetres from the page's top-left corner at `dpi`.
QRect cell_rect(double x_mm, double y_mm, double w_mm, double h_mm, int dpi);

} // namespace xtest
