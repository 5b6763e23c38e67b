#pragma once
// The printer's DEVMODE record: an opaque block of bytes (156 public bytes, then the driver's
// private part) whose public fields are read and written by their offsets. Label files store the
// block as it is, so its layout is byte-exact.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform {

// Field bits of dmFields.
enum DevModeFieldBits : std::uint32_t {
    DM_ORIENTATION = 0x00000001,
    DM_PAPERSIZE = 0x00000002,
    DM_PAPERLENGTH = 0x00000004,
    DM_PAPERWIDTH = 0x00000008,
    DM_SCALE = 0x00000010,
    DM_COPIES = 0x00000100,
    DM_DEFAULTSOURCE = 0x00000200,
    DM_PRINTQUALITY = 0x00000400,
    DM_COLOR = 0x00000800,
    DM_DUPLEX = 0x00001000,
    DM_YRESOLUTION = 0x00002000,
    DM_TTOPTION = 0x00004000,
    DM_COLLATE = 0x00008000,
    DM_FORMNAME = 0x00010000,
};
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
// Paper codes the program itself names; the others come from the printer's paper list.
enum : short { DMPAPER_LETTER = 1, DMPAPER_A4 = 9, DMPAPER_USER = 256 };

class ZMPLATFORM_EXPORT DevMode {
public:
    static constexpr std::size_t kPublicSize = 156;
    static constexpr std::size_t kNameSize = 32; // device and form names, NUL included
    static constexpr std::uint16_t kSpecVersion = 0x0401;

    // Byte offsets of the public fields.
    enum Offset : std::size_t {
        dmDeviceName = 0,
        dmSpecVersion = 32,
        dmDriverVersion = 34,
        dmSize = 36,
        dmDriverExtra = 38,
        dmFields = 40,
        dmOrientation = 44,
        dmPaperSize = 46,
        dmPaperLength = 48,
        dmPaperWidth = 50,
        dmScale = 52,
        dmCopies = 54,
        dmDefaultSource = 56,
        dmPrintQuality = 58,
        dmColor = 60,
        dmDuplex = 62,
        dmYResolution = 64,
        dmTTOption = 66,
        dmCollate = 68,
        dmFormName = 70,
        dmLogPixels = 102,
        dmBitsPerPel = 104,
        dmPelsWidth = 108,
        dmPelsHeight = 112,
        dmDisplayFlags = 116,
        dmDisplayFrequency = 120,
    };

    DevMode() = default; // no block
    explicit DevMode(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    DevMode(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}

    // The 156-byte block for a printer that has none: the device name, dmSize 156, no private
    // part, portrait, one copy, scale 100, and the given paper and resolution (0 = not set).
    static DevMode make_default(const std::string& device_name, short paper_code = 0, short paper_width = 0,
                                short paper_length = 0, short resolution = 0, const std::string& form_name = {});

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t* data() { return bytes_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    // Little-endian access by offset. Reads outside the block give 0; writes outside it are
    // dropped, so a short block is never overrun.
    std::int16_t get16(std::size_t offset) const;
    std::uint32_t get32(std::size_t offset) const;
    void set16(std::size_t offset, std::int16_t value);
    void set32(std::size_t offset, std::uint32_t value);
    // A zero-terminated name field of 32 bytes (device or form name).
    std::string get_name(std::size_t offset) const;
    void set_name(std::size_t offset, const std::string& name); // cut to 31 bytes

    std::string device_name() const { return get_name(dmDeviceName); }
    std::uint16_t dm_size() const { return static_cast<std::uint16_t>(get16(dmSize)); }
    std::uint16_t driver_extra() const { return static_cast<std::uint16_t>(get16(dmDriverExtra)); }
    std::uint32_t fields() const { return get32(dmFields); }
    void set_fields(std::uint32_t v) { set32(dmFields, v); }
    short orientation() const { return get16(dmOrientation); }
    void set_orientation(short v) { set16(dmOrientation, v); }
    short paper_size() const { return get16(dmPaperSize); }
    void set_paper_size(short v) { set16(dmPaperSize, v); }
    short paper_length() const { return get16(dmPaperLength); } // tenths of a millimetre
    void set_paper_length(short v) { set16(dmPaperLength, v); }
    short paper_width() const { return get16(dmPaperWidth); } // tenths of a millimetre
    void set_paper_width(short v) { set16(dmPaperWidth, v); }
    short copies() const { return get16(dmCopies); }
    void set_copies(short v) { set16(dmCopies, v); }
    short print_quality() const { return get16(dmPrintQuality); }
    void set_print_quality(short v) { set16(dmPrintQuality, v); }
    short y_resolution() const { return get16(dmYResolution); }
    void set_y_resolution(short v) { set16(dmYResolution, v); }
    std::string form_name() const { return get_name(dmFormName); }
    void set_form_name(const std::string& v) { set_name(dmFormName, v); }

    bool operator==(const DevMode& o) const { return bytes_ == o.bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform
