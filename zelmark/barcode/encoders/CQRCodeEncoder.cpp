#include "zelmark/barcode/encoders/CQRCodeEncoder.h"

#include "platform/process/LoadedLibrary.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/QrMaskChoice.h"
#include "zelmark/barcode/encoders/QrencodeInternals.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zelmark {

namespace {

// libqrencode is loaded with the first symbol it encodes, not with the program.
struct QrEncodeLibrary {
    decltype(&::QRinput_new2) inputNew = nullptr;
    decltype(&::QRinput_append) inputAppend = nullptr;
    decltype(&::QRinput_appendECIheader) appendEci = nullptr;
    decltype(&::Split_splitStringToQRinput) splitString = nullptr;
    decltype(&::QRinput_free) inputFree = nullptr;
    decltype(&::QRcode_encodeMask) encodeMask = nullptr;
    decltype(&::QRcode_encodeStringMQR) encodeStringMQR = nullptr;
    decltype(&::QRcode_encodeDataMQR) encodeDataMQR = nullptr;
    decltype(&::QRcode_free) free = nullptr;
    bool loaded = false;
    // Another version than the one whose undeclared functions this is: libqrencode's public
    // calls, its own mask choice.
    decltype(&::QRcode_encodeString) encodeString = nullptr;
    decltype(&::QRcode_encodeData) encodeData = nullptr;
    decltype(&::QRcode_encodeInput) encodeInput = nullptr;
    bool public_only = false;
};

const QrEncodeLibrary& qrencode() {
    static const QrEncodeLibrary lib = [] {
        QrEncodeLibrary l;
        const platform::LoadedLibrary library(ZM_QRENCODE_SONAME);
        auto get = [&library](auto& fn, const char* name) { return library.find(fn, name); };
        decltype(&::QRcode_APIVersion) version = nullptr;
        int major = 0, minor = 0, micro = 0;
        if (get(version, "QRcode_APIVersion")) version(&major, &minor, &micro);
        if (!qrencode_internals::known_version(major, minor)) {
            l.public_only = true;
            l.loaded = get(l.encodeString, "QRcode_encodeString") && get(l.encodeData, "QRcode_encodeData") &&
                       get(l.encodeStringMQR, "QRcode_encodeStringMQR") &&
                       get(l.encodeDataMQR, "QRcode_encodeDataMQR") && get(l.free, "QRcode_free") &&
                       get(l.inputNew, "QRinput_new2") && get(l.inputAppend, "QRinput_append") &&
                       get(l.appendEci, "QRinput_appendECIheader") && get(l.inputFree, "QRinput_free") &&
                       get(l.encodeInput, "QRcode_encodeInput");
            return l;
        }
        l.loaded = get(l.inputNew, "QRinput_new2") && get(l.inputAppend, "QRinput_append") &&
                   get(l.appendEci, "QRinput_appendECIheader") && get(l.splitString, "Split_splitStringToQRinput") &&
                   get(l.inputFree, "QRinput_free") && get(l.encodeMask, "QRcode_encodeMask") &&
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
// The rows follow one another in both, so the modules are taken as one run, eight at a time.
CModuleMatrix to_matrix(const QRcode& q) {
    CModuleMatrix m(q.width, q.width);
    const std::size_t n = static_cast<std::size_t>(q.width) * static_cast<std::size_t>(q.width);
    const unsigned char* in = q.data;
    std::uint8_t* out = m.row(0);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, in + i, 8);
        word &= 0x0101010101010101ull;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < n; ++i) out[i] = in[i] & 1;
    return m;
}

struct QRinputDeleter {
    void operator()(QRinput* in) const { qrencode().inputFree(in); }
};

// Embedded NUL bytes only survive the pure 8-bit entry points.
bool has_nul(const std::string& bytes) { return bytes.find('\0') != std::string::npos; }

QRcodeHandle encode_micro(const std::string& bytes, int version, QRecLevel level) {
    const QrEncodeLibrary& lib = qrencode();
    if (!lib.loaded) {
        errno = ENOSYS;
        return nullptr;
    }
    return QRcodeHandle(has_nul(bytes)
                            ? lib.encodeDataMQR(static_cast<int>(bytes.size()),
                                                reinterpret_cast<const unsigned char*>(bytes.data()), version, level)
                            : lib.encodeStringMQR(bytes.c_str(), version, level, QR_MODE_8, 1));
}

// The smallest QR Code symbol of the bytes, after the ECI designator when `eci` names one, split
// into modes as QRcode_encodeString splits them (NUL bytes: all 8-bit, as QRcode_encodeData),
// drawn by libqrencode with mask 0 and given its best mask here (by libqrencode's public calls on a
// library of another version). False with errno set on failure.
bool encode_qr(const std::string& bytes, int eci, QRecLevel level, int level_bits, CModuleMatrix& out) {
    const QrEncodeLibrary& lib = qrencode();
    if (!lib.loaded) {
        errno = ENOSYS;
        return false;
    }
    if (lib.public_only && eci != encoders::kEciNone) {
        const std::unique_ptr<QRinput, QRinputDeleter> input(lib.inputNew(0, level));
        if (!input || lib.appendEci(input.get(), static_cast<unsigned>(eci)) < 0 ||
            lib.inputAppend(input.get(), QR_MODE_8, static_cast<int>(bytes.size()),
                            reinterpret_cast<const unsigned char*>(bytes.data())) < 0)
            return false;
        const QRcodeHandle q(lib.encodeInput(input.get()));
        if (!q) return false;
        out = to_matrix(*q);
        return true;
    }
    if (lib.public_only) {
        const QRcodeHandle q(has_nul(bytes)
                                 ? lib.encodeData(static_cast<int>(bytes.size()),
                                                  reinterpret_cast<const unsigned char*>(bytes.data()), 0, level)
                                 : lib.encodeString(bytes.c_str(), 0, level, QR_MODE_8, 1));
        if (!q) return false;
        out = to_matrix(*q);
        return true;
    }
    const std::unique_ptr<QRinput, QRinputDeleter> input(lib.inputNew(0, level));
    if (!input) return false;
    if (eci != encoders::kEciNone && lib.appendEci(input.get(), static_cast<unsigned>(eci)) < 0) return false;
    const int split = has_nul(bytes) ? lib.inputAppend(input.get(), QR_MODE_8, static_cast<int>(bytes.size()),
                                                       reinterpret_cast<const unsigned char*>(bytes.data()))
                                     : lib.splitString(bytes.c_str(), input.get(), QR_MODE_8, 1);
    if (split < 0) return false;
    const QRcodeHandle q(lib.encodeMask(input.get(), 0));
    if (!q) return false;
    qrmask::apply_best_mask(q->data, q->width, level_bits, out);
    return true;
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
    const encoders::SymbolBytes data = encoders::symbol_bytes(text);
    if (data.bytes.empty()) {
        error_text_ = "No data";
        return std::nullopt;
    }
    errno = 0;
    CModuleMatrix m;
    if (!encode_qr(data.bytes, data.eci, *lv, level, m)) {
        error_text_ = failure_text(errno);
        return std::nullopt;
    }
    return m;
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
    // M4 holds at most 35 digits, and no mode takes fewer bits a byte than digits do: a longer text
    // fits no version, and is refused before libqrencode spends time and memory on all of it.
    constexpr std::size_t kMostBytes = 35;
    if (bytes.size() > kMostBytes) {
        error_text_ = failure_text(ERANGE);
        return std::nullopt;
    }
    int err = ERANGE;
    for (int version = 1; version <= 4; ++version) { // M1 to M4, the smallest that holds the data
        errno = 0;
        if (QRcodeHandle q = encode_micro(bytes, version, *lv)) return to_matrix(*q);
        if (errno == ENOMEM) {
            err = ENOMEM;
            break;
        }
    }
    error_text_ = failure_text(err);
    return std::nullopt;
}

} // namespace zelmark
