#pragma once
// A barcode's readable-text template: each '?' takes the next character of the readable text,
// every other character is copied; the characters no '?' took follow at the end.
#include <string>

namespace zelmark {

class CReadableTemplate {
public:
    // Where the template stops once the text is used up: right after its last character (the
    // program's drawing), or at the template's end, its '?' dropped (the label printer's job).
    enum class Ending { after_text, whole_template };
    // What a character is: a UTF-8 sequence, or a code-page-936 byte pair (lead byte 0x81-0xFE)
    // or single byte.
    enum class Encoding { utf8, ansi };

    static std::string apply(const std::string& text, const std::string& pattern, Ending ending, Encoding encoding);
};

} // namespace zelmark
