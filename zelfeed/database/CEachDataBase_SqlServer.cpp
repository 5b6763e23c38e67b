#include "zelfeed/database/CEachDataBase_SqlServer.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_SqlServer, CEachDataBase_OLEDB, 1)

CEachDataBase_SqlServer::CEachDataBase_SqlServer() {
    kind = 2;
    provider = "Sql Server";
}

CEachDataBase_SqlServer::~CEachDataBase_SqlServer() = default;

CEachDataBase_OLEDB* CEachDataBase_SqlServer::make_same() const { return new CEachDataBase_SqlServer; }

} // namespace zelfeed
