#include "zelmark/editing/CCtrlNameAddressRef.h"

#include <cstring>

namespace zelmark {

CCtrlDrawBase* CCtrlNameAddressRef::find_by_key(const Entry* array, int n, const std::string& key) {
    for (int i = 0; array && i < n; ++i)
        if (array[i].name == key) return array[i].controller;
    return nullptr;
}

CCtrlDrawBase* CCtrlNameAddressRef::get_by_index_in(const Entry* array, int n, int index) {
    return array && index >= 0 && index < n ? array[index].controller : nullptr;
}

int CCtrlNameAddressRef::set_entry_in(Entry* array, int n, int index, const std::string& name,
                                      CCtrlDrawBase* controller) {
    if (!array || index < 0 || index >= n) return 1;
    array[index].name = name;
    array[index].controller = controller;
    return 0;
}

int CCtrlNameAddressRef::get_name_in(const Entry* array, int n, int index, char* out) {
    if (!array || !out || index < 0 || index >= n) return 1;
    std::memcpy(out, array[index].name.c_str(), array[index].name.size() + 1);
    return 0;
}

} // namespace zelmark
