#include "platform/image/BmpWriter.h"

#include <fstream>

#include "platform/image/Dib.h"

namespace platform {

int BmpWriter::bit_count_of(const QImage& bitmap) {
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_RGB555:
    case QImage::Format_RGB16: return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return 24;
    default: return 32;
    }
}

std::string BmpWriter::encode(const QImage& bitmap, int bit_count) {
    if (bit_count == 0) bit_count = bit_count_of(bitmap);
    return Dib::from_image(bitmap, bit_count, 0, false).to_bmp();
}

bool BmpWriter::save(const QImage& bitmap, const std::filesystem::path& path, int bit_count) {
    std::string bytes = encode(bitmap, bit_count);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace platform
