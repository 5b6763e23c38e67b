#pragma once
// Accelerator table resources: entries of (flags, key, command id), and their Qt key sequences.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/resources/ResourceModule.h"
#include "zmplatform_export.h"

class QKeySequence;

namespace platform::resources {

struct ZMPLATFORM_EXPORT Accelerator {
    enum Flags : std::uint16_t { VIRTKEY = 0x01, NOINVERT = 0x02, SHIFT = 0x04, CONTROL = 0x08, ALT = 0x10 };
    std::uint16_t flags = 0;
    std::uint16_t key = 0; // a virtual key with VIRTKEY, else a character
    std::uint16_t id = 0;

    // The key sequence, or an empty one for a key Qt has no name for.
    QKeySequence key_sequence() const;
};

class ZMPLATFORM_EXPORT AcceleratorTable {
public:
    // Entries up to the one marked last; nullopt when the table is cut short.
    static std::optional<std::vector<Accelerator>> parse(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<Accelerator>> load(const ResourceModule& module, const ResId& id);
};

} // namespace platform::resources
