#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"

#include "platform/process/LoadedLibrary.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <zint.h>

namespace zelmark {

namespace {

// libzint is loaded with the first symbol it encodes, not with the program.
struct ZintLibrary {
    decltype(&::ZBarcode_Create) create = nullptr;
    decltype(&::ZBarcode_Encode) encode = nullptr;
    decltype(&::ZBarcode_Delete) destroy = nullptr;
    bool loaded = false;
};

const ZintLibrary& zint() {
    static const ZintLibrary lib = [] {
        ZintLibrary l;
        const platform::LoadedLibrary library(ZM_ZINT_SONAME);
        l.loaded = library.find(l.create, "ZBarcode_Create") && library.find(l.encode, "ZBarcode_Encode") &&
                   library.find(l.destroy, "ZBarcode_Delete");
        return l;
    }();
    return lib;
}

struct ZintDeleter {
    void operator()(zint_symbol* s) const { zint().destroy(s); }
};
using ZintHandle = std::unique_ptr<zint_symbol, ZintDeleter>;

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The escapes of the secondary message: \GS is the group separator, \EOT the end of transmission.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "\\GS") == 0) {
            out += '\x1d';
            i += 2;
        } else if (s.compare(i, 4, "\\EOT") == 0) {
            out += '\x04';
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A country code or service class: 1 to 3 digits, given as 3 with leading zeros.
std::optional<std::string> three_digits(std::string_view s) {
    if (s.empty() || s.size() > 3 || !all_digits(s)) return std::nullopt;
    return std::string(3 - s.size(), '0') + std::string(s);
}

} // namespace

std::nullopt_t CMaxiCodeEncoder::fail(Failure failure, std::string text) {
    failure_ = failure;
    error_text_ = std::move(text);
    return std::nullopt;
}

CMaxiPoint CMaxiCodeEncoder::module_point(int row, int column) {
    return {kColumnPitch * column + (row & 1 ? kColumnPitch / 2 : 0), kRowPitch * row + 1};
}

std::optional<CMaxiMessage> CMaxiCodeEncoder::parse_message_file(std::string_view text) {
    CMaxiMessage m;
    m.mode.clear();
    bool have_mode = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // " XX  \"value\""
        if (line.size() < 7 || line[0] != ' ' || line.substr(3, 3) != "  \"" || line.back() != '"') return std::nullopt;
        const std::string_view key = line.substr(1, 2);
        const std::string value(line.substr(6, line.size() - 7));
        if (key == "MO") {
            m.mode = value;
            have_mode = true;
        } else if (key == "PC") {
            m.postal_code = value;
        } else if (key == "CC") {
            m.country_code = value;
        } else if (key == "SC") {
            m.service_class = value;
        } else if (key == "SM") {
            m.secondary_message = value;
        } else {
            return std::nullopt;
        }
    }
    if (!have_mode) return std::nullopt;
    return m;
}

std::optional<std::vector<CMaxiPoint>> CMaxiCodeEncoder::GetMaxiCodeResult(const std::filesystem::path& message_file) {
    error_text_.clear();
    failure_ = Failure::none;
    std::ifstream in(message_file, std::ios::binary);
    if (!in) return fail(Failure::bad_file, "The MaxiCode message file cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<CMaxiMessage> message = parse_message_file(text);
    if (!message) return fail(Failure::bad_file, "The MaxiCode message file is not valid");
    return encode(*message);
}

std::optional<std::vector<CMaxiPoint>> CMaxiCodeEncoder::encode_message(const CMaxiMessage& message) {
    error_text_.clear();
    failure_ = Failure::none;
    // The message file's own refusals, then the message encoded as it would be read back.
    switch (CMaxiMessageFile::check(message)) {
    case CMaxiMessageFile::Status::ok: break;
    case CMaxiMessageFile::Status::no_formation_title:
        return fail(Failure::no_formation_title, CMaxiMessageFile::kNoFormationTitle);
    case CMaxiMessageFile::Status::bad_character: return fail(Failure::bad_character, CMaxiMessageFile::kBadCharacter);
    case CMaxiMessageFile::Status::cannot_write: return fail(Failure::cannot_write, CMaxiMessageFile::kCannotWrite);
    }
    return encode(message);
}

std::optional<std::vector<CMaxiPoint>> CMaxiCodeEncoder::encode(const CMaxiMessage& message) {
    if (message.mode.size() != 1 || message.mode[0] < '2' || message.mode[0] > '6')
        return fail(Failure::encoder, "Invalid MaxiCode mode");
    const int mode = message.mode[0] - '0';
    encoders::SymbolBytes data = encoders::latin1_symbol_bytes(unescape(message.secondary_message));
    std::string& secondary = data.bytes;
    std::string primary;
    if (message.structured()) {
        if (message.postal_code.empty() || message.country_code.empty() || message.service_class.empty())
            return fail(Failure::no_formation_title, CMaxiMessageFile::kNoFormationTitle);
        const std::optional<std::string> country = three_digits(message.country_code);
        if (!country) return fail(Failure::encoder, "The country code must be a number of 1 to 3 digits");
        const std::optional<std::string> service = three_digits(message.service_class);
        if (!service) return fail(Failure::encoder, "The service class must be a number of 1 to 3 digits");
        primary = platform::text::utf8_to_cp936(message.postal_code) + *country + *service;
        if (primary.size() >= sizeof(zint_symbol::primary))
            return fail(Failure::encoder, "The postal code is too long");
        // The library needs a secondary message; an empty one ends at once.
        if (secondary.empty()) secondary.assign(1, '\x04');
    }
    if (secondary.empty()) return fail(Failure::encoder, "No data");

    if (!zint().loaded) return fail(Failure::encoder, ZM_ZINT_SONAME " cannot be loaded");
    ZintHandle symbol(zint().create());
    if (!symbol) return fail(Failure::encoder, "Out of memory");
    symbol->symbology = BARCODE_MAXICODE;
    symbol->option_1 = mode;
    symbol->input_mode = DATA_MODE;
    if (data.eci != encoders::kEciNone) symbol->eci = data.eci;
    std::memcpy(symbol->primary, primary.c_str(), primary.size() + 1);
    const int rc = zint().encode(symbol.get(), reinterpret_cast<const unsigned char*>(secondary.data()),
                                 static_cast<int>(secondary.size()));
    if (rc >= ZINT_ERROR) return fail(Failure::encoder, symbol->errtxt);

    std::vector<CMaxiPoint> points;
    const int rows = std::min(symbol->rows, kRows);
    const int columns = std::min(symbol->width, kColumns);
    points.reserve(static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(columns, 0)) + 1);
    // The set modules of each row in order, eight columns (one byte of the row) at a time.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; c += 8) {
            unsigned bits = symbol->encoded_data[r][c >> 3];
            if (columns - c < 8) bits &= (1u << (columns - c)) - 1;
            for (; bits != 0; bits &= bits - 1) points.push_back(module_point(r, c + std::countr_zero(bits)));
        }
    points.push_back(bullseye_point());
    return points;
}

} // namespace zelmark
