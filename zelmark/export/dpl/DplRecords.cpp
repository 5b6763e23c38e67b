/*
 * Builds DPL commands as byte strings and sends nothing itself. The helpers line and system_line
 * add the framing, and the job, image and format functions fill it with fixed letters and fields.
 * Fields of text, bar code and shape records are first filtered by position, rotation_field,
 * data_field or a like rule, which leaves the closing CR LF as the record's only line end. Image
 * bytes and the names of formats and images go in as given.
 */
#include "zelmark/export/dpl/DplRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/text/Text.h"

namespace zelmark::dpl {

namespace {

std::string line(std::string_view s) {
    std::string out(s);
    out += CRLF;
    return out;
}

std::string system_line(std::string_view s) {
    std::string out(1, STX);
    out += s;
    out += CRLF;
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters a printer takes in Code 93 data: the blank, "#$%&", "*" to ":", the letters.
bool code93_char(unsigned char c) {
    return c == ' ' || (c >= '#' && c <= '&') || (c >= '*' && c <= ':') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// Fills from the last digit back, so 42 gives "0042". The value must lie within 0 to 9999, which
// position ensures before it calls this.
std::string four_digits(int v) {
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v /= 10) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    return s;
}

} // namespace

// ---- The job frame ----------------------------------------------------------------------------------

std::string system_block(std::string_view max_length) {
    std::string b;
    b += system_line("\x1bG0");
    b += system_line("n");
    b += system_line("M" + std::string(max_length));
    b += system_line("O0214");
    b += system_line("V0");
    b += system_line("\x1bt1");
    b += system_line("Kf0070");
    b += system_line("SG");
    // This command starts with SOH instead of STX, so system_line cannot write it.
    b += SOH;
    b += line("D");
    return b;
}

std::string label_start(std::string_view recalled_format, bool with_a2) {
    std::string b = system_line("L") + line("D11") + line("PG") + line("pG") + line("SG");
    if (!recalled_format.empty()) b += line("r" + std::string(recalled_format));
    if (with_a2) b += line("A2");
    return b;
}

std::string label_end(int quantity) {
    // A negative quantity counts as 0. Padding only lengthens: 7 becomes "0007", while 12345 keeps
    // its five digits.
    std::string q = std::to_string(std::max(quantity, 0));
    if (q.size() < 4) q.insert(0, 4 - q.size(), '0');
    return line("Q" + q) + line("E");
}

std::string store_format(std::string_view name) {
    return line("s" + std::string(1, kModule) + std::string(name)) + line("X");
}

std::string delete_format(std::string_view name) {
    return system_line("x" + std::string(1, kModule) + "L" + std::string(name));
}

// ---- Images -------------------------------------------------------------------------------------------

namespace {

std::string download(char designator, std::string_view name, std::string_view bytes) {
    // The name ends with CR alone: the image bytes follow at once.
    std::string b(1, STX);
    b += 'I';
    b += kModule;
    b += designator;
    b += name;
    b += '\r';
    // The image is binary and must stay byte for byte, so no field filter is applied here.
    b += bytes;
    b += CRLF;
    return b;
}

} // namespace

std::string bmp_download(std::string_view name, std::string_view bmp) {
    bool top_down = false;
    // The height takes up bytes 22 to 25, so a shorter file cannot be read for it and counts as
    // bottom-up.
    if (bmp.size() >= 26) {
        std::uint32_t h = 0;
        // The height is stored low byte first, so the loop starts at the highest one. Bytes 9C FF
        // FF FF give 0xFFFFFF9C, which is -100 as a signed number and means top-down.
        for (int i = 3; i >= 0; --i) h = h << 8 | static_cast<unsigned char>(bmp[22 + static_cast<std::size_t>(i)]);
        top_down = static_cast<std::int32_t>(h) < 0;
    }
    return download(top_down ? 'B' : 'b', name, bmp);
}

std::string pcx_download(std::string_view name, std::string_view pcx) { return download('P', name, pcx); }

std::string image_placement(std::string_view name) { return line("1Y1100000000000" + std::string(name)); }

std::string image_delete(std::string_view name, bool pack) {
    std::string b = system_line("x" + std::string(1, kModule) + "G" + std::string(name));
    if (pack) b += system_line("z" + std::string(1, kModule));
    return b;
}

// ---- Format records -------------------------------------------------------------------------------------

std::string line_record(std::span<const std::string> positions) {
    std::string b = "1X11001";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].empty()) break; // the corners end at the first one missing
        // Indexes 0 and 1 are the first corner, so the fixed part goes in just before the second
        // corner's row. When the list ends or has an empty text before index 2, it is not written
        // at all.
        if (i == 2) b += "P0010001";
        b += position(positions[i]);
    }
    return line(b);
}

std::string box_record(std::string_view row, std::string_view column, std::string_view width, std::string_view height,
                       std::string_view thickness) {
    std::string b = "1X11000" + position(row) + position(column) + "B";
    // The sizes only lose control bytes here and are not padded, so the caller must pass them at
    // the full width of three digits.
    b += data_field(width);
    b += data_field(height);
    b += data_field(thickness);
    b += data_field(thickness);
    return line(b);
}

std::string circle_record(std::string_view row, std::string_view column, std::string_view radius) {
    return line("1X11000" + position(row) + position(column) + "C0010001" + data_field(radius));
}

namespace {

std::string head_fields(const RecordHead& h) {
    std::string b = rotation_field(h.rotation);
    // A CJK font is named by ESC: the one control byte a header holds.
    b += h.field_id == std::string_view(&ESC, 1) ? std::string(h.field_id) : data_field(h.field_id);
    b += data_field(h.c);
    b += data_field(h.d);
    b += data_field(h.eee);
    b += position(h.row);
    b += position(h.column);
    return b;
}

} // namespace

std::string text_record(const RecordHead& head, std::string_view prefix, std::string_view text) {
    // The text goes last because nothing but the line end closes it. Line breaks must already be
    // blanks (one_line), since data_field drops them without a trace and "A", CR LF, "B" would
    // print as "AB".
    return line(head_fields(head) + data_field(prefix) + data_field(text));
}

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
            // Skips the LF of a CR LF pair, so the pair gives one blank. LF followed by CR counts
            // as two breaks and gives two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string barcode_record(const RecordHead& head, std::string_view data) {
    const std::string_view id = head.field_id;
    std::string d;
    if (id == "e" || id == "E") {
        // Code 128 carries the printable ASCII characters and DEL (code set B's value 95); its other
        // control bytes are in the data as the printer's letters for them (code128_record_data), or
        // are left out, and the bytes of other characters are left out, as the symbol drawn leaves
        // them out.
        d.reserve(data.size());
        for (char c : data)
            if (const auto u = static_cast<unsigned char>(c); u >= 0x20 && u < 0x80) d += c;
    } else {
        d = data_field(data);
    }
    if (id == "i" || id == "I") {
        // Codabar's start and stop characters are A to D.
        for (char& c : d)
            if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
    } else if (id == "o" || id == "O") {
        // Code 93 takes only its own characters, and at least one.
        d.erase(std::remove_if(d.begin(), d.end(), [](char c) { return !code93_char(static_cast<unsigned char>(c)); }),
                d.end());
        // The filter above may have removed everything, as with data made up only of "!"
        // characters.
        if (d.empty()) d = "0";
    }
    return line(head_fields(head) + d);
}

// ---- Fields ---------------------------------------------------------------------------------------------

std::string position(std::string_view text) {
    if (text.size() == 4 && std::all_of(text.begin(), text.end(), is_digit)) return std::string(text);
    // This test comes before the letter and digit tests, so a minus sign or blank anywhere in the
    // text gives 0000.
    if (text.empty() || text.find_first_of("- ") != std::string_view::npos) return "0000";
    // A leading letter stands for ten thousand or more, so "A234" is 10234 and is held at the
    // upper limit.
    if (text.size() == 4 && text[0] >= 'A' && text[0] <= 'O') return "9999";
    long long v = 0;
    for (char c : text) {
        if (!is_digit(c)) return "0000";
        // Capping after each digit keeps a text of any length from overflowing: "12345" reaches
        // 1234, then 12345, and is held at 9999. A short text such as "57" ends as "0057".
        v = std::min(v * 10 + (c - '0'), 9999LL);
    }
    return four_digits(static_cast<int>(v));
}

std::string_view rotation_digit(int degrees) {
    static constexpr std::string_view kDigits[] = {"1", "4", "3", "2"};
    // The remainder of a negative angle is negative in C++, hence the added full turn: -90 becomes
    // 270, and (270 + 45) / 90 picks index 3, the digit "2".
    const int turned = (degrees % 360 + 360) % 360;
    // The last remainder brings angles from 315 up back to the first entry: (315 + 45) / 90 is 4,
    // which becomes 0.
    return kDigits[(turned + 45) / 90 % 4];
}

std::string rotation_field(std::string_view text) {
    // One character from "1" to "4" is taken as a finished digit and never as degrees, so an angle
    // of 3 degrees cannot be passed as "3". "90" is read as degrees and gives "4".
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return std::string(text);
    return std::string(rotation_digit(platform::text::to_int(text)));
}

std::string data_field(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    for (char c : data) {
        // Without the unsigned cast, bytes of 128 or more could compare as negative and be
        // dropped, which would break up multi-byte characters.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}

// The result is a view into the caller's text and is valid only as long as that text. A text under
// 8 characters is returned whole.
std::string_view pdf417_options(std::string_view option_text) { return option_text.substr(0, 8); }

std::string codabar_data(char start, char stop, std::string_view data) {
    // Upper case letters fall back to "a" too: a start of "B" gives "a", not "b".
    auto letter = [](char c) { return c >= 'a' && c <= 'd' ? c : 'a'; };
    std::string out(1, letter(start));
    if (data.empty()) out += "000";
    // strchr also finds the terminating NUL of its list, so a NUL byte is ruled out first and
    // becomes "0". With start "b" and stop "c", "12x4" gives "b1204c".
    for (char c : data) out += is_digit(c) || (c != '\0' && std::strchr("+-$/.:", c)) ? c : '0';
    out += letter(stop);
    return out;
}

} // namespace zelmark::dpl
