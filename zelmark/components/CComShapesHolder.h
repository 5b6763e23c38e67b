#pragma once
// The component holder as the canvas controller uses it: the canvas's interface over CComShapes.
// The shell hands one to its canvas (CCtrlAllDraw::set_component_holder).
#include <string>
#include <vector>

#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/components/CComShapes.h"

namespace zelmark {

class CComShapesHolder : public CComponentHolder {
public:
    int LoadComShapes(const std::string& path) override;
    // A damaged built-in component throws the archive exception (the canvas's guard shows it).
    int LoadFromResource(const std::string& name) override;
    // Writes the objects given; 0 when the path is empty or the file could not be written. The
    // holder keeps none of them either way.
    int SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) override;
    void RemoveAllObjects() override { shapes.RemoveAllObjects(); }
    std::vector<CDrawBase*> get_objects() override;
    platform::CPoint get_origin() override { return shapes.origin; }
    void set_origin(platform::CPoint origin) override { shapes.origin = origin; }
    double get_zoom() override { return shapes.zoom; }
    void set_zoom(double zoom) override { shapes.zoom = zoom; }

    CComShapes shapes;
};

} // namespace zelmark
