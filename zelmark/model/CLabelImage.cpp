#include "zelmark/model/CLabelImage.h"

#include <QImage>
#include <cstring>
#include <new>

#include "platform/gdi/CBitmap.h"
#include "platform/image/Dib.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_SERIAL(CLabelImage, CObject, 0x80000001u)

namespace {

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (b.size() < at + 4) return 0;
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

} // namespace

int CLabelImage::colour_depth(int d) {
    if (d <= 1) return 1;
    if (d <= 4) return 4;
    if (d <= 8) return 8;
    if (d <= 16) return 16;
    if (d <= 24) return 24;
    return 32;
}

std::size_t CLabelImage::header_size_for(int depth) {
    if (depth == 24) return 40;
    if (depth == 32) return 44;
    return 40 + (std::size_t(1) << depth) * 4;
}

int CLabelImage::read_bitmap_header(const platform::CBitmap& bitmap) {
    if (!bitmap.image()) return kBitmapUnreadable;
    const int depth = colour_depth(bitmap.bits_pixel());
    std::vector<std::uint8_t> block;
    try {
        block.assign(header_size_for(depth), 0);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    const int r = fill_bitmap_header(block, bitmap);
    if (r != 0) return r;
    header = std::move(block);
    has_header = true;
    return 0;
}

int CLabelImage::fill_bitmap_header(std::vector<std::uint8_t>& block, const platform::CBitmap& bitmap) const {
    if (!bitmap.image() || block.size() < 40) return kBitmapUnreadable;
    const int depth = colour_depth(bitmap.bits_pixel());
    const int w = bitmap.width(), h = bitmap.height();
    put32(&block[0], 40);
    put32(&block[4], static_cast<std::uint32_t>(w));
    put32(&block[8], static_cast<std::uint32_t>(h));
    block[12] = 1; // planes
    block[13] = 0;
    block[14] = static_cast<std::uint8_t>(depth);
    block[15] = 0;
    put32(&block[16], 0); // no compression
    const std::uint32_t image_size =
        static_cast<std::uint32_t>(((static_cast<std::uint64_t>(w) * depth + 31) & ~std::uint64_t(31)) / 8 * h);
    put32(&block[20], image_size);
    put32(&block[24], 0);
    put32(&block[28], 0);
    put32(&block[32], depth < 24 ? (1u << depth) : 0u);
    put32(&block[36], 0);
    if (depth == 1 && block.size() >= 48) put32(&block[44], 0x00FFFFFF); // black, then white
    return 0;
}

int CLabelImage::alloc_bits() {
    try {
        bits.assign(get32(header, 20), 0);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    has_bits = true;
    return 0;
}

int CLabelImage::read_bits(const platform::CBitmap& bitmap) {
    const QImage* img = bitmap.image();
    if (!img || !has_header) return kPixelsUnreadable;
    const int depth = colour_depth(bitmap.bits_pixel());
    const platform::Dib dib = platform::Dib::from_image(*img, depth == 1 ? 1 : 32);
    if (dib.bits().size() != bits.size()) return kPixelsUnreadable;
    std::memcpy(bits.data(), dib.bits().data(), bits.size());
    return 0;
}

int CLabelImage::capture(const platform::CBitmap& bitmap, platform::CSize extent) {
    size = extent;
    free_buffers();
    int r = read_bitmap_header(bitmap);
    if (r != 0) return r;
    r = alloc_bits();
    if (r != 0) {
        free_buffers();
        return r;
    }
    return read_bits(bitmap);
}

int CLabelImage::is_empty(int* out) const {
    *out = (!has_header && !has_bits) ? 1 : 0;
    return 0;
}

void CLabelImage::free_buffers() {
    header.clear();
    bits.clear();
    header.shrink_to_fit();
    bits.shrink_to_fit();
    has_header = has_bits = false;
}

int CLabelImage::reset() {
    free_buffers();
    size = platform::CSize(0, 0);
    return 0;
}

int CLabelImage::check_complete(int* out) {
    if (has_header && has_bits) {
        *out = 1;
        return 0;
    }
    free_buffers();
    *out = 0;
    return 0;
}

CLabelImage& CLabelImage::operator=(const CLabelImage& o) {
    if (this == &o) return *this;
    size = o.size;
    free_buffers();
    if (!o.has_bits) return *this;
    try {
        header = o.header;
        has_header = o.has_header;
        bits = o.bits;
        has_bits = true;
    } catch (const std::bad_alloc&) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("Fail to allocate memory for bitmap!"));
    }
    return *this;
}

void CLabelImage::Serialize(platform::CArchive& ar) {
    std::uint32_t header_size = static_cast<std::uint32_t>(header.size());
    std::uint32_t bits_size = static_cast<std::uint32_t>(bits.size());
    ar.fields(platform::record_head(RUNTIME_CLASS(CLabelImage), version), size.cx, size.cy, header_size, bits_size);
    if (ar.IsStoring()) {
        ar.Write(header.data(), header.size());
        ar.Write(bits.data(), bits.size());
        return;
    }
    // Both counts come from the file: together they must fit in what is left of it.
    ar.CheckCount(std::uint64_t(header_size) + bits_size, 1);
    free_buffers();
    std::vector<std::uint8_t> h(header_size), b(bits_size);
    ar.Read(h.data(), h.size());
    ar.Read(b.data(), b.size());
    header = std::move(h);
    bits = std::move(b);
    has_header = has_bits = true;
}

} // namespace zelmark
