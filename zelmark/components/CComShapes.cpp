#include "zelmark/components/CComShapes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/archive/ClassRegistry.h"
#include "platform/paths/Paths.h"
#include "platform/paths/RegularFile.h"
#include "platform/paths/ReplaceFile.h"
#include "platform/resources/ResourceModule.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_SERIAL(CComShapes, CObject, 0x80000001u)

namespace {

using platform::CArchive;
using platform::CArchiveException;

// Every class a component's objects can be read as.
void register_object_classes() {
    static const bool done = [] {
        platform::ClassRegistry& classes = platform::module_classes();
        for (const platform::CRuntimeClass* cls :
             {RUNTIME_CLASS(CDrawBase), RUNTIME_CLASS(CLine), RUNTIME_CLASS(CRectangle), RUNTIME_CLASS(CEllipse),
              RUNTIME_CLASS(CText), RUNTIME_CLASS(CImage)})
            classes.Register(cls);
        CBarcodeList::register_classes();
        return true;
    }();
    (void)done;
}

std::filesystem::path& module_path_override() {
    static std::filesystem::path path;
    return path;
}

[[noreturn]] void throw_errno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Writes `bytes` to a new file beside `path` and renames it over `path`: the old file stays
// whole when anything fails.
void replace_file(const std::filesystem::path& path, const std::string& bytes) {
    const int error = platform::files::replace_file(path, [&](int fd) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO;
            done += static_cast<std::size_t>(n);
        }
        return 0;
    });
    if (error) {
        errno = error;
        throw_errno(path.string());
    }
}

} // namespace

CComShapes::CComShapes() { register_object_classes(); }

CComShapes::~CComShapes() = default;

void CComShapes::retire_objects() {
    for (auto& p : objects) retired_.push_back(std::move(p));
    objects.clear();
}

void CComShapes::RemoveAllObjects() {
    objects.clear();
    retired_.clear();
}

void CComShapes::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.fields(platform::record_head(RUNTIME_CLASS(CComShapes), version), origin.x, origin.y, zoom);
        if (saving_) {
            ar.WriteCount(static_cast<std::uint32_t>(saving_->size()));
            for (const CDrawBase* o : *saving_) ar.WriteObject(o);
        } else {
            objects.Serialize(ar);
        }
        return;
    }
    // Loading: the members change only when the whole record was read.
    std::uint32_t read_version = 0;
    platform::CPoint read_origin;
    double read_zoom = 0.0;
    platform::OwningList<CDrawBase> read_objects;
    ar.fields(platform::record_head(RUNTIME_CLASS(CComShapes), read_version), read_origin.x, read_origin.y, read_zoom);
    read_objects.Serialize(ar);
    version = read_version;
    origin = read_origin;
    zoom = read_zoom;
    for (auto& p : read_objects) objects.push_back(std::move(p));
}

void CComShapes::SaveComShapes(const std::vector<CDrawBase*>& list, const std::filesystem::path& path) {
    std::vector<const CDrawBase*> selected;
    for (const CDrawBase* o : list)
        if (o && o->IsSelected()) selected.push_back(o);
    save_objects(selected, path);
}

void CComShapes::save_objects(const std::vector<const CDrawBase*>& list, const std::filesystem::path& path) {
    retire_objects();
    if (path.empty())
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "no component file");
    // The borrowed objects are seen only through saving_, which is cleared on every way out.
    struct Borrow {
        const std::vector<const CDrawBase*>*& slot;
        ~Borrow() { slot = nullptr; }
    } borrow{saving_};
    saving_ = &list;
    CArchive ar(CArchive::store, path.string());
    Serialize(ar);
    replace_file(path, ar.GetBuffer());
}

bool CComShapes::load_bytes(std::string bytes, const std::string& file_name) {
    CArchive ar(std::move(bytes), file_name);
    try {
        Serialize(ar);
        return true;
    } catch (const std::exception& e) {
        CGlobal::log_error(file_name + ": " + e.what());
        return false;
    }
}

bool CComShapes::LoadComShapes(const std::filesystem::path& path) {
    retire_objects();
    // Only a regular file: a device or pipe is never read (nor a pipe waited for).
    std::string bytes, why;
    if (platform::files::read_regular(path, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok) return false;
    if (bytes.empty()) return false;
    return load_bytes(std::move(bytes), path.string());
}

bool CComShapes::LoadFromResource(const std::string& name) {
    std::string resource_name;
    for (char c : name)
        if (c != ' ') resource_name += c;
    if (resource_name.empty()) return false;
    std::unique_ptr<platform::resources::ResourceModule> module;
    try {
        module = platform::resources::ResourceModule::load_file(resource_module_path());
    } catch (const std::exception&) {
        return false;
    }
    if (!module) return false;
    const auto data =
        module->find(platform::resources::ResId(kResourceType), platform::resources::ResId(resource_name));
    if (!data) return false;
    CArchive ar(std::string(reinterpret_cast<const char*>(data->data()), data->size()), resource_name);
    Serialize(ar);
    return true;
}

std::filesystem::path CComShapes::resource_module_path() {
    if (!module_path_override().empty()) return module_path_override();
    // Beside the program when it runs from its build, else in the installed data.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / "Shapeshelf.res";
        if (std::filesystem::is_regular_file(beside, ec)) return beside;
    }
    return platform::paths::installed_data() / "Shapeshelf.res";
}

void CComShapes::set_resource_module_path(std::filesystem::path path) { module_path_override() = std::move(path); }

} // namespace zelmark
