/*
 * Reads and edits an INI file through the platform's profile functions. The object keeps just the
 * path, so open has to run before the other methods, which pass that path on with each call and
 * hold no parsed content in between.
 */
#include "zelmark/model/CIniFile.h"

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zelmark {

namespace pp = platform::profile;

int CIniFile::open(const std::string& path) {
    m_path = path;
    if (::access(path.c_str(), F_OK) == 0) return 1;
    // O_EXCL makes creation fail if the file appeared after the check above; that EEXIST counts as
    // success, and existing content is never truncated.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? 1 : 0;
    ::close(fd);
    return 1;
}

void CIniFile::ensure_prompt_section(const std::string& section) {
    if (!pp::GetPrivateProfileKeys(section, m_path).empty()) return;
    // Through the profile writer, so the file's other sections survive; a new empty file ends up
    // holding "[prompt]\r\nIsPrompt=true".
    pp::WritePrivateProfileString("prompt", std::string("IsPrompt"), std::string("true"), m_path);
}

int CIniFile::read_value(const std::string& section, const std::string& key, std::string& value) const {
    // A missing key yields the empty default, so callers can't tell it from an empty value; the
    // result is 0 either way.
    value = platform::text::cut_utf8(pp::GetPrivateProfileString(section, key, std::string(), m_path), 259);
    return 0;
}

bool CIniFile::write_value(const std::string& section, const std::string& key, const std::string& value) {
    return pp::WritePrivateProfileString(section, key, value, m_path);
}

bool CIniFile::delete_key(const std::string& section, const std::string& key) {
    // No value means remove the key, whereas an empty string would keep it with an empty value.
    return pp::WritePrivateProfileString(section, key, std::nullopt, m_path);
}

bool CIniFile::delete_section(const std::string& section) {
    return pp::WritePrivateProfileString(section, std::nullopt, std::nullopt, m_path);
}

int CIniFile::get_section_names(std::vector<std::string>& names) const {
    names = pp::GetPrivateProfileSectionNames(m_path);
    return int(names.size());
}

int CIniFile::get_section(const std::string& section, std::vector<std::string>& keys,
                          std::vector<std::string>& values) const {
    // Both lists restart empty so that keys[i] and values[i] stay a pair.
    keys.clear();
    values.clear();
    for (auto& [k, v] : pp::GetPrivateProfileSection(section, m_path)) {
        keys.push_back(std::move(k));
        values.push_back(std::move(v));
    }
    return int(keys.size());
}

void CIniFile::delete_all_sections() {
    // The names are fetched once, before the first deletion.
    for (const std::string& name : pp::GetPrivateProfileSectionNames(m_path)) delete_section(name);
}

} // namespace zelmark
