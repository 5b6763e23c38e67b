#pragma once
// Names of the component folder's entries: the folder itself, unique names for new or renamed
// entries, and the check of a name typed for an entry.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelmark {

// The component folder: "Components" in the program's folder.
std::filesystem::path component_folder();

// The base itself when no name of `siblings` equals it (case-sensitive); otherwise the base with
// "-1", "-2", ... appended, the first that is free (numbers below 99999).
std::string make_unique_name(const std::vector<std::string>& siblings, const std::string& base);

// Whether a typed text can name an entry of the folder: not empty, not "." or "..", no '/' or
// '\\', no control character. A refused text never reaches the disk.
bool is_valid_entry_name(std::string_view text);

} // namespace zelmark
