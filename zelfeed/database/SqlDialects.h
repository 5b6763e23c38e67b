#pragma once
// The SQL forms of the database families that the outside kinds reach, one row per family: how a
// name is quoted, how a value is written, how a table's "." is written, where the fields' names
// come from and what the database reads itself. A driver's, provider's or database's quirk has its
// home in its row.
#include <array>
#include <string>
#include <string_view>

#include "zelfeed_export.h"

namespace zelfeed {

struct SqlDialect {
    // How a value holding "\" is written. A value goes in single quotes with "'" doubled, which every
    // family reads; a family whose database may read "\" in quotes as an escape, by a setting of the
    // server or the session, writes a value holding one in a form read the same in either setting.
    enum class Backslash {
        plain,         // "\" is a character like any other
        escape_string, // E'...' with "\" doubled (PostgreSQL, whatever standard_conforming_strings)
        hex_string,    // _utf8mb4 X'...', the UTF-8 bytes in hex (MySQL, with NO_BACKSLASH_ESCAPES or without);
                       // a value holding NUL too
    };

    std::string_view family;
    // Driver (ODBC) or provider (OLE DB) names, and names the database gives itself (SQL_DBMS_NAME),
    // of the family, each compared without case: a name holds every "&"-separated piece of one
    // mark, and begins with a piece that begins with "^".
    std::array<std::string_view, 7> drivers;
    std::array<std::string_view, 3> databases;
    char open = '"'; // a name goes between `open` and `close`, `close` doubled inside it
    char close = '"';
    bool owners = false;              // Oracle: names in double quotes, a table's owner before it
    bool dots_as_hash = false;        // a table's "." is "#" (Jet names the tables of files so)
    bool names_from_catalog = false;  // the driver names a result column by the text after the last
                                      // "." of its name: the catalog's names (SQLColumns) are taken
    bool reads_brackets = false;      // the database reads [name] itself (`name` left to it too)
    bool reads_graves = false;        // the database reads `name` (SQLite, MySQL)
    bool markers_in_brackets = false; // its driver reads ";", "?" and braces in brackets and grave
                                      // accents as its own: such names go in double quotes
    bool lists_every_catalog = false; // its driver lists the tables of every database of the server
                                      // unless the listing names one: it names the connection's own
    bool reads_derived_counts = true; // it reads "Select Count(*) From (<select>) t"
    bool in_utf8mb4 = false;          // its connections are made in utf8mb4 (the driver's CHARSET), whatever
                                      // character set the data source names
    Backslash backslash = Backslash::plain;

    // The name in the family's quotes.
    ZELFEED_EXPORT std::string quote(std::string_view name) const;
    // Whether literal() carries the value as it stands: a value holding NUL only in MySQL's hex form
    // (a statement text ends at its first NUL).
    ZELFEED_EXPORT bool carries(std::string_view value) const;
    // The value as a string literal of the family.
    ZELFEED_EXPORT std::string literal(std::string_view value) const;
};

// The row of a driver's or provider's name: the first row, in the table's order, with a mark the
// name holds; "standard" for names of no family.
ZELFEED_EXPORT const SqlDialect& sql_dialect(std::string_view driver);
// The row of the database a connection reports.
ZELFEED_EXPORT const SqlDialect& sql_dialect_of_database(std::string_view dbms);
// The row of a connection: that of the database it reports (SQL_DBMS_NAME), whatever its driver or
// provider is named (a library's path, a bridge); that of the driver's or provider's name when it
// reports none (or is not open: `dbms` empty).
ZELFEED_EXPORT const SqlDialect& sql_dialect_of_connection(std::string_view dbms, std::string_view driver);
// The row of a family by its name; "standard" for none.
ZELFEED_EXPORT const SqlDialect& sql_dialect_family(std::string_view family);

} // namespace zelfeed
