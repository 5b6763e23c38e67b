#pragma once
// Quoting of names and values put into the cache's SQL texts. Ordinary names keep the usual
// forms ([table], "column", `column`, 'value'); quote characters inside are escaped.
#include <string>
#include <string_view>

namespace zelfeed::sql {

// Doubles every occurrence of `q` and puts the text between `open` and `close`.
std::string quoted(const std::string& text, char open, char close, char q);
// The same appended to `out`.
void append_quoted(std::string& out, std::string_view text, char open, char close, char q);

// [name]; a name holding "]" (which brackets cannot escape in SQLite) as "name" with "" doubled.
std::string table(const std::string& name);
// "name" with "" doubled.
inline std::string column(const std::string& name) { return quoted(name, '"', '"', '"'); }
// `name` with `` doubled.
inline std::string grave(const std::string& name) { return quoted(name, '`', '`', '`'); }
// 'text' with '' doubled.
inline std::string literal(const std::string& text) { return quoted(text, '\'', '\'', '\''); }
// A column type as written in a table definition: letters, digits, blanks and "_" only; any
// other text gives "TEXT".
std::string type_name(const std::string& type);
// A column size as a decimal number.
std::string size_number(const std::string& size);

} // namespace zelfeed::sql
