#pragma once
// Finds the controller of an object type by its kind name ("line", "rect", "ellipse", "text",
// "barcode", "image") or its kind code 0-5, in a table of six entries or in an array the caller
// owns (the barcode controller's symbology controllers). The table owns no controller.
#include <string>

namespace zelmark {

class CCtrlDrawBase;

class CCtrlNameAddressRef {
public:
    static constexpr int kEntries = 6;

    struct Entry {
        std::string name;
        CCtrlDrawBase* controller = nullptr;
    };

    CCtrlNameAddressRef() = default;
    virtual ~CCtrlNameAddressRef() = default;

    // The controller of the first entry whose name equals `name` exactly; null when none.
    CCtrlDrawBase* find_by_name(const std::string& name) const { return find_by_key(entries, kEntries, name); }
    // Null outside 0-5.
    CCtrlDrawBase* get_by_index(int index) const { return get_by_index_in(entries, kEntries, index); }
    // 0 when stored, 1 outside 0-5.
    int set_entry(int index, const std::string& name, CCtrlDrawBase* controller) {
        return set_entry_in(entries, kEntries, index, name, controller);
    }
    // Copies the name with its terminating zero; 1 outside 0-5 or for a null buffer.
    int get_name(int index, char* out) const { return get_name_in(entries, kEntries, index, out); }

    // The same over a caller's array of `n` entries.
    static CCtrlDrawBase* find_by_key(const Entry* array, int n, const std::string& key);
    static CCtrlDrawBase* get_by_index_in(const Entry* array, int n, int index);
    static int set_entry_in(Entry* array, int n, int index, const std::string& name, CCtrlDrawBase* controller);
    static int get_name_in(const Entry* array, int n, int index, char* out);

    int flag = 1;
    Entry entries[kEntries];
};

} // namespace zelmark
