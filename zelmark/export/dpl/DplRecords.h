#pragma once
// The DPL records of a label, written in one place for every writer of printer commands: the
// export's in-process command file and Printalk's job. Each record is one line ended by CR LF.
//
// The fields are written as a printer takes them, whatever the caller hands in: a record's data
// (typed text, a database field, a counter) never carries a control byte, so a line break in it
// cannot end the record and have the rest read as commands; the rotation is one of "1" to "4"; a row
// or column is four digits from 0000 to 9999 (a position left of or below the label's edge is
// written at the edge); a bar code's data follows the manual's rules for its bar code ID where the
// symbology's own rules leave bytes the printer refuses.
#include <span>
#include <string>
#include <string_view>

namespace zelmark::dpl {

inline constexpr char STX = 0x02, SOH = 0x01, ESC = 0x1B;
inline constexpr std::string_view CRLF = "\r\n";
// The memory module that holds the job's stored formats and images.
inline constexpr char kModule = 'C';

// ---- The job frame ----------------------------------------------------------------------------------
// The nine lines of the system block; `max_length` is the four digits of STX "M".
std::string system_block(std::string_view max_length);
// STX "L", "D11", "PG", "pG", "SG", "r" and the recalled format's name when there is one, then
// "A2" when `with_a2`.
std::string label_start(std::string_view recalled_format, bool with_a2);
// "Q" and the quantity, at least four digits, then "E".
std::string label_end(int quantity);
// "s", the module and the name, then "X": the label format so far is stored, not printed.
std::string store_format(std::string_view name);
// STX "xCL" and the name: a stored format deleted.
std::string delete_format(std::string_view name);

// ---- Images -------------------------------------------------------------------------------------------
// The printer lays the rows of an image from the bottom up in the order received; the designators
// that flip an image are for files stored top row first.
// A BMP file downloaded as it is: "b" (as received) for the usual bottom-up file, "B" for a top-down
// one (negative height).
std::string bmp_download(std::string_view name, std::string_view bmp);
// A PCX file (top row first) downloaded with "P", flipped.
std::string pcx_download(std::string_view name, std::string_view pcx);
// "1Y11000", row and column 0000, the name: the image placed at the label's origin.
std::string image_placement(std::string_view name);
// STX "xCG" and the name, then STX "zC" (pack the module) when `pack`.
std::string image_delete(std::string_view name, bool pack);

// ---- Format records -------------------------------------------------------------------------------------
// A line as a polygon: "1X11001", the first corner's row and column, "P0010001", then the other
// positions (rows and columns, four digits each), up to the first empty one.
std::string line_record(std::span<const std::string> positions);
// A box: "1X11000", row, column, "B", width and height (three digits), line thickness twice.
std::string box_record(std::string_view row, std::string_view column, std::string_view width, std::string_view height,
                       std::string_view thickness);
// A circle: "1X11000", the centre's row and column, "C0010001", the radius.
std::string circle_record(std::string_view row, std::string_view column, std::string_view radius);

// The header fields of a text or bar code record, as the command XML carries them.
struct RecordHead {
    std::string_view rotation; // "1".."4"; another text is taken as degrees (rotation_field)
    std::string_view field_id; // a font ("0".."9", ESC) or a bar code ID ("e", "W1c"...)
    std::string_view c, d;     // width and height multipliers, or wide and narrow bar widths
    std::string_view eee;      // font size, or bar height
    std::string_view row, column;
};
// A text record: the head, the CJK font code when there is one ("KC16"), the text.
std::string text_record(const RecordHead& head, std::string_view prefix, std::string_view text);
// A text object's text on its one line: each line break (CR LF, LF or CR) a space, as the text is
// drawn, so that its lines do not run together when a record leaves out control bytes.
std::string one_line(std::string_view text);
// A bar code record: the head and the data, with the bar code ID's own data rules.
std::string barcode_record(const RecordHead& head, std::string_view data);

// ---- Fields ---------------------------------------------------------------------------------------------
// A row or column as the printer takes it: four digits, 0000 to 9999. Four digits stay as they are;
// a negative value (with a sign, or the blanks that stand for negative digits) is 0000, a larger one
// (more digits, or a leading "A".."O" for 10 to 24 thousand) 9999, an empty text 0000.
std::string position(std::string_view text);
// The rotation digit of an angle in degrees counter-clockwise, to the nearest quarter turn: "1" 0,
// "4" 90, "3" 180, "2" 270 (45 turns to 90, 315 to 0; a negative angle or one beyond 360 as its
// turn within 0 to 359).
std::string_view rotation_digit(int degrees);
// A rotation field as the printer takes it: "1" to "4" stay; any other text is read as degrees
// (none as 0) and written as its rotation_digit.
std::string rotation_field(std::string_view text);
// `data` without its control bytes (0x00 to 0x1F and 0x7F): what stays is read as data only.
std::string data_field(std::string_view data);
// The part of a PDF417 option text the record carries: truncation, security level, row height
// ratio, rows and columns, its first 8 characters. The option text may hold more (the column count
// once more).
std::string_view pdf417_options(std::string_view option_text);
// Codabar data between its start and stop characters: a start or stop other than "a".."d" counts
// as "a", a data character other than a digit or "+-$/.:" becomes "0", and empty data is "000".
// The characters stay as given (the readable line shows them so); the record writes them upper
// case, as the printer takes them.
std::string codabar_data(char start, char stop, std::string_view data);

} // namespace zelmark::dpl
