#include "platform/gdi/GdiDefs.h"

#include <cstring>

namespace platform {

void set_face_name(LOGFONT& lf, const std::string& face) {
    std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    // Step back over UTF-8 continuation bytes so no character is cut in half.
    if (n < face.size())
        while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.data(), n);
}

} // namespace platform
