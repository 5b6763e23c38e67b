#pragma once
// "View file" of the text-file databases: the file opens in the desktop's viewer for its type,
// as a local file; no path is ever handed to a shell or run.
#include <functional>
#include <string>

namespace zelmark {

// Opens a file known to be text through the desktop: a regular file, not executable, whose name
// gives a text type (".txt", ".csv", ".tsv") and whose contents are plain text. False, opening
// nothing, for anything else or when the desktop cannot open it; `why` then says why.
bool view_text_file(const std::string& path, std::string* why = nullptr);
// The message of a file that was not opened: "Fail to open the file!" with the path and reason.
std::string view_failure_text(const std::string& path, const std::string& why);
// What opens a checked file (its canonical path) through the desktop; tests replace it.
std::function<bool(const std::string& canonical_path)>& desktop_file_opener();

} // namespace zelmark
