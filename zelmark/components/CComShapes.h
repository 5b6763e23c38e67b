#pragma once
// The component holder: a saved group of label objects that can be dropped onto any label as a
// whole. It writes the selected objects of a label into a component file, reads a component file
// back, and reads built-in components from the component resource module. The canvas controller
// owns one and reads its objects, origin and zoom directly.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "platform/gdi/CPoint.h"
#include "zelmark/model/CDrawBase.h"

namespace zelmark {

class CComShapes : public platform::CObject {
    DECLARE_SERIAL(CComShapes)
public:
    // The extension of component files.
    static constexpr const char* kExtension = ".xxx";
    // The type of the built-in component resources.
    static constexpr const char* kResourceType = "BARCODE";

    CComShapes();
    ~CComShapes() override;
    CComShapes(const CComShapes&) = delete;
    CComShapes& operator=(const CComShapes&) = delete;

    // Writes the selected objects of `list` (in list order) as a component to `path`, with the
    // origin and zoom set before. The label's objects are only borrowed for the write: afterwards,
    // and after a failure too, the holder holds none of them. A file that cannot be written throws
    // std::system_error; an existing file is replaced whole or left as it was.
    void SaveComShapes(const std::vector<CDrawBase*>& list, const std::filesystem::path& path);
    // The same for exactly these objects, selected or not.
    void save_objects(const std::vector<const CDrawBase*>& objects, const std::filesystem::path& path);
    // Reads the component file at `path` into the holder. False (and nothing loaded) for a file
    // that cannot be opened, an empty file, a damaged archive or a version other than 1.
    bool LoadComShapes(const std::filesystem::path& path);
    // Appends the objects of the built-in component `name` (spaces removed) of the component
    // resource module. False when the module or the component is missing; a damaged component
    // throws the archive exception.
    bool LoadFromResource(const std::string& name);
    // Reads a component record from bytes (the body of the two loads above); false, with nothing
    // appended, when the record is refused.
    bool load_bytes(std::string bytes, const std::string& file_name);
    // Deletes every object the holder holds.
    void RemoveAllObjects();

    // The record: class record, version, origin, zoom, then the object list.
    void Serialize(platform::CArchive& ar) override;

    // The component resource module file: "Shapeshelf.res" beside the program, else in the
    // installed data, unless set.
    static std::filesystem::path resource_module_path();
    static void set_resource_module_path(std::filesystem::path path);

    std::uint32_t version = 1;
    platform::OwningList<CDrawBase> objects; // the component's objects, owned by the holder
    platform::CPoint origin;                 // top-left of the saved objects' bounds at `zoom`
    double zoom = 0.0;                       // the canvas zoom the component was saved at

private:
    // Empties the list without deleting what others may still point at: the objects stay alive
    // until RemoveAllObjects or the holder's end.
    void retire_objects();

    const std::vector<const CDrawBase*>* saving_ = nullptr; // the borrowed objects during a save
    platform::OwningList<CDrawBase> retired_;
};

} // namespace zelmark
