/*
 * Reads a printer's DPL byte stream and checks it, recording in a Stream what was downloaded,
 * stored, deleted and printed, with an error for each rule it finds broken. read_more drives a
 * Reader, which switches between system commands and the lines of a label format. Images and
 * stored formats live in the Stream, so they outlast one call and later records are checked
 * against them. Separate helpers check bar code data, work out Code 128 values and modules, and
 * decode a downloaded one-bit image into the dots as printed.
 */
#include "tests/common/DplReader.h"

#include <cctype>
#include <cstdint>
#include <set>

namespace dpltest {

namespace {

constexpr char STX = 0x02, SOH = 0x01, ESC = 0x1B, CR = 0x0D, LF = 0x0A;

// Length and content are tested together, so a field with a sign, a blank or a missing digit
// fails.
bool digits(std::string_view s, std::size_t n) {
    if (s.size() != n) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// True for an empty string as well, so callers that need data test for emptiness or length first.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// Expects digits that were checked beforehand; other characters would be folded into the value
// without notice, and a very long run would overflow the int.
int number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}
// Makes control bytes and bytes from 7F up visible in error messages, so a CR comes out as <0D>.
// The loop variable is unsigned so that c >> 4 stays within the hex table.
std::string show(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            out += "<";
            out += hex[c >> 4];
            out += hex[c & 15];
            out += ">";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A multiplier or bar width character: 1-9, then A-O (10-24) for bar widths; the fonts allow
// letters up to z.
bool width_char(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'O'); }
bool multiplier_char(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Low byte first: 80 02 gives 0x0280, which is 640. The casts to unsigned keep a byte of 80 or
// more from being sign-extended. The caller must have made sure that at + 1 lies inside the data.
std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}

// The length of a PCX file at the start of `b` (header, run-length coded planes of every scan
// line, the 256-colour palette of an 8-bit image); 0 when it is not a whole PCX file.
std::size_t pcx_length(std::string_view b, Image& img, std::string& why) {
    // The comma expression sets the reason and then returns 0, so a length of 0 comes with why
    // filled in. This test also covers the fixed header offsets read below.
    if (b.size() < 128) return why = "PCX shorter than its header", 0;
    if (static_cast<unsigned char>(b[0]) != 0x0A) return why = "PCX manufacturer byte is not 0x0A", 0;
    if (b[2] != 1) return why = "PCX is not run-length encoded", 0;
    const int bits = b[3];
    // The header holds the first and last pixel of the window, both inclusive, hence the + 1: 0 to
    // 639 is 640 pixels wide.
    const int width = le16(b, 8) - le16(b, 4) + 1, height = le16(b, 10) - le16(b, 6) + 1;
    const int planes = b[65];
    const int bpl = le16(b, 66);
    if (width <= 0 || height <= 0 || planes <= 0 || bpl <= 0) return why = "PCX with an empty image", 0;
    // A scan line must fit its bytes, and their number must be even: 10 pixels of 1 bit pass with
    // 2 bytes per line, while 1 byte is too short and 3 is odd.
    if (bpl * 8 < width * bits || bpl % 2) return why = "PCX bytes per line do not hold a scan line", 0;
    // Filled in before the pixel data is checked, so the caller may use img only when the returned
    // length is not 0.
    img.width = width, img.height = height, img.bits = bits * planes;
    std::size_t need = static_cast<std::size_t>(bpl) * planes * height, at = 128, got = 0;
    // The compressed size is stored nowhere, so the data has to be decoded to find its end.
    // Decoded bytes are counted over the whole image, which lets a run go on from one scan line
    // into the next.
    while (got < need) {
        if (at >= b.size()) return why = "PCX image data ends early", 0;
        unsigned char c = static_cast<unsigned char>(b[at++]);
        // Two set top bits mark a run whose low six bits are the count: C5 FF stands for five
        // bytes of FF. Other bytes stand for themselves.
        if ((c & 0xC0) == 0xC0) {
            if (at >= b.size()) return why = "PCX run without its value", 0;
            ++at;
            got += c & 0x3F;
        } else {
            ++got;
        }
    }
    if (got != need) return why = "PCX run crosses the end of the image", 0;
    if (bits == 8 && planes == 1) {
        // The palette is a marker byte 0C and 256 colours of three bytes, 1 + 768 = 769, and is
        // expected directly after the pixel data.
        if (at + 769 > b.size() || b[at] != 0x0C) return why = "PCX 8-bit image without its palette", 0;
        at += 769;
    }
    return at;
}

std::size_t bmp_length(std::string_view b, Image& img, std::string& why) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return why = "BMP without its file header", 0;
    // Unlike PCX, the file header states the total length, so no decoding is needed. A size beyond
    // the remaining data or below the 54 header bytes is refused.
    std::size_t size = le32(b, 2);
    if (size > b.size() || size < 54) return why = "BMP file size does not fit the data", 0;
    img.width = static_cast<int>(le32(b, 18));
    img.height = static_cast<int>(le32(b, 22));
    img.bits = le16(b, 28);
    return size;
}

// Holds the position and the state of one pass over the bytes. Each handler moves `at` past what
// it consumed, also on an error, so that reading can go on and collect further errors.
struct Reader {
    Stream& st;
    std::string_view b;
    LabelSize size;
    std::size_t at = 0;
    bool formatting = false;
    Label current;
    // Refers to the map in the Stream, so a format stored in one call can still be recalled or
    // deleted in a later one.
    std::map<std::string, std::vector<Record>>& formats;

    // Gives the position at the time of the call. Handlers that fetched their line first therefore
    // report the byte after that line, not its start.
    void error(const std::string& what) { st.errors.push_back("at byte " + std::to_string(at) + ": " + what); }

    // The rest of the line up to CR LF; moves past it. False (with an error) without CR LF.
    bool line(std::string& out) {
        std::size_t cr = b.find(CR, at);
        if (cr == std::string_view::npos) {
            error("line without CR: " + show(b.substr(at, 40)));
            at = b.size();
            return false;
        }
        out = std::string(b.substr(at, cr - at));
        // On a CR without LF only the CR is skipped, so the bytes after it are read as the next
        // command.
        if (cr + 1 >= b.size() || b[cr + 1] != LF) {
            error("line not ended by CR LF: " + show(out));
            at = cr + 1;
            return false;
        }
        at = cr + 2;
        return true;
    }

    // Handles one command outside a label format, starting at its STX or SOH. A badly formed
    // command is reported, yet most are still recorded, so a test can look at both the errors and
    // what was sent.
    void system_command() {
        char lead = b[at++];
        if (lead == SOH) {
            std::string l;
            if (!line(l)) return;
            if (l != "D") error("unknown immediate command SOH " + show(l));
            st.system_commands.push_back("SOH " + l);
            return;
        }
        if (at >= b.size()) return error("STX at the end of the stream");
        char c = b[at];
        // Has to come before the line is fetched: image data is binary and may hold CR or LF, so
        // it cannot be cut at the first line end.
        if (c == 'I') return image_download();
        std::string l;
        if (!line(l)) return;
        // Recorded before the checks, without the STX, so unknown commands and wrong arguments
        // show up in the list as well.
        st.system_commands.push_back(l);
        std::string_view p = std::string_view(l).substr(1);
        switch (l[0]) {
        case ESC:
            // Printer escapes of the system block: a letter and a digit.
            if (p.size() != 2 || !std::isalpha(static_cast<unsigned char>(p[0])) || !std::isdigit(p[1]))
                error("bad escape " + show(l));
            break;
        case 'n':
        case 'm':
            if (!p.empty()) error("unit command with arguments " + show(l));
            break;
        case 'M':
            if (!digits(p, 4)) error("maximum label length is not four digits: " + show(l));
            break;
        case 'O':
            if (!digits(p, 4)) error("start of print position is not four digits: " + show(l));
            break;
        case 'V':
            if (p.size() != 1 || !std::isxdigit(static_cast<unsigned char>(p[0])))
                error("software switch is not one hex digit: " + show(l));
            break;
        case 'K':
            if (p.size() == 5 && p[0] == 'f' && digits(p.substr(1), 4)) break;
            error("unknown K command " + show(l));
            break;
        case 'S':
            if (p.size() != 1 || p[0] < 'A' || p[0] > 'Z') error("feed speed is not one letter: " + show(l));
            break;
        case 'L':
            if (!p.empty()) error("label start with arguments " + show(l));
            // Switches the main loop to formatting_line, even when L had arguments, and starts
            // from an empty label so that nothing carries over from the one before.
            formatting = true;
            current = Label{};
            break;
        case 'x':
            if (p.size() < 3 || !std::isupper(static_cast<unsigned char>(p[0])) || (p[1] != 'L' && p[1] != 'G'))
                error("bad delete " + show(l));
            else delete_file(std::string(p));
            break;
        case 'z':
            if (p.size() != 1 || !std::isupper(static_cast<unsigned char>(p[0]))) error("bad pack " + show(l));
            st.packed.push_back(std::string(p));
            break;
        default: error("unknown system command STX " + show(l));
        }
    }

    // Expects a module letter, then L or G, then the name, at least three characters as the caller
    // has checked: DGLOGO deletes image LOGO. The module letter plays no part in the lookup, since
    // both maps are keyed by name alone.
    void delete_file(const std::string& what) {
        st.deleted.push_back(what);
        std::string name = what.substr(2);
        if (what[1] == 'G') {
            if (!st.images.erase(name)) error("deletes image " + show(name) + " that is not there");
        } else if (!formats.erase(name)) {
            error("deletes label format " + show(name) + " that is not there");
        }
    }

    // Reads a header ended by CR alone, then the raw image, then CR LF. The header is the module
    // letter, the format designator and the name: DPLOGO is module D, format P, name LOGO.
    void image_download() {
        ++at; // 'I'
        std::size_t cr = b.find(CR, at);
        if (cr == std::string_view::npos) return error("image download without its name");
        std::string head(b.substr(at, cr - at));
        at = cr + 1;
        Image img;
        if (head.size() < 3) return error("image download without module, format and name");
        img.module = head[0];
        std::size_t f = 1;
        if (head[1] == 'A') return error("7-bit ASCII image data is not written by the system");
        img.format = head[f];
        std::string name = head.substr(f + 1);
        if (!std::isupper(static_cast<unsigned char>(img.module))) error("image module is not a letter");
        if (name.empty() || name.size() > 16) error("image name of " + std::to_string(name.size()) + " characters");
        std::string why;
        std::size_t n = 0;
        // Runs to the end of the stream, because the image's length is known only once its own
        // header or its decoded data has given it.
        std::string_view rest = b.substr(at);
        if (img.format == 'P' || img.format == 'p') n = pcx_length(rest, img, why);
        else if (img.format == 'B' || img.format == 'b') n = bmp_length(rest, img, why);
        else why = "image format designator " + show(std::string(1, img.format));
        if (n == 0) {
            error("image " + show(name) + ": " + why);
            // With the length unknown, reading resumes after the next CR LF. That pair may occur
            // inside the binary data, so one bad image can cause further errors.
            std::size_t end = b.find(std::string_view("\r\n"), at);
            at = end == std::string_view::npos ? b.size() : end + 2;
            return;
        }
        img.bytes = std::string(rest.substr(0, n));
        at += n;
        if (at + 1 >= b.size() || b[at] != CR || b[at + 1] != LF) error("image data not followed by CR LF");
        else at += 2;
        // A second download under the same name replaces the image here, while the two lists below
        // keep an entry for each accepted download.
        st.images[name] = img;
        st.downloaded.push_back(name);
        st.all_downloads.push_back(img);
    }

    // Handles one line between the start of a label and its E or X. A leading 1 to 4 is the
    // rotation of a printable record; other lines are commands.
    void formatting_line() {
        std::string l;
        if (!line(l)) return;
        if (l.empty()) return error("empty line in a label format");
        std::string_view p = std::string_view(l).substr(1);
        if (l[0] >= '1' && l[0] <= '4') return record(l);
        switch (l[0]) {
        case 'D':
            if (!digits(p, 2) || p[0] == '0' || p[1] == '0') error("bad dot size " + show(l));
            break;
        case 'P':
        case 'p':
        case 'S':
            if (p.size() != 1 || p[0] < 'A' || p[0] > 'Z') error("bad speed " + show(l));
            break;
        case 'A':
            if (p.size() != 1 || p[0] < '1' || p[0] > '5') error("bad format attribute " + show(l));
            break;
        case 'r': {
            auto f = formats.find(std::string(p));
            if (f == formats.end()) {
                error("recalls format " + show(p) + " that is not stored");
            } else {
                current.recalled = std::string(p);
                // The stored records are copied in after those already present, so changing or
                // deleting the stored format later does not alter this label.
                current.records.insert(current.records.end(), f->second.begin(), f->second.end());
            }
            break;
        }
        case 's':
            if (p.size() < 2 || !std::isupper(static_cast<unsigned char>(p[0]))) {
                error("bad store " + show(l));
            } else {
                std::string name(p.substr(1));
                if (name.size() > 16) error("format name longer than 16 characters");
                // Takes a copy of the records gathered so far under the name without its module
                // letter, replacing an earlier format of that name. The label stays open, so an E
                // or X must still follow.
                formats[name] = current.records;
                st.stored_formats.push_back(name);
            }
            break;
        // Ends the format without adding a label. Used after a store, it leaves the stored format
        // in place and prints nothing.
        case 'X':
            if (!p.empty()) error("bad terminate " + show(l));
            formatting = false;
            break;
        case 'Q':
            if (p.size() < 4 || !all_digits(p)) error("quantity is not four digits: " + show(l));
            current.quantity = number(p);
            break;
        case 'E':
            if (!p.empty()) error("bad end " + show(l));
            // E is what turns the gathered records and quantity into a label; the copy is
            // independent of what the next label start clears.
            st.labels.push_back(current);
            formatting = false;
            break;
        default: error("unknown label formatting command " + show(l));
        }
    }

    // Fills in row and column from their four-digit fields. If either field is malformed, both
    // keep their initial values and the bounds check is skipped.
    void position(Record& r, std::string_view f, std::string_view g, const std::string& l) {
        if (!digits(f, 4) || !digits(g, 4)) {
            error("row or column is not four digits: " + show(l));
            return;
        }
        r.row = number(f);
        r.column = number(g);
        // A label width of 0 turns the check off. Only the starting point is tested, not the
        // extent of the field, and a point exactly on the far edge passes.
        if (size.width > 0 && (r.column > size.width || r.row > size.height))
            error("position row " + std::to_string(r.row) + " column " + std::to_string(r.column) +
                  " outside the label: " + show(l));
    }

    // Splits a record at fixed offsets: rotation, field id, c, d, three characters eee, four-digit
    // row and column, then data. 1911A1201000050Text gives rotation 1, id 9, c and d 1, eee A12,
    // row 100, column 50 and data Text.
    void record(const std::string& l) {
        Record r;
        r.raw = l;
        r.rotation = l[0];
        std::size_t i = 1;
        // Ids that start with W are three characters long, such as W1c, which moves the fields
        // after them by two places.
        if (l.size() > 3 && l[1] == 'W') {
            r.field_id = l.substr(1, 3);
            i = 4;
        } else if (l.size() > 1) {
            r.field_id = l.substr(1, 1);
            i = 2;
        }
        // The 13 characters are c, d, eee, row and column. The test also guards the reads below: a
        // line of a single character leaves field_id empty and returns here, before its first
        // character is used.
        if (l.size() < i + 13) return error("record shorter than its header: " + show(l));
        r.c = l[i];
        r.d = l[i + 1];
        r.eee = l.substr(i + 2, 3);
        std::string_view f = std::string_view(l).substr(i + 5, 4), g = std::string_view(l).substr(i + 9, 4);
        r.data = l.substr(i + 13);
        const char id = r.field_id[0];
        if ((id >= '0' && id <= '9') || id == ESC) {
            r.kind = RecordKind::Text;
            if (!multiplier_char(r.c) || !multiplier_char(r.d)) error("bad font multipliers: " + show(l));
            if (id == '9') {
                // Scalable font: "A" and the point size, or a three-digit size / font id.
                if (!(r.eee[0] == 'A' && digits(r.eee.substr(1), 2)) && !digits(r.eee, 3))
                    error("bad scalable font size: " + show(l));
            } else if (r.eee != "000") {
                error("internal font with a size field: " + show(l));
            }
            // The four-character font code is moved into prefix, so data holds just the text to
            // compare. compare returns 0 on a match, so the condition is true when neither code
            // fits.
            if (id == ESC) {
                if (r.data.size() < 4 || (r.data.compare(0, 4, "KC16") && r.data.compare(0, 4, "KC24")))
                    error("CJK text without its font code: " + show(l));
                else r.prefix = r.data.substr(0, 4), r.data = r.data.substr(4);
            }
            position(r, f, g, l);
        } else if (r.field_id == "X") {
            r.kind = RecordKind::Graphic;
            if (r.rotation != '1' || r.c != '1' || r.d != '1' || !digits(r.eee, 3))
                error("bad graphic header: " + show(l));
            position(r, f, g, l);
            graphic(r, l);
        } else if (r.field_id == "Y") {
            r.kind = RecordKind::Image;
            if (!multiplier_char(r.c) || !multiplier_char(r.d) || r.eee != "000") error("bad image header: " + show(l));
            position(r, f, g, l);
            // The data of an image record is the image's name. It must be present at this moment,
            // so a download has to come before the record and a delete in between is reported.
            if (!st.images.count(r.data)) error("places image " + show(r.data) + " that is not downloaded");
        } else {
            r.kind = RecordKind::Barcode;
            // Two-dimensional codes are exempt from the bar width and zero height checks, but
            // their eee field must still be three digits.
            const bool two_d = r.field_id == "z" || r.field_id == "Z" || r.field_id[0] == 'W';
            if (!two_d && (!width_char(r.c) || !width_char(r.d))) error("bad bar widths: " + show(l));
            if (!digits(r.eee, 3)) error("bar height is not three digits: " + show(l));
            if (!two_d && r.eee == "000") error("linear bar code of height 0: " + show(l));
            position(r, f, g, l);
            std::string why = check_barcode_data(r.field_id, r.data);
            if (!why.empty()) error(why + ": " + show(l));
        }
        // Reached even when the checks above reported errors, so tests can inspect a faulty
        // record; one shorter than its header is not added.
        current.records.push_back(r);
    }

    // Checks the letter that selects the shape and the number of digits after it. For P, seven
    // fixed characters are followed by one or more groups of eight digits, so 15 and 23 characters
    // pass and 19 do not.
    void graphic(const Record& r, const std::string& l) {
        std::string_view s = r.data;
        if (s.empty()) return error("graphic without its specifier: " + show(l));
        std::string_view p = s.substr(1);
        bool ok = false;
        switch (s[0]) {
        case 'L': ok = digits(p, 6); break;
        case 'l': ok = digits(p, 8); break;
        case 'B': ok = digits(p, 12); break;
        case 'b': ok = digits(p, 16); break;
        case 'P': ok = p.size() >= 15 && p.substr(0, 7) == "0010001" && all_digits(p) && (p.size() - 7) % 8 == 0; break;
        case 'C': ok = p.size() == 11 && p.substr(0, 7) == "0010001" && all_digits(p); break;
        default: break;
        }
        if (!ok) error("bad graphic specifier: " + show(l));
    }
};

// Both ends of a range are included: {45, 57} takes the minus sign, the full stop, the slash and
// the digits.
bool in_set(unsigned char c, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges)
        if (c >= lo && c <= hi) return true;
    return false;
}

bool digits_of_length(const std::string& d, std::initializer_list<std::size_t> lengths) {
    if (!all_digits(d)) return false;
    for (std::size_t n : lengths)
        if (d.size() == n) return true;
    return false;
}

// The EAN/UPC check digit of the data digits (weights 3 and 1 from the right).
char ean_check(std::string_view d) {
    // Starting from the right gives the last data digit weight 3 whatever the length. For 1234567
    // the sum is 21+6+15+4+9+2+3 = 60, so the check digit is 0; the outer % 10 turns the 10 that
    // such a sum yields into 0.
    int sum = 0, w = 3;
    for (std::size_t i = d.size(); i-- > 0;) {
        sum += (d[i] - '0') * w;
        w = 4 - w;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

} // namespace

std::string Stream::error_text() const {
    std::string t;
    for (const std::string& e : errors) t += e + "\n";
    return t;
}

// Returns an empty string when the data suits the bar code, otherwise the reason. The id must not
// be empty. Single letters go through the switch; longer ids are compared as a whole below it.
std::string check_barcode_data(const std::string& id, const std::string& data) {
    auto every = [&](auto ok) {
        for (unsigned char c : data)
            if (!ok(c)) return false;
        return true;
    };
    // Accepts the data digits alone or with their check digit added, and verifies that digit only
    // when it is there.
    auto ean = [&](std::size_t n) -> std::string {
        if (!digits_of_length(data, {n, n + 1})) return "needs " + std::to_string(n) + " digits";
        if (data.size() == n + 1 && ean_check(std::string_view(data).substr(0, n)) != data[n])
            return "wrong check digit";
        return {};
    };
    // Both cases of a letter share one set of rules, except that Z is turned down inside the z
    // case.
    const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(id[0])));
    if (id.size() == 1) switch (k) {
        case 'a':
            if (data.empty() || !every([](unsigned char c) {
                    return in_set(c, {{32, 32}, {36, 37}, {42, 43}, {45, 57}, {65, 90}});
                }))
                return "Code 39 data outside its characters";
            return {};
        case 'b': return ean(11);
        case 'c': return ean(6);
        case 'd':
        case 'j':
            if (data.empty() || !all_digits(data)) return "Interleaved 2 of 5 data is not digits";
            return {};
        case 'e':
            if (data.empty() || !every([](unsigned char c) { return c >= 32 && c < 128; }))
                return "Code 128 data outside the ASCII characters";
            return {};
        case 'f': return ean(12);
        case 'g': return ean(7);
        case 'i': {
            // The start and stop characters are A to D, upper case.
            auto start_stop = [](unsigned char c) { return in_set(c, {{65, 68}}); };
            if (data.size() < 3 || !start_stop(data.front()) || !start_stop(data.back()))
                return "Codabar data without start and stop characters";
            for (std::size_t i = 1; i + 1 < data.size(); ++i)
                if (!in_set(static_cast<unsigned char>(data[i]), {{36, 36}, {43, 43}, {45, 58}}))
                    return "Codabar data outside its characters";
            return {};
        }
        case 'k':
            if (data.empty() || data.size() > 14 || !all_digits(data)) return "MSI data is not up to 14 digits";
            return {};
        case 'm':
            if (!digits(data, 2)) return "two-digit add-on needs 2 digits";
            return {};
        case 'n':
            if (!digits(data, 5)) return "five-digit add-on needs 5 digits";
            return {};
        case 'o':
            if (data.empty() || !every([](unsigned char c) {
                    return in_set(c, {{32, 32}, {35, 38}, {42, 58}, {65, 90}, {97, 122}});
                }))
                return "Code 93 data outside its characters";
            return {};
        case 't':
            if (data.empty() || !every([](unsigned char c) { return c < 128; })) return "Telepen data is not ASCII";
            return {};
        case 'z':
            if (id[0] == 'Z') return "PDF417 with a byte count is not written by the system";
            if (data.size() < 8 || (data[0] != 'T' && data[0] != 'F') || data[1] < '0' || data[1] > '8' ||
                !digits(std::string_view(data).substr(2, 6), 6))
                return "PDF417 data without its truncation, security, ratio, rows and columns";
            {
                // The data starts with T or F, a security digit, then two digits each for ratio,
                // rows and columns: F1300005 has ratio 30, rows 0 and columns 5. Rows of 0 pass,
                // otherwise 3 to 90 are required.
                int rows = number(std::string_view(data).substr(4, 2)),
                    cols = number(std::string_view(data).substr(6, 2));
                if ((rows != 0 && (rows < 3 || rows > 90)) || cols > 30) return "PDF417 rows or columns out of range";
            }
            return {};
        default: return "bar code id " + show(id) + " is not one the system writes";
        }
    if (id == "W1c") {
        // 0 is in the set beside the real sizes, so the fields 000 are accepted for rows and
        // columns.
        static const std::set<int> sizes = {0,  10, 12, 14, 16, 18, 20, 22, 24,  26,  32,  36, 40,
                                            44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
        if (data.size() < 10 || data.compare(0, 4, "2000") || !digits(std::string_view(data).substr(4, 6), 6))
            return "Data Matrix data without ECC 200, format and size";
        int rows = number(std::string_view(data).substr(4, 3)), cols = number(std::string_view(data).substr(7, 3));
        if (!sizes.count(rows) || !sizes.count(cols)) return "Data Matrix size is not an ECC 200 square size";
        return {};
    }
    return "bar code id " + show(id) + " is not one the system writes natively";
}

// Turns data with its subset letter and & codes into symbol values: start, contents, check value
// and stop. C123 gives 105, 12, 100, 19, 65, 106. An empty vector means failure, with the reason
// in why when that is not null; empty data still yields a start, check and stop.
std::vector<int> code128_values(const std::string& data, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason + " in " + show(data);
        return std::vector<int>{};
    };
    enum Subset { A, B, C };
    Subset subset = B;
    std::size_t i = 0;
    // A leading A, B or C is taken as the start subset and not encoded, so text that itself begins
    // with one of these letters needs a subset letter in front. Without one, B is used.
    if (!data.empty() && data[0] >= 'A' && data[0] <= 'C') subset = static_cast<Subset>(data[i++] - 'A');
    std::vector<int> v{103 + subset};
    bool shift = false;
    while (i < data.size()) {
        const auto c = static_cast<unsigned char>(data[i]);
        // &A to &G stand for the values 96 to 102. An & followed by something else, or at the end,
        // is an ordinary character.
        const bool code = c == '&' && i + 1 < data.size() && data[i + 1] >= 'A' && data[i + 1] <= 'G';
        if (subset == C) {
            // In subset C the values 96 to 99 are digit pairs, so just &E, &F and &G are codes
            // here; an earlier letter falls through to the failure below.
            if (code && data[i + 1] >= 'E') {
                const int value = 96 + data[i + 1] - 'A';
                v.push_back(value);
                if (value == 100) subset = B;
                if (value == 101) subset = A;
                i += 2;
            } else if (i + 1 < data.size() && std::isdigit(c) &&
                       std::isdigit(static_cast<unsigned char>(data[i + 1]))) {
                v.push_back((c - '0') * 10 + data[i + 1] - '0');
                i += 2;
            } else if (i + 1 == data.size() && std::isdigit(c)) {
                v.push_back(100);
                subset = B;
            } else {
                return fail("subset C data that is not a digit pair");
            }
            continue;
        }
        // A shift applies to one symbol: it selects the other of A and B here and is cleared at
        // once, while subset itself stays as it was.
        const Subset in = shift ? (subset == A ? B : A) : subset;
        shift = false;
        if (code) {
            const int value = 96 + data[i + 1] - 'A';
            v.push_back(value);
            if (value == 98) shift = true;
            if (value == 99) subset = C;
            // 100 and 101 change the subset only from the other one. In the subset they name, they
            // are a function code and leave it unchanged.
            if (in == A && value == 100) subset = B;
            if (in == B && value == 101) subset = A;
            i += 2;
            continue;
        }
        int value = -1;
        if (in == B) {
            if (c >= 32 && c <= 127) value = c - 32;
        } else if (c >= 32 && c <= 95) {
            value = c - 32;
        } else if (c == '`') {
            value = 64;
        } else if (c >= 'a' && c <= 'z') {
            value = 64 + c - 'a' + 1;
        } else if (c >= '{' && c <= '~') {
            value = 91 + c - '{';
        } else if (c == 127) {
            value = 95;
        }
        if (value < 0) return fail(std::string("a byte subset ") + (in == A ? "A" : "B") + " does not take");
        v.push_back(value);
        ++i;
    }
    // The start value counts once and each later value is multiplied by its position. For C123
    // that is 105 + 1*12 + 2*100 + 3*19 = 374, and 374 % 103 = 65.
    long long sum = v[0];
    for (std::size_t k = 1; k < v.size(); ++k) sum += static_cast<long long>(k) * v[k];
    v.push_back(static_cast<int>(sum % 103));
    v.push_back(106);
    return v;
}

// Writes one character per module, 1 for a bar and 0 for a space. Value 0 with widths 212222
// becomes 11011001100. A value outside 0 to 106 makes the whole result empty, and no quiet zone is
// added.
std::string code128_modules(const std::vector<int>& values) {
    // Bar and space widths of the values 0 to 106 (ISO/IEC 15417), bar first.
    static const char* const kWidths[107] = {
        "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
        "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
        "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
        "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
        "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
        "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
        "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
        "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
        "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
        "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
    std::string modules;
    for (int value : values) {
        if (value < 0 || value > 106) return {};
        bool bar = true;
        for (const char* w = kWidths[value]; *w; ++w, bar = !bar)
            modules.append(static_cast<std::size_t>(*w - '0'), bar ? '1' : '0');
    }
    return modules;
}

// Adds to an existing Stream, so a later job may use images and formats sent earlier. An open
// label does not carry over: it belongs to the Reader, and one still open at the end is an error.
void read_more(Stream& st, std::string_view bytes, LabelSize size) {
    Reader r{st, bytes, size, 0, false, {}, st.formats};
    while (r.at < bytes.size()) {
        if (r.formatting) {
            r.formatting_line();
            continue;
        }
        char c = bytes[r.at];
        if (c == STX || c == SOH) {
            r.system_command();
        } else {
            r.error("byte outside any command: " + show(bytes.substr(r.at, 20)));
            // After a stray byte, reading resumes behind the next LF, so a run of garbage on one
            // line gives one error instead of one for each byte.
            std::size_t nl = bytes.find(LF, r.at);
            r.at = nl == std::string_view::npos ? bytes.size() : nl + 1;
        }
    }
    if (r.formatting) r.error("label format not ended by E or X");
}

// Starts from an empty Stream, so recalls, placements and deletes must refer to something sent in
// these same bytes.
Stream read(std::string_view bytes, LabelSize size) {
    Stream st;
    read_more(st, bytes, size);
    return st;
}

// Gives the dots from the top printed row down, one byte per pixel. Only one-bit PCX and BMP
// images are decoded; others come back without dots.
PrintedImage printed(const Image& img) {
    PrintedImage out;
    const std::string_view b = img.bytes;
    // The file's rows in the order the printer receives them, one byte per pixel (1 dark).
    std::vector<std::vector<unsigned char>> rows;
    // Weighs red, green and blue 3:6:1 against about half of the maximum 2550. Grey 127 gives 1270
    // and is dark, grey 128 gives 1280 and is light.
    auto dark_of = [](unsigned char r, unsigned char g, unsigned char bl) { return r * 3 + g * 6 + bl < 1280; };
    if ((img.format == 'P' || img.format == 'p') && img.bits == 1 && b.size() > 128) {
        const int w = img.width, bpl = le16(b, 66);
        bool dark[2] = {false, true};
        const bool palette = b[16] || b[17] || b[18] || b[19] || b[20] || b[21];
        for (int i = 0; palette && i < 2; ++i)
            dark[i] = dark_of(static_cast<unsigned char>(b[16 + 3 * i]), static_cast<unsigned char>(b[17 + 3 * i]),
                              static_cast<unsigned char>(b[18 + 3 * i]));
        // With all six bytes of the two header colours at zero there is no palette to go by, so a
        // 0 bit is taken as dark and a 1 bit as light.
        if (!palette) dark[0] = true, dark[1] = false;
        std::string raw;
        for (std::size_t at = 128; raw.size() < static_cast<std::size_t>(bpl) * img.height && at < b.size();) {
            const unsigned char c = static_cast<unsigned char>(b[at++]);
            if ((c & 0xC0) == 0xC0 && at < b.size()) raw.append(c & 0x3F, b[at++]);
            else raw.push_back(static_cast<char>(c));
        }
        // Makes the buffer exactly the size of the image, so the pixel loop stays in bounds if the
        // data ended early or a run went too far.
        raw.resize(static_cast<std::size_t>(bpl) * img.height);
        for (int y = 0; y < img.height; ++y) {
            std::vector<unsigned char> row(static_cast<std::size_t>(w));
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of the second byte. Padding
            // bits beyond the width are not read.
            for (int x = 0; x < w; ++x)
                row[static_cast<std::size_t>(x)] =
                    dark[(static_cast<unsigned char>(raw[static_cast<std::size_t>(y) * bpl + x / 8]) >> (7 - x % 8)) &
                         1];
            rows.push_back(std::move(row));
        }
    } else if ((img.format == 'B' || img.format == 'b') && img.bits == 1 && b.size() >= 62) {
        // A BMP height may be negative, so the row count is its absolute value; the rows are taken
        // in file order either way.
        const int w = img.width, h = img.height < 0 ? -img.height : img.height;
        const std::size_t offset = le32(b, 10), palette = 14 + le32(b, 14);
        // BMP rows are padded to four bytes: a width of 33 gives (33 + 31) / 32 * 4 = 8.
        const std::size_t stride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
        // Offsets come from the file itself, so the two palette entries and the pixel rows are
        // checked against the data before they are read.
        if (palette + 8 > b.size() || offset + stride * h > b.size()) return out;
        bool dark[2];
        // A palette entry stores blue, green, red and a spare byte, which is why the offsets run
        // backwards.
        for (int i = 0; i < 2; ++i)
            dark[i] = dark_of(static_cast<unsigned char>(b[palette + 4 * i + 2]),
                              static_cast<unsigned char>(b[palette + 4 * i + 1]),
                              static_cast<unsigned char>(b[palette + 4 * i]));
        for (int y = 0; y < h; ++y) {
            std::vector<unsigned char> row(static_cast<std::size_t>(w));
            for (int x = 0; x < w; ++x)
                row[static_cast<std::size_t>(x)] =
                    dark[(static_cast<unsigned char>(b[offset + stride * y + x / 8]) >> (7 - x % 8)) & 1];
            rows.push_back(std::move(row));
        }
    } else {
        return out;
    }
    // The printer puts the first row it takes at the bottom; a flipping designator reverses the
    // rows first.
    const bool first_on_top = img.format == 'B' || img.format == 'P';
    out.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    out.height = static_cast<int>(rows.size());
    for (int y = 0; y < out.height; ++y) {
        const auto& row = rows[static_cast<std::size_t>(first_on_top ? y : out.height - 1 - y)];
        out.dark.insert(out.dark.end(), row.begin(), row.end());
    }
    return out;
}

// Keeps the order of the label, including records copied in by a recall. For CJK text the data
// comes without its font code.
std::vector<std::string> record_data(const Label& label, RecordKind kind) {
    std::vector<std::string> out;
    for (const Record& r : label.records)
        if (r.kind == kind) out.push_back(r.data);
    return out;
}

} // namespace dpltest
