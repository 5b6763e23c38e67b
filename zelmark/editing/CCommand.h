#pragma once
// One undoable edit: copies of the affected objects before and after it and, for edits of the
// label's databases, copies of the database set before and after it. The step owns them all.
#include <memory>
#include <vector>

#include "platform/archive/Archive.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/model/CDrawBase.h"

namespace zelmark {

class CCommand : public platform::CObject {
    DECLARE_DYNAMIC(CCommand)
public:
    CCommand();
    ~CCommand() override;
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // Frees the copies (after, then before) and the snapshots (after, then before).
    void clear();

    // A creation holds a copy flagged deleted before and a live copy after.
    std::vector<std::unique_ptr<CDrawBase>> before_objects;
    std::vector<std::unique_ptr<CDrawBase>> after_objects;
    std::vector<std::unique_ptr<zelfeed::CAllDataBase_SQLite>> databases_before;
    std::vector<std::unique_ptr<zelfeed::CAllDataBase_SQLite>> databases_after;
};

} // namespace zelmark
