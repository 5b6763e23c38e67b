#include "zelfeed/database/BiffCells.h"

#include <iconv.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/text/Text.h"

namespace zelfeed::biff {

namespace {

// Record types.
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kCodepage = 0x0042, kDatemode = 0x0022,
                        kFormat = 0x041E, kXf = 0x00E0, kBoundsheet = 0x0085, kFormula = 0x0006, kString = 0x0207,
                        kBoolerr = 0x0205, kShrfmla = 0x04BC, kArray = 0x0221, kTable = 0x0236;

std::uint16_t u16(std::string_view d, std::size_t at) {
    if (at + 2 > d.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8);
}

std::uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) | std::uint32_t(u16(d, at + 2)) << 16; }

double f64(std::string_view d, std::size_t at) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(d[at + i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
};

// The records of the stream from an offset; a record cut by the stream's end ends it.
class Records {
public:
    Records(std::string_view s, std::size_t at) : s_(s), pos_(at) {}
    bool next(Record* r) {
        if (pos_ > s_.size() || s_.size() - pos_ < 4) return false;
        const std::size_t len = u16(s_, pos_ + 2);
        if (s_.size() - pos_ - 4 < len) return false;
        r->type = u16(s_, pos_);
        r->data = s_.substr(pos_ + 4, len);
        pos_ += 4 + len;
        return true;
    }
    std::uint16_t peek_type() const { return pos_ + 4 <= s_.size() ? u16(s_, pos_) : 0; }

private:
    std::string_view s_;
    std::size_t pos_;
};

enum class Shown { number, date, datetime, time };

// FreeXL's reading of a format text: letters of year, month and day make a date, with an hour a
// date and time; hour and minute, or minute and second, a time.
Shown shown_by_format(std::string_view f) {
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (char c : f) {
        switch (c | 0x20) {
        case 'y': ++y; break;
        case 'm': ++m; break;
        case 'd': ++d; break;
        case 'h': ++h; break;
        case 's': ++s; break;
        default: break;
        }
    }
    if (y && m && d && h) return Shown::datetime;
    if ((y && m) || (m && d)) return Shown::date;
    if ((h && m) || (m && s)) return Shown::time;
    return Shown::number;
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

CellValue number_value(double v, Shown shown, bool from_1904) {
    // The largest day the sheet shows as a date is 9999-12-31.
    if (shown == Shown::number || !std::isfinite(v) || v < 0 || v >= 2958466.0)
        return {true, platform::text::format("%.15g", v)};
    long long day = static_cast<long long>(std::floor(v));
    long long secs = std::llround((v - static_cast<double>(day)) * 86400.0);
    if (secs >= 86400) {
        ++day;
        secs -= 86400;
    }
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
    default: return "CP" + std::to_string(codepage);
    }
}

std::string codepage_to_utf8(std::string_view bytes, std::uint16_t codepage) {
    iconv_t cd = iconv_open("UTF-8", iconv_name(codepage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes); // NOLINT(performance-no-int-to-ptr)
    std::string in(bytes), out(bytes.size() * 4 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte the code page does not hold is left out.
        ++ip;
        --il;
    }
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// A BIFF8 text of `chars` characters from segments: the first from `at`, each later one starting
// with its own flags byte (compressed or UTF-16).
std::string unicode_text(const std::vector<std::string_view>& segments, std::size_t at, std::size_t chars, bool wide) {
    std::u16string out;
    out.reserve(chars);
    std::size_t seg = 0;
    while (out.size() < chars && seg < segments.size()) {
        std::string_view d = segments[seg];
        const std::size_t step = wide ? 2 : 1;
        while (out.size() < chars && at + step <= d.size()) {
            out += wide ? static_cast<char16_t>(u16(d, at)) : static_cast<char16_t>(static_cast<unsigned char>(d[at]));
            at += step;
        }
        if (++seg < segments.size() && !segments[seg].empty()) {
            wide = (segments[seg][0] & 1) != 0;
            at = 1;
        }
    }
    return platform::text::utf16_to_utf8(out);
}

struct Globals {
    bool biff8 = true;
    std::uint16_t codepage = 1200;
    bool from_1904 = false;
    std::vector<std::uint16_t> xf_formats;
    std::map<std::uint16_t, Shown> formats;
    std::vector<std::uint32_t> sheets;

    Shown shown(std::uint16_t xf) const {
        if (xf >= xf_formats.size()) return Shown::number;
        const std::uint16_t f = xf_formats[xf];
        if (f >= 14 && f <= 17) return Shown::date;
        if ((f >= 18 && f <= 21) || (f >= 45 && f <= 47)) return Shown::time;
        if (f == 22) return Shown::datetime;
        auto it = formats.find(f);
        return it == formats.end() ? Shown::number : it->second;
    }
};

bool read_globals(std::string_view s, Globals* g) {
    Records records(s, 0);
    Record r;
    if (!records.next(&r) || r.type != kBof) return false;
    const std::uint16_t version = u16(r.data, 0);
    if (version != 0x0600 && version != 0x0500) return false;
    g->biff8 = version == 0x0600;
    if (!g->biff8) g->codepage = 0;
    while (records.next(&r) && r.type != kEof) {
        switch (r.type) {
        case kCodepage: g->codepage = u16(r.data, 0); break;
        case kDatemode: g->from_1904 = u16(r.data, 0) != 0; break;
        case kXf: g->xf_formats.push_back(u16(r.data, 2)); break;
        case kBoundsheet:
            if (r.data.size() >= 4) g->sheets.push_back(u32(r.data, 0));
            break;
        case kFormat: {
            std::string text;
            if (g->biff8) {
                if (r.data.size() < 5) break;
                text = unicode_text({r.data}, 5, u16(r.data, 2), (r.data[4] & 1) != 0);
            } else {
                if (r.data.size() < 3) break;
                text = codepage_to_utf8(r.data.substr(3, static_cast<unsigned char>(r.data[2])), g->codepage);
            }
            const Shown shown = shown_by_format(text);
            if (shown != Shown::number) g->formats[u16(r.data, 0)] = shown;
            break;
        }
        default: break;
        }
    }
    return true;
}

// The cells of the sheet whose substream starts at `at`; `budget` bounds the records read over all
// sheets, so sheet records that point into one another cost no more than the stream.
SheetCells read_sheet(std::string_view s, std::size_t at, const Globals& g, std::size_t* budget) {
    SheetCells cells;
    Records records(s, at);
    Record r;
    if (!records.next(&r) || r.type != kBof) return cells;
    int depth = 1;
    bool pending = false; // a text result whose STRING record comes next
    std::pair<std::uint32_t, std::uint16_t> pending_at;
    while (*budget > 0 && records.next(&r)) {
        --*budget;
        if (r.type == kBof) {
            ++depth; // a chart's substream inside the sheet
            continue;
        }
        if (r.type == kEof) {
            if (--depth == 0) break;
            continue;
        }
        if (depth != 1) continue;
        if (r.type == kFormula && r.data.size() >= 14) {
            pending = false;
            const std::pair<std::uint32_t, std::uint16_t> where{u16(r.data, 0), u16(r.data, 2)};
            if (u16(r.data, 12) != 0xFFFF) {
                cells[where] = number_value(f64(r.data, 6), g.shown(u16(r.data, 4)), g.from_1904);
                continue;
            }
            switch (static_cast<unsigned char>(r.data[6])) {
            case 0:
                pending = true;
                pending_at = where;
                break;
            case 1: cells[where] = {true, r.data[8] ? "1" : "0"}; break;
            case 2: cells[where] = {false, error_text(static_cast<unsigned char>(r.data[8]))}; break;
            case 3: cells[where] = {false, std::string()}; break;
            default: break;
            }
            continue;
        }
        if (r.type == kString && pending) {
            pending = false;
            std::vector<std::string_view> segments{r.data};
            Record more;
            while (records.peek_type() == kContinue && records.next(&more)) segments.push_back(more.data);
            const std::size_t chars = u16(r.data, 0);
            if (g.biff8) {
                if (r.data.size() >= 3) cells[pending_at] = {false, unicode_text(segments, 3, chars, r.data[2] & 1)};
            } else {
                std::string bytes;
                for (std::size_t i = 0; i < segments.size(); ++i) bytes.append(segments[i].substr(i ? 0 : 2));
                cells[pending_at] = {false, codepage_to_utf8(bytes.substr(0, chars), g.codepage)};
            }
            continue;
        }
        if (r.type == kBoolerr && r.data.size() >= 8 && r.data[7] != 0) {
            cells[{u16(r.data, 0), u16(r.data, 2)}] = {false, error_text(static_cast<unsigned char>(r.data[6]))};
        }
        // The records a formula's own STRING may follow.
        if (r.type != kShrfmla && r.type != kArray && r.type != kTable && r.type != kContinue) pending = false;
    }
    return cells;
}

} // namespace

std::vector<SheetCells> formula_cells(std::string_view stream) {
    Globals g;
    if (!read_globals(stream, &g)) return {};
    std::vector<SheetCells> out;
    out.reserve(g.sheets.size());
    std::size_t budget = stream.size() / 4 + 1;
    std::set<std::uint32_t> read;
    for (std::uint32_t at : g.sheets) {
        // Two sheet records of one substream: the second is not a sheet of its own.
        out.push_back(read.insert(at).second ? read_sheet(stream, at, g, &budget) : SheetCells{});
    }
    return out;
}

} // namespace zelfeed::biff
