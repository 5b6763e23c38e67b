/*
 * Picks the row of SQL forms for a driver, provider or database name, and writes names and values
 * in that row's form. Lookups by name go through the table from the top and take the first row
 * with a matching mark, so the order of the rows is part of the rules. A name without a match gets
 * the "standard" row, so callers receive a valid reference to a constant row and need no null
 * check.
 */
#include "zelfeed/database/SqlDialects.h"

#include "platform/text/Text.h"
#include "zelfeed/database/SqlText.h"

namespace zelfeed {

namespace {

// In the order they are tried: a name of two families is the first's.
constexpr std::array<SqlDialect, 8> kDialects = {{
    {.family = "Oracle",
     .drivers = {"Oracle", "MSDAORA"},
     .databases = {"Oracle"},
     .open = '[', // the form of a select that keeps its brackets (an OLE DB sheet name holding "$")
     .close = ']',
     .owners = true},
    {.family = "SQLite",
     .drivers = {"SQLite"},
     .databases = {"SQLite"},
     .names_from_catalog = true,
     .reads_brackets = true,
     .reads_graves = true,
     .markers_in_brackets = true},
    {.family = "PostgreSQL",
     .drivers = {"PostgreSQL", "psqlODBC"},
     .databases = {"PostgreSQL"},
     .backslash = SqlDialect::Backslash::escape_string},
    {.family = "MySQL",
     .drivers = {"MySQL", "MariaDB"},
     .databases = {"MySQL", "MariaDB"},
     .open = '`',
     .close = '`',
     .reads_graves = true,
     .lists_every_catalog = true,
     .in_utf8mb4 = true,
     .backslash = SqlDialect::Backslash::hex_string},
    {.family = "Jet",
     .drivers = {"^Microsoft&(*.", "^Microsoft.Jet.OLEDB", "^Microsoft.ACE.OLEDB"},
     .databases = {"ACCESS", "EXCEL"},
     .open = '[',
     .close = ']',
     .dots_as_hash = true,
     .reads_brackets = true},
    {.family = "Access",
     .drivers = {"MDBTools"},
     .databases = {"MDB"},
     .open = '[',
     .close = ']',
     .reads_brackets = true,
     .reads_derived_counts = false},
    // The forms of no family: names of none, and the OLE DB provider of ODBC, which names no database
    // (the one its connection reports has its row).
    {.family = "standard", .drivers = {"^MSDASQL"}, .databases = {}},
    // Any other name holding "SQL" takes SQL Server's form.
    {.family = "SQL Server",
     .drivers = {"SQL Server", "SQL Native Client", "SQLNCLI", "SQLOLEDB", "FreeTDS", "SQL"},
     .databases = {"SQL Server", "Sybase", "Microsoft"},
     .open = '[',
     .close = ']',
     .reads_brackets = true},
}};

// The index follows the row order above. Inserting or moving a row before "standard" stops the
// build here until the index is changed too.
constexpr const SqlDialect& kStandard = kDialects[6];
static_assert(kStandard.family == "standard");

// Pieces may stand in any order, and only one with "^" is tied to the start. For "^Microsoft&(*."
// the name "Microsoft Access Driver (*.mdb)" fits: "microsoft" is at 0 and "(*." comes later. The
// marks arrays are padded with empty entries, which must be refused first, since an empty piece is
// found in every name.
bool holds(std::string_view name, std::string_view mark) {
    if (mark.empty()) return false;
    const std::string lower = platform::text::to_lower(name);
    for (std::size_t start = 0; start <= mark.size();) {
        std::size_t end = mark.find('&', start);
        if (end == std::string_view::npos) end = mark.size();
        std::string piece = platform::text::to_lower(mark.substr(start, end - start));
        const bool first = !piece.empty() && piece[0] == '^';
        if (first) piece.erase(0, 1);
        const std::size_t at = lower.find(piece);
        if (at == std::string::npos || (first && at != 0)) return false;
        start = end + 1;
    }
    return true;
}

// `marks` chooses the drivers or the databases column, whose array lengths differ. "MySQL" also
// holds the mark "SQL" of the last row, and gets its own row only because that one is tried
// earlier.
template <std::size_t N>
const SqlDialect& row_of(std::string_view name, std::array<std::string_view, N> SqlDialect::*marks) {
    for (const SqlDialect& d : kDialects) {
        for (std::string_view mark : d.*marks)
            if (holds(name, mark)) return d;
    }
    return kStandard;
}

} // namespace

// Only the closing character is doubled: with brackets, a]b becomes [a]]b].
std::string SqlDialect::quote(std::string_view name) const {
    std::string out;
    sql::append_quoted(out, name, open, close, close);
    return out;
}

bool SqlDialect::carries(std::string_view value) const {
    return backslash == Backslash::hex_string || value.find('\0') == std::string_view::npos;
}

std::string SqlDialect::literal(std::string_view value) const {
    std::string out;
    // The length 2 is needed because the searched set itself contains a NUL, where a plain C
    // string would end. Every byte becomes two digits, so quotes need no doubling: a\b gives
    // _utf8mb4 X'615C62'.
    if (backslash == Backslash::hex_string &&
        value.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out = "_utf8mb4 X'";
        for (const char c : value) {
            // Where char is signed, a byte from 0x80 up would otherwise give a negative index into
            // kHex.
            const auto byte = static_cast<unsigned char>(c);
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
        return out + "'";
    }
    // The E prefix is used only when a backslash is present; then quotes and backslashes are both
    // doubled, so a\b'c becomes E'a\\b''c'.
    if (backslash == Backslash::escape_string && value.find('\\') != std::string_view::npos) {
        out = "E'";
        for (const char c : value) {
            if (c == '\\' || c == '\'') out += c;
            out += c;
        }
        return out + "'";
    }
    // Values of the other families, and those without special bytes, land here: O'Neil becomes
    // 'O''Neil'. A NUL would pass through unchanged, which is why carries() has to be asked
    // beforehand.
    sql::append_quoted(out, value, '\'', '\'', '\'');
    return out;
}

const SqlDialect& sql_dialect(std::string_view driver) { return row_of(driver, &SqlDialect::drivers); }

const SqlDialect& sql_dialect_of_database(std::string_view dbms) { return row_of(dbms, &SqlDialect::databases); }

// A reported name that fits no row gives "standard"; the driver's name is not tried as a second
// choice.
const SqlDialect& sql_dialect_of_connection(std::string_view dbms, std::string_view driver) {
    return dbms.empty() ? sql_dialect(driver) : sql_dialect_of_database(dbms);
}

// Compared exactly, case included, unlike the marks: "mysql" gives "standard".
const SqlDialect& sql_dialect_family(std::string_view family) {
    for (const SqlDialect& d : kDialects)
        if (d.family == family) return d;
    return kStandard;
}

} // namespace zelfeed
