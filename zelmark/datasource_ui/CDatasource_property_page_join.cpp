/*
 * Sets the shared join grid page up with the dialog id and codes for one database.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_join.h"

namespace zelmark {

CDatasource_property_page_join::CDatasource_property_page_join()
    : CJoinGridPage({IDD, kWrongDialog, 0x3B0, 0x3B1, "1", false}) {}
CDatasource_property_page_join::~CDatasource_property_page_join() = default;

} // namespace zelmark
