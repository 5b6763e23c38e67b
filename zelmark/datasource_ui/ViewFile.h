#pragma once
// "View file" of the text-file databases: the file opens in the desktop's viewer for its type,
// as a local file; no path is ever handed to a shell or run.
#include <functional>
#include <string>

namespace zelmark {

// Opens a regular file whose type is text (and that is no program, script or desktop entry)
// through the desktop; false, opening nothing, for anything else or when the desktop cannot
// open it.
bool view_text_file(const std::string& path);
// What opens a checked file (its canonical path) through the desktop; tests replace it.
std::function<bool(const std::string& canonical_path)>& desktop_file_opener();

} // namespace zelmark
