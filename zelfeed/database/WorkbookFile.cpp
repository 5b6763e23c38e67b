#include "zelfeed/database/WorkbookFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/process/LoadedLibrary.h"

namespace zelfeed::workbook_file {

namespace {

// libgsf is loaded when the first workbook is opened, not with the library; GLib's functions come
// with it.
#define ZM_GSF_FUNCTIONS(X)     \
    X(gsf_init)                 \
    X(gsf_input_memory_new)     \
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

// The size of `input`; 0 when it has none.
std::uintmax_t size_of(GsfInput* input) {
    const gsf_off_t size = gsf().gsf_input_size(input);
    return size > 0 ? static_cast<std::uintmax_t>(size) : 0;
}

// The whole of `input` when it holds 1 to `limit` bytes and reads to its end.
bool read_all(GsfInput* input, std::uintmax_t limit, std::string* out) {
    out->clear();
    const std::uintmax_t size = size_of(input);
    if (size == 0 || size > limit) return false;
    out->assign(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < out->size()) {
        const std::size_t n = std::min<std::size_t>(out->size() - done, 65536);
        if (!gsf().gsf_input_read(input, n, reinterpret_cast<guint8*>(out->data() + done))) {
            out->clear();
            return false;
        }
        done += n;
    }
    return true;
}

GsfInput* child(GsfInfile* dir, const char* name) { return gsf().gsf_infile_child_by_name(dir, name); }

// Whether a file begins with the first record of a workbook stream of Excel 2.1, 3.0 or 4.0 (BOF
// 0x0009, 0x0209 or 0x0409, of 4 or 6 bytes), which those versions saved as the file itself.
bool older_excel_stream(std::string_view head) {
    if (head.size() < 4 || head[0] != '\x09' || (head[1] != 0 && head[1] != 2 && head[1] != 4) || head[3] != 0)
        return false;
    return head[2] == 4 || head[2] == 6;
}

} // namespace

bool available(std::string* error) {
    if (gsf().loaded) return true;
    *error = "Excel workbooks cannot be read: " ZM_GSF_SONAME " cannot be loaded.";
    return false;
}

Opened read(std::string_view bytes) {
    Opened out;
    auto unreadable = [&](std::string why) {
        out.kind = Kind::unreadable;
        out.why = std::move(why);
        return out;
    };
    if (!gsf().loaded) return out;
    static const char kCompound[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    const bool compound = bytes.size() >= 8 && std::memcmp(bytes.data(), kCompound, 8) == 0;
    const bool zip = bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0;
    if (!compound && !zip) {
        if (older_excel_stream(bytes.substr(0, 8))) out.kind = Kind::older_excel;
        return out;
    }
    const auto file_size = static_cast<std::uintmax_t>(bytes.size());
    // libgsf reads the bytes where they are; they outlive every object made from them here.
    Ref<GsfInput> input(gsf().gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                   static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!input) return out;
    if (compound) {
        Error ole_err;
        Ref<GsfInfile> ole(gsf().gsf_infile_msole_new(input.get(), &ole_err.e));
        if (!ole) {
            return unreadable(
                "the file is damaged: its compound-file structure cannot be read" +
                (ole_err.e && ole_err.e->message ? " (" + std::string(ole_err.e->message) + ")" : std::string()));
        }
        out.kind = Kind::compound;
        for (const char* name : {"Workbook", "Book"}) {
            Ref<GsfInput> stream(child(ole.get(), name));
            if (!stream) continue;
            // A stream is never larger than its file; nor is one read that is larger than the bound.
            const std::uintmax_t size = size_of(stream.get());
            if (size <= file_size && size > kMaxStreamBytes) {
                return unreadable("its workbook stream is larger than " + std::to_string(kMaxStreamBytes >> 20) +
                                  " MB");
            }
            if (!read_all(stream.get(), file_size, &out.stream))
                return unreadable("the file is damaged: its workbook stream cannot be read whole");
            return out;
        }
        return unreadable("it holds no Excel workbook (it is a compound file of another kind, such as a document)");
    }
    Error zip_err;
    Ref<GsfInfile> package(gsf().gsf_infile_zip_new(input.get(), &zip_err.e));
    if (!package) return out;
    if (Ref<GsfInput> mimetype(child(package.get(), "mimetype")); mimetype) {
        std::string type;
        read_all(mimetype.get(), 256, &type);
        if (type.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0) out.kind = Kind::opendocument;
        return out;
    }
    Ref<GsfInput> types(child(package.get(), "[Content_Types].xml"));
    Ref<GsfInput> xl(child(package.get(), "xl"));
    if (types && xl) out.kind = Kind::ooxml;
    return out;
}

} // namespace zelfeed::workbook_file
