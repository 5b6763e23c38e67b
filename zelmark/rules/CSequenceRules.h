#pragma once
// A counter's settings and the stepping of a counted text: the run of counter characters at the
// text's end counts up or down in its alphabet. The label file's counter record and the label
// printer's job both count with it.
#include <cstddef>
#include <string>

namespace zelmark {

class CSequenceRules {
public:
    // The text after one advance; `direction_arg` 0 lets the direction setting decide.
    std::string next_value(const std::string& text, int direction_arg);
    // The run one single step up (+1) or down (-1).
    std::string step_char(int sign, const std::string& run);
    // One character of the odometer (UTF-32 code point); carry and pending step in and out.
    char32_t step_digit(char32_t x, int& carry, int& pending);
    // Sets the working alphabet and fill character for `text`; an empty text changes nothing.
    int select_alphabet(const std::string& text);
    // 1 when a is larger, 0 when equal, -1 when smaller.
    int compare_values(const std::string& a, const std::string& b) const;
    // By position in the working alphabet (-1 for a character outside it).
    int compare_chars(char32_t a, char32_t b) const;

    // A counted run gains no places past this many characters (an alphabet of one character
    // adds a place at every single step).
    static constexpr std::size_t kMaxCountedRun = 4096;

    // The alphabets of the "&Type" list.
    static const char* const kDigits;
    static const char* const kLetters;

    int alphabet_type = 0;    // 0 auto, 1 numeric, 2 alpha, 3 base 36, 4 hex, 5 no I/O, 6 custom
    std::string custom_chars; // the alphabet of type 6, in counting order
    int direction = 0;        // 0 increment, 1 decrement
    int step = 1;             // single steps per advance
    int every = 1;            // advance once per this many labels or records
    int every_unit = 0;       // 0 labels, 1 records
    int rollover = 0;
    std::string limit = "10000000";
    std::string reset_value = "1";
    int preserve_length = 0;
    int identical_copies = 0;   // identical copies count as labels of their own
    int update_after_print = 1; // carried for the printer-command path only
    int counter_on = 0;
    std::string working_alphabet; // set at each step
    std::string fill_char;        // one character: the pad and the zero of the alphabet
    // The program's zero rule: counting an automatic alphabet down from nothing but fill
    // characters gives "0". The label printer's job steps such a text as any other.
    bool zero_rule = true;

private:
    // The working alphabet in code points, converted again only when it changes.
    const std::u32string& alphabet_() const;
    mutable std::u32string alphabet32_;
    mutable std::string alphabet_of_;
};

} // namespace zelmark
