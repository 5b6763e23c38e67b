#include "zelmark/barcode/encoders/CQRCodeEncoder.h"

#include "platform/process/LoadedLibrary.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <memory>
#include <qrencode.h>

namespace zelmark {

namespace {

// libqrencode is loaded with the first symbol it encodes, not with the program.
struct QrEncodeLibrary {
    decltype(&::QRcode_encodeString) encodeString = nullptr;
    decltype(&::QRcode_encodeData) encodeData = nullptr;
    decltype(&::QRcode_encodeStringMQR) encodeStringMQR = nullptr;
    decltype(&::QRcode_encodeDataMQR) encodeDataMQR = nullptr;
    decltype(&::QRcode_free) free = nullptr;
    bool loaded = false;
};

const QrEncodeLibrary& qrencode() {
    static const QrEncodeLibrary lib = [] {
        QrEncodeLibrary l;
        const platform::LoadedLibrary library(ZM_QRENCODE_SONAME);
        auto get = [&library](auto& fn, const char* name) { return library.find(fn, name); };
        l.loaded = get(l.encodeString, "QRcode_encodeString") && get(l.encodeData, "QRcode_encodeData") &&
                   get(l.encodeStringMQR, "QRcode_encodeStringMQR") && get(l.encodeDataMQR, "QRcode_encodeDataMQR") &&
                   get(l.free, "QRcode_free");
        return l;
    }();
    return lib;
}

struct QRcodeDeleter {
    void operator()(QRcode* q) const { qrencode().free(q); }
};
using QRcodeHandle = std::unique_ptr<QRcode, QRcodeDeleter>;

std::optional<QRecLevel> library_level(int level) {
    switch (level) {
    case CQRCodeEncoder::kLevelL: return QR_ECLEVEL_L;
    case CQRCodeEncoder::kLevelM: return QR_ECLEVEL_M;
    case CQRCodeEncoder::kLevelQ: return QR_ECLEVEL_Q;
    case CQRCodeEncoder::kLevelH: return QR_ECLEVEL_H;
    default: return std::nullopt;
    }
}

// libqrencode: data[y * width + x], bit 0 set = dark.
CModuleMatrix to_matrix(const QRcode& q) {
    CModuleMatrix m(q.width, q.width);
    for (int y = 0; y < q.width; ++y) {
        const unsigned char* in = q.data + static_cast<std::size_t>(y) * q.width;
        std::uint8_t* out = m.row(y);
        for (int x = 0; x < q.width; ++x) out[x] = in[x] & 1;
    }
    return m;
}

QRcodeHandle encode_with(const std::string& bytes, int version, QRecLevel level, bool micro) {
    // Embedded NUL bytes only survive the pure 8-bit entry points.
    const bool has_nul = bytes.find('\0') != std::string::npos;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const QrEncodeLibrary& lib = qrencode();
    if (!lib.loaded) {
        errno = ENOSYS;
        return nullptr;
    }
    if (micro)
        return QRcodeHandle(has_nul ? lib.encodeDataMQR(size, data, version, level)
                                    : lib.encodeStringMQR(bytes.c_str(), version, level, QR_MODE_8, 1));
    return QRcodeHandle(has_nul ? lib.encodeData(size, data, version, level)
                                : lib.encodeString(bytes.c_str(), version, level, QR_MODE_8, 1));
}

std::string failure_text(int err) {
    switch (err) {
    case ERANGE: return "The data is too long for the symbol";
    case ENOMEM: return "Out of memory";
    case ENOSYS: return ZM_QRENCODE_SONAME " cannot be loaded";
    default: return "The data cannot be encoded";
    }
}

} // namespace

std::optional<CModuleMatrix> CQRCodeEncoder::GetQrcodeResult(std::string_view text, int level) {
    error_text_.clear();
    const std::optional<QRecLevel> lv = library_level(level);
    if (!lv) {
        error_text_ = "Invalid error-correction level";
        return std::nullopt;
    }
    const std::string bytes = platform::text::utf8_to_cp936(text);
    if (bytes.empty()) {
        error_text_ = "No data";
        return std::nullopt;
    }
    errno = 0;
    QRcodeHandle q = encode_with(bytes, 0, *lv, false);
    if (!q) {
        error_text_ = failure_text(errno);
        return std::nullopt;
    }
    return to_matrix(*q);
}

std::optional<CModuleMatrix> CQRCodeEncoder::GetMicroQrResult(std::string_view text, int level) {
    error_text_.clear();
    const std::optional<QRecLevel> lv = library_level(level);
    if (!lv || *lv == QR_ECLEVEL_H) {
        error_text_ = "Invalid error-correction level";
        return std::nullopt;
    }
    const std::string bytes = platform::text::utf8_to_cp936(text);
    if (bytes.empty()) {
        error_text_ = "No data";
        return std::nullopt;
    }
    int err = ERANGE;
    for (int version = 1; version <= 4; ++version) { // M1 to M4, the smallest that holds the data
        errno = 0;
        if (QRcodeHandle q = encode_with(bytes, version, *lv, true)) return to_matrix(*q);
        if (errno == ENOMEM) {
            err = ENOMEM;
            break;
        }
    }
    error_text_ = failure_text(err);
    return std::nullopt;
}

} // namespace zelmark
