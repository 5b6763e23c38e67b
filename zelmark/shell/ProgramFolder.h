#pragma once
// The program's folder (with its trailing separator), where its settings, help file and exported
// pictures go.
#include <string>

namespace zelmark {

std::string program_folder();

} // namespace zelmark
