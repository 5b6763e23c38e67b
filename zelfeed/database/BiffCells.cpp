#include "zelfeed/database/BiffCells.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/text/Text.h"

namespace zelfeed::biff {

namespace {

// Record types.
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kCodepage = 0x0042, kDatemode = 0x0022,
                        kFilepass = 0x002F, kFormat = 0x041E, kXf = 0x00E0, kBoundsheet = 0x0085, kSst = 0x00FC,
                        kDimensions = 0x0200, kNumber = 0x0203, kRk = 0x027E, kMulrk = 0x00BD, kLabel = 0x0204,
                        kRstring = 0x00D6, kLabelSst = 0x00FD, kBoolerr = 0x0205, kBlank = 0x0201, kMulblank = 0x00BE,
                        kFormula = 0x0006, kString = 0x0207, kShrfmla = 0x04BC, kArray = 0x0221, kTable = 0x0236;
// The first records of the workbooks of Excel 2.1, 3.0 and 4.0.
constexpr std::uint16_t kOlderBofs[] = {0x0009, 0x0209, 0x0409};

// The largest sheet of the formats.
constexpr std::uint32_t kMaxRows = 65536, kMaxColumns = 256;

std::uint16_t u16(std::string_view d, std::size_t at) {
    if (at > d.size() || d.size() - at < 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8);
}

std::uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) | std::uint32_t(u16(d, at + 2)) << 16; }

double f64(std::string_view d, std::size_t at) {
    std::uint64_t bits = std::uint64_t(u32(d, at)) | std::uint64_t(u32(d, at + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, either divided by 100 or not.
double rk_value(std::uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

struct Record {
    std::uint16_t type = 0;
    std::size_t at = 0; // where its header starts
    std::string_view data;
};

// The records of the stream from an offset. The stream's end ends them; so does a record that runs
// past it, whose place broken() then gives.
class Records {
public:
    Records(std::string_view s, std::size_t at) : s_(s), pos_(at) {}
    bool next(Record* r) {
        if (pos_ >= s_.size() || broken_) return false;
        const std::size_t len = u16(s_, pos_ + 2);
        if (s_.size() - pos_ < 4 || s_.size() - pos_ - 4 < len) {
            broken_ = true;
            return false;
        }
        r->type = u16(s_, pos_);
        r->at = pos_;
        r->data = s_.substr(pos_ + 4, len);
        pos_ += 4 + len;
        return true;
    }
    // The type of the next whole record; 0 at the end.
    std::uint16_t peek_type() const {
        return pos_ < s_.size() && s_.size() - pos_ >= 4 && s_.size() - pos_ - 4 >= u16(s_, pos_ + 2) ? u16(s_, pos_)
                                                                                                      : 0;
    }
    // The record after `r` and the CONTINUE records that carry it on.
    std::vector<std::string_view> continued(const Record& r) {
        std::vector<std::string_view> parts{r.data};
        Record more;
        while (peek_type() == kContinue && next(&more)) parts.push_back(more.data);
        return parts;
    }
    bool broken() const { return broken_; }
    std::size_t position() const { return pos_; }

private:
    std::string_view s_;
    std::size_t pos_;
    bool broken_ = false;
};

// The bytes of a record and of the CONTINUE records after it, read in order. Where a record ends
// inside the characters of a BIFF8 text, the next one starts with a flags byte of its own.
class Segments {
public:
    explicit Segments(std::vector<std::string_view> parts, std::size_t at = 0) : parts_(std::move(parts)), at_(at) {}

    bool u8(unsigned* v) {
        if (!settle()) return false;
        *v = static_cast<unsigned char>(parts_[seg_][at_++]);
        return true;
    }
    bool u16(unsigned* v) {
        unsigned lo = 0, hi = 0;
        if (!u8(&lo) || !u8(&hi)) return false;
        *v = lo | hi << 8;
        return true;
    }
    bool u32(std::uint32_t* v) {
        unsigned lo = 0, hi = 0;
        if (!u16(&lo) || !u16(&hi)) return false;
        *v = lo | std::uint32_t(hi) << 16;
        return true;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!settle()) return false;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, parts_[seg_].size() - at_));
            at_ += take;
            n -= take;
        }
        return true;
    }
    // `n` characters, compressed (one byte each) or UTF-16 as `wide` says.
    bool chars(std::size_t n, bool wide, std::u16string* out) {
        out->clear();
        out->reserve(n);
        while (out->size() < n) {
            if (seg_ >= parts_.size()) return false;
            std::string_view d = parts_[seg_];
            if (at_ >= d.size()) {
                if (++seg_ >= parts_.size() || parts_[seg_].empty()) return false;
                wide = (parts_[seg_][0] & 1) != 0;
                at_ = 1;
                continue;
            }
            if (wide) {
                if (d.size() - at_ < 2) return false; // half a character
                out->push_back(static_cast<char16_t>(biff::u16(d, at_)));
                at_ += 2;
            } else {
                out->push_back(static_cast<char16_t>(static_cast<unsigned char>(d[at_])));
                ++at_;
            }
        }
        return true;
    }
    // Whether every byte has been read.
    bool done() { return !settle(); }

private:
    // Moves past the parts read to their end; false when none is left.
    bool settle() {
        while (seg_ < parts_.size() && at_ >= parts_[seg_].size()) {
            ++seg_;
            at_ = 0;
        }
        return seg_ < parts_.size();
    }
    std::vector<std::string_view> parts_;
    std::size_t seg_ = 0;
    std::size_t at_;
};

// A BIFF8 text: its length of 8 or 16 bits, its flags, its characters, then the runs and the
// phonetic block that rich and Far East texts carry.
bool unicode_string(Segments& s, bool long_length, bool with_extras, std::u16string* out) {
    unsigned chars = 0, flags = 0, runs = 0;
    std::uint32_t extra = 0;
    if (!(long_length ? s.u16(&chars) : s.u8(&chars)) || !s.u8(&flags)) return false;
    if (with_extras && (flags & 0x08) && !s.u16(&runs)) return false;
    if (with_extras && (flags & 0x04) && !s.u32(&extra)) return false;
    if (!s.chars(chars, (flags & 0x01) != 0, out)) return false;
    return !with_extras || (s.skip(std::uint64_t(runs) * 4) && s.skip(extra));
}

// A cell's value as the sheet shows it.
struct CellValue {
    bool number = false;
    std::string text;
};

enum class Shown { number, date, datetime, time, elapsed };

// What a format text shows. Its codes count outside quoted text, escaped characters (\x, and the _x
// and *x of widths and fills) and brackets (colours, locales, conditions); as spreadsheet readers
// decide it, a format is a date or time when its letters y, m, d, h and s (those of AM/PM among
// them) outnumber its digit places (0, # and ?). Years, days and months make a date, hours, seconds
// and minutes a time, both a date and time; an m or mm right after an hour or right before a second
// is minutes. [h], [m] or [s] show the time elapsed, hours past a day included.
Shown shown_by_format(std::string_view f) {
    struct Run {
        char code;
        std::size_t length;
    };
    std::vector<Run> runs; // the runs of one code letter, in order
    std::size_t letters = 0, places = 0;
    bool elapsed = false, apart = true;
    auto add = [&](char code, std::size_t length) {
        letters += length;
        if (!apart && runs.back().code == code) runs.back().length += length;
        else runs.push_back({code, length});
        apart = false;
    };
    auto word_at = [&](std::size_t at, std::string_view word) {
        if (f.size() - at < word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if ((f[at + k] | 0x20) != word[k]) return false;
        return true;
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        const char lower = static_cast<char>(c | 0x20);
        if (c == '"') {
            i = f.find('"', i + 1);
            if (i == std::string_view::npos) break;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const std::size_t end = f.find(']', i + 1);
            const std::string_view inside = f.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
            const char first = inside.empty() ? '\0' : static_cast<char>(inside.front() | 0x20);
            if ((first == 'h' || first == 'm' || first == 's') &&
                std::all_of(inside.begin(), inside.end(), [&](char x) { return (x | 0x20) == first; })) {
                elapsed = true;
                add(first, inside.size());
            }
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        } else if (word_at(i, "am/pm")) {
            letters += 2;
            i += 4;
        } else if (word_at(i, "a/p")) {
            i += 2;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
            add(lower, 1);
            continue;
        } else if (c == '0' || c == '#' || c == '?') {
            ++places;
        }
        apart = true;
    }
    if (letters <= places) return Shown::number;
    if (elapsed) return Shown::elapsed;
    bool date = false, time = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const char code = runs[r].code;
        if (code == 'm') {
            const bool minutes = runs[r].length <= 2 && ((r > 0 && runs[r - 1].code == 'h') ||
                                                         (r + 1 < runs.size() && runs[r + 1].code == 's'));
            (minutes ? time : date) = true;
        } else {
            (code == 'h' || code == 's' ? time : date) = true;
        }
    }
    if (date && time) return Shown::datetime;
    return date ? Shown::date : Shown::time;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, long long* y, unsigned* m, unsigned* d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<long long>(yoe) + era * 400 + (*m <= 2);
}

// The date of a day number as the sheet counts them: from 1900-01-01 as day 1 with the sheet's
// 1900-02-29 as day 60, or (1904 system) from 1904-01-01 as day 0.
std::string date_text(long long day, bool from_1904) {
    if (!from_1904 && day == 60) return "1900-02-29";
    long long y;
    unsigned m, d;
    if (from_1904) civil_from_days(days_from_civil(1904, 1, 1) + std::max(day, 0LL), &y, &m, &d);
    else civil_from_days(days_from_civil(1899, 12, 31) + std::max(day, 1LL) - (day > 60), &y, &m, &d);
    return platform::text::format("%04lld-%02u-%02u", y, m, d);
}

// The text of a number as "%.15g" gives it in the C locale, without printf's cost: a sheet may
// hold a great many numbers.
std::string number_text(double v) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
    return std::string(text, end.ptr);
}

CellValue number_value(double v, Shown shown, bool from_1904) {
    // The largest day the sheet shows as a date is 9999-12-31.
    if (shown == Shown::number || !std::isfinite(v) || v < 0 || v >= 2958466.0) return {true, number_text(v)};
    long long day = static_cast<long long>(std::floor(v));
    long long secs = std::llround((v - static_cast<double>(day)) * 86400.0);
    if (secs >= 86400) {
        ++day;
        secs -= 86400;
    }
    if (shown == Shown::elapsed) secs += day * 86400;
    // A number below one day is a time of day whatever date codes its format holds, as xlrd gives
    // it: the sheet's day 0 is no date.
    if (day == 0 && (shown == Shown::date || shown == Shown::datetime)) shown = Shown::time;
    const std::string time = platform::text::format("%02lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
    switch (shown) {
    case Shown::date: return {false, date_text(day, from_1904)};
    case Shown::datetime: return {false, date_text(day, from_1904) + " " + time};
    default: return {false, time};
    }
}

std::string error_text(unsigned char code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A"; // 0x2A, and a code the format does not name
    }
}

// The iconv name of a BIFF5 code page.
std::string iconv_name(std::uint16_t codepage) {
    switch (codepage) {
    case 0: return "CP1252";
    case 367: return "ASCII";
    case 1200: return "UTF-16LE";
    case 0x8000:
    case 10000: return "MACINTOSH";
    case 0x8001: return "CP1252";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codepage);
    }
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::u16string u;
    u.reserve(bytes.size());
    for (char c : bytes) u.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return platform::text::utf16_to_utf8(u);
}

bool printable_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; });
}

// UTF-16LE bytes that read as text: whole characters, paired surrogates, no control characters.
bool utf16_text(std::string_view bytes, std::u16string* out) {
    if (bytes.size() % 2 != 0) return false;
    out->clear();
    for (std::size_t i = 0; i < bytes.size(); i += 2) out->push_back(static_cast<char16_t>(u16(bytes, i)));
    for (std::size_t i = 0; i < out->size(); ++i) {
        const char16_t c = (*out)[i];
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if (c == 0xFFFE || c == 0xFFFF || (c >= 0xDC00 && c <= 0xDFFF)) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= out->size() || (*out)[i + 1] < 0xDC00 || (*out)[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

// The texts of a BIFF5 stream, bytes in the workbook's code page, as UTF-8.
class CodePage {
public:
    CodePage() = default;
    ~CodePage() { close(); }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    void set(std::uint16_t codepage) {
        if (codepage == codepage_) return;
        close();
        codepage_ = codepage;
    }

    std::string decode(std::string_view bytes) {
        if (codepage_ == 1200) {
            // Excel 5.0/95 has no Unicode code page. A program that names it anyway writes a text of
            // plain ASCII as its bytes and any other text in UTF-16LE with its byte count; what
            // reads as neither is taken as Latin-1.
            if (printable_ascii(bytes)) return std::string(bytes);
            std::u16string u;
            if (utf16_text(bytes, &u)) return platform::text::utf16_to_utf8(u);
            return latin1_to_utf8(bytes);
        }
        if (printable_ascii(bytes)) return std::string(bytes);
        if (!open()) return latin1_to_utf8(bytes);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in(bytes), out(bytes.size() * 4 + 4, '\0');
        char* ip = in.data();
        char* op = out.data();
        std::size_t il = in.size(), ol = out.size();
        while (il > 0 && iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL) break;
            // A byte the code page does not hold is left out.
            ++ip;
            --il;
        }
        out.resize(out.size() - ol);
        return out;
    }

private:
    static iconv_t none() { return reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)
    bool open() {
        if (cd_ != none()) return true;
        cd_ = iconv_open("UTF-8", iconv_name(codepage_).c_str());
        return cd_ != none();
    }
    void close() {
        if (cd_ != none()) iconv_close(cd_);
        cd_ = none();
    }
    std::uint16_t codepage_ = 0;
    iconv_t cd_ = none();
};

// The number formats of the cells: which show a date, a time or both.
struct Formats {
    bool from_1904 = false;
    std::vector<std::uint16_t> xf_formats;
    std::map<std::uint16_t, Shown> formats;

    // A format record holds, the built-in formats' among them; a built-in format without one shows
    // as its number says.
    Shown shown(std::uint16_t xf) const {
        if (xf >= xf_formats.size()) return Shown::number;
        const std::uint16_t f = xf_formats[xf];
        if (auto it = formats.find(f); it != formats.end()) return it->second;
        if (f >= 14 && f <= 17) return Shown::date;
        if ((f >= 18 && f <= 21) || f == 45 || f == 47) return Shown::time;
        if (f == 46) return Shown::elapsed; // [h]:mm:ss
        if (f == 22) return Shown::datetime;
        return Shown::number;
    }
};

struct SheetRecord {
    std::string name;
    std::uint32_t at = 0;
};

class Reader {
public:
    explicit Reader(std::string_view stream) : s_(stream) {}

    Workbook read() {
        std::vector<SheetRecord> sheets;
        if (read_globals(&sheets)) {
            // Records read over all sheets: sheets that overlap cost no more than the stream.
            budget_ = s_.size() / 4 + 1;
            std::map<std::uint32_t, const std::string*> begun;
            for (const SheetRecord& sheet : sheets) {
                const auto [it, first] = begun.emplace(sheet.at, &sheet.name);
                if (!first) {
                    fail("the file is damaged: sheets \"" + *it->second + "\" and \"" + sheet.name +
                         "\" begin at the same place");
                    break;
                }
                if (!read_sheet(sheet)) break;
            }
        }
        if (!book_.failure.empty()) {
            book_.sheets.clear();
            book_.texts.clear();
        }
        return std::move(book_);
    }

private:
    bool fail(std::string why) {
        if (book_.failure.empty()) book_.failure = std::move(why);
        return false;
    }
    bool broken(const Records& records) {
        return fail("the file is damaged: the record at byte " + std::to_string(records.position()) +
                    " of its workbook stream runs past the stream's end");
    }
    std::uint32_t text(std::string t) {
        book_.texts.push_back(std::move(t));
        return static_cast<std::uint32_t>(book_.texts.size() - 1);
    }

    bool read_globals(std::vector<SheetRecord>* sheets) {
        Records records(s_, 0);
        Record r;
        if (!records.next(&r)) {
            return records.broken() ? broken(records) : fail("the file is damaged: its workbook stream is empty");
        }
        if (std::find(std::begin(kOlderBofs), std::end(kOlderBofs), r.type) != std::end(kOlderBofs)) {
            return fail(kOlderExcel);
        }
        const std::uint16_t version = u16(r.data, 0);
        if (r.type != kBof || r.data.size() < 4) {
            return fail("the file is damaged: its workbook stream does not begin with a workbook's first record");
        }
        if (version != 0x0600 && version != 0x0500) {
            return fail("its workbook stream is of an unknown version (" + platform::text::format("0x%04X", version) +
                        ")");
        }
        biff8_ = version == 0x0600;
        codepage_.set(biff8_ ? 1200 : 0);
        while (records.next(&r) && r.type != kEof) {
            switch (r.type) {
            case kFilepass:
                return fail("it is protected by a password to open; save it without one and choose that file");
            case kCodepage:
                if (!biff8_) codepage_.set(u16(r.data, 0));
                break;
            case kDatemode: formats_.from_1904 = u16(r.data, 0) != 0; break;
            case kXf: formats_.xf_formats.push_back(u16(r.data, 2)); break;
            case kFormat: read_format(r.data); break;
            case kBoundsheet:
                if (!read_boundsheet(r.data, sheets)) return false;
                break;
            case kSst:
                if (!read_sst(records.continued(r))) return false;
                break;
            default: break;
            }
        }
        return records.broken() ? broken(records) : true;
    }

    // A number format; one whose text is cut is left out.
    void read_format(std::string_view d) {
        std::string text;
        if (biff8_) {
            Segments s({d}, 2);
            std::u16string u;
            if (!unicode_string(s, true, false, &u)) return;
            text = platform::text::utf16_to_utf8(u);
        } else {
            if (d.size() < 3 || d.size() - 3 < static_cast<unsigned char>(d[2])) return;
            text = codepage_.decode(d.substr(3, static_cast<unsigned char>(d[2])));
        }
        formats_.formats[u16(d, 0)] = shown_by_format(text);
    }

    // A sheet's record: its offset, state, type and name. Only worksheets are kept.
    bool read_boundsheet(std::string_view d, std::vector<SheetRecord>* sheets) {
        SheetRecord sheet;
        sheet.at = u32(d, 0);
        bool whole = d.size() >= 7;
        if (whole && biff8_) {
            Segments s({d}, 6);
            std::u16string u;
            whole = unicode_string(s, false, false, &u);
            sheet.name = platform::text::utf16_to_utf8(u);
        } else if (whole) {
            const std::size_t length = static_cast<unsigned char>(d[6]);
            whole = d.size() - 7 >= length;
            if (whole) sheet.name = codepage_.decode(d.substr(7, length));
        }
        if (!whole) return fail("the file is damaged: a sheet's name runs past its record");
        if (d[5] == 0) sheets->push_back(std::move(sheet));
        return true;
    }

    // The shared strings. Fewer than the record counts end where it ends; a string cut short is
    // damage.
    bool read_sst(std::vector<std::string_view> parts) {
        std::size_t bytes = 0;
        for (std::string_view p : parts) bytes += p.size();
        Segments s(std::move(parts));
        std::uint32_t total = 0, unique = 0;
        if (!s.u32(&total) || !s.u32(&unique)) return fail("the file is damaged: its shared strings are cut short");
        sst_.reserve(std::min<std::size_t>(unique, bytes / 3));
        std::u16string u;
        for (std::uint32_t i = 0; i < unique && !s.done(); ++i) {
            if (!unicode_string(s, true, true, &u)) {
                return fail("the file is damaged: shared string " + std::to_string(i + 1) + " runs past its records");
            }
            sst_.push_back(text(platform::text::utf16_to_utf8(u)));
        }
        return true;
    }

    // One sheet's cells from its substream.
    bool read_sheet(const SheetRecord& record) {
        Sheet sheet;
        sheet.name = record.name;
        auto damaged = [&](const std::string& what) {
            return fail("the file is damaged: sheet \"" + record.name + "\" " + what);
        };
        Records records(s_, record.at);
        Record r;
        if (!records.next(&r) || r.type != kBof) {
            return fail("the file is damaged: sheet \"" + record.name + "\" does not begin at byte " +
                        std::to_string(record.at) + " of its workbook stream, where the workbook says it does");
        }
        // A cell record's place, checked against the sheet's columns.
        auto place = [&](std::uint16_t row, std::uint32_t column) {
            if (column >= kMaxColumns) {
                return fail("the file is damaged: a cell of sheet \"" + record.name + "\" lies in column " +
                            std::to_string(column + 1) + ", beyond the " + std::to_string(kMaxColumns) +
                            " columns of a sheet");
            }
            sheet.rows = std::max<std::uint32_t>(sheet.rows, row + 1u);
            sheet.columns = std::max<std::uint32_t>(sheet.columns, column + 1);
            return true;
        };
        auto put = [&](std::uint16_t row, std::uint32_t column, bool number, std::uint32_t text) {
            if (!place(row, column)) return false;
            sheet.cells.push_back({row, static_cast<std::uint16_t>(column), number, text});
            return true;
        };
        auto put_value = [&](std::uint16_t row, std::uint16_t column, const CellValue& v) {
            return put(row, column, v.number, text(v.text));
        };
        auto number = [&](std::uint16_t xf, double v) {
            return number_value(v, formats_.shown(xf), formats_.from_1904);
        };

        int depth = 1;
        bool pending = false; // a text result whose STRING record comes next
        std::pair<std::uint16_t, std::uint16_t> pending_at;
        while (records.next(&r)) {
            if (budget_ == 0) return fail("the file is damaged: its sheets overlap in the workbook stream");
            --budget_;
            if (r.type == kBof) {
                ++depth; // a chart's substream inside the sheet
                continue;
            }
            if (r.type == kEof) {
                if (--depth == 0) break;
                continue;
            }
            if (depth != 1) continue;
            const std::string_view d = r.data;
            const std::uint16_t row = u16(d, 0), column = u16(d, 2), xf = u16(d, 4);
            // The records a formula's own STRING may follow.
            if (r.type != kString && r.type != kShrfmla && r.type != kArray && r.type != kTable && r.type != kContinue)
                pending = false;
            bool ok = true;
            switch (r.type) {
            case kDimensions: {
                const std::uint32_t rows = biff8_ ? u32(d, 4) : u16(d, 2);
                const std::uint32_t columns = biff8_ ? u16(d, 10) : u16(d, 6);
                if (rows > kMaxRows || columns > kMaxColumns) {
                    // Only a damaged or made-up file claims more than a sheet of the format holds.
                    return fail("the file is damaged: sheet \"" + record.name + "\" claims " + std::to_string(rows) +
                                " rows and " + std::to_string(columns) + " columns, more than a sheet holds");
                }
                break;
            }
            case kNumber:
                if (d.size() < 14) return damaged("holds a number cut short");
                ok = put_value(row, column, number(xf, f64(d, 6)));
                break;
            case kRk:
                if (d.size() < 10) return damaged("holds a number cut short");
                ok = put_value(row, column, number(xf, rk_value(u32(d, 6))));
                break;
            case kMulrk: {
                if (d.size() < 6 || (d.size() - 6) % 6 != 0) return damaged("holds a row of numbers cut short");
                const std::size_t n = (d.size() - 6) / 6;
                for (std::size_t i = 0; i < n && ok; ++i) {
                    const std::size_t at = 4 + 6 * i;
                    ok = put_value(row, column + static_cast<std::uint32_t>(i),
                                   number(u16(d, at), rk_value(u32(d, at + 2))));
                }
                break;
            }
            case kLabel:
            case kRstring: {
                std::string t;
                if (!cell_text(records.continued(r), &t)) return damaged("holds a text that runs past its record");
                ok = put(row, column, false, text(std::move(t)));
                break;
            }
            case kLabelSst: {
                if (d.size() < 10) return damaged("holds a text cut short");
                const std::uint32_t index = u32(d, 6);
                if (index >= sst_.size()) {
                    return damaged("names shared string " + std::to_string(index + 1) + ", but the workbook holds " +
                                   std::to_string(sst_.size()));
                }
                ok = put(row, column, false, sst_[index]);
                break;
            }
            case kBoolerr:
                if (d.size() < 8) return damaged("holds a value cut short");
                ok = d[7] != 0 ? put(row, column, false, text(error_text(static_cast<unsigned char>(d[6]))))
                               : put(row, column, true, text(d[6] ? "1" : "0"));
                break;
            case kBlank:
                if (d.size() < 6) return damaged("holds a blank cell cut short");
                ok = place(row, column);
                break;
            case kMulblank:
                if (d.size() < 6 || d.size() % 2 != 0) return damaged("holds a row of blank cells cut short");
                if (d.size() > 6) ok = place(row, column + static_cast<std::uint32_t>((d.size() - 6) / 2 - 1));
                break;
            case kFormula: {
                if (d.size() < 14) return damaged("holds a formula cut short");
                if (u16(d, 12) != 0xFFFF) {
                    ok = put_value(row, column, number(xf, f64(d, 6)));
                    break;
                }
                ok = place(row, column);
                switch (static_cast<unsigned char>(d[6])) {
                case 0:
                    pending = true;
                    pending_at = {row, column};
                    break;
                case 1: ok = ok && put(row, column, true, text(d[8] ? "1" : "0")); break;
                case 2: ok = ok && put(row, column, false, text(error_text(static_cast<unsigned char>(d[8])))); break;
                case 3: ok = ok && put(row, column, false, text(std::string())); break;
                default: break;
                }
                break;
            }
            case kString: {
                if (!pending) break;
                pending = false;
                std::string t;
                if (!string_result(records.continued(r), &t))
                    return damaged("holds a formula's text that runs past its record");
                ok = put(pending_at.first, pending_at.second, false, text(std::move(t)));
                break;
            }
            default: break;
            }
            if (!ok) return false;
        }
        if (records.broken()) return broken(records);
        // By row, then column; of two records of one cell the later.
        std::stable_sort(sheet.cells.begin(), sheet.cells.end(), [](const Cell& a, const Cell& b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        std::vector<Cell> unique;
        unique.reserve(sheet.cells.size());
        for (const Cell& c : sheet.cells) {
            if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column) unique.back() = c;
            else unique.push_back(c);
        }
        sheet.cells = std::move(unique);
        book_.sheets.push_back(std::move(sheet));
        return true;
    }

    // The text of a LABEL or RSTRING record and its CONTINUE records.
    bool cell_text(std::vector<std::string_view> parts, std::string* out) {
        if (biff8_) {
            Segments s(std::move(parts), 6);
            std::u16string u;
            if (!unicode_string(s, true, false, &u)) return false;
            *out = platform::text::utf16_to_utf8(u);
            return true;
        }
        return biff5_text(parts, 6, out);
    }

    // The text of a STRING record and its CONTINUE records.
    bool string_result(std::vector<std::string_view> parts, std::string* out) {
        if (biff8_) {
            Segments s(std::move(parts));
            std::u16string u;
            if (!unicode_string(s, true, false, &u)) return false;
            *out = platform::text::utf16_to_utf8(u);
            return true;
        }
        return biff5_text(parts, 0, out);
    }

    // A BIFF5 text at `at` of a record carried on by CONTINUE records: a length of 16 bits, then
    // the bytes, which run on from one record into the next.
    bool biff5_text(const std::vector<std::string_view>& parts, std::size_t at, std::string* out) {
        std::string joined;
        std::string_view bytes = parts.front();
        if (parts.size() > 1) {
            for (std::string_view p : parts) joined.append(p);
            bytes = joined;
        }
        const std::size_t length = u16(bytes, at);
        if (bytes.size() < at + 2 || bytes.size() - at - 2 < length) return false;
        *out = codepage_.decode(bytes.substr(at + 2, length));
        return true;
    }

    std::string_view s_;
    Workbook book_;
    bool biff8_ = true;
    CodePage codepage_;
    Formats formats_;
    std::vector<std::uint32_t> sst_; // the shared strings' texts
    std::size_t budget_ = 0;
};

} // namespace

Workbook read_workbook(std::string_view stream) { return Reader(stream).read(); }

const char kOlderExcel[] = "it is a workbook of Excel 4.0 or older; save it as \"Excel 97-2003 Workbook (*.xls)\" or "
                           "as CSV and choose that file";

} // namespace zelfeed::biff
