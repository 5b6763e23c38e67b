#include "platform/image/Dib.h"

#include <cstring>

namespace platform {

namespace {

std::uint32_t rd32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t rd16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<std::uint8_t>& v, std::size_t off, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[off + i] = static_cast<std::uint8_t>(x >> (8 * i));
}
void put16(std::vector<std::uint8_t>& v, std::size_t off, std::uint16_t x) {
    v[off] = static_cast<std::uint8_t>(x & 0xFF);
    v[off + 1] = static_cast<std::uint8_t>(x >> 8);
}
void append32(std::string& s, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(x >> (8 * i)));
}

bool supported_depth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

int gray(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

std::size_t table_entries(const std::vector<std::uint8_t>& h) {
    int bits = rd16(h.data() + 14);
    std::uint32_t used = rd32(h.data() + 32);
    if (bits > 8) return 0;
    std::size_t full = std::size_t(1) << bits;
    return used != 0 && used < full ? used : full;
}

} // namespace

std::size_t Dib::stride(int width, int bit_count) {
    if (width <= 0 || bit_count <= 0) return 0;
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_count) + 31) / 32) * 4;
}

std::vector<std::uint8_t> Dib::info_header(int width, int height, int bit_count, std::uint32_t image_size,
                                           std::uint32_t colours_used) {
    std::vector<std::uint8_t> h(kInfoHeaderSize, 0);
    put32(h, 0, kInfoHeaderSize);
    put32(h, 4, static_cast<std::uint32_t>(width));
    put32(h, 8, static_cast<std::uint32_t>(height));
    put16(h, 12, 1);
    put16(h, 14, static_cast<std::uint16_t>(bit_count));
    put32(h, 16, 0); // no compression
    put32(h, 20, image_size);
    put32(h, 32, colours_used);
    return h;
}

std::optional<Dib> Dib::from_parts(std::vector<std::uint8_t> header, std::vector<std::uint8_t> bits) {
    if (header.size() < kInfoHeaderSize || rd32(header.data()) < kInfoHeaderSize) return std::nullopt;
    std::int32_t w = static_cast<std::int32_t>(rd32(header.data() + 4));
    std::int32_t h = static_cast<std::int32_t>(rd32(header.data() + 8));
    int bpp = rd16(header.data() + 14);
    std::uint32_t compression = rd32(header.data() + 16);
    if (w <= 0 || h == 0 || h == INT32_MIN || !supported_depth(bpp) || compression != 0) return std::nullopt;
    if (rd32(header.data()) + table_entries(header) * 4 > header.size()) return std::nullopt;
    std::size_t rows = static_cast<std::size_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
    const std::size_t row_bytes = stride(w, bpp);
    if (row_bytes == 0 || rows > bits.size() / row_bytes) // no overflow for huge sizes
        return std::nullopt;
    Dib d;
    d.header_ = std::move(header);
    d.bits_ = std::move(bits);
    return d;
}

std::optional<Dib> Dib::from_bmp(std::string_view file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    auto u = reinterpret_cast<const std::uint8_t*>(file.data());
    std::uint32_t offset = rd32(u + 10);
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > file.size()) return std::nullopt;
    std::vector<std::uint8_t> header(u + kFileHeaderSize, u + offset);
    std::vector<std::uint8_t> bits(u + offset, u + file.size());
    std::optional<Dib> d = from_parts(std::move(header), std::move(bits));
    if (d) {
        // Bytes after the last row are not part of the bitmap.
        std::size_t need = d->stride() * static_cast<std::size_t>(d->height());
        d->bits_.resize(need);
    }
    return d;
}

int Dib::width() const { return header_.empty() ? 0 : static_cast<std::int32_t>(rd32(header_.data() + 4)); }

int Dib::height() const {
    if (header_.empty()) return 0;
    std::int32_t h = static_cast<std::int32_t>(rd32(header_.data() + 8));
    return h < 0 ? -h : h;
}

bool Dib::top_down() const { return !header_.empty() && static_cast<std::int32_t>(rd32(header_.data() + 8)) < 0; }

int Dib::bit_count() const { return header_.empty() ? 0 : rd16(header_.data() + 14); }

std::vector<QRgb> Dib::palette() const {
    std::vector<QRgb> out;
    if (header_.empty()) return out;
    std::size_t n = table_entries(header_);
    const std::uint8_t* p = header_.data() + rd32(header_.data());
    for (std::size_t i = 0; i < n; ++i) out.push_back(qRgb(p[4 * i + 2], p[4 * i + 1], p[4 * i]));
    return out;
}

QImage Dib::to_image() const {
    if (!is_valid()) return {};
    const int w = width(), h = height(), bpp = bit_count();
    const std::size_t s = stride();
    QImage img;
    std::vector<QRgb> pal = palette();
    QList<QRgb> table(pal.begin(), pal.end());
    if (bpp == 1) {
        img = QImage(w, h, QImage::Format_Mono);
        while (table.size() < 2) table.push_back(qRgb(0, 0, 0));
        img.setColorTable(table);
    } else if (bpp <= 8) {
        img = QImage(w, h, QImage::Format_Indexed8);
        table.resize(1 << bpp, qRgb(0, 0, 0));
        img.setColorTable(table);
    } else {
        img = QImage(w, h, QImage::Format_RGB32);
    }
    // Qt gives a null image for sizes it cannot allocate: refuse the bitmap then.
    if (img.isNull()) return {};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = bits_.data() + s * static_cast<std::size_t>(top_down() ? y : h - 1 - y);
        uchar* dst = img.scanLine(y);
        switch (bpp) {
        case 1: std::memcpy(dst, src, static_cast<std::size_t>((w + 7) / 8)); break;
        case 4:
            for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
            break;
        case 8: std::memcpy(dst, src, static_cast<std::size_t>(w)); break;
        case 16: {
            auto* d = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) {
                std::uint16_t v = rd16(src + 2 * x);
                int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                d[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
            }
            break;
        }
        case 24: {
            auto* d = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) d[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        }
        case 32: {
            auto* d = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) d[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            break;
        }
        }
    }
    return img;
}

Dib Dib::from_image(const QImage& source, int bit_count, std::uint32_t colours_used, bool fill_image_size) {
    Dib d;
    if (source.isNull() || !supported_depth(bit_count)) return d;
    const int w = source.width(), h = source.height();
    const std::size_t s = stride(w, bit_count);
    d.header_ =
        info_header(w, h, bit_count, fill_image_size ? static_cast<std::uint32_t>(s * static_cast<std::size_t>(h)) : 0,
                    colours_used);

    // Colour table and the image in a form whose pixels index it.
    QImage img;
    std::vector<QRgb> pal;
    if (bit_count == 1) {
        pal = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        img = source.convertToFormat(QImage::Format_RGB32);
    } else if (bit_count <= 8) {
        const int n = 1 << bit_count;
        if (source.format() == QImage::Format_Indexed8 && source.colorCount() <= n) {
            img = source;
        } else {
            img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
            if (img.colorCount() > n) {
                const QList<QRgb> table = img.colorTable();
                QList<QRgb> first(table.begin(), table.begin() + n);
                img = source.convertToFormat(QImage::Format_Indexed8, first, Qt::ThresholdDither | Qt::AvoidDither);
            }
        }
        for (QRgb c : img.colorTable()) pal.push_back(c);
        pal.resize(static_cast<std::size_t>(n), qRgb(0, 0, 0));
    } else {
        img = source.convertToFormat(QImage::Format_RGB32);
    }
    for (QRgb c : pal) {
        d.header_.push_back(static_cast<std::uint8_t>(qBlue(c)));
        d.header_.push_back(static_cast<std::uint8_t>(qGreen(c)));
        d.header_.push_back(static_cast<std::uint8_t>(qRed(c)));
        d.header_.push_back(0);
    }

    d.bits_.assign(s * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = d.bits_.data() + s * static_cast<std::size_t>(h - 1 - y);
        const uchar* line = img.constScanLine(y);
        auto rgb = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < w; ++x) {
            switch (bit_count) {
            case 1:
                if (gray(rgb[x]) >= 128) dst[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                break;
            case 4: dst[x / 2] |= static_cast<std::uint8_t>((x & 1) ? (line[x] & 0x0F) : (line[x] << 4)); break;
            case 8: dst[x] = line[x]; break;
            case 16: {
                auto v = static_cast<std::uint16_t>(((qRed(rgb[x]) >> 3) << 10) | ((qGreen(rgb[x]) >> 3) << 5) |
                                                    (qBlue(rgb[x]) >> 3));
                dst[2 * x] = static_cast<std::uint8_t>(v & 0xFF);
                dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
                dst[3 * x] = static_cast<std::uint8_t>(qBlue(rgb[x]));
                dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(rgb[x]));
                dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(rgb[x]));
                break;
            case 32:
                dst[4 * x] = static_cast<std::uint8_t>(qBlue(rgb[x]));
                dst[4 * x + 1] = static_cast<std::uint8_t>(qGreen(rgb[x]));
                dst[4 * x + 2] = static_cast<std::uint8_t>(qRed(rgb[x]));
                break;
            }
        }
    }
    return d;
}

std::string Dib::to_bmp() const {
    std::string out;
    if (!is_valid()) return out;
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderSize + header_.size());
    out += "BM";
    append32(out, offset + static_cast<std::uint32_t>(bits_.size()));
    append32(out, 0); // two reserved words
    append32(out, offset);
    out.append(reinterpret_cast<const char*>(header_.data()), header_.size());
    out.append(reinterpret_cast<const char*>(bits_.data()), bits_.size());
    return out;
}

} // namespace platform
