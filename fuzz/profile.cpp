// Profile (ini) files: the input is the file; its sections and keys are read through the profile
// functions and the ini-file class, then a key is written, changed and deleted and a section
// removed, each followed by reading the file again.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/profile/Profile.h"
#include "zelmark/model/CIniFile.h"

namespace pp = platform::profile;

namespace {

void read_all(const std::string& path) {
    const std::vector<std::string> sections = pp::GetPrivateProfileSectionNames(path);
    for (std::size_t i = 0; i < sections.size() && i < 8; ++i) {
        const std::string& s = sections[i];
        const auto entries = pp::GetPrivateProfileSection(s, path);
        for (std::size_t k = 0; k < entries.size() && k < 8; ++k) {
            pp::GetPrivateProfileString(s, entries[k].first, "default", path);
            pp::GetPrivateProfileInt(s, entries[k].first, -1, path);
        }
        pp::GetPrivateProfileKeys(s, path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string path =
        fuzz::write_temp("profile.ini", std::string_view(reinterpret_cast<const char*>(data), size)).string();
    read_all(path);

    zelmark::CIniFile ini;
    ini.open(path);
    std::vector<std::string> names, keys, values;
    ini.get_section_names(names);
    std::string section = names.empty() ? std::string("Main") : names.front();
    ini.get_section(section, keys, values);
    std::string value;
    ini.read_value(section, keys.empty() ? std::string("Language") : keys.front(), value);

    const std::string key = keys.empty() ? std::string("Key") : keys.front();
    ini.write_value(section, key, "value one");
    if (pp::GetPrivateProfileString(section, key, "", path) != "value one") __builtin_trap();
    ini.write_value(section, "Added", " two ");
    read_all(path);
    ini.delete_key(section, "Added");
    ini.ensure_prompt_section(section);
    ini.delete_section(section);
    read_all(path);
    return 0;
}
