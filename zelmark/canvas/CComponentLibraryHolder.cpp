/*
 * Adapts a CComShapes to the holder interface the canvas drags components through. Both loads
 * empty the shapes first, so a failed load doesn't bring back the earlier objects.
 */
#include "zelmark/canvas/CComponentLibraryHolder.h"

#include <exception>

namespace zelmark {

int CComponentLibraryHolder::LoadComShapes(const std::string& path) {
    shapes.RemoveAllObjects();
    return !path.empty() && shapes.LoadComShapes(path) ? 1 : 0;
}

int CComponentLibraryHolder::LoadFromResource(const std::string& name) {
    // A damaged built-in component throws to the caller, which reports it.
    shapes.RemoveAllObjects();
    return shapes.LoadFromResource(name) ? 1 : 0;
}

int CComponentLibraryHolder::SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) {
    if (path.empty()) return 0;
    try {
        shapes.save_objects(std::vector<const CDrawBase*>(objects.begin(), objects.end()), path);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<CDrawBase*> CComponentLibraryHolder::get_objects() {
    std::vector<CDrawBase*> out;
    // The shapes keep ownership: these pointers are good only until the next load or
    // RemoveAllObjects.
    for (auto& o : shapes.objects) out.push_back(o.get());
    return out;
}

} // namespace zelmark
