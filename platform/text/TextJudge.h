#pragma once
// The judge of text files: how a file's text is stored, told from its first bytes, and whether the
// text read past them is text as they were.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform::text {

// How a text is stored, as the judge tells it.
struct TextForm {
    // ascii: not judged yet, ASCII so far (bytes are kept as they are).
    enum class Kind { utf8, code_page, utf16, utf32, ascii };
    Kind kind = Kind::utf8;
    bool big_endian = false; // of UTF-16 and UTF-32
    std::string code_page;   // iconv's name of it, of Kind::code_page
    // Of UTF-8 and a code page: why bytes that are no text of it refuse the text (nullptr: they read
    // as U+FFFD), and the bytes beyond ASCII refused with `open_choice` until a byte 0x80-0x9F
    // chooses Windows' code page.
    const char* not_text = nullptr;
    std::bitset<128> open_bytes;
    const char* open_choice = nullptr;
};

// Why a text is refused (English; the caller translates them).
inline constexpr const char* kNotTextFile = "it is not a text file but binary data, such as a workbook";
inline constexpr const char* kNoCodePage =
    "it is not text in UTF-8, nor in a code page that can be told from its bytes; save it as UTF-8";
inline constexpr const char* kLatin1Or15 =
    "it is in ISO-8859-1 or ISO-8859-15, which its bytes do not tell apart; save it as UTF-8";
inline constexpr const char* kMarkedNotUtf8 =
    "it begins with the byte-order mark of UTF-8 but is not UTF-8 text; save it as UTF-8";
inline constexpr const char* kUnmarkedUtf16 =
    "it is UTF-16 text without a byte-order mark; save it as UTF-8, or as UTF-16 with its mark";

// Judges the text of one file. A byte-order mark decides (UTF-8, UTF-16 or UTF-32, LE or BE); text
// that is valid UTF-8 is UTF-8, whatever code points it holds; other text is read in a code page
// (judge_code_page). Common signatures of files that are not text (workbooks, archives, pictures,
// programs) and text that is mostly controls, UTF-16 without its mark and pictures whose bytes
// decode are refused.
class ZMPLATFORM_EXPORT TextJudge {
public:
    // How much of a text, after its byte-order mark, tells whether it is text.
    static constexpr std::size_t kSniffBytes = 4096;
    // How much of a text, from the line of its first byte beyond ASCII, tells its code page.
    static constexpr std::size_t kDetectBytes = 65536;
    // How far the judge looks at first for the first byte beyond ASCII.
    static constexpr std::size_t kScanBytes = std::size_t(1) << 18;

    // Reads `want` bytes of the file at offset `at` (fewer at its end, none when it cannot).
    using ReadAt = std::function<std::string(std::uint64_t at, std::size_t want)>;
    TextJudge(ReadAt read, std::uint64_t size) : read_(std::move(read)), size_(size) {}

    // The form the byte-order mark at the start of a file gives (`first`: its first four bytes) and
    // the mark's length; 0 and UTF-8 (judged after) for none.
    static std::size_t byte_order_mark(std::string_view first, TextForm& form);
    // Judges the text from `start` on (after its mark, whose form `form` holds) and sets `form`; why
    // it is not text that is read, in English (nullptr when it is). Text in ASCII as far as
    // kScanBytes reach is judged ASCII, and judged at its first byte beyond ASCII when it is read
    // (judge_at).
    const char* judge(std::uint64_t start, TextForm& form) const;
    // The same, for the text from `start` on, at its first byte beyond ASCII, `beyond`.
    const char* judge_at(std::uint64_t start, std::uint64_t beyond, TextForm& form) const;

    // Sets `form` to the code page of text that is not UTF-8 (`sample`: from the start of a line;
    // `whole` when the text ends with it); why no code page reads it, in English (nullptr when one
    // does). In this order:
    // 1. The ANSI code page Windows gives the desktop's language reads the text wherever every byte
    //    decodes and its reading is words of that language (Words.h): its letters, as CLDR's
    //    exemplar characters list them, in words that do not change case inside or hold signs.
    //    Such a reading is never refused nor overruled by the detector, however short the text.
    // 2. Only where it is not: the code pages of the desktop's script (its Windows page, its
    //    ISO-8859 part, the script's other legacy pages: KOI8-R and KOI8-U, EUC-JP) and the page the
    //    charset detector (uchardet) names, each where its reading is words of its own script. Of
    //    the desktop's script's pages the one with the fewest letters foreign to the desktop's
    //    language is read, the first in that order where they tie: so the letters of the language
    //    decide which of a Windows page and its ISO-8859 part is meant (Mąka in Windows-1250 and
    //    Mška in ISO-8859-2: š is no Polish letter; Łódź in ISO-8859-2 and ŁódĽ in Windows-1250:
    //    Ľ is none and changes case). The detector's page of another script is read in its place
    //    only where its reading is words of one of its languages with fewer foreign letters than
    //    the best of the desktop's script's languages reads that one with: Cyrillic or Greek read
    //    on a Western desktop, where the Western page reads them as letters of no language; not a
    //    Ukrainian list on a Russian desktop that the detector takes for Greek.
    // 3. A few Chinese, Japanese or Korean words (pairs of bytes 0xA1-0xFE, up to 256 of them)
    //    that read as everyday words of two of those languages: on a desktop of one of them its
    //    reading where its characters are the language's exemplar characters; else they are
    //    refused.
    // With no desktop language (C, POSIX) the detector's page alone, where it reads as words.
    static const char* judge_code_page(std::string_view sample, bool whole, TextForm& form);

private:
    ReadAt read_;
    std::uint64_t size_;
};

// Checks decoded text as the judge checked the text it read: piece by piece, in blocks of
// kBlockBytes of text counted from its start (so that pieces of any size check alike), each no
// more than a few controls (1 in 32 characters) and, in a code page, characters no text holds and
// no run of one character as pictures hold.
class ZMPLATFORM_EXPORT TextCheck {
public:
    static constexpr std::size_t kBlockBytes = 4096;
    // The rules of text of a form (UTF-16 and UTF-32 count units that are no characters, a code
    // page private use, and so on).
    void set_form(const TextForm& form);
    // Checks `text`, which goes on from where the last check's text ended, in whole blocks, and all
    // of it with `last`: how many bytes of it are checked (the rest waits for the text after it).
    // Where a block is no text, `*bad` gets the place of its first character that is none and the
    // checked text ends there; npos otherwise.
    std::size_t check(std::string_view text, bool last, std::size_t* bad);

private:
    TextForm::Kind kind_ = TextForm::Kind::utf8;
    bool single_byte_ = false;
    // The run of characters beyond ASCII and of one such character going on from the last block.
    std::size_t run_ = 0, repeat_ = 0;
    char32_t repeated_ = 0;
};

} // namespace platform::text
