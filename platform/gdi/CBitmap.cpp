#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiData.h"

namespace platform {

using gdi_detail::BitmapData;

// A bitmap of `bits` per pixel, all 0 (black), or every pixel `*fill` as FillSolidRect paints it.
static std::shared_ptr<BitmapData> make_bitmap(int width, int height, int bits, const COLORREF* fill = nullptr) {
    auto b = std::make_shared<BitmapData>();
    b->bits_pixel = bits;
    if (width > 0 && height > 0) {
        b->image = bits == 1 ? gdi_detail::mono_image(width, height) : QImage(width, height, QImage::Format_RGB32);
        if (b->image.isNull()) return nullptr; // out of memory
        // Colour 0 of a monochrome bitmap is black, colour 1 white.
        if (!fill) b->image.fill(0);
        else if (bits == 1) b->image.fill((gdi_detail::to_mono(*fill) & 0xFFFFFF) != 0 ? 1 : 0);
        else b->image.fill(gdi_detail::to_qrgb(*fill));
    }
    return b;
}

static int compatible_bits(CDC* dc) {
    return dc != nullptr && dc->IsMemoryDC() && dc->GetDeviceCaps(BITSPIXEL) == 1 ? 1 : 32;
}

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    if (width < 0 || height < 0) return false;
    auto b = make_bitmap(width, height, compatible_bits(dc));
    if (!b) return false;
    data_ = std::move(b);
    return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height, COLORREF fill) {
    if (width < 0 || height < 0) return false;
    auto b = make_bitmap(width, height, compatible_bits(dc), &fill);
    if (!b) return false;
    data_ = std::move(b);
    return true;
}

bool CBitmap::CreateBitmap(int width, int height, unsigned planes, unsigned bits_pixel) {
    if (width < 0 || height < 0) return false;
    auto b = make_bitmap(width, height, planes * bits_pixel == 1 ? 1 : 32);
    if (!b) return false;
    data_ = std::move(b);
    return true;
}

bool CBitmap::CreateFromImage(const QImage& image) {
    if (image.isNull()) return false;
    auto b = std::make_shared<BitmapData>();
    b->image = image.convertToFormat(QImage::Format_RGB32);
    if (b->image.isNull()) return false;
    data_ = std::move(b);
    return true;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
    if (!data_ || bm == nullptr) return 0;
    const auto& b = static_cast<const BitmapData&>(*data_);
    *bm = BITMAP{};
    bm->bmWidth = b.image.width();
    bm->bmHeight = b.image.height();
    bm->bmBitsPixel = std::uint16_t(b.bits_pixel);
    bm->bmPlanes = 1;
    bm->bmWidthBytes = ((bm->bmWidth * b.bits_pixel + 15) / 16) * 2;
    return int(sizeof(BITMAP));
}

int CBitmap::width() const { return data_ ? static_cast<const BitmapData&>(*data_).image.width() : 0; }
int CBitmap::height() const { return data_ ? static_cast<const BitmapData&>(*data_).image.height() : 0; }
int CBitmap::bits_pixel() const { return data_ ? static_cast<const BitmapData&>(*data_).bits_pixel : 0; }
// The context the bitmap is selected into writes what it holds back first.
static void settle(const BitmapData& b) {
    if (b.owner) b.owner->flush();
}

const QImage* CBitmap::image() const {
    if (!data_) return nullptr;
    const auto& b = static_cast<const BitmapData&>(*data_);
    settle(b);
    return &b.image;
}

QImage* CBitmap::image() {
    if (!data_) return nullptr;
    auto& b = static_cast<BitmapData&>(*data_);
    settle(b);
    return &b.image;
}

} // namespace platform
