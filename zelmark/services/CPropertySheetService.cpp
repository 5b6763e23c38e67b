/*
 * By default, answers a property sheet request with the not-available message alone.
 */
#include "zelmark/services/CPropertySheetService.h"

#include "zelmark/services/CShellDialogs.h"

namespace zelmark {

void CPropertySheetService::run_property_sheet(CPropertySheetRequest&) { CShellDialogs::not_available(); }

} // namespace zelmark
