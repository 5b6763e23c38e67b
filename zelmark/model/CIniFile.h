#pragma once
// One profile (ini) file: read, write and delete keys and sections.
#include <string>
#include <vector>

namespace zelmark {

class CIniFile {
public:
    virtual ~CIniFile() = default;

    // Remembers the path; creates an empty file there when there is none. Returns 1, or 0 when
    // the file cannot be created.
    int open(const std::string& path);
    // When `section` has no keys, gives [prompt] the key IsPrompt=true; other sections stay.
    void ensure_prompt_section(const std::string& section);
    // The key's value (at most 259 characters), empty when missing. Returns 0.
    int read_value(const std::string& section, const std::string& key, std::string& value) const;
    bool write_value(const std::string& section, const std::string& key, const std::string& value);
    bool delete_key(const std::string& section, const std::string& key);
    bool delete_section(const std::string& section);
    // All section names in file order; returns their number.
    int get_section_names(std::vector<std::string>& names) const;
    // Every entry of the section split at its first "="; returns the number of keys.
    int get_section(const std::string& section, std::vector<std::string>& keys, std::vector<std::string>& values) const;
    void delete_all_sections();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace zelmark
