// Bitmaps and pictures. The first byte chooses the reader: bit 0-1 a BMP file through the bitmap
// class, a header block and rows given apart, or a picture decoded by the picture class (the
// second byte names its format); bit 2 pads a BMP file with zero rows up to the size its header
// asks (at most 128 MiB), so a short input can stand for a large bitmap. What loads is converted
// at every depth, written and read back, and worked on as label pictures are.
#include <QPainter>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/image/BmpWriter.h"
#include "platform/image/CxImage.h"
#include "platform/image/Dib.h"
#include "platform/image/PcxWriter.h"

using platform::CxImage;
using platform::Dib;

namespace {

constexpr std::size_t kPadLimit = (std::size_t(1) << 27) + 64;
// Larger pictures are only read: turned by an odd angle, a long thin picture needs an image of
// its length squared.
constexpr int kWorkSide = 256;

bool small(const QImage& img) { return !img.isNull() && img.width() <= kWorkSide && img.height() <= kWorkSide; }

std::uint32_t rd32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

// Zero rows up to what the header asks.
void pad(std::string& bmp) {
    if (bmp.size() < 54) return;
    const std::uint32_t offset = rd32(bmp, 10);
    const auto w = static_cast<std::int32_t>(rd32(bmp, 18));
    const auto h = static_cast<std::int32_t>(rd32(bmp, 22));
    const int bits = static_cast<unsigned char>(bmp[28]) | (static_cast<unsigned char>(bmp[29]) << 8);
    if (w <= 0 || h == 0 || h == INT32_MIN || bits <= 0 || bits > 32) return;
    const std::uint64_t rows = static_cast<std::uint64_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
    const std::uint64_t need = offset + Dib::stride(w, bits) * rows;
    if (need > bmp.size() && need <= kPadLimit) bmp.resize(need, '\0');
}

void work_on_dib(const Dib& dib) {
    const QImage img = dib.to_image();
    std::optional<Dib> back = Dib::from_bmp(dib.to_bmp());
    // Rows past the bitmap's last are not part of it.
    const std::size_t rows = dib.stride() * static_cast<std::size_t>(dib.height());
    if (!back || back->header() != dib.header() ||
        back->bits() !=
            std::vector<std::uint8_t>(dib.bits().begin(), dib.bits().begin() + static_cast<std::ptrdiff_t>(rows)))
        __builtin_trap();
    if (!small(img)) return;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        Dib again = Dib::from_image(img, bits);
        if (!again.is_valid()) __builtin_trap();
        again.to_image();
    }
    dib.palette();
}

void work_on_picture(CxImage& picture) {
    if (!small(picture.image())) return;
    std::vector<std::uint8_t> out;
    for (std::uint32_t type :
         {platform::CXIMAGE_FORMAT_BMP, platform::CXIMAGE_FORMAT_PCX, platform::CXIMAGE_FORMAT_PNG}) {
        if (picture.Encode(out, type)) {
            CxImage back;
            back.Decode(out.data(), out.size(), type);
        }
    }
    CxImage turned(picture.image());
    turned.Rotate2(90.0f, 1, 0, qRgb(255, 255, 255));
    turned.Rotate2(33.0f, 1, 0, qRgba(0, 0, 0, 0));
    turned.Mirror();
    turned.Flip();
    turned.Resample(7, 5, 1);
    turned.Resample(9, 4, 0);
    CxImage bw(picture.image());
    bw.ThresholdMe(128);
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(Qt::white);
    picture.Draw(target, 1, 1, 10, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::uint8_t format = in.byte();
    std::string bytes = in.rest();
    if ((mode & 4) && bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') pad(bytes);
    switch (mode & 3) {
    case 0:
        if (std::optional<Dib> dib = Dib::from_bmp(bytes)) work_on_dib(*dib);
        break;
    case 1: {
        // The header block is the first 40 + 4 x format bytes.
        const std::size_t header = std::min<std::size_t>(bytes.size(), 40 + 4 * std::size_t(format));
        std::vector<std::uint8_t> h(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header));
        std::vector<std::uint8_t> rows(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end());
        if (std::optional<Dib> dib = Dib::from_parts(std::move(h), std::move(rows))) work_on_dib(*dib);
        break;
    }
    default: {
        CxImage picture;
        if (picture.Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), format % 12)) {
            if (!picture.IsValid()) __builtin_trap();
            work_on_picture(picture);
        }
        break;
    }
    }
    return 0;
}
