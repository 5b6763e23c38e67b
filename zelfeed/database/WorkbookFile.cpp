#include "zelfeed/database/WorkbookFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/process/LoadedLibrary.h"

namespace zelfeed::workbook_file {

namespace {

// libgsf is loaded when the first workbook is opened, not with the library; GLib's functions come
// with it.
#define ZM_GSF_FUNCTIONS(X)     \
    X(gsf_init)                 \
    X(gsf_input_stdio_new)      \
    X(gsf_infile_msole_new)     \
    X(gsf_infile_zip_new)       \
    X(gsf_infile_child_by_name) \
    X(gsf_input_size)           \
    X(gsf_input_read)           \
    X(g_object_unref)           \
    X(g_error_free)

struct Gsf {
#define ZM_GSF_POINTER(f) decltype(&::f) f = nullptr;
    ZM_GSF_FUNCTIONS(ZM_GSF_POINTER)
#undef ZM_GSF_POINTER
    bool loaded = false;
};

// Every pointer is null when the library cannot be loaded.
const Gsf& gsf() {
    static const Gsf lib = [] {
        Gsf l;
        const platform::LoadedLibrary library(ZM_GSF_SONAME);
        bool all = true;
#define ZM_GSF_RESOLVE(f) all = library.find(l.f, #f) && all;
        ZM_GSF_FUNCTIONS(ZM_GSF_RESOLVE)
#undef ZM_GSF_RESOLVE
        l.loaded = all;
        if (all) l.gsf_init();
        return l;
    }();
    return lib;
}

// A GObject reference given back when it goes.
template <class T> class Ref {
public:
    explicit Ref(T* p = nullptr) : p_(p) {}
    ~Ref() {
        if (p_) gsf().g_object_unref(p_);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_;
};

// A GError a call may set, freed when it goes.
struct Error {
    GError* e = nullptr;
    ~Error() {
        if (e) gsf().g_error_free(e);
    }
};

// Reads up to `limit` bytes of `input`; empty when it cannot be read.
std::string read_all(GsfInput* input, std::uintmax_t limit) {
    const gsf_off_t size = gsf().gsf_input_size(input);
    if (size <= 0 || static_cast<std::uintmax_t>(size) > limit) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min<std::size_t>(out.size() - done, 65536);
        if (!gsf().gsf_input_read(input, n, reinterpret_cast<guint8*>(out.data() + done))) return {};
        done += n;
    }
    return out;
}

GsfInput* child(GsfInfile* dir, const char* name) { return gsf().gsf_infile_child_by_name(dir, name); }

} // namespace

bool available(std::string* error) {
    if (gsf().loaded) return true;
    *error = "Excel workbooks cannot be read: " ZM_GSF_SONAME " cannot be loaded.";
    return false;
}

Opened open(const std::string& path) {
    Opened out;
    if (!gsf().loaded) return out;
    char head[8] = {0};
    {
        std::ifstream in(path, std::ios::binary);
        in.read(head, sizeof head);
    }
    static const char kCompound[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    const bool compound = std::memcmp(head, kCompound, 8) == 0;
    const bool zip = std::memcmp(head, "PK\x03\x04", 4) == 0;
    if (!compound && !zip) return out;

    std::error_code ec;
    const std::uintmax_t file_size = std::filesystem::file_size(path, ec);
    if (ec) return out;
    Error err;
    Ref<GsfInput> input(gsf().gsf_input_stdio_new(path.c_str(), &err.e));
    if (!input) return out;
    if (compound) {
        Error ole_err;
        Ref<GsfInfile> ole(gsf().gsf_infile_msole_new(input.get(), &ole_err.e));
        if (!ole) return out;
        out.kind = Kind::compound;
        for (const char* name : {"Workbook", "Book"}) {
            Ref<GsfInput> stream(child(ole.get(), name));
            if (!stream) continue;
            // A stream is never larger than its file.
            out.stream = read_all(stream.get(), file_size);
            break;
        }
        return out;
    }
    Error zip_err;
    Ref<GsfInfile> package(gsf().gsf_infile_zip_new(input.get(), &zip_err.e));
    if (!package) return out;
    if (Ref<GsfInput> mimetype(child(package.get(), "mimetype")); mimetype) {
        const std::string type = read_all(mimetype.get(), 256);
        if (type.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0) out.kind = Kind::opendocument;
        return out;
    }
    Ref<GsfInput> types(child(package.get(), "[Content_Types].xml"));
    Ref<GsfInput> xl(child(package.get(), "xl"));
    if (types && xl) out.kind = Kind::ooxml;
    return out;
}

} // namespace zelfeed::workbook_file
