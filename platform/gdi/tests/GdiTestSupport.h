#pragma once
#include <QImage>
#include <map>
#include <string>

#include "platform/gdi/GdiDefs.h"

namespace gditest {

// An image as ASCII art, one line per row: '.' white, '#' black, the letters of `legend` for
// their colours and '?' for anything else.
inline std::string art(const QImage& img, const std::map<char, platform::COLORREF>& legend = {}) {
    std::string out;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = img.pixel(x, y) & 0xFFFFFF;
            char c = '?';
            if (p == 0xFFFFFF) c = '.';
            else if (p == 0) c = '#';
            for (const auto& [ch, col] : legend)
                if (qRgb(platform::GetRValue(col), platform::GetGValue(col), platform::GetBValue(col)) ==
                    (img.pixel(x, y) | 0xFF000000))
                    c = ch;
            out += c;
        }
        out += '\n';
    }
    return out;
}

// Joins rows of expected art.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

inline QImage white_image(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace gditest
