#pragma once
// The object property sheet as the shell reaches it: the property pages' module installs the
// sheet; until then the Property command says that it is not available.
#include "zelmark/services/ServiceSlot.h"

namespace zelmark {

struct CPropertySheetRequest;

class CPropertySheetService {
public:
    virtual ~CPropertySheetService() = default;
    // Runs the sheet modally for the request of the canvas.
    virtual void run_property_sheet(CPropertySheetRequest& request);
};

using PropertySheetServices = ServiceSlot<CPropertySheetService>;

} // namespace zelmark
