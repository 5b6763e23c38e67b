#include "zelfeed/database/SqlText.h"

#include <cctype>
#include <vector>

#include "platform/text/Text.h"

namespace zelfeed::sql {

std::string quoted(const std::string& text, char open, char close, char q) {
    std::string s;
    append_quoted(s, text, open, close, q);
    return s;
}

void append_quoted(std::string& out, std::string_view text, char open, char close, char q) {
    out.reserve(out.size() + text.size() + 2);
    out += open;
    // Runs without the quote character go in one piece.
    for (std::size_t pos = 0;;) {
        std::size_t hit = text.find(q, pos);
        if (hit == std::string_view::npos) {
            out.append(text, pos);
            break;
        }
        out.append(text, pos, hit - pos + 1);
        out += q;
        pos = hit + 1;
    }
    out += close;
}

bool plain_name(std::string_view name) {
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || std::string_view("]`;?{}'\"").find(ch) != std::string_view::npos) return false;
    }
    return true;
}

std::string table(const std::string& name) {
    if (plain_name(name)) return "[" + name + "]";
    return column(name);
}

std::string cache_column(const std::string& name) { return plain_name(name) ? grave(name) : column(name); }

std::string type_name(const std::string& type) {
    if (type.empty()) return "TEXT";
    for (char c : type) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
        if (!ok) return "TEXT";
    }
    return type;
}

std::string size_number(const std::string& size) { return platform::text::format("%d", platform::text::to_int(size)); }

} // namespace zelfeed::sql

namespace zelfeed::sql {

namespace {

bool word_char(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

bool blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// The position after what starts at `i` when it is a literal, a quoted name or a comment; `i` when
// it is none of them.
std::size_t skip_quoted(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
        const char close = c == '[' ? ']' : c;
        std::size_t j = i + 1;
        while (j < text.size()) {
            if (text[j] == close) {
                // A doubled quote stands for itself; brackets have no escape.
                if (close != ']' && j + 1 < text.size() && text[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return text.size();
    }
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
        std::size_t end = text.find('\n', i);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        std::size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return i;
}

// The words of a phrase.
std::vector<std::string_view> words_of(std::string_view phrase) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < phrase.size()) {
        while (i < phrase.size() && blank(phrase[i])) ++i;
        std::size_t start = i;
        while (i < phrase.size() && !blank(phrase[i])) ++i;
        if (i > start) words.push_back(phrase.substr(start, i - start));
    }
    return words;
}

bool same_word(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != std::tolower(static_cast<unsigned char>(word[k])))
            return false;
    }
    return at + word.size() == text.size() || !word_char(text[at + word.size()]);
}

} // namespace

std::size_t find_keyword(std::string_view text, std::string_view phrase, std::size_t from) {
    const std::vector<std::string_view> words = words_of(phrase);
    if (words.empty()) return std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t past = skip_quoted(text, i); past != i) {
            i = past;
            continue;
        }
        if (!word_char(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (start >= from) {
            std::size_t at = start;
            bool match = true;
            for (std::size_t w = 0; match && w < words.size(); ++w) {
                if (w > 0) {
                    const std::size_t gap = at;
                    while (at < text.size() && blank(text[at])) ++at;
                    match = at > gap;
                }
                match = match && same_word(text, at, words[w]);
                at += words[w].size();
            }
            if (match) return start;
        }
        while (i < text.size() && word_char(text[i])) ++i;
    }
    return std::string_view::npos;
}

std::string first_keyword(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i]) || text[i] == '(') {
            ++i;
            continue;
        }
        std::size_t past = skip_quoted(text, i);
        if (past != i && (text[i] == '-' || text[i] == '/')) {
            i = past;
            continue;
        }
        break;
    }
    std::string word;
    while (i < text.size() && word_char(text[i]))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
    return word;
}

namespace {

// A byte outside literals and quoted names that every database and driver reads as part of a name,
// a number, a blank or an operator that opens nothing.
bool plain_byte(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 ||
           std::string_view(" \t\n_(),.*+-/<>=!%&|^~:@").find(ch) != std::string_view::npos;
}

// Whether a comment opens or closes at `i`: "--", "/*" or "*/".
bool comment_mark(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size()) return false;
    const char a = text[i], b = text[i + 1];
    return (a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/');
}

// The position after the literal that opens at `i` ('' or ""), its quote doubled inside; npos when
// it is not closed or holds "\\" or a control character other than a tab, a line feed and a
// carriage return.
std::size_t past_literal(std::string_view text, std::size_t i) {
    const char q = text[i];
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        const char d = text[j];
        const auto c = static_cast<unsigned char>(d);
        if (d == q) {
            if (j + 1 < text.size() && text[j + 1] == q) {
                ++j;
                continue;
            }
            return j + 1;
        }
        if (d == '\\' || (c < 0x20 && d != '\t' && d != '\n' && d != '\r')) return std::string_view::npos;
    }
    return std::string_view::npos;
}

// The position after the quoted name that opens at `i` ([name] or `name`); npos when it is not
// closed, its quote follows it at once (an escape in one database, the next name in another), or it
// holds what a driver that reads it as plain text would read as a literal, a marker, an end or a
// comment: only plain bytes other than blanks and line feeds, "#" and "$" (a Jet table, an Excel sheet).
std::size_t past_name(std::string_view text, std::size_t i) {
    const char close = text[i] == '[' ? ']' : '`';
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        const char d = text[j];
        if (d == close) return j + 1 < text.size() && text[j + 1] == close ? std::string_view::npos : j + 1;
        if ((!plain_byte(d) && d != '#' && d != '$') || d == '\t' || d == '\n' || comment_mark(text, j))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace

bool one_statement(std::string_view text, QuotedNames names) {
    int depth = 0;
    bool any = false;   // a byte of the statement seen
    bool ended = false; // past a ";" that ends it
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            ++i;
            continue;
        }
        if (c == ';') {
            ended = true;
            ++i;
            continue;
        }
        if (ended) return false;
        any = true;
        if (c == '\'' || c == '"' || (c == '[' && names.brackets) || (c == '`' && names.graves)) {
            i = c == '\'' || c == '"' ? past_literal(text, i) : past_name(text, i);
            if (i == std::string_view::npos) return false;
            continue;
        }
        if (!plain_byte(c) || comment_mark(text, i)) return false;
        if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return false;
        ++i;
    }
    return any && depth == 0;
}

bool is_query(std::string_view text) {
    const std::string word = first_keyword(text);
    return word == "select" || word == "with" || word == "values";
}

} // namespace zelfeed::sql
