#pragma once
// The paper format's list of dynamic field formats, in the order the export's builders appended
// them. The list owns its field formats; the export empties it at the start of each build.
#include <cstdint>
#include <memory>
#include <vector>

#include "zelmark/model/CLabelDynamicFieldFormatBase.h"

namespace zelmark {

class CLabelDynamicFieldFormatArray {
public:
    CLabelDynamicFieldFormatArray();
    virtual ~CLabelDynamicFieldFormatArray();
    CLabelDynamicFieldFormatArray(const CLabelDynamicFieldFormatArray&) = delete;
    CLabelDynamicFieldFormatArray& operator=(const CLabelDynamicFieldFormatArray&) = delete;

    // Appends and takes the field format over; 1 for none, else 0.
    int add(std::unique_ptr<CLabelDynamicFieldFormatBase> field_format);
    // Deletes every field format.
    void clear() { list.clear(); }
    bool empty() const { return list.empty(); }
    std::size_t size() const { return list.size(); }

    std::int32_t version = 1;
    std::vector<std::unique_ptr<CLabelDynamicFieldFormatBase>> list;
};

} // namespace zelmark
