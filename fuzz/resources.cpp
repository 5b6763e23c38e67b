// Resource modules and their templates. The first byte chooses what the rest is: a resource
// module file (every resource found is read the way its type is used: strings, dialogs and menus
// built as widgets, accelerators, bitmaps and icons), a dialog template, a menu template or an
// accelerator table. A template that parses is written again and must parse to the same bytes.
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuBuilder.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceImages.h"
#include "platform/resources/ResourceModule.h"

namespace res = platform::resources;

namespace {

using Bytes = std::span<const std::uint8_t>;

void dialog(Bytes bytes) {
    auto t = res::DialogTemplate::parse(bytes);
    if (!t) return;
    const std::vector<std::uint8_t> written = t->write();
    auto again = res::DialogTemplate::parse(written);
    if (!again || again->write() != written) __builtin_trap();
    QDialog d;
    res::DialogBuilder::build(&d, *t, 100u);
    res::find_control(&d, t->items.empty() ? 1 : t->items.front().id);
}

void menu(Bytes bytes) {
    auto t = res::MenuTemplate::parse(bytes);
    if (!t) return;
    const std::vector<std::uint8_t> written = t->write();
    auto again = res::MenuTemplate::parse(written);
    if (!again || again->write() != written) __builtin_trap();
    QMenu m;
    res::MenuBuilder::build(&m, *t);
    res::find_command(&m, 1);
}

void accelerators(Bytes bytes) {
    if (auto table = res::AcceleratorTable::parse(bytes))
        for (const auto& a : *table) a.key_sequence();
}

void module(Bytes bytes) {
    auto m = res::ResourceModule::from_bytes(bytes, "fuzz");
    if (!m) return;
    for (unsigned type : {res::RT_STRING, res::RT_DIALOG, res::RT_MENU, res::RT_ACCELERATOR, res::RT_BITMAP,
                          res::RT_GROUP_ICON, res::RT_GROUP_CURSOR}) {
        for (const res::ResId& name : m->names(res::ResId(type))) {
            switch (type) {
            case res::RT_STRING:
                if (name.is_number() && name.number() > 0)
                    for (unsigned i = 0; i < 16; ++i) m->load_string((name.number() - 1u) * 16u + i);
                break;
            case res::RT_DIALOG: {
                QDialog d;
                res::DialogBuilder::build(&d, *m, name);
                break;
            }
            case res::RT_MENU: {
                QMenu menu;
                res::MenuBuilder::build(&menu, *m, name);
                break;
            }
            case res::RT_ACCELERATOR: res::AcceleratorTable::load(*m, name); break;
            case res::RT_BITMAP: res::ResourceImages::bitmap(*m, name); break;
            case res::RT_GROUP_ICON: res::ResourceImages::icon(*m, name, false); break;
            case res::RT_GROUP_CURSOR: res::ResourceImages::icon(*m, name, true); break;
            }
        }
    }
    m->find(res::ResId("TEXT"), res::ResId(1u));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    if (size == 0) return 0;
    const Bytes rest(data + 1, size - 1);
    switch (data[0] & 3) {
    case 0: module(rest); break;
    case 1: dialog(rest); break;
    case 2: menu(rest); break;
    case 3: accelerators(rest); break;
    }
    return 0;
}
