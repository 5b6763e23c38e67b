#pragma once
// A device-independent bitmap: the information header block (the 40-byte BITMAPINFOHEADER, its
// colour table and whatever else the block holds) and the pixel rows, both kept byte for byte as
// they were read or made. Rows are bottom-up unless the height is negative, each padded to a
// multiple of 4 bytes; 1, 4, 8, 16 (5-5-5), 24 and 32 bits per pixel, uncompressed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT Dib {
public:
    static constexpr std::size_t kInfoHeaderSize = 40;
    static constexpr std::size_t kFileHeaderSize = 14;

    Dib() = default;

    // A bitmap from a header block and pixel bytes; none when the header is not a 40-byte
    // (or longer) uncompressed header of a supported depth, or the bytes are too few.
    static std::optional<Dib> from_parts(std::vector<std::uint8_t> header, std::vector<std::uint8_t> bits);
    // A bitmap from the bytes of a BMP file (file header, information header, colour table, rows).
    static std::optional<Dib> from_bmp(std::string_view file);
    // The rows of `image` at `bit_count` bits per pixel, as a copy of a device bitmap gives them:
    // a 40-byte header (image size filled in, colours used 0 unless given) followed by a colour
    // table of 2^bits entries for 8 or fewer bits (1 bit: black and white), then the rows.
    // Without `fill_image_size` the header's image size stays 0, as BMP files are written.
    static Dib from_image(const QImage& image, int bit_count, std::uint32_t colours_used = 0,
                          bool fill_image_size = true);

    // The 40-byte information header.
    static std::vector<std::uint8_t> info_header(int width, int height, int bit_count, std::uint32_t image_size = 0,
                                                 std::uint32_t colours_used = 0);
    // Bytes of one row: ((width x bits + 31) / 32) x 4.
    static std::size_t stride(int width, int bit_count);

    bool is_valid() const { return !header_.empty(); }
    const std::vector<std::uint8_t>& header() const { return header_; }
    const std::vector<std::uint8_t>& bits() const { return bits_; }
    int width() const;
    int height() const;    // always positive
    bool top_down() const; // negative height in the header
    int bit_count() const;
    std::size_t stride() const { return stride(width(), bit_count()); }
    std::vector<QRgb> palette() const; // the colour table entries (none above 8 bits)

    // The pixels as an image: Mono for 1 bit, Indexed8 for 4 and 8 bits, RGB32 above; a null
    // image when the bitmap is too large for an image.
    QImage to_image() const;
    // A BMP file of this bitmap: the 14-byte file header, then the header block and the rows
    // unchanged; the pixel offset is 14 + the header block's size.
    std::string to_bmp() const;

private:
    std::vector<std::uint8_t> header_;
    std::vector<std::uint8_t> bits_;
};

} // namespace platform
