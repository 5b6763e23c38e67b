#include "zelfeed/database/TextRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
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

void TextRecords::Decoder::decode_piece(std::string_view raw, bool last, std::string& out, std::size_t* refused) {
    using Kind = platform::text::TextForm::Kind;
    auto refuse = [&](const char* why, std::size_t at) {
        if (at < *refused) {
            *refused = at;
            failure = why;
        }
    };
    switch (form.kind) {
    case Kind::ascii: out.append(raw); break;
    case Kind::utf8: {
        if (!form.not_text) {
            out.append(raw);
            break;
        }
        // A character a piece cuts off is checked with the rest of it.
        const std::size_t start = out.size();
        out.append(carry);
        out.append(raw);
        const std::string_view added = std::string_view(out).substr(start);
        const std::size_t whole = last ? added.size() : platform::text::complete_utf8_length(added);
        if (const std::size_t valid = platform::text::valid_utf8_length(added.substr(0, whole)); valid < whole)
            refuse(form.not_text, start + valid);
        carry.assign(added.substr(whole));
        out.resize(start + whole);
        break;
    }
    case Kind::code_page: {
        const std::size_t start = out.size();
        std::size_t bad = 0;
        const char* page = form.code_page.c_str();
        if (carry.empty()) {
            carry.assign(raw.substr(platform::text::code_page_to_utf8_part(page, raw, last, out, &bad)));
        } else {
            carry.append(raw);
            carry.erase(0, platform::text::code_page_to_utf8_part(page, carry, last, out, &bad));
        }
        if (last) carry.clear();
        if (!form.not_text) break;
        const std::string_view added = std::string_view(out).substr(start);
        if (bad != 0) refuse(form.not_text, start + std::min(added.find("\xEF\xBF\xBD"), added.size()));
        if (const std::size_t c1 = platform::text::find_c1(added); c1 != npos) refuse(form.not_text, start + c1);
        // Until a byte 0x80-0x9F chooses Windows-1252, a byte where the choice is open refuses the
        // text (a single-byte page: one character of the text for each byte, ASCII as it is).
        std::size_t extra = 0; // bytes of the text beyond one for each byte before
        for (std::size_t i = form.open_choice ? platform::text::first_beyond_ascii(raw) : npos;
             i != npos && form.open_choice && start + i + extra < out.size();
             i = platform::text::first_beyond_ascii(raw, i + 1)) {
            const std::size_t at = start + i + extra;
            const auto b = static_cast<unsigned char>(raw[i]);
            if (b < 0xA0) form.open_choice = nullptr;
            else if (form.open_bytes[b - 0x80]) refuse(form.open_choice, at);
            extra += utf8_length(out[at]) - 1;
        }
        break;
    }
    case Kind::utf16: {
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
        const int first_shift = form.big_endian ? 8 : 0, second_shift = form.big_endian ? 0 : 8;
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
    case Kind::utf32: {
        auto code = [&](const char* b) {
            char32_t c = 0;
            for (int k = 0; k < 4; ++k)
                c |= char32_t(static_cast<unsigned char>(b[k])) << (form.big_endian ? 8 * (3 - k) : 8 * k);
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
}

std::size_t TextRecords::Decoder::decode(std::string_view raw, bool last, std::string& out, std::size_t checked) {
    if (failure) return checked;
    std::size_t refused = npos;
    decode_piece(raw, last, out, &refused);
    // The text is checked in whole blocks, and all of it at its end or where the text after it is
    // refused.
    std::size_t bad = npos;
    const std::size_t end = std::min(refused, out.size());
    checked += check.check(std::string_view(out).substr(checked, end - checked), last || failure, &bad);
    if (bad != npos) failure = platform::text::kNotTextFile;
    if (failure) out.resize(checked);
    return checked;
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
    pos_ = checked_ = 0;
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
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > kMaxFileBytes) {
        fail(larger_than_bound());
        return false;
    }
    raw_.resize(chunk_);
    // The byte-order mark, if any, says how the text is stored.
    platform::text::TextForm form;
    start_ = offset_ = platform::text::TextJudge::byte_order_mark(read_at(0, 4), form);
    if (::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) < 0) {
        fail(translate(std::strerror(errno)));
        return false;
    }
    if (const char* why_not = judge().judge(start_, form)) {
        fail(translate(why_not));
        return false;
    }
    decoder_.set_form(form);
    return true;
}

platform::text::TextJudge TextRecords::judge() {
    return platform::text::TextJudge([this](std::uint64_t at, std::size_t want) { return read_at(at, want); }, size_);
}

std::string TextRecords::read_at(std::uint64_t at, std::size_t want) {
    std::string bytes(want, '\0');
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, want - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool TextRecords::read_more(std::size_t want) {
    const std::size_t goal = checked_ + want;
    std::size_t read = 0;
    // The decoder refused the text after the text checked: the reading ends there, after the
    // records before it.
    auto stop = [&] {
        stopped_ = decoder_.failure;
        final_ = true;
        ::close(fd_);
        fd_ = -1;
    };
    while (!final_ && checked_ < goal && read < want) {
        const ssize_t got = ::read(fd_, raw_.data(), raw_.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(translate(std::strerror(errno)));
            return false;
        }
        if (got == 0) {
            checked_ = decoder_.decode({}, true, text_, checked_);
            if (decoder_.failure) {
                stop();
                break;
            }
            final_ = true;
            // A final CR without a line feed ends the last line too.
            if (!text_.empty() && text_.back() == '\r') text_.pop_back();
            checked_ = text_.size();
            ::close(fd_);
            fd_ = -1;
            break;
        }
        const std::string_view piece(raw_.data(), static_cast<std::size_t>(got));
        offset_ += static_cast<std::uint64_t>(got);
        read += static_cast<std::size_t>(got);
        if (offset_ > kMaxFileBytes) {
            fail(larger_than_bound());
            return false;
        }
        if (decoder_.form.kind == platform::text::TextForm::Kind::ascii) {
            if (const std::size_t i = platform::text::first_beyond_ascii(piece); i != npos) {
                platform::text::TextForm form = decoder_.form;
                if (const char* why = judge().judge_at(start_, offset_ - piece.size() + i, form)) {
                    checked_ = decoder_.decode(piece.substr(0, i), true, text_, checked_);
                    if (!decoder_.failure) decoder_.failure = why;
                    stop();
                    break;
                }
                decoder_.set_form(form);
            }
        }
        checked_ = decoder_.decode(piece, false, text_, checked_);
        if (decoder_.failure) {
            stop();
            break;
        }
    }
    return true;
}

bool TextRecords::quote_closes(std::size_t quote) {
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
        std::size_t refused = npos;
        ahead.decode_piece(got > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(got))
                                   : std::string_view(),
                           last, piece, &refused);
        if (closes_in(piece)) return true;
        if (last) return after_quote;
        at += static_cast<std::uint64_t>(got);
    }
}

bool TextRecords::parse(std::size_t& content_end, std::size_t& next, std::vector<std::string_view>& values,
                        std::size_t* open_quote) {
    // The text checked: the text after it waits for the rest of its block.
    const std::string_view text(text_.data(), checked_);
    // The text ends where the file does (not where the reading stops).
    const bool end = final_ && !stopped_;
    if (!quotes_) {
        const std::size_t nl = text.find('\n', pos_);
        if (nl == npos) {
            if (!end) return false;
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
    RecordEnd record_end;
    const bool whole = read_record(
        text, pos_, separator_, end, plain_quote, cooked_,
        [&](std::string_view value, bool rewritten) {
            values.push_back(rewritten ? std::string_view(held_.emplace_back(value)) : value);
        },
        record_end, open_quote);
    if (!whole) return false;
    content_end = record_end.content_end;
    next = record_end.next;
    return true;
}

bool TextRecords::next(std::string_view& record, std::vector<std::string_view>& values) {
    for (;;) {
        values.clear();
        held_.clear();
        if (!failure_.empty()) return false;
        if (final_ && pos_ >= checked_) {
            if (stopped_) fail(translate(stopped_));
            return false;
        }
        if (pos_ < checked_ || final_) {
            std::size_t content_end = 0, after = 0, open_quote = npos;
            if (parse(content_end, after, values, &open_quote)) {
                record = std::string_view(text_).substr(pos_, content_end - pos_);
                pos_ = after;
                return true;
            }
            // A record whose quoted value stays open over this much text is checked for a closing
            // quote by reading ahead, so that a quote never closed does not hold the rest of the file.
            if (!stopped_ && open_quote != npos && checked_ - pos_ >= 4 * chunk_) {
                const std::uint64_t at = text_base_ + open_quote;
                if (at != checked_quote_) {
                    (quote_closes(open_quote) ? checked_quote_ : unclosed_quote_) = at;
                    continue;
                }
            }
        }
        if (stopped_) {
            fail(translate(stopped_));
            return false;
        }
        if (fd_ < 0) return false; // not opened
        // The record goes on past the text held: what is before it is dropped, and at least as
        // much again as the record holds so far is read.
        if (pos_ > 0) {
            text_.erase(0, pos_);
            checked_ -= pos_;
            text_base_ += pos_;
            pos_ = 0;
        }
        if (!read_more(std::max(chunk_, checked_))) return false;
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
