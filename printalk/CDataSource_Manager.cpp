#include "printalk/CDataSource_Manager.h"

namespace printalk {

CDataSource_Manager::~CDataSource_Manager() = default;

std::string CDataSource_Manager::get_print_text(const ObjectList& objects) {
    std::string t;
    for (auto& s : sources) {
        s->control_info = control_info;
        t += s->get_print_text(objects);
    }
    return t;
}

std::string CDataSource_Manager::get_text() {
    std::string t;
    for (auto& s : sources) {
        s->control_info = control_info;
        t += s->get_text();
    }
    return t;
}

std::string CDataSource_Manager::get_value_text(const ObjectList& objects) {
    std::string t;
    for (auto& s : sources) {
        s->control_info = control_info;
        t += s->get_value_text(objects);
    }
    return t;
}

int CDataSource_Manager::has_counter(int* flag) {
    *flag = 0;
    for (auto& s : sources) {
        s->is_serial(flag);
        if (*flag == 1) break;
    }
    return 0;
}

} // namespace printalk
