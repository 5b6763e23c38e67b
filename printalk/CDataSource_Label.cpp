#include "printalk/CDataSource_Label.h"

#include <set>
#include <vector>

#include "printalk/CDataSource_Manager.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Label, CDataSourceBase)

CDataSource_Label::CDataSource_Label() {
    kind = kLabel;
    display_name = "\xE6\xA0\x87\xE7\xAD\xBE\xE5\xAF\xB9\xE8\xB1\xA1"; // 标签对象
}

CDataSource_Label::~CDataSource_Label() = default;

CDataSource_Manager* CDataSource_Label::find_followed(const ObjectList& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o && o->name == name) return o->data_sources();
    return nullptr;
}

bool CDataSource_Label::in_cycle(const ObjectList& objects) const {
    std::set<const CDataSource_Label*> seen;
    std::vector<const CDataSource_Label*> todo{this};
    while (!todo.empty()) {
        const CDataSource_Label* s = todo.back();
        todo.pop_back();
        CDataSource_Manager* o = find_followed(objects, s->followed_name);
        if (!o) continue;
        for (const auto& next : o->sources) {
            if (next->kind != kLabel) continue;
            const auto* l = static_cast<const CDataSource_Label*>(next.get());
            if (l == this) return true;
            if (seen.insert(l).second) todo.push_back(l);
        }
    }
    return false;
}

int CDataSource_Label::uses_database(const ObjectList& objects) {
    for (const auto& o : objects)
        if (o && o->name == followed_name) {
            followed = find_followed(objects, followed_name);
            break;
        }
    cyclic_ = followed && in_cycle(objects);
    if (!followed || cyclic_) return 0;
    for (auto& s : followed->sources)
        if (int r = s->uses_database(objects); r != 0) return r;
    return 0;
}

std::string CDataSource_Label::get_value_text(const ObjectList& objects) {
    if (!followed || cyclic_) return {};
    return followed->get_value_text(objects);
}

std::string CDataSource_Label::get_text() {
    if (!followed || cyclic_) return {};
    return followed->get_text();
}

std::string CDataSource_Label::get_print_text(const ObjectList& objects) {
    std::string t = get_value_text(objects);
    int on = 0;
    is_serial(&on);
    return on ? counted(t, Counting::Label) : t;
}

} // namespace printalk
