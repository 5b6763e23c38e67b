#include "platform/resources/AcceleratorTable.h"

#include <QKeySequence>

#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

namespace {

int qt_key_of_virtual(std::uint16_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69) return Qt::Key_0 + (vk - 0x60); // numeric keypad
    switch (vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    case 0x6A: return Qt::Key_Asterisk;
    case 0x6B: return Qt::Key_Plus;
    case 0x6D: return Qt::Key_Minus;
    case 0x6F: return Qt::Key_Slash;
    default: return 0;
    }
}

} // namespace

QKeySequence Accelerator::key_sequence() const {
    int k = 0;
    int mods = 0;
    if (flags & VIRTKEY) {
        k = qt_key_of_virtual(key);
        if (flags & SHIFT) mods |= Qt::SHIFT;
        if (flags & CONTROL) mods |= Qt::CTRL;
        if (flags & ALT) mods |= Qt::ALT;
    } else if (key >= 1 && key <= 26) {
        k = 'A' + key - 1; // "^C": a control character
        mods = Qt::CTRL;
    } else if (key >= 0x20 && key < 0x7F) {
        k = QChar(key).toUpper().unicode();
        if (flags & ALT) mods |= Qt::ALT;
    }
    if (!k) return QKeySequence();
    return QKeySequence(k | mods);
}

std::optional<std::vector<Accelerator>> AcceleratorTable::parse(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    std::vector<Accelerator> out;
    for (;;) {
        Accelerator a;
        std::uint16_t flags = r.u16();
        a.key = r.u16();
        a.id = r.u16();
        r.u16();
        if (r.failed) return std::nullopt;
        a.flags = std::uint16_t(flags & 0x7F);
        out.push_back(a);
        if (flags & 0x80) return out;
    }
}

std::optional<std::vector<Accelerator>> AcceleratorTable::load(const ResourceModule& module, const ResId& id) {
    auto bytes = module.find(RT_ACCELERATOR, id);
    if (!bytes) return std::nullopt;
    return parse(*bytes);
}

} // namespace platform::resources
