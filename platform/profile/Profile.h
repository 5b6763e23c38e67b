#pragma once
// Profile (ini) files with the Windows rules: section and key names compared case-insensitively,
// a value is the text after "=" trimmed, results cut to 1,023 characters, an empty value counts
// as absent. Files are read as UTF-8 with GB18030 fallback and written as UTF-8.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zmplatform_export.h"

namespace platform::profile {

// The value of `key` in `section`, or `def` when the file, section or key is missing or empty.
ZMPLATFORM_EXPORT std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                                      const std::string& def, const std::string& path);
// The leading decimal number of the value (atoi rules), or `def` when absent.
ZMPLATFORM_EXPORT int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                                           const std::string& path);
// Writes key = value, creating the file and section as needed. No key: deletes the section.
// No value: deletes the key. Returns false when the file cannot be written.
ZMPLATFORM_EXPORT bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                                                 const std::optional<std::string>& value, const std::string& path);
ZMPLATFORM_EXPORT std::vector<std::string> GetPrivateProfileSectionNames(const std::string& path);
ZMPLATFORM_EXPORT std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& path);
// Every entry of the section in file order: the text before the first "=" and the text after it,
// both trimmed (a line without "=" gives an empty value). Comment lines (";") are left out.
ZMPLATFORM_EXPORT std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const std::string& section,
                                                                                            const std::string& path);

} // namespace platform::profile
