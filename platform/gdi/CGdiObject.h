#pragma once
#include <memory>

#include "zmplatform_export.h"

namespace platform {

namespace gdi_detail {
struct GdiData;
}

// Base of pens, brushes, fonts, bitmaps and regions. The object's data is shared with the device
// contexts it is selected into, so destroying a selected object never leaves a context dangling.
class ZMPLATFORM_EXPORT CGdiObject {
public:
    enum class Kind { None, Pen, Brush, Font, Bitmap, Region };

    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    virtual Kind kind() const = 0;
    // Non-null while the object holds a created pen, brush, font, bitmap or region.
    const void* GetSafeHandle() const { return data_.get(); }
    bool DeleteObject();
    // Makes the object one of the stock objects (WHITE_BRUSH, NULL_PEN...); false when the
    // stock object is of another kind.
    bool CreateStockObject(int index);

    // Internal: the shared data.
    const std::shared_ptr<gdi_detail::GdiData>& data() const { return data_; }
    void set_data(std::shared_ptr<gdi_detail::GdiData> d) { data_ = std::move(d); }

protected:
    std::shared_ptr<gdi_detail::GdiData> data_;
};

} // namespace platform
