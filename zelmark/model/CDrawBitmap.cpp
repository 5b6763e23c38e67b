#include "zelmark/model/CDrawBitmap.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/image/Dib.h"
#include "platform/paths/RegularFile.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace

int CDrawBitmap::load_file(const std::string& path) {
    // Only a regular file: a device or pipe is never read (nor a pipe waited for).
    std::string bytes, why;
    if (platform::files::read_regular(path, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok)
        return kCannotOpen;
    std::istringstream in(std::move(bytes));
    return load_stream(in);
}

int CDrawBitmap::load_stream(std::istream& in) {
    auto refuse = [&] {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("The file is not as specified!"));
        free_buffers();
        return kNoThumbnail;
    };
    in.seekg(0, std::ios::end);
    const std::streamoff file_size = in.tellg();
    unsigned char head[16];
    in.seekg(static_cast<std::streamoff>(kThumbnailOffset));
    if (file_size < static_cast<std::streamoff>(kThumbnailOffset + sizeof head) ||
        !in.read(reinterpret_cast<char*>(head), sizeof head))
        return refuse();
    const int w = static_cast<int>(le32(head));
    const int h = static_cast<int>(le32(head + 4));
    const std::uint64_t header_count = le32(head + 8);
    const std::uint64_t bits_count = le32(head + 12);
    // Sizes come from the file: they must fit in it and describe a picture.
    const std::uint64_t left = static_cast<std::uint64_t>(file_size) - (kThumbnailOffset + sizeof head);
    if (w <= 0 || h <= 0 || header_count + bits_count > left) return refuse();
    std::vector<std::uint8_t> new_header, new_bits;
    try {
        new_header.resize(header_count);
        new_bits.resize(bits_count);
    } catch (const std::bad_alloc&) {
        free_buffers();
        return kNoMemory;
    }
    in.read(reinterpret_cast<char*>(new_header.data()), static_cast<std::streamsize>(header_count));
    in.read(reinterpret_cast<char*>(new_bits.data()), static_cast<std::streamsize>(bits_count));
    if (!in || !platform::Dib::from_parts(new_header, new_bits)) return refuse();
    header = std::move(new_header);
    bits = std::move(new_bits);
    width = w;
    height = h;
    return 0;
}

int CDrawBitmap::draw(platform::CDC* dc, platform::CRect r) {
    if (bits.empty() || width <= 0 || height <= 0) return 0;
    platform::CBrush grey(0x707070);
    dc->FillRect(r, &grey);
    long long dw, dh, x, y;
    if (width >= height) {
        dw = r.Width() - 4;
        dh = dw * height / width;
        x = r.left + 2;
        y = r.top + (r.Height() - dh) / 2;
    } else {
        dh = r.Height() - 4;
        dw = dh * width / height;
        x = r.left + (r.Width() - dw) / 2;
        y = r.top + 2;
    }
    if (std::optional<platform::Dib> dib = platform::Dib::from_parts(header, bits))
        dc->DrawImage(static_cast<int>(x), static_cast<int>(y), static_cast<int>(dw), static_cast<int>(dh),
                      dib->to_image());
    return 0;
}

int CDrawBitmap::free_buffers() {
    if (!bits.empty()) {
        header.clear();
        bits.clear();
    }
    header.shrink_to_fit();
    bits.shrink_to_fit();
    return 0;
}

} // namespace zelmark
