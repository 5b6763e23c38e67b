#pragma once
// A label file the program saved, read back in the test: its objects and where they are.
#include <filesystem>
#include <string>
#include <vector>

namespace xtest {

struct SavedObject {
    int kind = 0; // 0 line, 1 rectangle, 2 ellipse, 3 text, 4 barcode, 5 image
    std::string name;
    double left_mm = 0, top_mm = 0, right_mm = 0, bottom_mm = 0; // the bounds of the turned object
    double angle_deg = 0;                                        // clockwise on the screen
    double centre_x() const { return (left_mm + right_mm) / 2; }
    double centre_y() const { return (top_mm + bottom_mm) / 2; }
};

// The objects of a label file in file order; throws Failure when the file does not read.
std::vector<SavedObject> read_label_objects(const std::filesystem::path& file);

} // namespace xtest
