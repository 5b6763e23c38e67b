#pragma once
// A reader of Datamax DPL command streams for the tests, written from Datamax's public DPL
// programmer's manual: system-level commands, image downloads (PCX and BMP, decoded to check their
// length), label formats with their format records (internal, scalable and CJK fonts, bar codes,
// graphics, images), stored and recalled formats, quantities and deletions. It keeps the printer's
// state across the stream (stored formats, images) and lists every label the printer would print
// with the records it holds. Anything the manual does not allow is reported as an error.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dpltest {

enum class RecordKind { Text, Barcode, Graphic, Image };

// One format record: header fields as sent and the data after them.
struct Record {
    RecordKind kind = RecordKind::Text;
    std::string raw;      // the whole line without its CR LF
    char rotation = '1';  // '1'..'4'
    std::string field_id; // font id ("0".."9", "\x1b"), bar code id ("a", "W1c"...), "X", "Y"
    char c = 0, d = 0;    // width and height multipliers, or wide and narrow bar widths
    std::string eee;      // font size / bar height / fill pattern
    int row = 0;          // hundredths of an inch from the label's bottom edge
    int column = 0;       // hundredths of an inch from the left edge
    std::string prefix;   // the four-character CJK font code of a CJK text record
    std::string data;     // text, bar code data, graphic specifier or image name
};

// One printed label (a label format ended by "E"), with the records of a recalled format first.
struct Label {
    std::vector<Record> records;
    std::string recalled; // name of the recalled format, empty when none
    int quantity = 1;
};

struct Image {
    char module = 0;
    char format = 0; // 'P', 'p' PCX; 'B', 'b' BMP
    std::string bytes;
    int width = 0, height = 0, bits = 0; // as the image's header gives them
};

struct Stream {
    std::vector<std::string> system_commands; // e.g. "n", "M0984", "O0214", "SOH D"
    std::vector<Label> labels;
    std::vector<std::string> stored_formats;            // "fmt0"... in the order stored
    std::map<std::string, std::vector<Record>> formats; // stored and not deleted
    std::vector<std::string> deleted;                   // "CLfmt0", "CG<name>"... as the delete commands name them
    std::vector<std::string> packed;                    // modules packed ("C")
    std::map<std::string, Image> images;                // downloaded and not deleted
    std::vector<std::string> downloaded;                // every image name downloaded, in order
    std::vector<Image> all_downloads;                   // every image downloaded, in order
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
    std::string error_text() const;
};

struct LabelSize {
    int width = 0;  // hundredths of an inch; 0: positions are not checked against the label
    int height = 0; // hundredths of an inch
};

// Reads a whole stream; a printer state carried over from `state` when given (a stream sent as
// several jobs is read job by job into one state).
Stream read(std::string_view bytes, LabelSize size = {});
void read_more(Stream& state, std::string_view bytes, LabelSize size = {});

// An image as the printer prints it, top row first. The printer lays an image's rows from the
// bottom up in the order it receives them; the designators "B" and "P" flip the image first. So a BMP
// file (bottom row first) prints upright with "b", a PCX file (top row first) with "P". Only one-bit
// images are drawn; `dark` holds width x height entries, 1 for a printed dot.
struct PrintedImage {
    int width = 0, height = 0;
    std::vector<unsigned char> dark;
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y) * width + x] != 0; }
};
PrintedImage printed(const Image& image);

// Checks the data of one bar code record against the symbology's rules in the manual; empty when
// valid, else the reason.
std::string check_barcode_data(const std::string& id, const std::string& data);

// Code 128 as a printer prints the data of its record (bar code ID "e" or "E"), from the manual:
// a first "A", "B" or "C" selects the start code subset (B without one); "&A" to "&G" are the
// values 96 to 102 of the subset in force ("&C" shifts the next character into the other of A and
// B, "&D" changes to subset C, "&E" from A or C to B, "&F" from B or C to A); in subset A "`" stands
// for NUL, "a" to "z" for the control characters 1 to 26, "{" ESC, "|" FS, "}" GS, "~" RS and DEL
// for US, in subset B the bytes 32 to 127 for themselves; subset C takes digit pairs, and a single
// last digit switches to subset B. The symbol's values: start, data, the modulo-103 check, stop;
// empty, with `why`, when the printer cannot take the data.
std::vector<int> code128_values(const std::string& data, std::string* why = nullptr);
// The modules of those values from the Code 128 standard's bar and space widths, '1' for a bar
// module and '0' for a space; empty for empty values.
std::string code128_modules(const std::vector<int>& values);

// The texts of a label's records of one kind, in order.
std::vector<std::string> record_data(const Label& label, RecordKind kind);

} // namespace dpltest
