#pragma once
// The picture class of label pictures and printer images: a QImage with the operations the
// program asks of its image library. Format codes name file formats; PNG is 4.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "zmplatform_export.h"

class QPainter;

namespace platform {

enum : std::uint32_t {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_ICO = 5,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_PCX = 8,
    CXIMAGE_FORMAT_PNM = 9,
    CXIMAGE_FORMAT_XPM = 10,
    CXIMAGE_FORMAT_WEBP = 11,
};

class ZMPLATFORM_EXPORT CxImage {
public:
    CxImage() = default;
    explicit CxImage(std::uint32_t type) : type_(type) {}
    // Reads the file at `path` as format `type` (CXIMAGE_FORMAT_UNKNOWN: from its content).
    CxImage(const std::string& path, std::uint32_t type);
    // A picture of a bitmap.
    explicit CxImage(const QImage& image, std::uint32_t type = CXIMAGE_FORMAT_BMP);

    // The format code of a file extension ("png", "bmp", "jpg"...; any case); unknown gives 0.
    static std::uint32_t GetTypeIdFromName(const std::string& extension);

    // The format code of a file path by its last three characters ("photo.jpeg" -> "peg").
    static std::uint32_t GetTypeIdFromPath(const std::string& path);

    bool IsValid() const { return !image_.isNull(); }
    std::uint32_t GetType() const { return type_; }
    int GetWidth() const { return image_.width(); }
    int GetHeight() const { return image_.height(); }
    const QImage& image() const { return image_; }

    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    // The picture `bytes` decode to as format `type`, shared with every holder of a picture of
    // equal bytes and type while one holds it: equal pictures decode once and share their pixels.
    // Never null; a picture that does not decode is not valid.
    static std::shared_ptr<const CxImage> DecodeShared(const Bytes& bytes, std::uint32_t type);
    // `bytes`, or the equal bytes another holder shares already.
    static Bytes ShareBytes(Bytes bytes);

    bool Load(const std::string& path, std::uint32_t type);
    // Decodes `size` bytes as format `type`; content of another readable format is accepted too.
    bool Decode(const std::uint8_t* data, std::size_t size, std::uint32_t type);
    // Encodes the picture as format `type` (PNG, BMP, JPG, PCX, and what Qt writes).
    bool Encode(std::vector<std::uint8_t>& out, std::uint32_t type) const;
    void Destroy() { image_ = QImage(); }

    // Black and white: pixels whose grey level is above `level` become white, the others black;
    // a picture with transparency keeps it.
    bool ThresholdMe(int level);
    // Left to right.
    bool Mirror(bool mirror_selection = false, bool mirror_alpha = true);
    // Top to bottom.
    bool Flip(bool flip_selection = false, bool flip_alpha = true);
    // Exactly `width` x `height` pixels; mode 0 bilinear, 1 nearest pixel, 2 smooth.
    bool Resample(int width, int height, int mode = 1);
    // Turns the picture by `angle` degrees, clockwise as shown (y downwards), about its centre.
    // The picture grows to the turned bounding box (unless `keep_size`); pixels outside the
    // turned picture take `replacement` exactly. Quarter turns move pixels without resampling
    // when `optimize_right_angles` is set.
    bool Rotate2(float angle, int interpolation, int overflow, QRgb replacement, bool optimize_right_angles = true,
                 bool keep_size = false);
    // Draws the picture into (x, y, width, height) without smoothing; width or height 0 or less
    // takes the picture's own.
    bool Draw(QPainter& painter, int x, int y, int width = -1, int height = -1) const;
    bool Draw(QImage& target, int x, int y, int width = -1, int height = -1) const;
    // Draws into a device context in its logical units (any context with
    // DrawImage(x, y, width, height, const QImage&), which stretches by the nearest pixel).
    template <class DeviceContext> bool Draw(DeviceContext* dc, int x, int y, int width = -1, int height = -1) const {
        if (!dc || !IsValid()) return false;
        return dc->DrawImage(x, y, width > 0 ? width : GetWidth(), height > 0 ? height : GetHeight(), image_);
    }

private:
    QImage image_;
    std::uint32_t type_ = CXIMAGE_FORMAT_UNKNOWN;
};

} // namespace platform
