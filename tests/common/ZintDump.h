#pragma once
// The one reader of `zint --dump`, the bars oracle of the symbologies ZXing does not read.
#include <string>
#include <vector>

namespace testsupport {

// The rows of `zint -b <symbology> <options> --dump -d <data>`, each as its modules ('1' dark) in
// zint's hex digits (a row's last digit may add light modules). zint runs without a shell, so the
// data may hold any character. On failure one row: "zint:" and zint's message.
std::vector<std::string> zint_dump(int symbology, const std::string& data,
                                   const std::vector<std::string>& options = {});

// A row without its trailing light modules.
std::string without_trailing_light(std::string row);

} // namespace testsupport
