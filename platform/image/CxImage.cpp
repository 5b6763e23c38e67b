#include "platform/image/CxImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QBuffer>
#include <QPainter>
#include <QTransform>

#include "platform/image/BmpWriter.h"
#include "platform/image/Dib.h"
#include "platform/image/PcxWriter.h"
#include "platform/paths/RegularFile.h"

namespace platform {

namespace {

const char* qt_format(std::uint32_t type) {
    switch (type) {
    case CXIMAGE_FORMAT_BMP: return "BMP";
    case CXIMAGE_FORMAT_GIF: return "GIF";
    case CXIMAGE_FORMAT_JPG: return "JPG";
    case CXIMAGE_FORMAT_PNG: return "PNG";
    case CXIMAGE_FORMAT_ICO: return "ICO";
    case CXIMAGE_FORMAT_TIF: return "TIFF";
    case CXIMAGE_FORMAT_TGA: return "TGA";
    case CXIMAGE_FORMAT_PNM: return "PPM";
    case CXIMAGE_FORMAT_XPM: return "XPM";
    case CXIMAGE_FORMAT_WEBP: return "WEBP";
    default: return nullptr;
    }
}

int grey(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// 32-bit pixels for pixel work, keeping transparency when the picture has it.
QImage to_32bit(const QImage& img) {
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QRgb bilinear(const QImage& src, double u, double v) {
    const int w = src.width(), h = src.height();
    u = std::clamp(u, 0.0, static_cast<double>(w - 1));
    v = std::clamp(v, 0.0, static_cast<double>(h - 1));
    int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    double fx = u - x0, fy = v - y0;
    auto line0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
    auto line1 = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
    QRgb a = line0[x0], b = line0[x1], c = line1[x0], d = line1[x1];
    auto mix = [&](int (*ch)(QRgb)) {
        double top = ch(a) * (1 - fx) + ch(b) * fx;
        double bottom = ch(c) * (1 - fx) + ch(d) * fx;
        return static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
    };
    return qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
}

using ByteVector = std::vector<std::uint8_t>;

std::size_t hash_of(const ByteVector& b) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// Weak entries for what holders still hold, found by a hash of the bytes; the expired ones go
// when the table has doubled since the last sweep.
template <class Entry> struct WeakTable {
    std::mutex mutex;
    std::unordered_multimap<std::size_t, Entry> entries;
    std::size_t sweep_at = 64;

    void add(std::size_t hash, Entry entry) {
        if (entries.size() >= sweep_at) {
            std::erase_if(entries, [](const auto& e) { return e.second.expired(); });
            sweep_at = std::max<std::size_t>(64, entries.size() * 2);
        }
        entries.emplace(hash, std::move(entry));
    }
};

struct BytesEntry {
    std::weak_ptr<const ByteVector> bytes;
    bool expired() const { return bytes.expired(); }
};

struct PictureEntry {
    std::uint32_t type = 0;
    std::weak_ptr<const ByteVector> bytes;
    std::weak_ptr<const CxImage> picture;
    bool expired() const { return bytes.expired() || picture.expired(); }
};

// Never destroyed: holders may outlive the statics of this library.
WeakTable<BytesEntry>& shared_bytes() {
    static auto* table = new WeakTable<BytesEntry>;
    return *table;
}

WeakTable<PictureEntry>& shared_pictures() {
    static auto* table = new WeakTable<PictureEntry>;
    return *table;
}

} // namespace

CxImage::Bytes CxImage::ShareBytes(Bytes bytes) {
    if (!bytes || bytes->empty()) return bytes;
    const std::size_t hash = hash_of(*bytes);
    WeakTable<BytesEntry>& table = shared_bytes();
    std::lock_guard lock(table.mutex);
    auto [from, to] = table.entries.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (Bytes held = it->second.bytes.lock(); held && (held == bytes || *held == *bytes)) return held;
    table.add(hash, BytesEntry{bytes});
    return bytes;
}

std::shared_ptr<const CxImage> CxImage::DecodeShared(const Bytes& bytes, std::uint32_t type) {
    if (!bytes || bytes->empty()) return std::make_shared<const CxImage>(type);
    const std::size_t hash = hash_of(*bytes);
    WeakTable<PictureEntry>& table = shared_pictures();
    {
        std::lock_guard lock(table.mutex);
        auto [from, to] = table.entries.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            if (it->second.type != type) continue;
            Bytes held = it->second.bytes.lock();
            std::shared_ptr<const CxImage> picture = it->second.picture.lock();
            if (held && picture && (held == bytes || *held == *bytes)) return picture;
        }
    }
    auto picture = std::make_shared<CxImage>(type);
    picture->Decode(bytes->data(), bytes->size(), type);
    std::lock_guard lock(table.mutex);
    table.add(hash, PictureEntry{type, bytes, picture});
    return picture;
}

CxImage::CxImage(const std::string& path, std::uint32_t type) : type_(type) { Load(path, type); }

CxImage::CxImage(const QImage& image, std::uint32_t type) : image_(image), type_(type) {}

std::uint32_t CxImage::GetTypeIdFromName(const std::string& extension) {
    std::string e;
    for (char c : extension) e.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (!e.empty() && e.front() == '.') e.erase(0, 1);
    struct Entry {
        const char* ext;
        std::uint32_t type;
    };
    static const Entry table[] = {
        {"bmp", CXIMAGE_FORMAT_BMP}, {"dib", CXIMAGE_FORMAT_BMP},   {"gif", CXIMAGE_FORMAT_GIF},
        {"jpg", CXIMAGE_FORMAT_JPG}, {"jpeg", CXIMAGE_FORMAT_JPG},  {"peg", CXIMAGE_FORMAT_JPG},
        {"jpe", CXIMAGE_FORMAT_JPG}, {"png", CXIMAGE_FORMAT_PNG},   {"ico", CXIMAGE_FORMAT_ICO},
        {"tif", CXIMAGE_FORMAT_TIF}, {"tiff", CXIMAGE_FORMAT_TIF},  {"iff", CXIMAGE_FORMAT_TIF},
        {"tga", CXIMAGE_FORMAT_TGA}, {"pcx", CXIMAGE_FORMAT_PCX},   {"pbm", CXIMAGE_FORMAT_PNM},
        {"pgm", CXIMAGE_FORMAT_PNM}, {"ppm", CXIMAGE_FORMAT_PNM},   {"pnm", CXIMAGE_FORMAT_PNM},
        {"xpm", CXIMAGE_FORMAT_XPM}, {"webp", CXIMAGE_FORMAT_WEBP}, {"ebp", CXIMAGE_FORMAT_WEBP},
    };
    for (const Entry& t : table)
        if (e == t.ext) return t.type;
    return CXIMAGE_FORMAT_UNKNOWN;
}

std::uint32_t CxImage::GetTypeIdFromPath(const std::string& path) {
    return GetTypeIdFromName(path.size() < 3 ? path : path.substr(path.size() - 3));
}

bool CxImage::Load(const std::string& path, std::uint32_t type) {
    image_ = QImage();
    // Only a regular file: a device or pipe is never read (nor a pipe waited for).
    std::string bytes, why;
    if (platform::files::read_regular(path, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok) return false;
    return Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), type);
}

bool CxImage::Decode(const std::uint8_t* data, std::size_t size, std::uint32_t type) {
    image_ = QImage();
    if (!data || size == 0) return false;
    std::string_view view(reinterpret_cast<const char*>(data), size);
    if (view.size() >= 2 && view[0] == 'B' && view[1] == 'M') {
        if (std::optional<Dib> dib = Dib::from_bmp(view)) {
            image_ = dib->to_image();
            if (image_.isNull()) return false; // too large for an image
            type_ = CXIMAGE_FORMAT_BMP;
            return true;
        }
    }
    const char* fmt = qt_format(type);
    if (fmt && image_.loadFromData(data, static_cast<int>(size), fmt)) {
        type_ = type;
        return true;
    }
    if (image_.loadFromData(data, static_cast<int>(size))) {
        type_ = type;
        return true;
    }
    image_ = QImage();
    return false;
}

bool CxImage::Encode(std::vector<std::uint8_t>& out, std::uint32_t type) const {
    out.clear();
    if (!IsValid()) return false;
    std::string bytes;
    if (type == CXIMAGE_FORMAT_PCX) {
        bytes = PcxWriter::encode(image_);
    } else if (type == CXIMAGE_FORMAT_BMP) {
        int bits = BmpWriter::bit_count_of(image_);
        if (bits == 32 && !image_.hasAlphaChannel()) bits = 24;
        bytes = BmpWriter::encode(image_, bits);
    } else {
        const char* fmt = qt_format(type);
        if (!fmt) return false;
        QByteArray ba;
        QBuffer buf(&ba);
        buf.open(QIODevice::WriteOnly);
        if (!image_.save(&buf, fmt)) return false;
        bytes.assign(ba.constData(), static_cast<std::size_t>(ba.size()));
    }
    if (bytes.empty()) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool CxImage::ThresholdMe(int level) {
    if (!IsValid()) return false;
    QImage src = to_32bit(image_);
    if (src.hasAlphaChannel()) {
        // Transparent parts stay transparent: only the colours turn black or white.
        for (int y = 0; y < src.height(); ++y) {
            auto line = reinterpret_cast<QRgb*>(src.scanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                int v = grey(line[x]) > level ? 255 : 0;
                line[x] = qRgba(v, v, v, qAlpha(line[x]));
            }
        }
        image_ = src;
        return true;
    }
    QImage out(src.width(), src.height(), QImage::Format_Mono);
    out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    for (int y = 0; y < src.height(); ++y) {
        auto line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) out.setPixel(x, y, grey(line[x]) > level ? 1u : 0u);
    }
    image_ = out;
    return true;
}

bool CxImage::Mirror(bool, bool) {
    if (!IsValid()) return false;
    image_ = image_.mirrored(true, false);
    return true;
}

bool CxImage::Flip(bool, bool) {
    if (!IsValid()) return false;
    image_ = image_.mirrored(false, true);
    return true;
}

bool CxImage::Resample(int width, int height, int mode) {
    if (!IsValid() || width <= 0 || height <= 0) return false;
    if (width == image_.width() && height == image_.height()) return true;
    if (mode == 1) {
        image_ = image_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        image_ = to_32bit(image_).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image_.width() == width && image_.height() == height;
}

bool CxImage::Rotate2(float angle, int, int, QRgb replacement, bool optimize_right_angles, bool keep_size) {
    if (!IsValid()) return false;
    double deg = std::fmod(static_cast<double>(angle), 360.0);
    if (deg < 0) deg += 360.0;
    QImage src = to_32bit(image_);
    const int w = src.width(), h = src.height();
    if (optimize_right_angles && !keep_size) {
        for (int quarter = 0; quarter <= 4; ++quarter) {
            if (std::fabs(deg - 90.0 * quarter) > 1e-4) continue;
            switch (quarter % 4) {
            case 0: return true;
            case 2: image_ = image_.mirrored(true, true); return true;
            default: {
                QImage out(h, w, src.format());
                for (int y = 0; y < h; ++y) {
                    auto line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                    for (int x = 0; x < w; ++x) {
                        if (quarter % 4 == 1) // clockwise: (x, y) goes to (h-1-y, x)
                            reinterpret_cast<QRgb*>(out.scanLine(x))[h - 1 - y] = line[x];
                        else // counter-clockwise: (x, y) goes to (y, w-1-x)
                            reinterpret_cast<QRgb*>(out.scanLine(w - 1 - x))[y] = line[x];
                    }
                }
                image_ = out;
                return true;
            }
            }
        }
    }
    const double rad = deg * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    int nw = w, nh = h;
    if (!keep_size) {
        nw = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6));
        nh = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6));
    }
    QImage::Format fmt =
        src.hasAlphaChannel() || qAlpha(replacement) != 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    src = src.convertToFormat(fmt);
    QImage out(nw, nh, fmt);
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    const double cx = nw / 2.0, cy = nh / 2.0, sx0 = w / 2.0, sy0 = h / 2.0;
    for (int y = 0; y < nh; ++y) {
        auto dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < nw; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double sx = c * dx + s * dy + sx0; // inverse of the clockwise turn
            double sy = -s * dx + c * dy + sy0;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) dst[x] = replacement;
            else dst[x] = bilinear(src, sx - 0.5, sy - 0.5);
        }
    }
    image_ = out;
    return true;
}

bool CxImage::Draw(QPainter& painter, int x, int y, int width, int height) const {
    if (!IsValid()) return false;
    if (width <= 0) width = image_.width();
    if (height <= 0) height = image_.height();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRect(x, y, width, height), image_);
    painter.restore();
    return true;
}

bool CxImage::Draw(QImage& target, int x, int y, int width, int height) const {
    QPainter p(&target);
    return Draw(p, x, y, width, height);
}

} // namespace platform
