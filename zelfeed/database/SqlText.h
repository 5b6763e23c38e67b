#pragma once
// Quoting of names and values put into the cache's SQL texts, and the keywords of an SQL text.
// Ordinary names keep the usual forms ([table], "column", `column`, 'value'); quote characters
// inside are escaped. The SQLite driver reads brackets and grave accents as plain text when it
// looks for parameter markers and statement ends, so a name holding one of those characters goes
// in double quotes, the form it and SQLite both take.
#include <string>
#include <string_view>

namespace zelfeed::sql {

// Doubles every occurrence of `q` and puts the text between `open` and `close`.
std::string quoted(const std::string& text, char open, char close, char q);
// The same appended to `out`.
void append_quoted(std::string& out, std::string_view text, char open, char close, char q);

// Whether a name can stand in brackets or grave accents in a text for SQLite: it holds none of
// "]", "`", ";", "?", "{", "}", quotes and control characters.
bool plain_name(std::string_view name);
// [name]; any other name (plain_name) as "name" with "" doubled.
std::string table(const std::string& name);
// "name" with "" doubled.
inline std::string column(const std::string& name) { return quoted(name, '"', '"', '"'); }
// `name` with `` doubled.
inline std::string grave(const std::string& name) { return quoted(name, '`', '`', '`'); }
// `name` for a plain name (plain_name), else "name": a column of the cache in a select.
std::string cache_column(const std::string& name);
// 'text' with '' doubled.
inline std::string literal(const std::string& text) { return quoted(text, '\'', '\'', '\''); }
// A column type as written in a table definition: letters, digits, blanks and "_" only; any
// other text gives "TEXT".
std::string type_name(const std::string& type);
// A column size as a decimal number.
std::string size_number(const std::string& size);

// Where `phrase` (one or more words, e.g. "Order By") stands in an SQL text at or after `from`:
// its words whole, in any case, with any white space between them, and outside literals, quoted
// names and comments; npos when it does not.
std::size_t find_keyword(std::string_view text, std::string_view phrase, std::size_t from = 0);
// The first word of an SQL text in lower case, past white space, comments and "("; empty when the
// text starts with no word.
std::string first_keyword(std::string_view text);
// The quoted names a database reads besides "name": [name] (SQLite, SQL Server, Jet) and `name`
// (SQLite, MySQL).
struct QuotedNames {
    bool brackets = false;
    bool graves = false;
};
// Whether an SQL text is one statement that another can enclose in parentheses, read alike by the
// database, its driver and this check: an allow-list. Outside literals it holds letters, digits,
// bytes beyond ASCII, blanks, line feeds and operators that open nothing ("(),.*+-/<>=!%&|^~:@_"),
// its parentheses balanced and ";" only at its end; literals in '' or "", their quote doubled
// inside, with no "\" nor control character but tab, line feed and carriage return; names in the
// quotes `names` gives, of those bytes but blanks other than the space, and "#" and "$". Each is
// closed, a name not followed by its quote. Anything else is refused: comments of every form ("--",
// "#", "/*"), "\" anywhere, "$", "?", braces, a carriage return or another control character outside
// a literal, "[" and "`" where the database does not read them as names.
bool one_statement(std::string_view text, QuotedNames names = {});
// Whether an SQL text is a query that gives rows (its first word "select", "with" or "values").
bool is_query(std::string_view text);

} // namespace zelfeed::sql
