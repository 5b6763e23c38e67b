/*
 * Answers a property sheet request with the shared not-available message, leaving the request
 * unread.
 */
#include "zelmark/shell/CPropertySheetService.h"

#include "zelmark/shell/CShellDialogs.h"

namespace zelmark {

void CPropertySheetService::run_property_sheet(CPropertySheetRequest&) { CShellDialogs::not_available(); }

} // namespace zelmark
