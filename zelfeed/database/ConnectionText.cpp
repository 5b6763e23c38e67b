/*
 * Splits connection texts into key/value pairs, writes values back in a form that can be read
 * again, and translates OLE DB texts into ODBC ones. One value reader serves both the parser and
 * the password masking, so the two agree on where a value ends. The translation looks up its
 * settings in the parsed pairs and builds the new text key by key, quoting each value it adds. The
 * SQLite text uses the quoting rule only as a test of whether a path needs the URI form.
 */
#include "zelfeed/database/ConnectionText.h"

#include <cctype>

#include "platform/text/Text.h"

namespace zelfeed::conntext {

using platform::text::iequals;
using platform::text::to_lower;
using platform::text::trim;

namespace {

// Reads a value starting at `pos` (just after "="): braced, quoted or plain up to ";".
// Sets `end` to the position after the value (at the ";" or the end of the text).
std::string read_value(std::string_view text, std::size_t pos, std::size_t* end, bool allow_quotes) {
    // Blanks are skipped only to look for an opening brace or quote; a plain value is still taken
    // from `pos`, so "A= x" gives " x" with its blank.
    std::size_t p = pos;
    while (p < text.size() && text[p] == ' ') ++p;
    if (p < text.size() && (text[p] == '{' || (allow_quotes && (text[p] == '"' || text[p] == '\'')))) {
        char close = text[p] == '{' ? '}' : text[p];
        std::string out;
        std::size_t q = p + 1;
        bool closed = false;
        // A doubled closing mark stands for one character and a single one ends the value:
        // "{a}}b}" gives "a}b". An inner "{" has no meaning here, so it needs no doubling.
        while (q < text.size()) {
            if (text[q] == close) {
                if (q + 1 < text.size() && text[q + 1] == close) {
                    out += close;
                    q += 2;
                    continue;
                }
                closed = true;
                ++q;
                break;
            }
            out += text[q++];
        }
        if (closed) {
            // Text between the closing mark and the next ";" is dropped, which leaves `*end` at
            // the separator where the caller goes on.
            std::size_t semi = text.find(';', q);
            *end = semi == std::string_view::npos ? text.size() : semi;
            return out;
        }
        // An unclosed brace or quote: take it as plain text.
    }
    // The search starts again at `pos`, not where the scan above stopped, so "{a;B=1" gives "{a"
    // and the pair B is still read.
    std::size_t semi = text.find(';', pos);
    *end = semi == std::string_view::npos ? text.size() : semi;
    return std::string(text.substr(pos, *end - pos));
}

} // namespace

bool key_value(std::string_view text, std::string_view key, std::string* value) {
    bool found = false;
    std::string v = find(parse(text), key, &found);
    // Assigned only on a hit, so a default the caller put there survives. The flag is needed
    // because find returns an empty text both for an absent key and for an empty value.
    if (found) *value = std::move(v);
    return found;
}

std::string quote_value(std::string_view value) {
    // A leading quote would be taken for an OLE DB quoted value when the text is read back.
    bool need = value.find_first_of(";{}") != std::string_view::npos ||
                (!value.empty() &&
                 (value.front() == ' ' || value.back() == ' ' || value.front() == '"' || value.front() == '\''));
    if (!need) return std::string(value);
    std::string out = "{";
    // Only "}" is doubled, because read_value ends a braced value at a single one: "a;b}c" becomes
    // "{a;b}}c}".
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    out += '}';
    return out;
}

std::string sqlite_text(std::string_view path, bool read_only) {
    std::string value(path);
    // quote_value serves as the test here: if it would change the path, the plain form cannot
    // carry it.
    if (read_only || quote_value(path) != path) {
        static const char* hex = "0123456789ABCDEF";
        // An absolute path after an empty authority, a relative one right after the scheme.
        value = path.empty() || path.front() != '/' ? "file:" : "file://";
        for (char ch : path) {
            // Bytes above 127 may be negative as char, which isalnum does not accept and which
            // would index `hex` out of range.
            auto c = static_cast<unsigned char>(ch);
            if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
                value += ch;
            } else {
                value += '%';
                value += hex[c >> 4];
                value += hex[c & 0xF];
            }
        }
        if (read_only) value += "?mode=ro";
    }
    return "DRIVER={SQLite3};Database=" + value + ";";
}

Pairs parse(std::string_view text) {
    Pairs pairs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eq = text.find('=', pos);
        std::size_t semi = text.find(';', pos);
        // An "=" beyond the next ";" belongs to a later pair. In "abc;DSN=x" the ";" at 3 comes
        // before the "=" at 7, so reading starts again at 4.
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // A part without "=": skip it.
            if (semi == std::string_view::npos) break;
            pos = semi + 1;
            continue;
        }
        std::string key = trim(text.substr(pos, eq - pos));
        std::size_t end = 0;
        std::string value = read_value(text, eq + 1, &end, true);
        if (!key.empty()) pairs.emplace_back(key, value);
        // `end` is at a ";" or at the end of the text; in the second case `pos` passes the size
        // and the loop stops.
        pos = end + 1;
    }
    return pairs;
}

std::string find(const Pairs& pairs, std::string_view key, bool* found) {
    for (const auto& [k, v] : pairs) {
        if (iequals(k, key)) {
            if (found) *found = true;
            return v;
        }
    }
    if (found) *found = false;
    return {};
}

// Walks the text in the same steps as parse but copies the original characters, so the order,
// blanks and quotes of the other pairs stay as written.
std::string mask_passwords(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eq = text.find('=', pos);
        std::size_t semi = text.find(';', pos);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            std::size_t stop = semi == std::string_view::npos ? text.size() : semi + 1;
            out.append(text.substr(pos, stop - pos));
            pos = stop;
            continue;
        }
        std::string key = to_lower(trim(text.substr(pos, eq - pos)));
        std::size_t end = 0;
        // Called only for `end`: it passes a ";" inside braces or quotes, so "PWD={a;b};" becomes
        // "PWD=****;" with no rest of the value left behind.
        read_value(text, eq + 1, &end, true);
        // The length is checked first because the subtraction would wrap around for a key shorter
        // than 8 characters.
        bool secret =
            key == "pwd" || key == "password" || (key.size() >= 8 && key.compare(key.size() - 8, 8, "password") == 0);
        if (secret) {
            out.append(text.substr(pos, eq + 1 - pos));
            // An empty value gets no asterisks, so the masked text still shows that no password
            // was given.
            if (end > eq + 1) out += "****";
        } else {
            out.append(text.substr(pos, end - pos));
        }
        // The ";" is put back only where the text had one; a last pair without it stays without
        // it.
        if (end < text.size()) out += ';';
        pos = end + 1;
    }
    return out;
}

namespace {

bool has_driver(const std::vector<std::string>& drivers, std::string_view name) {
    for (const auto& d : drivers) {
        if (d == name) return true;
    }
    return false;
}

// Unlike has_driver, which wants the exact name, this ignores case and accepts the first driver
// that contains `part`; empty when none does.
std::string driver_holding(const std::vector<std::string>& drivers, std::string_view part) {
    for (const auto& d : drivers) {
        if (to_lower(d).find(to_lower(part)) != std::string::npos) return d;
    }
    return {};
}

void add(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += quote_value(value);
    out += ';';
}

// An empty or absent user or password adds no key at all, so the driver is not handed an empty
// login value.
void add_login(std::string& out, const Pairs& p) {
    std::string user = find(p, "User ID");
    std::string password = find(p, "Password");
    if (!user.empty()) add(out, "UID", user);
    if (!password.empty()) add(out, "PWD", password);
}

} // namespace

// Providers are matched by the start of their lower-case name, so a version at the end, as in
// "SQLNCLI11", does not matter. `way` starts as missing: a branch that gives up sets only
// `problem`, and one that succeeds must set both `way` and `text`.
OdbcTarget oledb_to_odbc(std::string_view oledb_text, const std::vector<std::string>& drivers) {
    OdbcTarget t;
    Pairs p = parse(oledb_text);
    bool has_provider = false;
    std::string provider = find(p, "Provider", &has_provider);
    std::string lp = to_lower(provider);
    std::string source = find(p, "Data Source");

    if (!has_provider) {
        bool dsn = false, drv = false, filedsn = false;
        // These lookups are made for their flags alone, so a key with an empty value counts as
        // named.
        find(p, "DSN", &dsn);
        find(p, "Driver", &drv);
        find(p, "FileDSN", &filedsn);
        if (dsn || drv || filedsn) {
            t.way = OdbcTarget::odbc;
            t.text = std::string(oledb_text);
        } else {
            t.problem = "The connection text names no provider, ODBC driver or data source.";
        }
        return t;
    }

    if (lp.rfind("microsoft.jet.oledb", 0) == 0 || lp.rfind("microsoft.ace.oledb", 0) == 0) {
        std::string props = to_lower(find(p, "Extended Properties"));
        // Tested before the MDBTools check, since a workbook is returned as a path and needs no
        // ODBC driver.
        if (props.find("excel") != std::string::npos) {
            t.way = OdbcTarget::excel_file;
            t.text = source;
            return t;
        }
        if (props.find("text") != std::string::npos) {
            t.problem = "No ODBC driver for Jet text files is installed.";
            return t;
        }
        if (!has_driver(drivers, "MDBTools")) {
            t.problem = "The ODBC driver \"MDBTools\" for Access files is not installed.";
            return t;
        }
        t.way = OdbcTarget::odbc;
        t.text = "DRIVER={MDBTools};";
        add(t.text, "DBQ", source);
        return t;
    }
    if (lp.rfind("sqloledb", 0) == 0 || lp.rfind("sqlncli", 0) == 0 || lp.rfind("msoledbsql", 0) == 0) {
        if (!has_driver(drivers, "FreeTDS")) {
            t.problem = "The ODBC driver \"FreeTDS\" for SQL Server is not installed.";
            return t;
        }
        t.way = OdbcTarget::odbc;
        t.text = "DRIVER={FreeTDS};";
        // "host,port" names the port after a comma.
        std::size_t comma = source.find(',');
        // "db1,1433" gives "SERVER=db1;PORT=1433;". Without a comma the position is npos, so
        // substr takes the whole source and no PORT is added.
        add(t.text, "SERVER", trim(source.substr(0, comma)));
        if (comma != std::string::npos) add(t.text, "PORT", trim(source.substr(comma + 1)));
        std::string catalog = find(p, "Initial Catalog");
        if (!catalog.empty()) add(t.text, "DATABASE", catalog);
        add_login(t.text, p);
        return t;
    }
    if (lp.rfind("msdaora", 0) == 0 || lp.rfind("oraoledb", 0) == 0) {
        std::string driver = driver_holding(drivers, "Oracle");
        if (driver.empty()) {
            t.problem = "No ODBC driver for Oracle is installed.";
            return t;
        }
        t.way = OdbcTarget::odbc;
        t.text = "DRIVER={" + driver + "};";
        add(t.text, "DBQ", source);
        add_login(t.text, p);
        return t;
    }
    if (lp.rfind("msdasql", 0) == 0) {
        std::string ext = find(p, "Extended Properties");
        t.way = OdbcTarget::odbc;
        // The extended properties, already unwrapped by parse, are taken as the complete ODBC
        // text; the data source and login are used only when they are empty.
        if (!ext.empty()) {
            t.text = ext;
        } else {
            t.text.clear();
            add(t.text, "DSN", source);
            add_login(t.text, p);
        }
        return t;
    }
    // A provider key that is present but empty also ends here, since it matches none of the
    // prefixes.
    t.problem = "No ODBC driver serves the OLE DB provider \"" + provider + "\".";
    return t;
}

} // namespace zelfeed::conntext
