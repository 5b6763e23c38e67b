#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "zelfeed_export.h"

namespace zelfeed {

// The records of a delimited text file, read one after another without holding the file: what is
// held is the record being read and a piece of the file after it. The text is decoded as it is
// read: UTF-32 or UTF-16, LE or BE, with BOM, UTF-8 with BOM, else UTF-8, or GB18030 when the file
// (after its BOM) is not valid UTF-8. Only a regular file of at most kMaxFileBytes is read; devices and pipes
// are refused unread, and so is a file that is not text (not_text).
//
// A record is a line, unless a value in double quotes holds a line break: as spreadsheets write
// them, a value that starts with a double quote runs to the next double quote that is not doubled,
// separators and line breaks included, and "" inside it is one double quote (text after its
// closing quote, up to the separator, is appended as it stands). A quote that is never closed is
// an ordinary character. Values that do not start with a quote are taken as they stand. With an
// empty separator, or one holding a quote or a line break, every line is one record split by the
// older rules (a line holding the separator between two quotes is cut at that text and loses its
// first and last character; a line without the separator in quotes loses them). A final CR ends
// the last line as a line feed does.
class ZELFEED_EXPORT TextRecords {
public:
    // The largest file read; a larger one is refused.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;
    // How much of a file, after its byte-order mark, tells whether it is text.
    static constexpr std::size_t kSniffBytes = 4096;

    // Turns raw bytes of the file into UTF-8 text, piece by piece.
    struct Decoder {
        enum class Mode { ascii_so_far, utf8, gb18030, utf16, utf32 };
        Mode mode = Mode::ascii_so_far;
        bool big_endian = false; // of UTF-16 and UTF-32
        std::string carry;       // bytes of a character that goes on in the next piece
        char16_t high = 0;       // a high surrogate waiting for its low one
        // Appends the text of `raw` (the next piece; `last` for the end of the file) to `out`. In
        // mode ascii_so_far, returns the place of the first byte that is not ASCII, which is left
        // undecoded (npos when there is none); the caller decides the mode and hands the rest on.
        std::size_t decode(std::string_view raw, bool last, std::string& out);
    };

    // Why the start of a file is not text, in English (nullptr when it is), judged by what it
    // decodes to. `head` comes after the byte-order mark; `marked` is the mode the mark gives
    // (UTF-16 or UTF-32, either byte order), or ascii_so_far for a file without one, read as
    // UTF-8 or, when it is not UTF-8, as GB18030; `whole`: the head is the whole file. Text holds
    // no more than a few control characters (other than tab, line ends and form feed) and
    // characters that no text holds (bytes that do not decode, private-use and unassigned code
    // points), or a small share of them. The reasons: the signature of a common binary kind (an
    // Office compound document or a ZIP package, the workbooks; an archive, a picture, a PDF
    // document, a program); UTF-16 without its mark (text as UTF-16 of either byte order, with
    // line ends); binary data (control characters); or bytes that are text in none of the
    // encodings read (a text in another code page, or other binary data).
    static const char* not_text(std::string_view head, const Decoder& marked, bool whole);

    // The file is read `chunk` bytes at a time; a quoted value that stays open over 4 chunks of text
    // is checked for its closing quote by reading ahead.
    explicit TextRecords(std::string separator, std::size_t chunk = std::size_t(1) << 20);
    ~TextRecords();
    TextRecords(const TextRecords&) = delete;
    TextRecords& operator=(const TextRecords&) = delete;

    // Whether values in double quotes are read whole (a separator without quotes or line breaks).
    bool reads_quotes() const { return quotes_; }
    // Splits one whole record, as next() gives it, into its values (appended to `out`): views into
    // `record`, or, for a value that had to be rewritten (a doubled quote, a quoted CR LF), into a
    // text appended to `held`, which keeps it.
    void split(std::string_view record, std::vector<std::string_view>& out, std::deque<std::string>& held) const;

    // Opens the file; false, with the reason in failure(), when it cannot be read.
    bool open(const std::string& path);
    // The next record: its text as the file holds it (decoded, without its line end) and its
    // values (replacing what `values` held); both stay valid until the next call. False after the
    // last record, and when the file cannot be read on (then with the reason in failure()).
    bool next(std::string_view& record, std::vector<std::string_view>& values);
    // Why the file could not be read, translated ("" when it could): the system's reason, or that
    // it is not a regular file or is too large.
    const std::string& failure() const { return failure_; }
    // The text held now: the record being read and what was read after it.
    std::size_t held_bytes() const { return text_.size(); }

private:
    // Reads and decodes until at least `want` more bytes of text are held or the file ends; false
    // when the file cannot be read on.
    bool read_more(std::size_t want);
    // Decodes one piece read from the file, which ends at file offset `end`.
    void decode_piece(std::string_view raw, bool last, std::uint64_t end);
    // Whether the file from offset `from` on, after the bytes `head` read already, is valid UTF-8.
    bool rest_is_utf8(std::string_view head, std::uint64_t from);
    // Whether the quoted value opened at text_[quote] closes before the end of the file, read ahead
    // from the piece held without keeping what is read.
    bool quote_closes(std::size_t quote);
    // Reads the record at pos_: true with its end and values, false when more text is needed.
    bool parse(std::size_t& content_end, std::size_t& next, std::vector<std::string_view>& values,
               std::size_t* open_quote);
    void fail(std::string why);

    std::string separator_;
    std::size_t chunk_;
    bool quotes_ = false;
    int fd_ = -1;
    std::uint64_t offset_ = 0; // file offset of the next byte to read
    Decoder decoder_;
    std::vector<char> raw_;
    std::string text_;            // decoded text from the record being read on
    std::size_t pos_ = 0;         // where the record being read starts in text_
    std::uint64_t text_base_ = 0; // how much text came before text_[0]
    bool final_ = false;          // text_ holds the end of the file
    // A quote of the text (counted from the start of the file's text) known never to close.
    std::uint64_t unclosed_quote_ = UINT64_MAX;
    std::uint64_t checked_quote_ = UINT64_MAX; // a quote known to close
    std::deque<std::string> held_;
    std::string cooked_;
    std::string failure_;
};

} // namespace zelfeed
