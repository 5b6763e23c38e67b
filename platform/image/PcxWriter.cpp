#include "platform/image/PcxWriter.h"

#include <cmath>
#include <vector>

namespace platform {

namespace {

void put16(std::string& s, std::size_t off, int v) {
    s[off] = static_cast<char>(v & 0xFF);
    s[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

int dpi_of(int dots_per_metre) {
    return dots_per_metre > 0 ? static_cast<int>(std::lround(dots_per_metre * 0.0254)) : 0;
}

} // namespace

void PcxWriter::encode_line(const std::uint8_t* data, std::size_t n, std::string& out) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t v = data[i];
        std::size_t run = 1;
        while (i + run < n && run < 63 && data[i + run] == v) ++run;
        if (run > 1 || (v & 0xC0) == 0xC0) out.push_back(static_cast<char>(0xC0 | run));
        out.push_back(static_cast<char>(v));
        i += run;
    }
}

std::string PcxWriter::encode(const QImage& source) {
    if (source.isNull()) return {};
    const int w = source.width(), h = source.height();
    int bits = 8, planes = 3;
    QImage img;
    if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) {
        img = source.convertToFormat(QImage::Format_Mono);
        bits = 1;
        planes = 1;
    } else if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Grayscale8) {
        img = source.convertToFormat(QImage::Format_Indexed8);
        planes = 1;
    } else {
        img = source.convertToFormat(QImage::Format_RGB32);
    }
    int bytes_per_line = (w * bits + 7) / 8;
    bytes_per_line += bytes_per_line & 1; // even

    std::string out(kHeaderSize, '\0');
    out[0] = 0x0A; // ZSoft
    out[1] = 5;    // version 3.0 with palette
    out[2] = 1;    // run-length encoding
    out[3] = static_cast<char>(bits);
    put16(out, 4, 0);
    put16(out, 6, 0);
    put16(out, 8, w - 1);
    put16(out, 10, h - 1);
    put16(out, 12, dpi_of(source.dotsPerMeterX()));
    put16(out, 14, dpi_of(source.dotsPerMeterY()));
    QList<QRgb> table = img.colorTable();
    if (bits == 1)
        for (int i = 0; i < 2 && i < table.size(); ++i) {
            out[16 + 3 * i] = static_cast<char>(qRed(table[i]));
            out[17 + 3 * i] = static_cast<char>(qGreen(table[i]));
            out[18 + 3 * i] = static_cast<char>(qBlue(table[i]));
        }
    out[65] = static_cast<char>(planes);
    put16(out, 66, bytes_per_line);
    put16(out, 68, 1); // colour or black and white

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytes_per_line));
    for (int y = 0; y < h; ++y) {
        const uchar* src = img.constScanLine(y);
        for (int p = 0; p < planes; ++p) {
            std::fill(line.begin(), line.end(), 0);
            if (bits == 1) {
                for (int b = 0; b < (w + 7) / 8; ++b) line[static_cast<std::size_t>(b)] = src[b];
                if (w % 8) // bits past the last pixel are 0
                    line[static_cast<std::size_t>(w / 8)] &= static_cast<std::uint8_t>(0xFF << (8 - w % 8));
            } else if (planes == 1) {
                for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = src[x];
            } else {
                auto rgb = reinterpret_cast<const QRgb*>(src);
                for (int x = 0; x < w; ++x)
                    line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(p == 0   ? qRed(rgb[x])
                                                                                  : p == 1 ? qGreen(rgb[x])
                                                                                           : qBlue(rgb[x]));
            }
            encode_line(line.data(), line.size(), out);
        }
    }
    if (bits == 8 && planes == 1) {
        out.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {
            QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            out.push_back(static_cast<char>(qRed(c)));
            out.push_back(static_cast<char>(qGreen(c)));
            out.push_back(static_cast<char>(qBlue(c)));
        }
    }
    return out;
}

} // namespace platform
