#pragma once
// How the database kinds show an error of the data-access layer: the error dialog with the
// error's code, its system text, its description and the place text.
#include <string>

#include "zelfeed/database/_com_error.h"

namespace zelfeed {

void show_com_error(const _com_error& e, const std::string& place);

} // namespace zelfeed
