#include "zelmark/components/CComShapesHolder.h"

#include <exception>

#include "zelmark/model/CGlobal.h"

namespace zelmark {

int CComShapesHolder::LoadComShapes(const std::string& path) { return shapes.LoadComShapes(path) ? 1 : 0; }

int CComShapesHolder::LoadFromResource(const std::string& name) { return shapes.LoadFromResource(name) ? 1 : 0; }

int CComShapesHolder::SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) {
    if (path.empty()) return 0;
    std::vector<const CDrawBase*> list;
    for (const CDrawBase* o : objects)
        if (o) list.push_back(o);
    try {
        shapes.save_objects(list, path);
        return 1;
    } catch (const std::exception& e) {
        CGlobal::log_error(path + ": " + e.what());
        return 0;
    }
}

std::vector<CDrawBase*> CComShapesHolder::get_objects() {
    std::vector<CDrawBase*> out;
    out.reserve(shapes.objects.size());
    for (const auto& p : shapes.objects) out.push_back(p.get());
    return out;
}

} // namespace zelmark
