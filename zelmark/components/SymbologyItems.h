#pragma once
// The symbology tree's fixed content: groups of symbology names, each the name of a built-in
// component, with the symbology's type index in the symbology list.
namespace zelmark {

struct SymbologyItem {
    const char* text;
    int type;
};

struct SymbologyGroup {
    const char* text;
    const SymbologyItem* items;
    int count;
};

// The groups in tree order.
const SymbologyGroup* symbology_groups(int* count);

} // namespace zelmark
