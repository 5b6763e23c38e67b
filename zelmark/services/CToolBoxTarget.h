#pragma once
// What the tool box asks of the main frame's active editing view. The shell's main frame gives it
// to its tool box's object list; without one the commands that need a view do nothing.
#include <string>

namespace zelmark {

class CToolBoxTarget {
public:
    virtual ~CToolBoxTarget() = default;
    // The active view's zoom; false when there is no active view.
    virtual bool active_view_zoom(double* zoom) {
        (void)zoom;
        return false;
    }
    // The active view's canvas creates an object of the type ("barcode", "text", "line", "rect",
    // "ellipse", "image") at the point in view units and records it; the view repaints.
    virtual void add_object(const std::string& type_name, int x, int y) { (void)type_name, (void)x, (void)y; }
    // The active view opens the property sheet of the template object of an object list item
    // (0 barcode ... 5 picture) and repaints.
    virtual void edit_template_properties(int item) { (void)item; }
};

} // namespace zelmark
