#include "zelmark/model/CDataSource_Manager.h"

#include "platform/errors/Allocate.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {

template <class T> std::unique_ptr<CDataSourceBase> make() { return std::make_unique<T>(); }

// By kind code.
constexpr std::unique_ptr<CDataSourceBase> (*kCreators[])() = {
    &make<CDataSource_ScreenData>, &make<CDataSource_DataBase>, &make<CDataSource_Date>,
    &make<CDataSource_Time>,       &make<CDataSource_Label>,
};

// The first part is taken as it is, later ones appended.
void append(std::string& text, std::string&& part) {
    if (text.empty()) text = std::move(part);
    else text += part;
}

} // namespace

CDataSource_Manager::CDataSource_Manager() = default;

CDataSource_Manager::~CDataSource_Manager() = default;

std::string CDataSource_Manager::get_text() const {
    std::string text;
    const bool ok = CGlobal::guard(0x1A1, [&] {
        for (const auto& s : sources) {
            if (s->get_kind() == CDataSourceBase::kDataBase) {
                const auto* db = dynamic_cast<const CDataSource_DataBase*>(s.get());
                if (!db) platform::throw_code(0xE40000D3u);
                append(text, db->get_current_value());
            } else {
                append(text, s->get_text());
            }
        }
    });
    if (!ok) text.clear();
    return text;
}

std::string CDataSource_Manager::get_print_text(const CLabelContext& label) const {
    std::string text;
    for (const auto& s : sources) text += s->get_print_text(label);
    return text;
}

std::string CDataSource_Manager::get_record_text(zelfeed::CAllDataBase_SQLite* db) const {
    std::string text;
    for (const auto& s : sources) text += s->get_record_text(db);
    return text;
}

int CDataSource_Manager::get_at(int index, CDataSourceBase** out) const {
    if (index < 0 || index >= get_count()) {
        *out = nullptr;
        return 1;
    }
    *out = sources[static_cast<std::size_t>(index)].get();
    return 0;
}

int CDataSource_Manager::create_source(int kind, int, std::unique_ptr<CDataSourceBase>* out) {
    CGlobal::guard(0x4F, [&] {
        if (kind < 0 || kind > 4) {
            out->reset();
            return;
        }
        *out = platform::on_bad_alloc(0xE8000258u + static_cast<std::uint32_t>(kind), kCreators[kind]);
    });
    return 0;
}

int CDataSource_Manager::insert_source(int kind, int index, CDataSourceBase** out) {
    std::unique_ptr<CDataSourceBase> p;
    create_source(kind, index, &p);
    *out = p.get();
    if (!p) return 0;
    if (index >= 0 && index < get_count()) sources.insert(sources.begin() + index, std::move(p));
    else sources.push_back(std::move(p));
    return 0;
}

int CDataSource_Manager::replace_source(int index, int kind, CDataSourceBase** out) {
    if (index < 0 || index >= get_count()) {
        *out = nullptr;
        return 0;
    }
    auto& slot = sources[static_cast<std::size_t>(index)];
    if (slot->get_kind() != kind) {
        std::unique_ptr<CDataSourceBase> p;
        create_source(kind, index, &p);
        if (p) {
            slot = std::move(p);
        } else {
            sources.erase(sources.begin() + index);
            *out = nullptr;
            return 0;
        }
    }
    *out = slot.get();
    return 0;
}

void CDataSource_Manager::set_value_at(int index, const std::string& value) {
    if (index >= 0 && index < get_count()) sources[static_cast<std::size_t>(index)]->set_value(value);
}

int CDataSource_Manager::remove_all() {
    sources.clear();
    return 0;
}

void CDataSource_Manager::remove_at(int index) {
    if (index >= 0 && index < get_count()) sources.erase(sources.begin() + index);
}

void CDataSource_Manager::swap_at(int a, int b) {
    if (a >= 0 && a < get_count() && b >= 0 && b < get_count())
        std::swap(sources[static_cast<std::size_t>(a)], sources[static_cast<std::size_t>(b)]);
}

void CDataSource_Manager::copy_from(const CDataSource_Manager& other) {
    if (this == &other) return;
    sources.copy_from(other.sources);
    reserved_ = other.reserved_ ? std::make_unique<std::array<std::string, 3>>(*other.reserved_) : nullptr;
}

const std::string& CDataSource_Manager::reserved_text(int index) const {
    static const std::string empty;
    return reserved_ && index >= 0 && index < 3 ? (*reserved_)[static_cast<std::size_t>(index)] : empty;
}

void CDataSource_Manager::set_reserved_text(int index, std::string text) {
    if (index < 0 || index >= 3) return;
    if (!reserved_) reserved_ = std::make_unique<std::array<std::string, 3>>();
    (*reserved_)[static_cast<std::size_t>(index)] = std::move(text);
}

int CDataSource_Manager::has_serial_source(int* out) const {
    *out = 0;
    for (const auto& s : sources) {
        s->is_serial(out);
        if (*out == 1) break;
    }
    return 0;
}

int CDataSource_Manager::get_source_list(std::unique_ptr<source_record[]>* rows, int* count) const {
    *count = get_count();
    CGlobal::guard(0x4D, [&] {
        if (sources.empty()) {
            rows->reset();
            return;
        }
        auto r = platform::allocate<source_record[]>(0xE8000252u, sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            CDataSourceBase* s = sources[i].get();
            r[i].kind = s->get_kind();
            r[i].reserved_number = s->reserved_number;
            r[i].source = s;
            r[i].reserved_text = s->reserved_text;
            r[i].display_name = s->get_display_name();
        }
        *rows = std::move(r);
    });
    return 0;
}

void CDataSource_Manager::serialize_sources(platform::CArchive& ar) {
    if (ar.IsLoading()) sources.clear();
    ar.fields(sources);
}

void CDataSource_Manager::follow_replacement(const CFollowedObject* from, CFollowedObject* to) {
    if (!from) return;
    for (auto& s : sources) {
        auto* label = dynamic_cast<CDataSource_Label*>(s.get());
        if (label && label->get_source_object() == from) label->set_source_object(to);
    }
}

} // namespace zelmark
