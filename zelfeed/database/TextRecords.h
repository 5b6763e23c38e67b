#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextJudge.h"
#include "zelfeed_export.h"

namespace zelfeed {

// The records of a delimited text file, read one after another without holding the file: what is
// held is the record being read and a piece of the file after it. How the text is stored is judged
// when the file is opened (platform::text::TextJudge: text in ASCII as far as the judge looks, at
// its first byte beyond ASCII), and it is decoded to UTF-8 as it is read. Only a regular file of at
// most kMaxFileBytes is read; devices and pipes are refused unread, and so is a file that is not
// text or whose code page cannot be told, with the reason. The text read is checked as the judge
// checked its start (platform::text::TextCheck): bytes further on that are no text of the encoding
// judged, or no text at all, end the reading with the reason, after the records before them.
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
    // it is not a regular file, is too large, or is not text that is read.
    const std::string& failure() const { return failure_; }
    // The text held now: the record being read and what was read after it.
    std::size_t held_bytes() const { return text_.size(); }

private:
    // Turns raw bytes of the file into UTF-8 text, piece by piece, checked as the judge checked
    // its start.
    struct Decoder {
        platform::text::TextForm form;
        std::string carry; // bytes of a character that goes on in the next piece
        char16_t high = 0; // a high surrogate waiting for its low one
        platform::text::TextCheck check;
        // Why the text after the text checked is refused (nullptr while it is not).
        const char* failure = nullptr;
        void set_form(const platform::text::TextForm& f) {
            form = f;
            check.set_form(f);
        }
        // Appends the text of `raw` (the next piece; `last` for the end of the file) to `out`, whose
        // text from `checked` on is not checked yet, and checks it: in whole blocks, all of it with
        // `last`. Returns where the text checked ends; where text is refused, `out` ends there.
        std::size_t decode(std::string_view raw, bool last, std::string& out, std::size_t checked);
        // Appends the text of `raw` to `out` unchecked; where its bytes are no text of the form, the reason
        // in `failure` and the place in `out` where that text starts in `*refused`.
        void decode_piece(std::string_view raw, bool last, std::string& out, std::size_t* refused);
    };

    // The judge of this file's text.
    platform::text::TextJudge judge();
    // Reads `want` bytes at file offset `at` (fewer at the end of the file; none when it cannot be read).
    std::string read_at(std::uint64_t at, std::size_t want);
    // Reads and decodes until at least `want` more bytes of checked text are held, or `want` more
    // bytes of the file are read, or the file ends; false when the file cannot be read on.
    bool read_more(std::size_t want);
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
    std::uint64_t size_ = 0;   // of the file when it was opened
    std::uint64_t start_ = 0;  // file offset of the text, after its byte-order mark
    Decoder decoder_;
    std::vector<char> raw_;
    std::string text_;              // decoded text from the record being read on
    std::size_t checked_ = 0;       // how much of text_ is checked (the rest waits for its block)
    std::size_t pos_ = 0;           // where the record being read starts in text_
    std::uint64_t text_base_ = 0;   // how much text came before text_[0]
    bool final_ = false;            // text_ holds the end of the text read
    const char* stopped_ = nullptr; // why the text after text_ is refused
    // A quote of the text (counted from the start of the file's text) known never to close.
    std::uint64_t unclosed_quote_ = UINT64_MAX;
    std::uint64_t checked_quote_ = UINT64_MAX; // a quote known to close
    std::deque<std::string> held_;
    std::string cooked_;
    std::string failure_;
};

} // namespace zelfeed
