#include "platform/profile/Profile.h"

#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {

namespace {

using platform::text::iequals;
using platform::text::trim;

constexpr std::size_t kMaxValue = 1023;

// A profile file as lines, keeping what it looked like so a write changes only what it must.
struct Document {
    std::vector<std::string> lines;
    std::string eol = "\r\n"; // new files get the system's CR LF
    bool final_eol = false;   // whether the last line ended with a line break
    bool bom = false;
    bool exists = false;
};

Document load(const std::string& path) {
    Document doc;
    // Only a regular file is read: a pipe or device reads as no file, and is not waited on.
    std::string bytes, why;
    if (platform::files::read_regular(path, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok) return doc;
    doc.exists = true;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        doc.bom = true;
        bytes.erase(0, 3);
    }
    const std::string text = platform::text::from_file_text(bytes);
    const std::size_t first_lf = text.find('\n');
    if (first_lf != std::string::npos && (first_lf == 0 || text[first_lf - 1] != '\r')) doc.eol = "\n";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        doc.lines.push_back(std::move(line));
        if (lf == std::string::npos) {
            pos = text.size();
            doc.final_eol = false;
        } else {
            pos = lf + 1;
            doc.final_eol = true;
        }
    }
    return doc;
}

// Writes through a temporary file renamed over the old one, so a failed write loses nothing.
bool store(const std::string& path, const Document& doc) {
    std::string out = doc.bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        out += doc.lines[i];
        if (i + 1 < doc.lines.size() || doc.final_eol) out += doc.eol;
    }
    auto write_all = [&](int fd) {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(fd, out.data() + done, out.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += std::size_t(n);
        }
        return true;
    };
    std::error_code ec;
    std::filesystem::path target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        std::filesystem::path real = std::filesystem::canonical(target, ec);
        if (!ec) target = real;
        std::string tmpl = target.string() + ".XXXXXX";
        int fd = ::mkstemp(tmpl.data());
        if (fd >= 0) {
            bool ok = ::fchmod(fd, st.st_mode & 07777) == 0 && write_all(fd);
            ok = ::close(fd) == 0 && ok;
            if (ok && ::rename(tmpl.c_str(), target.c_str()) == 0) return true;
            ::unlink(tmpl.c_str());
            if (ok) return false;
        }
        // The folder may not be writable while the file is: write it in place.
        fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = write_all(fd);
        return ::close(fd) == 0 && ok;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = write_all(fd);
    return ::close(fd) == 0 && ok;
}

// "[name]" lines: the name between the brackets, trimmed.
bool section_header(const std::string& line, std::string* name) {
    std::string t = trim(line);
    if (t.empty() || t[0] != '[') return false;
    std::size_t close = t.find(']');
    if (name) *name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// An entry line of a section: key and value trimmed. Blank and comment lines are not entries.
bool entry(const std::string& line, std::string* key, std::string* value) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    std::size_t eq = t.find('=');
    if (key) *key = trim(t.substr(0, eq));
    if (value) *value = eq == std::string::npos ? std::string() : trim(t.substr(eq + 1));
    return true;
}

// The first section of that name: [header, end) as line indexes; header = npos when absent.
struct Range {
    std::size_t header = std::string::npos, end = 0;
};

Range find_section(const Document& doc, const std::string& section) {
    Range r;
    std::string name;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        if (!section_header(doc.lines[i], &name)) continue;
        if (r.header != std::string::npos) {
            r.end = i;
            return r;
        }
        if (iequals(name, section)) r.header = i;
    }
    r.end = doc.lines.size();
    return r;
}

std::size_t find_key(const Document& doc, const Range& r, const std::string& key) {
    std::string k;
    for (std::size_t i = r.header + 1; i < r.end; ++i)
        if (entry(doc.lines[i], &k, nullptr) && iequals(k, key)) return i;
    return std::string::npos;
}

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& path) {
    Document doc = load(path);
    Range r = find_section(doc, section);
    std::string value;
    if (r.header != std::string::npos) {
        std::size_t i = find_key(doc, r, key);
        if (i != std::string::npos) entry(doc.lines[i], nullptr, &value);
    }
    // A value enclosed in a matching pair of single or double quotation marks loses them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return platform::text::cut_utf8(value.empty() ? def : value, kMaxValue);
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def, const std::string& path) {
    const std::string value = GetPrivateProfileString(section, key, std::string(), path);
    return value.empty() ? def : platform::text::to_int(value);
}

bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& path) {
    Document doc = load(path);
    Range r = find_section(doc, section);
    if (!key) {
        if (r.header == std::string::npos) return true;
        doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(r.header), doc.lines.begin() + std::ptrdiff_t(r.end));
        return store(path, doc);
    }
    if (!value) {
        if (r.header == std::string::npos) return true;
        std::size_t i = find_key(doc, r, *key);
        if (i == std::string::npos) return true;
        doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(i));
        return store(path, doc);
    }
    if (r.header == std::string::npos) {
        doc.lines.push_back("[" + section + "]");
        doc.lines.push_back(*key + "=" + *value);
        return store(path, doc);
    }
    std::size_t i = find_key(doc, r, *key);
    if (i != std::string::npos) {
        std::string existing;
        entry(doc.lines[i], &existing, nullptr);
        doc.lines[i] = existing + "=" + *value;
    } else {
        // After the section's last non-blank line, so blank lines before the next section stay.
        std::size_t at = r.end;
        while (at > r.header + 1 && trim(doc.lines[at - 1]).empty()) --at;
        doc.lines.insert(doc.lines.begin() + std::ptrdiff_t(at), *key + "=" + *value);
    }
    return store(path, doc);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& path) {
    Document doc = load(path);
    std::vector<std::string> names;
    std::string name;
    for (const auto& line : doc.lines)
        if (section_header(line, &name)) names.push_back(name);
    return names;
}

std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& path) {
    std::vector<std::string> keys;
    for (auto& kv : GetPrivateProfileSection(section, path)) keys.push_back(std::move(kv.first));
    return keys;
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const std::string& section,
                                                                          const std::string& path) {
    Document doc = load(path);
    Range r = find_section(doc, section);
    std::vector<std::pair<std::string, std::string>> out;
    if (r.header == std::string::npos) return out;
    std::string k, v;
    for (std::size_t i = r.header + 1; i < r.end; ++i)
        if (entry(doc.lines[i], &k, &v)) out.emplace_back(k, v);
    return out;
}

} // namespace platform::profile
