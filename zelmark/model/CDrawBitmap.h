#pragma once
// Reads the thumbnail that every label file carries near its start (the label picture of the
// paper format, at byte 47) and paints it fitted into a rectangle.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/gdi/CRect.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CDrawBitmap {
public:
    // Status codes of load_file.
    static constexpr int kCannotOpen = 0x30001;
    static constexpr int kNoMemory = 0x30003;
    static constexpr int kNoThumbnail = 0x30005;
    // Byte offset of the thumbnail's width in a label file.
    static constexpr std::size_t kThumbnailOffset = 47;

    virtual ~CDrawBitmap() = default;

    // 0 loaded; kCannotOpen; kNoMemory; kNoThumbnail (after the message) for a file without a
    // usable thumbnail: width 0, a file too short for the counts it gives, or a bitmap whose
    // header and bits do not make a picture.
    int load_file(const std::string& path);
    // The same from the bytes of a label file in a stream.
    int load_stream(std::istream& in);
    // Fills the rectangle grey and paints the thumbnail fitted into it, 2 pixels in; nothing
    // without a thumbnail. Returns 0.
    int draw(platform::CDC* dc, platform::CRect r);
    int free_buffers();

    int reserved = 1;
    std::vector<std::uint8_t> header; // the bitmap information block as stored
    std::vector<std::uint8_t> bits;
    int width = 0;
    int height = 0;
};

} // namespace zelmark
