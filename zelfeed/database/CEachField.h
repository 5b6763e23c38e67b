#pragma once
#include <string>

#include "platform/archive/Archive.h"
#include "zelfeed_export.h"

namespace zelfeed {

// One field of a chosen table, or one column of a cache table.
class ZELFEED_EXPORT CEachField : public platform::CObject {
    DECLARE_SERIAL(CEachField)
public:
    CEachField();
    ~CEachField() override;

    std::string second_name; // name in the outside query; for cache columns the column name
    std::string name;        // name in the label
    std::string type;        // "TEXT", "INTEGER", "BLOB" or "timestamp"
    std::string size;        // decimal text

    // A new field with the four texts copied; throws 0xE800059B when it cannot be allocated.
    void clone(CEachField** out) const;
    // The four texts into the target, a field (another class gets nothing).
    void copy(void* target) const;
    void copy(CEachField& target) const;
    // name "," second_name "," size "," type ";"
    std::string get_content_for_template() const;
    int build_content_from_template(const std::string& text);
    void set_message(int part, const std::string& text);

    void Serialize(platform::CArchive& ar) override;
};

} // namespace zelfeed
