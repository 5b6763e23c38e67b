#pragma once
// The data of the bar code records whose form depends on the symbol's options: EAN/UPC digits with
// their add-ons, Code 128's code sets, and Data Matrix's option text. The export's in-process command file and
// Printalk's job write them alike.
#include <string>
#include <string_view>

namespace zelmark::dpl {

// The digits of `data` (non-digits left out), zeros in front up to `length`, cut to `length`.
std::string digits_to_length(std::string_view data, std::size_t length);
// The digits of `data` by the digit rules of a main EAN/UPC symbol, its add-on's digits included,
// for the symbology's command XML SubType ("EAN13", "EAN8", "UPCA", "UPCE") and its Special
// option text; empty for another SubType.
std::string ean_upc_digits(std::string_view sub_type, std::string_view special, std::string_view data);
// UPC-E's Special: the number-system digit, then either the add-on keyword ("BIT2", "BIT5") and
// the form keyword ("BIT6UCC", "BIT11UCC") or the form keyword alone.
struct UpcEOptions {
    std::string number_system, addon, form;
};
UpcEOptions upce_options(std::string_view special);
// UPC-E's digits by its options: the add-on's included, zero suppression, the number system first.
std::string upce_digits(const UpcEOptions& options, std::string_view data);
// The record data of a main EAN/UPC symbol: its digits without the add-on's (UPC-E: its six
// digits); empty for another SubType.
std::string ean_upc_data(std::string_view sub_type, std::string_view special, std::string_view data);
// The record data of a 2- or 5-digit add-on (`places`): the last `places` of `main_digits`, the
// add-on's data by its main symbol's digit rules (ean_upc_digits); the add-on's own digits when
// that is empty (no main symbol, or one without digit rules).
std::string addon_data(std::size_t places, std::string_view main_digits, std::string_view data);
// Data Matrix: the option text before the data. A Special ending in "AUTOSQ" or "AUTORE" gives
// its first four characters and the columns and rows (three digits each) of the symbol made of
// `text`'s code-page-936 bytes with no ECI, as the record carries them; any other Special stays as
// it is.
std::string data_matrix_options(std::string_view special, std::string_view text);

// ---- Code 128 ----------------------------------------------------------------------------------------
// The record data starts with the code set letter of the start character ("A", "B", "C") and carries
// the printer's code changes ("&C" shift, "&D" to code set C, "&E" to B, "&F" to A). Code set A holds
// the bytes 0 to 95, code set B 32 to 127 (DEL included); bytes of 128 or more belong to neither.

// "CODESETA" 0, "CODESETB" 1, "CODESETC" 2, "AUTOSET" 3, "AUTOSETA" 4, else -1.
int code128_set_number(std::string_view keyword);
// The bytes of `data` that the keyword's code sets carry: empty data "00" (code set C) or "<>"; the
// bytes of code set A or B ("0" when none), the digits of code set C ("0" in front of an odd
// number), the data unchanged under the automatic keywords, nothing under another keyword.
std::string code128_printable(std::string_view keyword, std::string_view data);
// 103 (start A), 104 (start B), 105 (start C) for a code-set number and data; 0 for empty data or
// another number.
int code128_start(int set_number, std::string_view data);
// The record data of printable data: the start letter, then the data unchanged (fixed code sets) or
// with the code changes of the automatic keywords. A control byte in code set A is written as the
// printer's code for it ("`" NUL, "a" to "z" 1 to 26, "{" ESC, "|" FS, "}" GS, "~" RS, DEL US), so
// the record carries it and no control byte.
std::string code128_record_data(std::string_view keyword, std::string_view printable);

} // namespace zelmark::dpl
