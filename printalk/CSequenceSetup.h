#pragma once
// The counter settings of one data source, and the stepping of a counted text: the run of counter
// characters at the text's end counts up or down in its alphabet.
#include <cstdint>
#include <string>

#include "zelmark/rules/CSequenceRules.h"

namespace printalk {

class CSequenceSetup {
public:
    CSequenceSetup() = default;
    virtual ~CSequenceSetup();
    CSequenceSetup(const CSequenceSetup&) = default;
    CSequenceSetup& operator=(const CSequenceSetup&) = default;

    // The thirteen bracketed fields of an ExtraOption text: on/off, type, direction, step, every,
    // every unit, rollover, limit, reset value, keep length, count copies, update after print,
    // custom alphabet. A field the text does not reach counts as empty.
    void parse(const std::string& text);

    // The text after one counter step; `direction_flag` 0 lets `direction` decide.
    std::string next_value(int direction_flag, const std::string& text);

    std::int32_t type = 0; // 0 digits and letters each in their own class, 1 decimal, 2 letters,
                           // 3 base 36, 4 hex, 5 base 34 without I and O, 6 custom
    std::string custom_alphabet;
    std::int32_t direction = 0; // 0 up, any other down
    std::int32_t step = 1;
    std::int32_t every = 1;
    std::int32_t every_unit = 0;
    std::int32_t rollover = 1;
    std::string limit = "1000000";
    std::string reset_value = "1";
    std::int32_t keep_length = 0;
    std::int32_t count_copies = 0;
    std::int32_t update_after_print = 1;
    std::int32_t enabled = 0;

private:
    // The rule book's counter with these settings; it keeps the working alphabet and fill.
    zelmark::CSequenceRules rules_;
};

} // namespace printalk
