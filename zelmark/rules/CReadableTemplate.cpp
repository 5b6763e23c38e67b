/*
 * Cuts the text into whole characters first, so that a '?' takes a multi-byte character complete,
 * then walks the pattern and appends whatever text is left over.
 */
#include "zelmark/rules/CReadableTemplate.h"

#include <algorithm>
#include <vector>

namespace zelmark {

namespace {

std::size_t character_length(unsigned char c, CReadableTemplate::Encoding encoding) {
    if (encoding == CReadableTemplate::Encoding::ansi) return c >= 0x81 && c <= 0xFE ? 2 : 1;
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string CReadableTemplate::apply(const std::string& text, const std::string& pattern, Ending ending,
                                     Encoding encoding) {
    // Where each character of the text starts (a cut sequence at the end counts as one).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        i += std::min(character_length(static_cast<unsigned char>(text[i]), encoding), text.size() - i);
    }
    const std::size_t count = starts.size();
    auto character = [&](std::size_t k) {
        const std::size_t end = k + 1 < count ? starts[k + 1] : text.size();
        return std::string_view(text).substr(starts[k], end - starts[k]);
    };
    const std::size_t q = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '?'));
    std::string out;
    std::size_t next = 0;
    // Walking bytes is enough, since the byte of '?' is never part of a longer character in UTF-8
    // or code page 936.
    for (char p : pattern) {
        if (ending == Ending::after_text && q >= count && next == count && next > 0) break;
        if (p == '?') {
            if (next < count) out += character(next++);
        } else {
            out += p;
        }
    }
    // Here every '?' took a character, so next equals q and starts[next] exists.
    if (q < count) out += text.substr(starts[next]);
    return out;
}

} // namespace zelmark
