#pragma once
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

class QImage;

namespace platform {

class CDC;

// A bitmap that memory device contexts draw into. Its pixels are held as a 32-bit RGB QImage,
// or for a monochrome bitmap (1 bit per pixel) as a QImage::Format_Mono whose colour 0 is black
// and colour 1 white.
class ZMPLATFORM_EXPORT CBitmap : public CGdiObject {
public:
    Kind kind() const override { return Kind::Bitmap; }

    // A bitmap of the context's format: monochrome when the context is a memory context holding
    // a monochrome bitmap (as a new memory context does), else 32 bits per pixel.
    // Both start black; a size of 0 gives a bitmap without pixels that draws nothing.
    bool CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The same with every pixel `fill` (as FillSolidRect paints it), written once.
    bool CreateCompatibleBitmap(CDC* dc, int width, int height, COLORREF fill);
    // A bitmap of 1 or 32 bits per pixel (other depths are kept as 32), all black.
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bits_pixel);
    // A 32-bit bitmap holding a copy of the image.
    bool CreateFromImage(const QImage& image);
    int GetBitmap(BITMAP* bm) const;
    int width() const;
    int height() const;
    int bits_pixel() const;
    // The pixels (32-bit RGB, or Format_Mono for a monochrome bitmap); null when the bitmap is
    // not created. Writing through the mutable form changes the bitmap and every context it is
    // selected into; the format must be kept. Take the pointer again after drawing: a context
    // may hold back the last fills until its pixels are next asked for.
    const QImage* image() const;
    QImage* image();
};

} // namespace platform
