#pragma once
// Bitmaps, icons and cursors of a resource module as QImages.
#include <optional>

#include "platform/resources/ResourceModule.h"
#include "zmplatform_export.h"

class QImage;

namespace platform::resources {

class ZMPLATFORM_EXPORT ResourceImages {
public:
    // A BITMAP resource; a null image when missing or undecodable.
    static QImage bitmap(const ResourceModule& module, const ResId& id);
    // The largest image of an ICON (or CURSOR) group resource.
    static QImage icon(const ResourceModule& module, const ResId& id, bool cursor = false);
};

} // namespace platform::resources
