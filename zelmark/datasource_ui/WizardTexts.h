#pragma once
// The connection texts the database wizard builds from its connection pages, and what it reads
// back from a text. Every value is put in braces when it holds ";", braces or outer blanks, so a
// password or path can add no key of its own.
#include <string>

namespace zelmark::wizard_texts {

// Access: with user and password both given the secured form (empty "Password", the password
// under "Jet OLEDB:Database Password"), else the plain one.
std::string access(const std::string& file, const std::string& user, const std::string& password);
std::string excel(const std::string& file);
// SQL Server: authentication 0 integrated, else with user and password.
std::string sql_server(int authentication, const std::string& server, const std::string& database,
                       const std::string& user, const std::string& password);
// Oracle as the wizard's Next builds it, and as the page's test builds it.
std::string oracle(int authentication, const std::string& server, const std::string& user, const std::string& password);
std::string oracle_test(int authentication, const std::string& server, const std::string& user,
                        const std::string& password);
// The Access page's rewrite of a text from the connection settings: a stand-alone "Password" key
// with a value becomes an empty "Password" followed by "Jet OLEDB:Database Password" with that
// value; every other key stays as it is.
std::string access_password_rewrite(const std::string& text);
// The value of a key by the wizard's rule (first occurrence, value to the next ";" or the end, a
// braced value whole); `out` unchanged when the key is absent.
void value_of(const std::string& text, const std::string& key, std::string* out);

} // namespace zelmark::wizard_texts
