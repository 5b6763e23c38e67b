#pragma once
// Whether text read in a code page is words: of a language (its letters as CLDR's exemplar
// characters list them, which ICU carries) or of a script.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/CodePages.h"

namespace platform::text {

// The letters words are judged by: those of a language or of a script.
struct Letters;

// How strictly a language's Chinese, Japanese and Korean characters are judged.
enum class HanLetters {
    // The exemplar characters, which list the commonest, and every Han character of the national
    // standard the language's Windows page extends (GB 2312, Big5, JIS X 0208, KS X 1001): the
    // names and places of a list are written in them.
    national,
    // The exemplar characters alone.
    exemplars,
};

// The letters of the language ICU names `icu`, written in `script`; nullptr where ICU holds no
// exemplar characters of its own for it.
const Letters* language_letters(const std::string& icu, Script script, HanLetters han);
// The letters of a script.
const Letters& script_letters(Script script);

// Whether UTF-8 text reads as words of `letters`, and how many of its letters are foreign to them.
// Each word (a run of letters and marks) that holds a character beyond ASCII is judged:
// - its letters beyond ASCII are of the script most of its letters are in (ASCII ones count as
//   Latin, ties to the script): a Latin `i` typed in a Cyrillic word is such a word (`Львiв`),
//   `Mьller` is not; and that script is the page's (CJK text holds Greek, Cyrillic and Latin
//   letters of its page as words of their own, and its punctuation stands beside its letters);
// - it does not change case inside: no capital letter beyond ASCII after a small one;
// - it holds no final sigma (ς) before another letter;
// - it holds no sign beyond ASCII: none stands against its letters but apostrophes, dashes and
//   quotation marks, a few signs after a word (®, ™, °, ², …) and the language's own before one
//   (Spanish ¿ and ¡); no two such signs stand in a row.
// Where all words are such words, the count of letters foreign to a language's letters: a letter
// beyond ASCII that is not one of them (main or auxiliary), every letter of a word whose auxiliary
// letters outnumber its main ones (ASCII letters count as main in a language written in Latin
// letters: such a word is no word of the language but another script's letters read in its page,
// `Ìîñêâà`), and a CJK letter beside a Latin one that is no exemplar character (`Gr騁el`).
// nullopt where the text is not such words, or (with `enough`) as soon as more than `enough`
// letters are foreign.
// `*auxiliary`, where given, gets the count of the other words' letters of the auxiliary set.
std::optional<std::size_t> foreign_letters(std::string_view utf8, const Letters& letters,
                                           std::size_t enough = std::string::npos, std::size_t* auxiliary = nullptr);

} // namespace platform::text
