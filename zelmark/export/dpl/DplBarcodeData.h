#pragma once
// The data of the bar code records whose form depends on the symbol's options: EAN/UPC digits with
// their add-ons, and Data Matrix's option text. The export's in-process command file and Printalk's
// job write them alike.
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

} // namespace zelmark::dpl
