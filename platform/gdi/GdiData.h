#pragma once
// Internal: what the GDI objects hold. Included by the .cpp files of this folder only.
#include <QImage>
#include <QRegion>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi_detail {

struct GdiData {
    virtual ~GdiData() = default;
};

struct PenData : GdiData {
    int style = PS_SOLID; // full style word with type, cap and join flags
    int width = 0;        // logical units; 0 = one device pixel
    COLORREF color = 0;
    std::vector<DWORD> user_dashes;

    int line_style() const { return style & PS_STYLE_MASK; }
    bool geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushData : GdiData {
    unsigned style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern; // BS_PATTERN
    bool mono_pattern = false;
};

struct FontData : GdiData {
    LOGFONT lf;
};

// What a bitmap is selected into: a memory context that may hold back fills of its pixels.
struct PixelOwner {
    // Writes what it holds back into the pixels.
    virtual void flush() const = 0;

protected:
    ~PixelOwner() = default;
};

// Pixels of a bitmap: 32-bit RGB, or for a monochrome bitmap (`bits_pixel` 1) one bit per pixel
// in a Format_Mono image whose colour 0 is black and colour 1 white.
struct BitmapData : GdiData {
    QImage image;
    int bits_pixel = 32;
    const PixelOwner* owner = nullptr; // the memory context it is selected into
};

struct RgnData : GdiData {
    QRegion region;
};

// An uninitialised monochrome image: colour 0 black, colour 1 white.
QImage mono_image(int width, int height);

QRgb to_qrgb(COLORREF c);
COLORREF from_qrgb(QRgb c);
// Nearest of black and white, as a colour drawn on a monochrome bitmap becomes.
COLORREF to_mono(COLORREF c);

} // namespace platform::gdi_detail
