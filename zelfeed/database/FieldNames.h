#pragma once
// The names of a table's fields, as every kind gives them from the names of its columns.
#include <string>
#include <vector>

namespace zelfeed::field_names {

// The columns' names as field names, without NUL characters: an empty one is "F<n>" (n its column,
// counted from 1), as Jet names it; a name that an earlier field has already, as SQLite compares
// names (ASCII letters without case), takes its column's number after it until it is unique.
std::vector<std::string> unique(std::vector<std::string> names);

} // namespace zelfeed::field_names
