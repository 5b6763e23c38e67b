/*
 * Builds the wizard's OLE DB connection texts as "key=value" pairs joined by ";", and rewrites or
 * reads such texts. Values from the caller go through q, while keys and provider names are
 * literals. The quoting and the parsing both come from conntext, so what is built here can be
 * taken apart again by the two functions at the end.
 */
#include "zelmark/datasource_ui/WizardTexts.h"

#include "zelfeed/database/ConnectionText.h"

namespace zelmark::wizard_texts {

namespace {
std::string q(const std::string& v) { return zelfeed::conntext::quote_value(v); }
} // namespace

std::string access(const std::string& file, const std::string& user, const std::string& password) {
    // A user without a password, or a password without a user, takes the plain form, which carries
    // neither.
    if (!user.empty() && !password.empty())
        return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=True;Data Source=" + q(file) +
               ";User ID=" + q(user) + ";Password=;Jet OLEDB:Database Password=" + q(password);
    return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=" + q(file);
}

std::string excel(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + q(file) + ";Extended Properties=Excel 8.0";
}

std::string sql_server(int authentication, const std::string& server, const std::string& database,
                       const std::string& user, const std::string& password) {
    // Integrated sign-on ignores `user` and `password`; any value other than 0 uses them.
    if (authentication == 0)
        return "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=" +
               q(database) + ";Data Source=" + q(server);
    return "Provider=SQLOLEDB.1;Password=" + q(password) + ";Persist Security Info=True;User ID=" + q(user) +
           ";Initial Catalog=" + q(database) + ";Data Source=" + q(server);
}

std::string oracle(int authentication, const std::string& server, const std::string& user,
                   const std::string& password) {
    if (authentication == 0)
        return "Provider=MSDAORA.1.Oracle;Data Source=" + q(server) +
               ";Integrated Security=SSPI;Persist Security Info=FALSE";
    return "Provider=MSDAORA.1.Oracle;Password=" + q(password) + ";User ID=" + q(user) + ";Data Source=" + q(server) +
           ";Persist Security Info=True";
}

std::string oracle_test(int authentication, const std::string& server, const std::string& user,
                        const std::string& password) {
    // Integrated sign-on is tested with the very text that oracle builds. The form with a password
    // names another provider and is written out separately, so a change to one does not reach the
    // other.
    if (authentication == 0) return oracle(0, server, user, password);
    return "Provider=MSDAORA;Password=" + q(password) + ";User ID=" + q(user) + ";Data Source=" + q(server) +
           ";Persist Security Info=True";
}

std::string access_password_rewrite(const std::string& text) {
    std::string out;
    for (const auto& [key, value] : zelfeed::conntext::parse(text)) {
        if (!out.empty()) out += ";";
        // "User ID=sa;Password=abc" becomes "User ID=sa;Password=;Jet OLEDB:Database
        // Password=abc". A second run changes nothing more: "Password" is empty by then, and the
        // longer key is not equal to "Password".
        if (key == "Password" && !value.empty()) out += "Password=;Jet OLEDB:Database Password=" + q(value);
        else out += key + "=" + q(value);
    }
    return out;
}

void value_of(const std::string& text, const std::string& key, std::string* out) {
    zelfeed::conntext::key_value(text, key, out);
}

} // namespace zelmark::wizard_texts
