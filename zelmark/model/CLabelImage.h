#pragma once
// The label picture of a paper format: a device-independent bitmap of the label (its header with
// the colour table, and its pixel rows) captured when the label is saved and stored as the first
// record of the label file, where the file dialogs read it as a thumbnail.
#include <cstdint>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/CSize.h"
#include "zelmark/model/CDrawBitmap.h"

namespace platform {
class CBitmap;
class CDC;
} // namespace platform

namespace zelmark {

class CLabelImage : public platform::CObject {
    DECLARE_SERIAL(CLabelImage)
public:
    static constexpr int kNoMemory = 0x30003;
    static constexpr int kBitmapUnreadable = 0x3000A;
    static constexpr int kPixelsUnreadable = 0x3000B;

    CLabelImage() = default;
    ~CLabelImage() override = default;
    CLabelImage(const CLabelImage&) = delete;

    // Copies the size, the counts and, when the other picture has pixels, header and pixels.
    CLabelImage& operator=(const CLabelImage& other);
    void Serialize(platform::CArchive& ar) override;

    // Captures a bitmap of the label: `extent` is the label's extent in view units.
    int capture(const platform::CBitmap& bitmap, platform::CSize extent);
    // Allocates the header for the bitmap's colour depth and fills it; 0, kNoMemory or
    // kBitmapUnreadable.
    int read_bitmap_header(const platform::CBitmap& bitmap);
    int fill_bitmap_header(std::vector<std::uint8_t>& block, const platform::CBitmap& bitmap) const;
    // Bits size = the header's image size; 0 or kNoMemory.
    int alloc_bits();
    // The pixel rows bottom-up into the bits; 0 or kPixelsUnreadable.
    int read_bits(const platform::CBitmap& bitmap);
    int is_empty(int* out) const;
    int reset();
    void free_buffers();
    int check_complete(int* out);

    // The normalised colour depth of a bitmap (1, 4, 8, 16, 24 or 32) and its header size.
    static int colour_depth(int planes_times_bits);
    static std::size_t header_size_for(int depth);

    std::uint32_t version = 1;
    platform::CSize size;             // of the captured label in view units
    std::vector<std::uint8_t> header; // BITMAPINFO: header and colour table
    std::vector<std::uint8_t> bits;
    bool has_header = false;
    bool has_bits = false;
    CDrawBitmap draw_bitmap;
};

} // namespace zelmark
