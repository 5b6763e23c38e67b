#pragma once
// Reading and writing ODBC and OLE DB connection texts ("Key=Value;..."): values in braces (ODBC)
// or quotes (OLE DB) may hold ";"; passwords are masked whenever a text is shown.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelfeed_export.h"

namespace zelfeed::conntext {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The value of the first pair of the text whose whole key equals `key` without regard to case
// (parse's grammar: a key inside another key or inside a value is no key); `value` untouched and
// false when there is none.
ZELFEED_EXPORT bool key_value(std::string_view text, std::string_view key, std::string* value);

// A value made safe for a connection text: put in braces, with "}" doubled, when it holds ";",
// "{", "}", has blanks at an end or starts with a quote; otherwise unchanged. parse gives it back
// as it was.
ZELFEED_EXPORT std::string quote_value(std::string_view value);

// The ODBC connection text of an SQLite file through the "SQLite3" driver,
// "DRIVER={SQLite3};Database=<file>;". That driver takes a value up to the next ";" and knows no
// braces, so a path that the plain form cannot carry (";", "{", "}", blanks at an end) is given as
// a "file:" URI with every byte but letters, digits and "/-._~" percent-encoded. `read_only` opens
// the file so that no statement can change it (always that URI, with "?mode=ro").
ZELFEED_EXPORT std::string sqlite_text(std::string_view path, bool read_only = false);

// Splits a connection text into its key/value pairs, in order (keys trimmed; values in braces or
// quotes unwrapped).
ZELFEED_EXPORT Pairs parse(std::string_view text);
// The value of the first pair whose key equals `key` ignoring ASCII case; empty when absent.
ZELFEED_EXPORT std::string find(const Pairs& pairs, std::string_view key, bool* found = nullptr);

// The text with the values of its password keys ("PWD", "Password", "...Database Password")
// replaced by "****": the only form in which a connection text may be shown or logged.
ZELFEED_EXPORT std::string mask_passwords(std::string_view text);

// How an OLE DB connection text of the kinds is reached on this machine.
struct OdbcTarget {
    enum Way { odbc, excel_file, missing } way = missing;
    std::string text;    // the ODBC connection text (odbc), or the workbook path (excel_file)
    std::string problem; // what is missing (missing)
};

// Maps an OLE DB connection text to the ODBC driver that serves its provider here: Jet files to
// "MDBTools", Jet with "Excel" extended properties to a workbook read here, "SQLOLEDB" to
// "FreeTDS", "MSDAORA"/"OraOLEDB" to an installed driver whose name holds "Oracle", "MSDASQL" to
// its data source or ODBC text; a text that already names "DSN"/"Driver" is used as it stands.
// `drivers` are the installed ODBC driver names.
ZELFEED_EXPORT OdbcTarget oledb_to_odbc(std::string_view oledb_text, const std::vector<std::string>& drivers);

} // namespace zelfeed::conntext
