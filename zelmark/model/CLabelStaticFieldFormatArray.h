#pragma once
// The paper format's list of static field formats, in the order the export's builders appended
// them. The list owns its field formats; the export empties it at the start of each build.
#include <cstdint>
#include <memory>
#include <vector>

#include "zelmark/model/CLabelStaticFieldFormatBase.h"

namespace zelmark {

class CLabelStaticFieldFormatArray {
public:
    CLabelStaticFieldFormatArray();
    virtual ~CLabelStaticFieldFormatArray();
    CLabelStaticFieldFormatArray(const CLabelStaticFieldFormatArray&) = delete;
    CLabelStaticFieldFormatArray& operator=(const CLabelStaticFieldFormatArray&) = delete;

    // Appends and takes the field format over; 1 for none, else 0.
    int add(std::unique_ptr<CLabelStaticFieldFormatBase> field_format);
    // Deletes every field format.
    void clear() { list.clear(); }
    bool empty() const { return list.empty(); }
    std::size_t size() const { return list.size(); }

    std::int32_t version = 1;
    std::vector<std::unique_ptr<CLabelStaticFieldFormatBase>> list;
};

} // namespace zelmark
