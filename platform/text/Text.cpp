#include "platform/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <locale.h>
#include <memory>
#include <vector>

#include <QChar>
#include <uchardet/uchardet.h>

namespace platform::text {

namespace {

// One C locale for the process, used with uselocale/strtod_l so numbers never follow LC_NUMERIC.
locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

class ScopedCLocale {
public:
    ScopedCLocale() : old_(uselocale(c_locale())) {}
    ~ScopedCLocale() { uselocale(old_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t old_;
};

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle open_iconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(cd);
}

// Converts with iconv, appending to `out`; an input byte sequence that does not convert is
// replaced by `bad` and skipped by `skip_bytes(pos)` bytes, and counted in `*replaced` when it is
// given. A sequence that stops within the last `held` bytes is left unread, for the caller to hand
// over again with the bytes after it. Returns the number of bytes read.
template <class Skip>
std::size_t convert_into(const IconvHandle& cd, std::string_view in, std::string_view bad, Skip skip_bytes,
                         std::string& out, std::size_t* replaced = nullptr, std::size_t held = 0) {
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(static_cast<iconv_t>(cd.get()), &src, &left, &dst, &room);
        out.append(buf, size_t(dst - buf));
        if (r != size_t(-1) || errno == E2BIG) continue;
        // EILSEQ, or EINVAL for an incomplete sequence at the end.
        if (left < held) break;
        size_t n = std::min(left, skip_bytes(std::string_view(src, left)));
        if (n == 0) n = 1;
        out.append(bad);
        if (replaced) ++*replaced;
        src += n;
        left -= n;
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, &dst, &room);
    out.append(buf, size_t(dst - buf));
    return in.size() - left;
}

template <class Skip>
std::string convert(const char* to, const char* from, std::string_view in, std::string_view bad, Skip skip_bytes,
                    std::size_t* replaced = nullptr) {
    IconvHandle cd = open_iconv(to, from);
    std::string out;
    if (!cd) return out;
    out.reserve(in.size() * 2 + 4);
    convert_into(cd, in, bad, skip_bytes, out, replaced);
    return out;
}

// Length of the UTF-8 sequence starting at s[0], 0 when it is not a valid one.
size_t utf8_seq(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    if (n == 0) return 0;
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t len;
    unsigned min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else return 0;
    if (n < len) return 0;
    unsigned cp = c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Length of the GB18030 character starting at s[0] (1, 2 or 4), for skipping a bad one.
size_t gb18030_seq(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty() || b(0) < 0x81 || b(0) == 0xFF) return 1;
    if (s.size() >= 2 && ((b(1) >= 0x40 && b(1) <= 0x7E) || (b(1) >= 0x80 && b(1) <= 0xFE))) return 2;
    if (s.size() >= 4 && b(1) >= 0x30 && b(1) <= 0x39 && b(2) >= 0x81 && b(2) <= 0xFE && b(3) >= 0x30 && b(3) <= 0x39)
        return 4;
    return 1;
}

size_t utf8_skip(std::string_view s) {
    size_t n = utf8_seq(s);
    return n ? n : 1;
}

} // namespace

bool is_valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII eight bytes at a time.
        uint64_t word;
        if (i + sizeof word <= s.size()) {
            std::memcpy(&word, s.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        size_t n = utf8_seq(s.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t valid_utf8_length(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII eight bytes at a time.
        if (uint64_t word; i + sizeof word <= s.size()) {
            std::memcpy(&word, s.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const size_t n = utf8_seq(s.substr(i));
        if (n == 0) break;
        i += n;
    }
    return i;
}

std::size_t complete_utf8_length(std::string_view s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? s.size() - back : s.size();
    }
    return s.size();
}

std::size_t first_beyond_ascii(std::string_view bytes, std::size_t from) {
    std::size_t i = from;
    for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return std::string_view::npos;
}

std::size_t find_c1(std::string_view utf8) {
    for (std::size_t i = utf8.find('\xC2'); i != std::string_view::npos && i + 1 < utf8.size();
         i = utf8.find('\xC2', i + 1)) {
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return i;
    }
    return std::string_view::npos;
}

std::string gb18030_to_utf8(std::string_view s) { return convert("UTF-8", "GB18030", s, "\xEF\xBF\xBD", gb18030_seq); }

std::size_t code_page_to_utf8_part(const char* code_page, std::string_view in, bool last, std::string& out,
                                   std::size_t* bad) {
    // A character is at most four bytes: what stops within the last three is left for the next
    // chunk, so that what becomes of it is decided with the bytes after it.
    constexpr std::size_t kLongest = 4;
    IconvHandle cd = open_iconv("UTF-8", code_page);
    if (!cd) {
        if (bad) *bad += in.size();
        return in.size();
    }
    const std::size_t held = last ? 0 : kLongest;
    // Windows-1258 joins a letter and the combining mark after it into one character: a letter at
    // the chunk's end, and a mark with its letter, wait for the next chunk.
    if (!last && (iequals(code_page, "WINDOWS-1258") || iequals(code_page, "CP1258")) && !in.empty()) {
        auto mark = [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b == 0xCC || b == 0xD2 || b == 0xDE || b == 0xEC || b == 0xF2;
        };
        const std::size_t wait = in.size() >= 2 && mark(in.back()) ? 2 : 1;
        if (in.size() <= wait) return 0;
        return convert_into(
            cd, in.substr(0, in.size() - wait), "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; }, out,
            bad, 0);
    }
    // GB18030 skips a bad character whole (two or four bytes); other code pages a byte at a time.
    if (iequals(code_page, "GB18030")) return convert_into(cd, in, "\xEF\xBF\xBD", gb18030_seq, out, bad, held);
    return convert_into(
        cd, in, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; }, out, bad, held);
}

std::string detect_code_page(std::string_view sample) {
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name ? std::string(name) : std::string();
}

std::string utf8_to_cp936(std::string_view s) { return utf8_to_cp936(s, nullptr); }

std::string utf8_to_cp936(std::string_view s, bool* whole) {
    if (whole) *whole = true;
    if (is_ascii(s)) return std::string(s);
    std::size_t replaced = 0;
    std::string out = convert("CP936", "UTF-8", s, "?", utf8_skip, &replaced);
    if (whole) *whole = replaced == 0;
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool is_gb2312(std::string_view cp936) {
    std::size_t replaced = 0;
    convert(
        "UTF-8", "GB2312", cp936, "", [](std::string_view) { return std::size_t{1}; }, &replaced);
    return replaced == 0;
}

std::string from_file_text(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return gb18030_to_utf8(bytes);
}

namespace {

// How a character stands in a word, for TextMarks::misplaced.
enum class Kind { other, latin, alphabet, cjk, sign, quote, dash };

Kind kind_of(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ? Kind::latin : Kind::other;
    if (cp == 0x2019 || cp == 0x2018 || cp == 0x02BC || cp == 0x00B7) return Kind::other; // apostrophes, middle dot
    const QChar::Category category = QChar::category(cp);
    if (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other) {
        switch (QChar::script(cp)) {
        case QChar::Script_Latin: return Kind::latin;
        case QChar::Script_Cyrillic:
        case QChar::Script_Greek:
        case QChar::Script_Hebrew:
        case QChar::Script_Arabic:
        case QChar::Script_Thai: return Kind::alphabet;
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul: return Kind::cjk;
        default: return Kind::other;
        }
    }
    if (category == QChar::Punctuation_InitialQuote || category == QChar::Punctuation_FinalQuote || cp == 0x00AB ||
        cp == 0x00BB || cp == 0x201A || cp == 0x201E)
        return Kind::quote;
    if (category == QChar::Punctuation_Dash) return Kind::dash;
    if (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing) return Kind::other;
    if (category >= QChar::Separator_Space && category <= QChar::Separator_Paragraph) return Kind::other;
    // Signs of the code pages of one byte: those of Latin-1 and the general punctuation (not emoji
    // and other symbols, which stand in a row and beside letters).
    return cp < 0x2100 ? Kind::sign : Kind::other;
}

bool is_letter(Kind k) { return k == Kind::latin || k == Kind::alphabet; }
// Quotation marks and dashes stand between letters (d’Orsay, Anne–Marie) and beside each other.
bool is_sign(Kind k) { return k == Kind::sign || k == Kind::quote || k == Kind::dash; }

} // namespace

bool is_letter(char32_t cp) {
    const QChar::Category category = QChar::category(cp);
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

bool is_sign_between_letters(char32_t cp) { return cp >= 0x80 && kind_of(cp) == Kind::sign; }

TextMarks text_marks(std::string_view s) {
    TextMarks m;
    Kind before = Kind::other, last = Kind::other;
    char32_t last_cp = 0;
    auto seen = [&](char32_t cp) {
        const Kind now = kind_of(cp);
        if (now == Kind::cjk) ++m.cjk;
        // A sign between letters, two signs beyond ASCII in a row, letters of two alphabets in a word.
        const bool sign_in_word =
            is_sign(last) && is_letter(before) && is_letter(now) && (last == Kind::sign || last_cp == 0x201A);
        const bool signs_in_row =
            is_sign(last) && is_sign(now) && (last == Kind::sign || now == Kind::sign) && last_cp >= 0x80 && cp >= 0x80;
        const bool two_alphabets =
            (last == Kind::latin && now == Kind::alphabet) || (last == Kind::alphabet && now == Kind::latin);
        if (sign_in_word || signs_in_row || two_alphabets) ++m.misplaced;
        if ((last == Kind::latin && now == Kind::cjk) || (last == Kind::cjk && now == Kind::latin)) ++m.cjk_by_latin;
        before = last;
        last = now;
        last_cp = cp;
    };
    for (std::size_t i = 0; i < s.size(); ++m.characters) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            seen(c);
            ++i;
            if (c == '\n' || c == '\r') ++m.line_ends;
            else if ((c < 0x20 && c != '\t' && c != '\v' && c != '\f') || c == 0x7F) ++m.controls;
            continue;
        }
        const std::size_t n = utf8_seq(s.substr(i));
        if (n == 0) {
            ++m.undecodable;
            ++i;
            continue;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
        char32_t cp = p[0] & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (p[k] & 0x3F);
        i += n;
        seen(cp);
        switch (character_kind(cp)) {
        case CharacterKind::control: ++m.controls; break;
        case CharacterKind::undecodable: ++m.undecodable; break;
        case CharacterKind::private_use: ++m.private_use; break;
        case CharacterKind::unassigned: ++m.unassigned; break;
        case CharacterKind::text: break;
        }
    }
    return m;
}

CharacterKind character_kind(char32_t cp) {
    if (cp < 0xA0) return CharacterKind::control; // C1
    if (cp == 0xFFFD) return CharacterKind::undecodable;
    if ((cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return CharacterKind::unassigned; // noncharacters
    const QChar::Category category = QChar::category(cp);
    if (category == QChar::Other_PrivateUse) return CharacterKind::private_use;
    if (category == QChar::Other_NotAssigned && cp < 0x10000) return CharacterKind::unassigned;
    return CharacterKind::text;
}

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        size_t n = utf8_seq(s.substr(i));
        if (n == 0) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
        char32_t cp = n == 1 ? p[0] : (p[0] & (0x7F >> n));
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (p[k] & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += n;
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // unpaired surrogate
        }
        append_utf8(out, cp);
    }
    return out;
}

std::string cut_utf8(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return std::string(s);
    // Step back over at most three continuation bytes to the start of the cut character.
    size_t i = max_bytes;
    for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) --i;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) i = max_bytes; // not UTF-8: cut bytes
    return std::string(s.substr(0, i));
}

std::size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string fill_s(std::string text, std::string_view arg) {
    std::size_t pos = text.find("%s");
    if (pos != std::string::npos) text.replace(pos, 2, arg);
    return text;
}

std::string format(const char* fmt, ...) {
    ScopedCLocale c;
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string out;
    if (n < 0) {
        va_end(ap2);
        return out;
    }
    if (size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else {
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(size_t(n));
    }
    va_end(ap2);
    return out;
}

namespace {

// The value of a text of 1 to 15 decimal digits and nothing else, which strtod and strtoll give
// exactly; false for any other text.
bool plain_digits(std::string_view s, long long* out) {
    if (s.empty() || s.size() > 15) return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

} // namespace

double to_double(std::string_view s) {
    if (long long v = 0; plain_digits(s, &v)) return double(v);
    std::string z(s);
    return strtod_l(z.c_str(), nullptr, c_locale());
}

double to_double(std::string_view s, std::size_t* used) {
    std::string z(s);
    char* end = nullptr;
    const double v = strtod_l(z.c_str(), &end, c_locale());
    *used = end ? std::size_t(end - z.c_str()) : 0;
    return v;
}

long long to_int64(std::string_view s) {
    errno = 0;
    if (long long v = 0; plain_digits(s, &v)) return v;
    std::string z(s);
    return strtoll_l(z.c_str(), nullptr, 10, c_locale());
}

bool parse_int(std::string_view s, long long low, long long high, long long* out) {
    const std::string z = trim(s);
    if (z.empty()) return false;
    std::size_t i = z[0] == '-' || z[0] == '+' ? 1 : 0;
    if (i == z.size()) return false;
    for (std::size_t k = i; k < z.size(); ++k)
        if (z[k] < '0' || z[k] > '9') return false;
    errno = 0;
    const long long v = strtoll_l(z.c_str(), nullptr, 10, c_locale());
    if (errno == ERANGE || v < low || v > high) return false;
    *out = v;
    return true;
}

int to_int(std::string_view s) {
    long long v = to_int64(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string to_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    long long q = p >= 0 ? (p + d / 2) / d : (p - d / 2) / d;
    if (q > INT_MAX || q < INT_MIN) return -1;
    return int(q);
}

} // namespace platform::text
