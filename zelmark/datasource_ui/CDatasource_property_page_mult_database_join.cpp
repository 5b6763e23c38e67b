/*
 * Sets the shared join grid page up for joins across the set's databases, with its own dialog id
 * and codes.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_mult_database_join.h"

namespace zelmark {

CDatasource_property_page_mult_database_join::CDatasource_property_page_mult_database_join()
    : CJoinGridPage({IDD, kWrongDialog, 0x3B2, 0x3B3, " ", true}) {}
CDatasource_property_page_mult_database_join::~CDatasource_property_page_mult_database_join() = default;

} // namespace zelmark
