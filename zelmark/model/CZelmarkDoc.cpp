#include "zelmark/model/CZelmarkDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/FontFamilies.h"
#include "platform/paths/RegularFile.h"
#include "platform/paths/ReplaceFile.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CArchive;
using platform::CArchiveException;

namespace {

std::string translate(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

std::vector<CZelmarkDoc*>& registry() {
    static std::vector<CZelmarkDoc*> docs;
    return docs;
}

constexpr int kDocumentFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

const CFontPropertyData* find_family(const CZelmarkDoc* doc, const std::string& family) {
    if (!doc) return nullptr;
    for (const auto& f : doc->font_list)
        if (f->name == family) return f.get();
    return nullptr;
}

// The name with its trailing decimal digits (never the first character) raised by one.
std::string next_name(const std::string& name) {
    std::size_t start = name.size();
    while (start > 1 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    const std::string digits = name.substr(start);
    long long n = 0;
    for (char c : digits) n = std::min<long long>(n * 10 + (c - '0'), 2147483646);
    return name.substr(0, start) + std::to_string(n + 1);
}

// An open file, closed when it goes.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

const std::vector<CZelmarkDoc*>& CZelmarkDoc::open_documents() { return registry(); }

CZelmarkDoc::CZelmarkDoc(const CDocumentServices& services, const std::string& name) : services_(services) {
    CShellServices& shell = services_.shell;
    CPaperFormat& app_format = shell.default_paper_format();
    if (app_format.printer.printer_name.empty())
        platform::message_box(
            translate("Printer driver not detected,Exit this program,and install printer driver first please!"));
    paper_format = app_format;
    if (shell.has_side_bar()) shell.show_side_bar(true);
    CGlobal::guard(0x412, [&] {
        undo_manager =
            platform::on_bad_alloc(0xE8000412u, [this] { return services_.canvas.create_undo_manager(*this); });
    });
    database_set.clear();
    // The work folder of the label's database cache: one that cannot be made (a temporary folder
    // missing or not writable) is said here, and the document is made all the same; printing with
    // databases says it again.
    CGlobal::guard(0x41E, [] { zelfeed::CCtrlDatasource_SQLite::make_cache_folder(); });
    create_prototypes();
    label_name = name.empty() ? make_default_name() : name;
    title_ = label_name;
    path.clear();
    save_answer = -1;
    document_version = 1;
    registry().push_back(this);
}

void CZelmarkDoc::create_prototypes() {
    const bool ok = CGlobal::guard(0x413, [&] {
        auto make = [](auto& slot, std::uint32_t code) {
            slot = platform::allocate<typename std::decay_t<decltype(slot)>::element_type>(code);
        };
        make(prototype_line, 0xE8000413u);
        make(prototype_ellipse, 0xE8000414u);
        make(prototype_rectangle, 0xE8000415u);
        make(prototype_text, 0xE8000416u);
        make(prototype_image, 0xE8000417u);
        prototype_line->length = 11.0f;
        prototype_barcode =
            CBarcodeArray::create_registered(CBarcodeArray::class_name(kPrototypeSymbology), 0xE400026Fu);
        int dpi = 0;
        paper_format.printer.GetPrinterResolution(&dpi);
        // Without a printer resolution a printer dot counts as 0.125 mm.
        const double dot = units::dot_mm_or(dpi, 0.125);
        services_.barcodes.init_prototype_barcode(*prototype_barcode, 1.0, dot, 50);
    });
    if (!ok) platform::message_box(translate("Program is damaged, please reinstall"), "Error");
}

CZelmarkDoc::~CZelmarkDoc() {
    auto& docs = registry();
    docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
    // Holders may remove themselves while they are told.
    for (CObjectHolder* h : std::vector<CObjectHolder*>(holders_)) h->objects_released(this, true);
    holders_.clear();
    delete_contents();
    undo_manager.reset();
    CZelmarkDoc* active = services_.shell.active_document();
    if (active && active != this) {
        CGlobal::guard(0x418, [&] {
            active->refresh_database_tree();
            active->publish_data_object_names();
        });
    }
    font_list.clear();
}

void CZelmarkDoc::add_holder(CObjectHolder* holder) {
    if (holder && std::find(holders_.begin(), holders_.end(), holder) == holders_.end()) holders_.push_back(holder);
}

void CZelmarkDoc::remove_holder(CObjectHolder* holder) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
}

void CZelmarkDoc::object_replaced(const CDrawBase* from, CDrawBase* to) {
    if (!from || from == to) return;
    for (auto& list : selections) std::replace(list.begin(), list.end(), const_cast<CDrawBase*>(from), to);
    for (CObjectHolder* h : std::vector<CObjectHolder*>(holders_)) h->object_replaced(from, to);
}

void CZelmarkDoc::delete_contents() {
    for (CObjectHolder* h : std::vector<CObjectHolder*>(holders_)) h->objects_released(this, false);
    for (auto& list : selections) list.clear();
    save_list.clear();
    all_objects.clear();
    data_objects.clear();
    unsorted_.clear();
    line_array.remove_all();
    barcode_array.remove_all();
    ellipse_array.remove_all();
    rectangle_array.remove_all();
    text_array.remove_all();
    image_array.remove_all();
    database_set.clear();
}

std::string CZelmarkDoc::make_default_name() const {
    std::string name = translate("Format1");
    bool taken = true;
    while (taken) {
        taken = false;
        for (const CZelmarkDoc* doc : registry()) {
            if (doc != this && doc->label_name == name) {
                name = next_name(name);
                taken = true;
                break;
            }
        }
    }
    return name;
}

CDrawBase* CZelmarkDoc::add_object(int kind, int symbology) {
    if (kind < 0 || kind > 5) return nullptr;
    CDrawBase* result = nullptr;
    CGlobal::guard(0x269, [&] {
        CDrawBase* o = nullptr;
        switch (kind) {
        case CDrawBase::kLine:
            o = line_array.create_line();
            if (!o) platform::throw_code(0xE4000269u);
            break;
        case CDrawBase::kRectangle:
            o = rectangle_array.create_rectangle();
            if (!o) platform::throw_code(0xE400026Au);
            break;
        case CDrawBase::kEllipse:
            o = ellipse_array.create_ellipse();
            if (!o) platform::throw_code(0xE400026Bu);
            break;
        case CDrawBase::kText:
            o = text_array.create_text();
            if (!o) platform::throw_code(0xE400026Cu);
            break;
        case CDrawBase::kImage:
            o = image_array.create_image();
            if (!o) platform::throw_code(0xE400026Du);
            break;
        case CDrawBase::kBarcode:
            o = barcode_array.create_by_type(symbology);
            if (!o || !CBarcodeArray::is_barcode(o)) platform::throw_code(0xE400026Eu);
            break;
        }
        all_objects.push_back(o);
        if (kind == CDrawBase::kText || kind == CDrawBase::kBarcode) data_objects.push_back(o);
        result = o;
    });
    return result;
}

void CZelmarkDoc::distribute_loaded_objects() {
    // The objects read stand in the all-objects list in the order they were read. Each array
    // grows once, to what it takes.
    std::size_t counts[6] = {};
    for (const auto& o : unsorted_)
        if (o && o->kind >= 0 && o->kind < 6) ++counts[o->kind];
    line_array.list.reserve(line_array.list.size() + counts[CDrawBase::kLine]);
    rectangle_array.list.reserve(rectangle_array.list.size() + counts[CDrawBase::kRectangle]);
    ellipse_array.list.reserve(ellipse_array.list.size() + counts[CDrawBase::kEllipse]);
    text_array.list.reserve(text_array.list.size() + counts[CDrawBase::kText]);
    image_array.list.reserve(image_array.list.size() + counts[CDrawBase::kImage]);
    barcode_array.list.reserve(barcode_array.list.size() + counts[CDrawBase::kBarcode]);
    std::size_t next = 0;
    auto move_into = [&](auto& array, auto* typed, CDrawBase*) {
        using T = std::remove_pointer_t<decltype(typed)>;
        array.append(std::unique_ptr<T>(static_cast<T*>(unsorted_[next - 1].release())));
    };
    // An object whose kind disagrees with its class is left out alone: the objects after it are
    // the label's as much as those before it.
    std::uint32_t damage = 0;
    std::size_t damaged = 0;
    auto mismatch = [&](std::uint32_t code) {
        if (!damage) damage = code;
        ++damaged;
    };
    auto sort = [&] {
        for (CDrawBase* o : all_objects) {
            if (next == unsorted_.size()) break;
            if (unsorted_[next].get() != o) continue;
            ++next;
            switch (o->kind) {
            case CDrawBase::kLine:
                if (!o->IsKindOf(RUNTIME_CLASS(CLine))) mismatch(0xE4000263u);
                else move_into(line_array, static_cast<CLine*>(o), o);
                break;
            case CDrawBase::kRectangle:
                if (!o->IsKindOf(RUNTIME_CLASS(CRectangle))) mismatch(0xE4000264u);
                else move_into(rectangle_array, static_cast<CRectangle*>(o), o);
                break;
            case CDrawBase::kEllipse:
                if (!o->IsKindOf(RUNTIME_CLASS(CEllipse))) mismatch(0xE4000265u);
                else move_into(ellipse_array, static_cast<CEllipse*>(o), o);
                break;
            case CDrawBase::kText:
                if (!o->IsKindOf(RUNTIME_CLASS(CText))) mismatch(0xE4000266u);
                else move_into(text_array, static_cast<CText*>(o), o);
                break;
            case CDrawBase::kImage:
                if (!o->IsKindOf(RUNTIME_CLASS(CImage))) mismatch(0xE4000267u);
                else move_into(image_array, static_cast<CImage*>(o), o);
                break;
            case CDrawBase::kBarcode:
                if (!CBarcodeArray::is_barcode(o)) mismatch(0xE4000268u);
                else move_into(barcode_array, o, o);
                break;
            default: break;
            }
        }
    };
    bool ok = false;
    if (quiet_) {
        // Opening a file: the opener reports the damage with its reason, once.
        try {
            sort();
            ok = true;
        } catch (...) {
            load_error_ = describe_load_failure(std::current_exception());
        }
    } else {
        ok = CGlobal::guard(0x2A5, sort);
    }
    // The objects left out are those still owned here that a kind array would take.
    auto left_out = [&](const std::unique_ptr<CDrawBase>& o) { return o && o->kind >= 0 && o->kind < 6; };
    std::size_t keep = unsorted_.size();
    if (!ok) {
        // A failure other than a kind: the object it stopped at and those after it go.
        keep = next > 0 ? next - 1 : 0;
    }
    std::unordered_set<const CDrawBase*> dropped;
    for (std::size_t i = 0; i < unsorted_.size(); ++i)
        if (unsorted_[i] && (i >= keep || (i < next && left_out(unsorted_[i])))) {
            dropped.insert(unsorted_[i].get());
            unsorted_[i].reset();
        }
    if (!dropped.empty()) {
        load_failed_ = true;
        std::erase_if(all_objects, [&](const CDrawBase* o) { return dropped.count(o) != 0; });
    }
    if (damage) {
        // The error box names the code; the opener's reason after it says what became of them.
        const std::string reason =
            damaged == 1 ? translate("an object of the file is not of the kind it names")
                         : platform::text::fill_s(translate("%s objects of the file are not of the kinds they name"),
                                                  std::to_string(damaged));
        if (quiet_) {
            if (ok) {
                load_error_ = reason;
                load_error_code_ = damage;
            }
        } else {
            CGlobal::show_error(damage, "");
        }
    }
    // What is not in an array stays owned here, in file order.
    unsorted_.erase(std::remove(unsorted_.begin(), unsorted_.end(), nullptr), unsorted_.end());
    unsorted_.shrink_to_fit();
}

void CZelmarkDoc::relink_label_sources() {
    std::vector<CDataSource_Label*> labels;
    for (CDrawBase* o : all_objects)
        for (const auto& s : o->data_sources.sources)
            if (s->get_kind() == CDataSourceBase::kLabel)
                if (auto* label = dynamic_cast<CDataSource_Label*>(s.get())) labels.push_back(label);
    if (labels.empty()) return;
    // Only the names followed are looked up, each to the first object of that name.
    std::unordered_map<std::string_view, CDrawBase*> first_by_name(labels.size());
    for (const CDataSource_Label* label : labels) first_by_name.emplace(label->object_name, nullptr);
    for (CDrawBase* o : all_objects) {
        auto it = first_by_name.find(o->name);
        if (it != first_by_name.end() && !it->second) it->second = o;
    }
    for (CDataSource_Label* label : labels)
        if (CDrawBase* o = first_by_name.find(label->object_name)->second) label->set_source_object(o);
}

void CZelmarkDoc::refresh_database_tree() {
    CGlobal::guard(0x419, [&] {
        std::vector<std::string> items;
        try {
            items.push_back(translate("All"));
            for (const auto& db : database_set.database_list) {
                if (!db) continue;
                for (const auto& table : db->tables) {
                    if (!table) continue;
                    for (const auto& field : table->fields)
                        if (field) items.push_back(table->name + "." + field->name);
                }
            }
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE8000419u);
        }
        services_.data_trees.set_items(3, items);
    });
}

void CZelmarkDoc::publish_data_object_names() {
    CGlobal::guard(0x41A, [&] {
        std::vector<std::string> items;
        try {
            for (const CDrawBase* o : data_objects) items.push_back(o->name);
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE800041Au);
        }
        services_.data_trees.set_items(5, items);
    });
}

void CZelmarkDoc::load_printer_fonts() {
    CGlobal::guard(0x41C, [&] {
        const std::string& printer = paper_format.printer.printer_name;
        std::vector<std::string> device_faces;
        if (!printer.empty()) {
            if (!platform::printer_backend().printer_info(printer)) platform::throw_code(0xE800041Cu);
            device_faces = platform::printer_backend().resident_fonts(printer).faces;
        }
        auto add = [&](const std::string& name, const std::vector<std::string>& styles,
                       const std::vector<int>& charsets, int device) {
            CFontPropertyData* entry = nullptr;
            for (auto& f : font_list)
                if (f->name == name) entry = f.get();
            if (!entry) {
                font_list.push_back(platform::allocate<CFontPropertyData>(0xE800041Bu));
                entry = font_list.back().get();
                entry->name = name;
                entry->device = device;
            }
            for (const std::string& st : styles)
                if (std::find(entry->styles.begin(), entry->styles.end(), st) == entry->styles.end())
                    entry->styles.push_back(st);
            for (int cs : charsets) {
                const std::string script = translate(platform::charset_script_name(cs).c_str());
                if (std::find(entry->scripts.begin(), entry->scripts.end(), script) == entry->scripts.end()) {
                    entry->scripts.push_back(script);
                    entry->charsets.push_back(cs);
                }
            }
        };
        for (const platform::FontFamily& f : platform::installed_font_families()) add(f.name, f.styles, f.charsets, 0);
        // Resident faces of the printer report no fixed sizes: they scale like outline faces.
        for (const std::string& face : device_faces) add(face, {"Regular"}, {platform::ANSI_CHARSET}, 1);
    });
}

int find_font_charset(const CZelmarkDoc* doc, const std::string& family, int* out) {
    const CFontPropertyData* f = find_family(doc, family);
    *out = f && !f->charsets.empty() ? f->charsets.front() : 0;
    return 0;
}

int find_font_sizes(const CZelmarkDoc* doc, const std::string& family, std::vector<std::string>* out) {
    if (!doc) return 1;
    out->clear();
    const CFontPropertyData* f = find_family(doc, family);
    if (f && !f->sizes.empty()) {
        for (int s : f->sizes) out->push_back(std::to_string(s));
    } else {
        for (int s : kDocumentFontSizes) out->push_back(std::to_string(s));
    }
    return 0;
}

int get_font_flag(const CZelmarkDoc* doc, const std::string& family, int* out) {
    if (const CFontPropertyData* f = find_family(doc, family)) *out = f->device ? 1 : 0;
    return 0;
}

void CZelmarkDoc::write_objects(CArchive& ar) {
    ar.WriteCount(static_cast<std::uint32_t>(save_list.size()));
    for (const CDrawBase* o : save_list) ar.WriteObject(o);
}

void CZelmarkDoc::read_objects(CArchive& ar) {
    const std::uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        bool is_new = false;
        platform::CObject* o = ar.ReadObject(RUNTIME_CLASS(CDrawBase), &is_new);
        if (o && !is_new) throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
        if (!o) continue;
        unsorted_.emplace_back(static_cast<CDrawBase*>(o));
        all_objects.push_back(unsorted_.back().get());
    }
}

void CZelmarkDoc::Serialize(CArchive& ar) {
    // The objects' records follow the format version being written (CText): the archive carries it.
    ar.m_pDocument = &document_version;
    // The paper format and the database set: a failure inside them puts back the defaults of the
    // label picture, label setting and printer and ends the reading.
    std::exception_ptr header_failure;
    auto guarded_records = [&] {
        try {
            paper_format.Serialize(ar);
            database_set.Serialize(ar);
        } catch (...) {
            header_failure = std::current_exception();
            int empty = 1;
            paper_format.label_image.is_empty(&empty);
            if (!empty) paper_format.label_image.reset();
            paper_format.label_setting.reset();
            paper_format.printer.SelectDefaultPrinter();
            throw CArchiveException(CArchiveException::badIndex, "sav");
        }
    };
    if (ar.IsLoading()) {
        load_failed_ = true;
        header_read_ = false;
        load_error_.clear();
        load_error_code_ = 0;
    } else {
        store_error_.clear();
    }
    auto body = [&] {
        if (ar.IsStoring()) {
            ar << document_version;
            guarded_records();
            ar << label_name;
            write_objects(ar);
            return;
        }
        ar >> document_version;
        guarded_records();
        ar >> label_name;
        header_read_ = true;
        read_objects(ar);
        load_failed_ = false;
        finish_loading();
    };
    bool ok = false;
    if (quiet_) {
        // Opening or saving a file: the caller names the file and the reason; the objects read
        // before a damaged record are sorted in so that the label shows them.
        try {
            body();
            ok = true;
        } catch (...) {
            const std::exception_ptr failure = header_failure ? header_failure : std::current_exception();
            if (ar.IsLoading()) {
                load_error_ = describe_load_failure(failure);
                if (header_read_) finish_loading();
            } else {
                store_error_ = describe_store_failure(failure);
            }
        }
    } else {
        ok = CGlobal::guard(0x2A4, body);
    }
    if (ar.IsStoring()) store_failed_ = !ok;
    refresh_database_tree();
}

void CZelmarkDoc::finish_loading() {
    distribute_loaded_objects();
    relink_label_sources();
    paper_format.label_image.reset();
    paper_format.printer.resolution = 0;
    CShellServices& shell = services_.shell;
    all_objects.shrink_to_fit();
    data_objects.reserve(data_objects.size() + static_cast<std::size_t>(text_array.get_count()) +
                         static_cast<std::size_t>(barcode_array.get_count()));
    for (CDrawBase* o : all_objects) {
        if (o->kind == CDrawBase::kText || o->kind == CDrawBase::kBarcode) data_objects.push_back(o);
        shell.add_data_tree_item(5, o->name);
    }
}

std::string CZelmarkDoc::describe_load_failure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CArchiveException& e) {
        return translate(e.m_cause == CArchiveException::endOfFile ? "the file ends before the label does"
                                                                   : "a record of the file is damaged");
    } catch (const platform::ErrorCode& e) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", e.code());
        return platform::text::fill_s(translate("error code %s"), code);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return translate("an unknown error");
    }
}

std::string CZelmarkDoc::describe_store_failure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CArchiveException&) {
        return translate("an object of the label could not be written");
    } catch (...) {
        return describe_load_failure(std::current_exception());
    }
}

bool CZelmarkDoc::OnNewDocument() {
    delete_contents();
    SetModifiedFlag(false);
    const CPaperFormat& app_format = services_.shell.default_paper_format();
    paper_format.printer.devmode = app_format.printer.devmode;
    paper_format.printer.devmode_size = static_cast<int>(paper_format.printer.devmode.size());
    SetTitle(label_name);
    font_list.clear();
    load_printer_fonts();
    return true;
}

bool CZelmarkDoc::OnOpenDocument(const std::string& file) {
    auto refuse = [&](const std::string& reason) {
        load_failed_ = true;
        load_error_ = reason;
        platform::message_box(
            platform::text::fill_s(platform::text::fill_s(translate("The label file %s cannot be opened: %s."), file),
                                   reason),
            "Zelmark", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    };
    // Only a regular file: a device or pipe is refused unread (and a pipe not waited for).
    std::string why;
    const FileHandle in{platform::files::open_regular(file, why)};
    if (in.fd < 0) return refuse(zelfeed::CLanguage::TranslateTab_s(why));
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return refuse(std::strerror(errno));
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::string head(std::min<std::size_t>(size, 22), '\0');
    ssize_t got = 0;
    do got = ::pread(in.fd, head.data(), head.size(), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) return refuse(std::strerror(errno));
    head.resize(static_cast<std::size_t>(got));
    if (head.empty()) return refuse(translate("the file is empty"));
    // A label file starts with its format version and the paper format's class record.
    static constexpr std::string_view kPaperFormatRecord("\x0C\x00"
                                                         "CPaperFormat",
                                                         14);
    if (head.size() < 22 || head.compare(8, kPaperFormatRecord.size(), kPaperFormatRecord) != 0)
        return refuse(translate("it is not a label file"));
    delete_contents();
    CArchive ar(in.fd, CArchive::load, size, file);
    quiet_ = true;
    Serialize(ar);
    quiet_ = false;
    if (load_failed_ && !header_read_) return refuse(load_error_);
    font_list.clear();
    load_printer_fonts();
    SetModifiedFlag(false);
    if (load_failed_) {
        // What was read opens as a label of its own: without the file's name and path, so that
        // saving it asks for a new name and never overwrites the damaged file.
        path.clear();
        label_name = make_default_name();
        SetTitle(label_name);
        const std::string text = platform::text::fill_s(
            platform::text::fill_s(
                translate("The label file %s is damaged (%s): what could be read opens as a new label."), file),
            load_error_);
        // An object whose kind and class disagree: the program's error box with its code, the reason
        // after it.
        if (load_error_code_) CGlobal::show_failure(load_error_code_, "", text);
        else platform::message_box(text, "Zelmark", platform::MB_OK | platform::MB_ICONWARNING);
        return true;
    }
    path = file;
    SetTitle(label_name);
    return true;
}

bool CZelmarkDoc::OnSaveDocument(const std::string& file) {
    save_list.clear();
    for (CDrawBase* o : all_objects)
        if (!o->deleted) save_list.push_back(o);
    // The bytes go to the new file as they are written.
    bool not_stored = false;
    const int error = platform::files::replace_file(file, [&](int fd) {
        CArchive ar(fd, CArchive::store, 0, file);
        quiet_ = true;
        Serialize(ar);
        quiet_ = false;
        if (store_failed_) {
            not_stored = true;
            return EINVAL;
        }
        if (!ar.Flush()) return ar.WriteError() ? ar.WriteError() : EIO;
        return 0;
    });
    if (error) {
        const std::string reason = not_stored ? store_error_ : std::strerror(error);
        platform::message_box(translate("Failed to save document.") + "\n" + file + ": " + reason);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CZelmarkDoc::OnCloseDocument() {
    auto& docs = registry();
    docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
    CShellServices& shell = services_.shell;
    CZelmarkDoc* active = shell.active_document();
    if (!active || active == this) shell.disable_document_combos();
    // The side bar goes with the last document.
    if (docs.empty()) shell.show_side_bar(false);
}

bool CZelmarkDoc::SaveModified() {
    if (!IsModified()) return true;
    bool allow = false;
    CGlobal::guard(0x270, [&] {
        CShellServices& shell = services_.shell;
        if (!shell.active_frame_is_child()) platform::throw_code(0xE4000270u);
        const std::string question = platform::text::fill_s(translate("Save label %s.sav?"), label_name);
        save_answer = shell.ask_save_question(question);
        if (save_answer == 2 || save_answer == 3) return;
        if (save_answer != 1) {
            allow = true;
            return;
        }
        if (std::unique_ptr<platform::CBitmap> picture = services_.canvas.draw_label_picture(*this))
            paper_format.label_image.capture(*picture, platform::CSize(picture->width(), picture->height()));
        if (path.empty()) {
            std::string chosen, file_title;
            if (!shell.choose_save_path(label_name, &chosen, &file_title)) return;
            // The label takes the file's name and path only when the file is written.
            const std::string old_name = label_name;
            label_name = file_title;
            allow = OnSaveDocument(chosen);
            if (!allow) {
                label_name = old_name;
                return;
            }
            path = chosen;
            SetTitle(label_name);
            return;
        }
        allow = OnSaveDocument(path);
    });
    return allow;
}

void CZelmarkDoc::SetTitle(const std::string& title) {
    title_ = title;
    if (modified_) title_ += " *";
    services_.shell.update_frame_titles(*this);
}

void CZelmarkDoc::SetModifiedFlag(bool modified) {
    if (modified && !modified_) title_ += " *";
    else if (!modified && modified_ && title_.size() >= 2) title_.erase(title_.size() - 2);
    modified_ = modified;
    services_.shell.update_frame_titles(*this);
}

std::vector<CDrawBase*> copy_kind_list(const CZelmarkDoc* doc, int kind) {
    std::vector<CDrawBase*> out;
    CGlobal::guard(0x277, [&] {
        const CObjectList* list = get_kind_array(const_cast<CZelmarkDoc*>(doc), kind);
        if (!list) return;
        try {
            out.reserve(static_cast<std::size_t>(list->get_count()));
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE8000277u);
        }
        for (int i = 0; i < list->get_count(); ++i) out.push_back(list->get_object(i));
    });
    return out;
}

CObjectList* get_kind_array(CZelmarkDoc* doc, int kind) {
    if (!doc) return nullptr;
    switch (kind) {
    case CDrawBase::kLine: return &doc->line_array;
    case CDrawBase::kRectangle: return &doc->rectangle_array;
    case CDrawBase::kEllipse: return &doc->ellipse_array;
    case CDrawBase::kText: return &doc->text_array;
    case CDrawBase::kBarcode: return &doc->barcode_array;
    case CDrawBase::kImage: return &doc->image_array;
    default: return nullptr;
    }
}

} // namespace zelmark
