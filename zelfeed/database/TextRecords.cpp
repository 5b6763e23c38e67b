#include "zelfeed/database/TextRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string larger_than_bound() {
    return platform::text::fill_s(translate("it is larger than %s MB"),
                                  std::to_string(TextRecords::kMaxFileBytes >> 20));
}

using platform::text::append_utf8;

constexpr const char* kWorkbook = "it is not a text file but binary data, such as a workbook";

// Whether decoded text reads as text: no more than a few control characters and characters no text
// holds, or one character in 32.
bool reads_as_text(const platform::text::TextMarks& m) { return m.controls + m.undecodable <= 4 + m.characters / 32; }

// The length of `s` without a UTF-8 sequence at its end that the bytes after it may complete.
std::size_t complete_utf8_prefix(std::string_view s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? s.size() - back : s.size();
    }
    return s.size();
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte that starts none).
std::size_t utf8_length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    return c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

void split_at(std::string_view line, std::string_view sep, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    if (sep.size() == 1) {
        // The usual one-character separator: a plain character search.
        const char c = sep.front();
        for (std::size_t pos; (pos = line.find(c, start)) != std::string_view::npos; start = pos + 1)
            out.push_back(line.substr(start, pos - start));
        out.push_back(line.substr(start));
        return;
    }
    for (;;) {
        std::size_t pos = line.find(sep, start);
        if (pos == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, pos - start));
        start = pos + sep.size();
    }
}

// The older rules, for a separator that is empty or holds a quote or a line break: the line cut at
// every separator; a line holding the separator between two quotes is cut at that text and loses
// its first and last character; a line without the separator in quotes loses them.
void split_plain(std::string_view line, const std::string& separator, std::vector<std::string_view>& out) {
    if (separator.empty()) {
        // No separator: the whole line is one value.
        out.push_back(line);
        return;
    }
    const std::string quoted = "\"" + separator + "\"";
    if (line.find(quoted) != std::string_view::npos) {
        std::size_t first = out.size();
        split_at(line, quoted, out);
        // A character, all the bytes of it, goes from each end.
        std::string_view& head = out[first];
        if (!head.empty()) head.remove_prefix(std::min(head.size(), utf8_length(head.front())));
        std::string_view& tail = out.back();
        if (!tail.empty()) {
            std::size_t start = tail.size() - 1;
            while (start > 0 && tail.size() - start < 4 && (static_cast<unsigned char>(tail[start]) & 0xC0) == 0x80)
                --start;
            tail.remove_suffix(utf8_length(tail[start]) == tail.size() - start ? tail.size() - start : 1);
        }
        return;
    }
    if (line.find(separator) != std::string_view::npos) {
        split_at(line, separator, out);
        return;
    }
    std::string_view value = line;
    if (value.size() >= 2 && value.find('"') == 0 && value.rfind('"') == value.size() - 1)
        value = value.substr(1, value.size() - 2);
    out.push_back(value);
}

// The place of the next byte at or after `i` that is `a`, a line feed or a carriage return (the
// text's size when there is none), eight bytes at a time.
std::size_t next_of(std::string_view text, std::size_t i, char a) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t wa = kOnes * static_cast<unsigned char>(a), wlf = kOnes * '\n', wcr = kOnes * '\r';
    // A byte of x that is zero sets its high bit in zero_bytes(x) (and only bytes at or after the
    // first zero byte can be wrong, so the lowest set bit is exact).
    auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::size_t n = text.size();
    for (std::uint64_t w; i + sizeof w <= n; i += sizeof w) {
        std::memcpy(&w, text.data() + i, sizeof w);
        const std::uint64_t hits = zero_bytes(w ^ wa) | zero_bytes(w ^ wlf) | zero_bytes(w ^ wcr);
        if (hits) return i + static_cast<std::size_t>(__builtin_ctzll(hits) / 8);
    }
    for (; i < n; ++i)
        if (text[i] == a || text[i] == '\n' || text[i] == '\r') return i;
    return n;
}

// Where one record read from a text ends: its text ends at `content_end`, the next record starts
// at `next`.
struct RecordEnd {
    std::size_t content_end = 0, next = 0;
};

// Reads the record that starts at `pos` of `text` (the rules of the class comment), calling
// `emit(value, rewritten)` for each value in order: a view into `text`, or, when `rewritten`, into
// `cooked`, which the next value reuses. `final`: the text ends where the file does; otherwise
// false when the record may go on past the text's end (what was emitted is then to be dropped),
// with the place of a quoted value still open in `*open_quote`. A quote at `plain_quote` is known
// never to close and is read as an ordinary character.
template <class Emit>
bool read_record(std::string_view text, std::size_t pos, std::string_view sep, bool final, std::size_t plain_quote,
                 std::string& cooked, Emit&& emit, RecordEnd& out, std::size_t* open_quote) {
    const std::size_t n = text.size();
    const char first = sep.front();
    const bool one_byte = sep.size() == 1;
    auto separator_at = [&](std::size_t i) {
        return text[i] == first && (one_byte || text.compare(i, sep.size(), sep) == 0);
    };
    // The length of the line end at i (LF or CR LF), 0 for none.
    auto line_end_at = [&](std::size_t i) -> std::size_t {
        if (i >= n) return 0;
        if (text[i] == '\n') return 1;
        return text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 0;
    };
    // The end of an unquoted run from i: the next separator, line end or the text's end.
    auto plain_end = [&](std::size_t i) {
        for (;;) {
            i = next_of(text, i, first);
            if (i >= n) return n;
            const char c = text[i];
            if ((c == first && separator_at(i)) || c == '\n' || (c == '\r' && line_end_at(i) != 0)) return i;
            ++i;
        }
    };
    for (;;) {
        std::size_t end = n;
        bool quoted_read = false;
        if (pos < n && text[pos] == '"' && pos != plain_quote) {
            // A quoted value: up to its closing quote, "" as one quote, CR LF as LF.
            std::size_t i = pos + 1, run = i;
            bool rewritten = false, closed = false;
            cooked.clear();
            for (; i < n; ++i) {
                const char c = text[i];
                if (c == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cooked.append(text, run, i + 1 - run);
                        rewritten = true;
                        run = ++i + 1;
                        continue;
                    }
                    if (i + 1 >= n && !final) return false; // a doubled quote or the closing one
                    closed = true;
                    break;
                }
                if (c == '\r') {
                    if (i + 1 >= n && !final) return false; // a CR LF or a CR
                    if (i + 1 < n && text[i + 1] == '\n') {
                        cooked.append(text, run, i - run);
                        rewritten = true;
                        run = i + 1;
                    }
                }
            }
            if (!closed && !final) {
                if (open_quote) *open_quote = pos;
                return false;
            }
            if (closed) {
                quoted_read = true;
                end = i + 1;
                // Text after the closing quote, up to the separator, belongs to the value.
                const std::size_t after = plain_end(end);
                if (after >= n && !final) return false;
                if (after != end || rewritten) {
                    cooked.append(text, run, i - run);
                    cooked.append(text, end, after - end);
                    end = after;
                    emit(std::string_view(cooked), true);
                } else {
                    emit(text.substr(pos + 1, i - pos - 1), false);
                }
            }
        }
        if (!quoted_read) {
            // An unquoted value (or a quote never closed): as it stands.
            end = plain_end(pos);
            if (end >= n && !final) return false;
            emit(text.substr(pos, end - pos), false);
        }
        if (end >= n) {
            out = {n, n};
            return true;
        }
        if (!final && text[end] == '\r' && end + 1 >= n) return false;
        if (const std::size_t eol = line_end_at(end)) {
            out = {end, end + eol};
            return true;
        }
        pos = end + sep.size(); // at a separator
    }
}

} // namespace

std::size_t TextRecords::Decoder::decode(std::string_view raw, bool last, std::string& out) {
    switch (mode) {
    case Mode::ascii_so_far: {
        std::size_t i = 0;
        // Runs of ASCII eight bytes at a time.
        for (std::uint64_t word; i + sizeof word <= raw.size(); i += sizeof word) {
            std::memcpy(&word, raw.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) != 0) break;
        }
        while (i < raw.size() && (static_cast<unsigned char>(raw[i]) & 0x80) == 0) ++i;
        out.append(raw.substr(0, i));
        return i < raw.size() ? i : npos;
    }
    case Mode::utf8: out.append(raw); break;
    case Mode::gb18030:
        carry.append(raw);
        carry.erase(0, platform::text::gb18030_to_utf8_part(carry, last, out));
        if (last) carry.clear();
        break;
    case Mode::utf16: {
        auto unit = [&](char16_t u) {
            if (high) {
                const char16_t h = high;
                high = 0;
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    append_utf8(out, 0x10000 + ((char32_t(h) - 0xD800) << 10) + (u - 0xDC00));
                    return;
                }
                append_utf8(out, 0xFFFD); // a high surrogate without its low one
            }
            if (u >= 0xD800 && u <= 0xDBFF) high = u;
            else if (u >= 0xDC00 && u <= 0xDFFF) append_utf8(out, 0xFFFD);
            else append_utf8(out, u);
        };
        const int first_shift = big_endian ? 8 : 0, second_shift = big_endian ? 0 : 8;
        auto pair = [&](char first, char second) {
            return static_cast<char16_t>(static_cast<unsigned char>(first) << first_shift |
                                         static_cast<unsigned char>(second) << second_shift);
        };
        std::size_t i = 0;
        if (!carry.empty() && !raw.empty()) {
            unit(pair(carry[0], raw[0]));
            carry.clear();
            i = 1;
        }
        for (; i + 1 < raw.size(); i += 2) unit(pair(raw[i], raw[i + 1]));
        if (i < raw.size()) carry.assign(1, raw[i]);
        if (last) {
            // An odd last byte is no character; a high surrogate at the end has no low one.
            if (high) append_utf8(out, 0xFFFD);
            high = 0;
            carry.clear();
        }
        break;
    }
    case Mode::utf32: {
        auto code = [&](const char* b) {
            char32_t c = 0;
            for (int k = 0; k < 4; ++k)
                c |= char32_t(static_cast<unsigned char>(b[k])) << (big_endian ? 8 * (3 - k) : 8 * k);
            append_utf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
        };
        std::size_t i = 0;
        if (!carry.empty()) {
            i = std::min(raw.size(), 4 - carry.size());
            carry.append(raw.substr(0, i));
            if (carry.size() == 4) {
                code(carry.data());
                carry.clear();
            }
        }
        if (carry.empty()) {
            for (; i + 4 <= raw.size(); i += 4) code(raw.data() + i);
            carry.assign(raw.substr(i));
        }
        // Bytes left at the end make no character.
        if (last) carry.clear();
        break;
    }
    }
    return npos;
}

TextRecords::TextRecords(std::string separator, std::size_t chunk)
    : separator_(std::move(separator)), chunk_(std::max<std::size_t>(chunk, 1)) {
    quotes_ = !separator_.empty() && separator_.find_first_of("\"\r\n") == std::string::npos;
}

TextRecords::~TextRecords() {
    if (fd_ >= 0) ::close(fd_);
}

void TextRecords::fail(std::string why) {
    failure_ = std::move(why);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    text_.clear();
    pos_ = 0;
    final_ = true;
}

bool TextRecords::open(const std::string& path) {
    std::string why;
    fd_ = platform::files::open_regular(path, why);
    if (fd_ < 0) {
        failure_ = translate(why);
        final_ = true;
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(translate(std::strerror(errno)));
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        fail(larger_than_bound());
        return false;
    }
    raw_.resize(chunk_);
    // The byte-order mark, if any, says how the text is stored: UTF-32's before UTF-16's, which
    // begins it.
    unsigned char head[4] = {};
    ssize_t got = 0;
    do got = ::pread(fd_, head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    if (got == 4 && ((head[0] == 0xFF && head[1] == 0xFE && head[2] == 0 && head[3] == 0) ||
                     (head[0] == 0 && head[1] == 0 && head[2] == 0xFE && head[3] == 0xFF))) {
        decoder_.mode = Decoder::Mode::utf32;
        decoder_.big_endian = head[0] == 0;
        offset_ = 4;
    } else if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))) {
        decoder_.mode = Decoder::Mode::utf16;
        decoder_.big_endian = head[0] == 0xFE;
        offset_ = 2;
    } else if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        offset_ = 3;
    }
    if (::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) < 0) {
        fail(translate(std::strerror(errno)));
        return false;
    }
    std::string start(kSniffBytes, '\0');
    do got = ::pread(fd_, start.data(), start.size(), static_cast<off_t>(offset_));
    while (got < 0 && errno == EINTR);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (const char* why = not_text(start, decoder_, offset_ + start.size() >= static_cast<std::uint64_t>(st.st_size))) {
        fail(translate(why));
        return false;
    }
    return true;
}

const char* TextRecords::not_text(std::string_view head, const Decoder& marked, bool whole) {
    using platform::text::text_marks;
    if (marked.mode == Decoder::Mode::utf16 || marked.mode == Decoder::Mode::utf32) {
        Decoder decoder{marked.mode, marked.big_endian, {}, 0};
        std::string text;
        decoder.decode(head, whole, text);
        return reads_as_text(text_marks(text)) ? nullptr : kWorkbook;
    }
    struct Signature {
        std::string_view bytes;
        const char* why;
    };
    static const Signature kSignatures[] = {
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kWorkbook}, // ".xls", ".doc"
        {"PK\x03\x04", kWorkbook},                       // ".xlsx", ".ods", ".docx"
        {"\x1F\x8B", "it is a gzip archive, not text"},
        {"7z\xBC\xAF\x27\x1C", "it is a 7-Zip archive, not text"},
        {"\3757zXZ", "it is an xz archive, not text"},
        {"%PDF-", "it is a PDF document, not text"},
        {"\x89PNG\r\n\x1A\n", "it is a PNG picture, not text"},
        {"\xFF\xD8\xFF", "it is a JPEG picture, not text"},
        {"GIF87a", "it is a GIF picture, not text"},
        {"GIF89a", "it is a GIF picture, not text"},
        {"\177ELF", "it is a program, not text"},
    };
    for (const Signature& s : kSignatures)
        if (head.starts_with(s.bytes)) return s.why;
    // bzip2: "BZh", the block size and the first block's magic number; a BMP picture: "BM", its
    // size and four bytes of zeros.
    if (head.size() >= 10 && head.starts_with("BZh") && head[3] >= '1' && head[3] <= '9' &&
        head.substr(4).starts_with("1AY&SY"))
        return "it is a bzip2 archive, not text";
    if (head.size() >= 14 && head.starts_with("BM") && head.substr(6, 4) == std::string_view("\0\0\0\0", 4))
        return "it is a BMP picture, not text";
    // The text as the file is read: UTF-8, or GB18030 when it is not UTF-8 (a character the head
    // cuts off at its end left out).
    std::string text;
    const std::size_t whole_utf8 = whole ? head.size() : complete_utf8_prefix(head);
    if (platform::text::is_valid_utf8(head.substr(0, whole_utf8))) text.assign(head.substr(0, whole_utf8));
    else platform::text::gb18030_to_utf8_part(head, whole, text);
    const platform::text::TextMarks read = text_marks(text);
    if (reads_as_text(read)) return nullptr;
    // UTF-16 without its mark: text, with line ends and hardly a character out of place, when read
    // as UTF-16 of one byte order.
    for (const bool big_endian : {false, true}) {
        Decoder decoder{Decoder::Mode::utf16, big_endian, {}, 0};
        std::string utf16;
        decoder.decode(head, whole, utf16);
        const platform::text::TextMarks m = text_marks(utf16);
        if (m.line_ends > 0 && m.controls + m.undecodable <= 2 + m.characters / 64)
            return "it is UTF-16 text without a byte-order mark; save it as UTF-8, or as UTF-16 with its mark";
    }
    if (read.controls > 4 + read.characters / 32) return kWorkbook;
    return "it is not text in UTF-8, GB18030, or UTF-16 or UTF-32 with its byte-order mark; save it as UTF-8";
}

bool TextRecords::rest_is_utf8(std::string_view head, std::uint64_t from) {
    std::string carry(head);
    std::vector<char> buffer(chunk_);
    for (;;) {
        const std::size_t whole = complete_utf8_prefix(carry);
        if (!platform::text::is_valid_utf8(std::string_view(carry).substr(0, whole))) return false;
        carry.erase(0, whole);
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        // A file that cannot be read on is reported by the reading itself.
        if (got <= 0) return got < 0 || platform::text::is_valid_utf8(carry);
        carry.append(buffer.data(), static_cast<std::size_t>(got));
        from += static_cast<std::uint64_t>(got);
        if (from > kMaxFileBytes) return true;
    }
}

void TextRecords::decode_piece(std::string_view raw, bool last, std::uint64_t end) {
    const std::size_t stop = decoder_.decode(raw, last, text_);
    if (stop == npos) return;
    // The first byte that is not ASCII: the rest of the file decides how all of it is read (what
    // came before is ASCII, the same either way).
    const std::string_view rest = raw.substr(stop);
    decoder_.mode = rest_is_utf8(rest, end) ? Decoder::Mode::utf8 : Decoder::Mode::gb18030;
    decoder_.decode(rest, last, text_);
}

bool TextRecords::read_more(std::size_t want) {
    const std::size_t goal = text_.size() + want;
    while (!final_ && text_.size() < goal) {
        const ssize_t got = ::read(fd_, raw_.data(), raw_.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(translate(std::strerror(errno)));
            return false;
        }
        if (got == 0) {
            decode_piece({}, true, offset_);
            final_ = true;
            // A final CR without a line feed ends the last line too.
            if (!text_.empty() && text_.back() == '\r') text_.pop_back();
            ::close(fd_);
            fd_ = -1;
            break;
        }
        offset_ += static_cast<std::uint64_t>(got);
        if (offset_ > kMaxFileBytes) {
            fail(larger_than_bound());
            return false;
        }
        decode_piece(std::string_view(raw_.data(), static_cast<std::size_t>(got)), false, offset_);
    }
    return true;
}

bool TextRecords::quote_closes(std::size_t quote) {
    // The text held so far is ASCII, read the same either way: the mode is settled for the rest.
    if (decoder_.mode == Decoder::Mode::ascii_so_far)
        decoder_.mode = rest_is_utf8({}, offset_) ? Decoder::Mode::utf8 : Decoder::Mode::gb18030;
    // Inside a quoted value, "" is one quote and any other quote closes it (one at the very end
    // too).
    bool after_quote = false;
    auto closes_in = [&](std::string_view t) {
        for (const char c : t) {
            if (after_quote) {
                if (c != '"') return true;
                after_quote = false;
            } else if (c == '"') {
                after_quote = true;
            }
        }
        return false;
    };
    if (closes_in(std::string_view(text_).substr(quote + 1))) return true;
    Decoder ahead = decoder_;
    std::vector<char> buffer(chunk_);
    std::string piece;
    for (std::uint64_t at = offset_;;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        const bool last = got <= 0 || at + static_cast<std::uint64_t>(got) > kMaxFileBytes;
        piece.clear();
        ahead.decode(got > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(got)) : std::string_view(),
                     last, piece);
        if (closes_in(piece)) return true;
        if (last) return after_quote;
        at += static_cast<std::uint64_t>(got);
    }
}

bool TextRecords::parse(std::size_t& content_end, std::size_t& next, std::vector<std::string_view>& values,
                        std::size_t* open_quote) {
    const std::string_view text(text_);
    if (!quotes_) {
        const std::size_t nl = text.find('\n', pos_);
        if (nl == npos) {
            if (!final_) return false;
            content_end = next = text.size();
        } else {
            content_end = nl;
            next = nl + 1;
        }
        if (content_end > pos_ && text[content_end - 1] == '\r') --content_end;
        split_plain(text.substr(pos_, content_end - pos_), separator_, values);
        return true;
    }
    const std::size_t plain_quote = unclosed_quote_ >= text_base_ && unclosed_quote_ - text_base_ < text.size()
                                        ? static_cast<std::size_t>(unclosed_quote_ - text_base_)
                                        : npos;
    RecordEnd end;
    const bool whole = read_record(
        text, pos_, separator_, final_, plain_quote, cooked_,
        [&](std::string_view value, bool rewritten) {
            values.push_back(rewritten ? std::string_view(held_.emplace_back(value)) : value);
        },
        end, open_quote);
    if (!whole) return false;
    content_end = end.content_end;
    next = end.next;
    return true;
}

bool TextRecords::next(std::string_view& record, std::vector<std::string_view>& values) {
    for (;;) {
        values.clear();
        held_.clear();
        if (!failure_.empty() || (final_ && pos_ >= text_.size())) return false;
        if (pos_ < text_.size() || final_) {
            std::size_t content_end = 0, after = 0, open_quote = npos;
            if (parse(content_end, after, values, &open_quote)) {
                record = std::string_view(text_).substr(pos_, content_end - pos_);
                pos_ = after;
                return true;
            }
            // A record whose quoted value stays open over this much text is checked for a closing
            // quote by reading ahead, so that a quote never closed does not hold the rest of the file.
            if (open_quote != npos && text_.size() - pos_ >= 4 * chunk_) {
                const std::uint64_t at = text_base_ + open_quote;
                if (at != checked_quote_) {
                    (quote_closes(open_quote) ? checked_quote_ : unclosed_quote_) = at;
                    continue;
                }
            }
        }
        if (fd_ < 0) return false; // not opened
        // The record goes on past the text held: what is before it is dropped, and at least as
        // much again as the record holds so far is read.
        if (pos_ > 0) {
            text_.erase(0, pos_);
            text_base_ += pos_;
            pos_ = 0;
        }
        if (!read_more(std::max(chunk_, text_.size()))) return false;
    }
}

void TextRecords::split(std::string_view record, std::vector<std::string_view>& out,
                        std::deque<std::string>& held) const {
    if (!quotes_) {
        split_plain(record, separator_, out);
        return;
    }
    std::string cooked;
    RecordEnd end;
    read_record(
        record, 0, separator_, true, npos, cooked,
        [&](std::string_view value, bool rewritten) {
            out.push_back(rewritten ? std::string_view(held.emplace_back(value)) : value);
        },
        end, nullptr);
}

} // namespace zelfeed
