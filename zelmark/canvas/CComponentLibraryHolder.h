#pragma once
// The canvas's component holder over the component library's CComShapes: component files and
// built-in components loaded for a drag, and the selection saved as a new component.
#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/components/CComShapes.h"

namespace zelmark {

class CComponentLibraryHolder : public CComponentHolder {
public:
    int LoadComShapes(const std::string& path) override;
    int LoadFromResource(const std::string& name) override;
    // 0 after a failed write (the old file stays as it was).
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
