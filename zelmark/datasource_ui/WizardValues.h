#pragma once
// What the database wizard keeps for the whole program run (the ODBC data source and the driver
// map, the OLE DB provider, the text file's delimiter), the listing of the machine's ODBC data
// sources, and the password hint of the connection pages.
#include <map>
#include <string>

namespace zelmark {

// The chosen ODBC data source: a name, or "FileDSN=" and the path of a file data source.
std::string& wizard_odbc_source();
// ODBC data source name -> driver description.
std::map<std::string, std::string>& wizard_odbc_drivers();
std::string& wizard_oledb_provider();
std::string& wizard_text_delimiter();

// Fetch directions of the ODBC data source listing.
enum : int { kOdbcFirst = 2, kOdbcFirstUser = 31, kOdbcFirstSystem = 32 };
// Fills `sources` with the data sources of one direction (user, system, or both): name ->
// driver. 0 on success, else nonzero with the map empty.
int get_odbc_datasource(std::map<std::string, std::string>& sources, int direction);

// The password hint before the connection settings: shown while "Tesmiro.ini" in the program
// folder says [prompt] IsPrompt=true (the file and section are created so when missing).
void password_hint_if_wanted();

} // namespace zelmark
