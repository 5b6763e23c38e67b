#pragma once
// The font and look of a text or of a barcode's readable line.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"

namespace zelmark {

class CFontInfo : public platform::CObject {
    DECLARE_SERIAL(CFontInfo)
public:
    // Longest face name kept (LOGFONT's 32 bytes with the terminating zero).
    static constexpr std::size_t kMaxFaceBytes = 31;

    CFontInfo() = default;
    CFontInfo(const CFontInfo& other) : platform::CObject() { *this = other; }
    ~CFontInfo() override = default;

    // Copies everything but the record version, the spare byte and the device-font flag.
    CFontInfo& operator=(const CFontInfo& other);
    void Serialize(platform::CArchive& ar) override;

    std::uint32_t record_version = 0; // set to 1 by the writer
    int readable_paint = 0;           // barcode readable line: not 0 draws it black on a transparent background
    int readable_setting = 0;         // a further setting of a barcode's readable line
    std::uint32_t back_color = 0;     // COLORREF
    std::uint32_t fore_color = 0;     // COLORREF
    int white_on_black = 0;
    int underline = 0;
    int strike_out = 0;
    int size = 0;       // points
    int char_width = 0; // points (average character width)
    int italic = 0;
    int bold = 0;
    int device_font = 0;    // 1: a printer device font of the document
    std::uint8_t spare = 0; // the character-set byte; neither saved nor copied
    std::string string_setting;
    std::string face_name;
};

} // namespace zelmark
