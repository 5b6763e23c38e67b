// Data-source settings texts: ODBC and OLE DB connection texts, the template texts of the command
// XML (Content, join and search records), the database settings texts ("^~"-separated) of every
// database kind, and connection texts built from typed values. The first byte chooses the reader;
// the rest is the text, or for built texts the typed values (each a length byte and its bytes).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseKinds.h"
#include "zelfeed/database/TemplateText.h"

namespace ct = zelfeed::conntext;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string text = in.rest();
    switch (mode % 4) {
    case 0: {
        const ct::Pairs pairs = ct::parse(text);
        for (const auto& [k, v] : pairs) {
            ct::find(pairs, k);
            // A value put in a connection text in its safe form is read back unchanged.
            std::string read;
            if (!ct::key_value("X=" + ct::quote_value(v) + ";", "X", &read) || read != v) __builtin_trap();
        }
        for (const char* key : {"DSN", "Driver", "Database", "PWD", "UID", "Data Source", "Provider"}) {
            std::string value;
            ct::key_value(text, key, &value);
        }
        ct::mask_passwords(text);
        ct::oledb_to_odbc(text, {"SQLite3", "MDBTools", "FreeTDS", "Oracle 19 ODBC driver", "PostgreSQL Unicode"});
        ct::oledb_to_odbc(text, {});
        break;
    }
    case 1: {
        std::string a, b, c, d;
        zelfeed::templ::read_content(text, {&a, &b, &c, &d});
        zelfeed::templ::read_records(text, 1 + (mode >> 2) % 8, (mode >> 5) & 1);
        break;
    }
    case 3: {
        // Values typed into a connection page (server, user, password, database), built into the
        // texts that carry them, come back from those texts as typed.
        fuzz::Input values(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        const std::string server = values.text(), user = values.text(), password = values.text(),
                          database = values.text();
        auto q = [](const std::string& v) { return ct::quote_value(v); };
        const ct::Pairs oledb = ct::parse("Provider=SQLOLEDB.1;Password=" + q(password) + ";User ID=" + q(user) +
                                          ";Initial Catalog=" + q(database) + ";Data Source=" + q(server));
        if (ct::find(oledb, "Password") != password || ct::find(oledb, "User ID") != user ||
            ct::find(oledb, "Initial Catalog") != database || ct::find(oledb, "Data Source") != server)
            __builtin_trap();
        const ct::Pairs odbc = ct::parse("DSN=" + q(server) + ";DATABASE=" + q(database) + ";PWD=" + q(password) +
                                         ";UID=" + q(user) + ";");
        if (odbc != ct::Pairs{{"DSN", server}, {"DATABASE", database}, {"PWD", password}, {"UID", user}})
            __builtin_trap();
        ct::oledb_to_odbc("Provider=SQLOLEDB.1;Password=" + q(password) + ";User ID=" + q(user) +
                              ";Initial Catalog=" + q(database) + ";Data Source=" + q(server),
                          {"FreeTDS"});
        break;
    }
    default: {
        // The settings text of each kind, read and written back.
        for (int kind = 0; kind <= 6; ++kind) {
            const zelfeed::DatabaseKind* k = zelfeed::database_kind(kind);
            if (!k || !k->create) continue;
            std::unique_ptr<zelfeed::CEachDataBase_Base> db(k->create());
            db->build_database_subtype(text);
            const std::string written = db->get_database_subtypeascii();
            std::unique_ptr<zelfeed::CEachDataBase_Base> again(k->create());
            again->build_database_subtype(written);
            db->get_source_for_template();
            db->get_database_name();
        }
        break;
    }
    }
    return 0;
}
