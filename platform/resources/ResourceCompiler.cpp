#include "platform/resources/ResourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceBytes.h"
#include "platform/resources/ResourceFileWriter.h"

namespace platform::resources {

namespace {

const std::map<std::string, std::uint32_t>& builtin_constants() {
    static const std::map<std::string, std::uint32_t> m = {
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDABORT", 3},
        {"IDRETRY", 4},
        {"IDIGNORE", 5},
        {"IDYES", 6},
        {"IDNO", 7},
        {"IDCLOSE", 8},
        {"IDHELP", 9},
        {"IDC_STATIC", 0xFFFFFFFFu},
        {"WS_OVERLAPPED", 0},
        {"WS_POPUP", 0x80000000u},
        {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_EX_DLGMODALFRAME", 0x1},
        {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_TRANSPARENT", 0x20},
        {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100},
        {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTEXTHELP", 0x400},
        {"WS_EX_RIGHT", 0x1000},
        {"WS_EX_STATICEDGE", 0x20000},
        {"WS_EX_APPWINDOW", 0x40000},
        {"WS_EX_CONTROLPARENT", 0x10000},
        {"DS_ABSALIGN", 0x1},
        {"DS_SYSMODAL", 0x2},
        {"DS_LOCALEDIT", 0x20},
        {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100},
        {"DS_SETFOREGROUND", 0x200},
        {"DS_3DLOOK", 0x4},
        {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10},
        {"DS_CONTROL", 0x400},
        {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        {"DS_SHELLFONT", 0x48},
        {"SS_LEFT", 0},
        {"SS_CENTER", 1},
        {"SS_RIGHT", 2},
        {"SS_ICON", 3},
        {"SS_BLACKRECT", 4},
        {"SS_GRAYRECT", 5},
        {"SS_WHITERECT", 6},
        {"SS_BLACKFRAME", 7},
        {"SS_GRAYFRAME", 8},
        {"SS_WHITEFRAME", 9},
        {"SS_SIMPLE", 0xB},
        {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_OWNERDRAW", 0xD},
        {"SS_BITMAP", 0xE},
        {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11},
        {"SS_ETCHEDFRAME", 0x12},
        {"SS_NOPREFIX", 0x80},
        {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200},
        {"SS_SUNKEN", 0x1000},
        {"BS_PUSHBUTTON", 0},
        {"BS_DEFPUSHBUTTON", 1},
        {"BS_CHECKBOX", 2},
        {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4},
        {"BS_3STATE", 5},
        {"BS_AUTO3STATE", 6},
        {"BS_GROUPBOX", 7},
        {"BS_USERBUTTON", 8},
        {"BS_AUTORADIOBUTTON", 9},
        {"BS_PUSHBOX", 0xA},
        {"BS_OWNERDRAW", 0xB},
        {"BS_LEFTTEXT", 0x20},
        {"BS_TEXT", 0},
        {"BS_ICON", 0x40},
        {"BS_BITMAP", 0x80},
        {"BS_LEFT", 0x100},
        {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300},
        {"BS_TOP", 0x400},
        {"BS_BOTTOM", 0x800},
        {"BS_VCENTER", 0xC00},
        {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000},
        {"BS_NOTIFY", 0x4000},
        {"BS_FLAT", 0x8000},
        {"ES_LEFT", 0},
        {"ES_CENTER", 1},
        {"ES_RIGHT", 2},
        {"ES_MULTILINE", 4},
        {"ES_UPPERCASE", 8},
        {"ES_LOWERCASE", 0x10},
        {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100},
        {"ES_OEMCONVERT", 0x400},
        {"ES_READONLY", 0x800},
        {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"LBS_NOTIFY", 1},
        {"LBS_SORT", 2},
        {"LBS_NOREDRAW", 4},
        {"LBS_MULTIPLESEL", 8},
        {"LBS_OWNERDRAWFIXED", 0x10},
        {"LBS_OWNERDRAWVARIABLE", 0x20},
        {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80},
        {"LBS_NOINTEGRALHEIGHT", 0x100},
        {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400},
        {"LBS_EXTENDEDSEL", 0x800},
        {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NOSEL", 0x4000},
        {"LBS_STANDARD", 0xA00003},
        {"CBS_SIMPLE", 1},
        {"CBS_DROPDOWN", 2},
        {"CBS_DROPDOWNLIST", 3},
        {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20},
        {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_OEMCONVERT", 0x80},
        {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200},
        {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800},
        {"CBS_UPPERCASE", 0x2000},
        {"CBS_LOWERCASE", 0x4000},
        {"SBS_HORZ", 0},
        {"SBS_VERT", 1},
        {"LVS_ICON", 0},
        {"LVS_REPORT", 1},
        {"LVS_SMALLICON", 2},
        {"LVS_LIST", 3},
        {"LVS_SINGLESEL", 4},
        {"LVS_SHOWSELALWAYS", 8},
        {"LVS_SORTASCENDING", 0x10},
        {"LVS_SORTDESCENDING", 0x20},
        {"LVS_SHAREIMAGELISTS", 0x40},
        {"LVS_NOLABELWRAP", 0x80},
        {"LVS_AUTOARRANGE", 0x100},
        {"LVS_EDITLABELS", 0x200},
        {"LVS_NOSCROLL", 0x2000},
        {"LVS_NOCOLUMNHEADER", 0x4000},
        {"LVS_NOSORTHEADER", 0x8000},
        {"LVS_ALIGNLEFT", 0x800},
        {"LVS_OWNERDATA", 0x1000},
        {"TVS_HASBUTTONS", 1},
        {"TVS_HASLINES", 2},
        {"TVS_LINESATROOT", 4},
        {"TVS_EDITLABELS", 8},
        {"TVS_DISABLEDRAGDROP", 0x10},
        {"TVS_SHOWSELALWAYS", 0x20},
        {"TVS_CHECKBOXES", 0x100},
        {"TVS_TRACKSELECT", 0x200},
        {"TVS_FULLROWSELECT", 0x1000},
        {"TCS_TABS", 0},
        {"TCS_BOTTOM", 2},
        {"TCS_MULTILINE", 0x200},
        {"TCS_FIXEDWIDTH", 0x400},
        {"TCS_OWNERDRAWFIXED", 0x2000},
        {"TCS_BUTTONS", 0x100},
        {"TCS_VERTICAL", 0x80},
        {"TCS_RIGHT", 0x2},
        {"UDS_WRAP", 1},
        {"UDS_SETBUDDYINT", 2},
        {"UDS_ALIGNRIGHT", 4},
        {"UDS_ALIGNLEFT", 8},
        {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20},
        {"UDS_HORZ", 0x40},
        {"UDS_NOTHOUSANDS", 0x80},
        {"PBS_SMOOTH", 1},
        {"PBS_VERTICAL", 4},
        {"VS_FF_DEBUG", 1},
        {"VS_FF_PRERELEASE", 2},
        {"VS_FF_PATCHED", 4},
        {"VS_FFI_FILEFLAGSMASK", 0x3F},
        {"VOS__WINDOWS32", 4},
        {"VOS_NT_WINDOWS32", 0x40004},
        {"VOS_UNKNOWN", 0},
        {"VFT_APP", 1},
        {"VFT_DLL", 2},
        {"VFT_UNKNOWN", 0},
        {"VFT2_UNKNOWN", 0},
        {"LANG_NEUTRAL", 0},
        {"LANG_ENGLISH", 9},
        {"LANG_CHINESE", 4},
        {"SUBLANG_NEUTRAL", 0},
        {"SUBLANG_DEFAULT", 1},
        {"SUBLANG_ENGLISH_US", 1},
        {"SUBLANG_CHINESE_SIMPLIFIED", 2},
        {"VK_BACK", 0x08},
        {"VK_TAB", 0x09},
        {"VK_RETURN", 0x0D},
        {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},
        {"VK_END", 0x23},
        {"VK_HOME", 0x24},
        {"VK_LEFT", 0x25},
        {"VK_UP", 0x26},
        {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},
        {"VK_INSERT", 0x2D},
        {"VK_DELETE", 0x2E},
        {"VK_ADD", 0x6B},
        {"VK_SUBTRACT", 0x6D},
        {"VK_MULTIPLY", 0x6A},
        {"VK_DIVIDE", 0x6F},
        {"VK_F1", 0x70},
        {"VK_F2", 0x71},
        {"VK_F3", 0x72},
        {"VK_F4", 0x73},
        {"VK_F5", 0x74},
        {"VK_F6", 0x75},
        {"VK_F7", 0x76},
        {"VK_F8", 0x77},
        {"VK_F9", 0x78},
        {"VK_F10", 0x79},
        {"VK_F11", 0x7A},
        {"VK_F12", 0x7B},
    };
    return m;
}

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text; // identifier (as written), string contents (UTF-8), punctuation
    std::uint32_t number = 0;
    int line = 0;
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string read_whole(const std::filesystem::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = bool(in);
    if (!ok) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the scripts of one module write together.
struct Output {
    ResourceFileWriter writer;
    std::set<std::pair<ResId, ResId>> seen;
    std::map<unsigned, std::vector<std::string>> strings; // block -> 16 strings
    std::map<unsigned, std::uint16_t> string_languages;
    std::uint16_t next_image_id = 1;

    std::vector<std::uint8_t> finish() {
        for (auto& [block, texts] : strings)
            writer.add(ResId(RT_STRING), ResId(block), ResourceFileWriter::string_block(texts),
                       string_languages[block]);
        strings.clear();
        return writer.bytes();
    }
};

class Compiler {
public:
    Compiler(std::vector<std::filesystem::path>& deps, Output& out) : deps_(deps), out(out) {}

    void run(std::string_view text, const std::filesystem::path& base, const std::string& file) {
        base_ = base;
        file_ = file;
        tokenize(text, true);
        toks_.push_back(Token{Tok::End, "", 0, line_});
        while (peek().kind != Tok::End) statement();
    }

private:
    std::vector<std::filesystem::path>& deps_;
    std::filesystem::path base_;
    std::string file_;
    int line_ = 1;
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    std::map<std::string, std::string> defines_;
    Output& out;
    std::uint16_t language_ = 0;
    int statement_line_ = 0;
    int include_depth_ = 0;

    void add(const ResId& type, const ResId& name, std::span<const std::uint8_t> data, std::uint16_t lang,
             std::uint16_t flags = 0x1030) {
        if (!out.seen.insert({type, name}).second) {
            std::string n = name.is_number() ? std::to_string(name.number()) : name.name();
            fail("resource " + n + " defined twice", statement_line_);
        }
        out.writer.add(type, name, data, lang, flags);
    }

    [[noreturn]] void fail(const std::string& msg, int line = -1) const {
        int l = line >= 0 ? line : (pos_ < toks_.size() ? toks_[pos_].line : line_);
        throw ResourceCompileError(file_ + ":" + std::to_string(l) + ": " + msg);
    }

    // ---- lexing and the preprocessor ----
    void tokenize(std::string_view s, bool keep) {
        std::size_t i = 0;
        bool line_start = true;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                ++line_;
                ++i;
                line_start = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i < s.size() && s[i] != '\n') ++i;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                i += 2;
                while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                    if (s[i] == '\n') ++line_;
                    ++i;
                }
                i += 2;
                continue;
            }
            if (c == '#' && line_start) {
                std::size_t e = i;
                std::string directive;
                while (e < s.size() && s[e] != '\n') {
                    if (s[e] == '\\' && e + 1 < s.size() && s[e + 1] == '\n') {
                        ++line_;
                        e += 2;
                        continue;
                    }
                    directive.push_back(s[e]);
                    ++e;
                }
                preprocess(directive);
                i = e;
                continue;
            }
            line_start = false;
            Token t;
            t.line = line_;
            if (c == '"') {
                t.kind = Tok::String;
                ++i;
                for (;;) {
                    if (i >= s.size()) fail("unterminated string", t.line);
                    char d = s[i++];
                    if (d == '"') {
                        if (i < s.size() && s[i] == '"') {
                            t.text.push_back('"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (d == '\n') fail("unterminated string", t.line);
                    if (d == '\\' && i < s.size()) {
                        char e = s[i++];
                        switch (e) {
                        case 'n': t.text.push_back('\n'); break;
                        case 'r': t.text.push_back('\r'); break;
                        case 't': t.text.push_back('\t'); break;
                        case 'a': t.text.push_back('\b'); break;
                        case '0': t.text.push_back('\0'); break;
                        case '\\': t.text.push_back('\\'); break;
                        case '"': t.text.push_back('"'); break;
                        default:
                            t.text.push_back('\\');
                            t.text.push_back(e);
                            break;
                        }
                        continue;
                    }
                    t.text.push_back(d);
                }
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                t.kind = Tok::Number;
                std::size_t e = i;
                while (e < s.size() && std::isalnum(static_cast<unsigned char>(s[e]))) ++e;
                std::string num(s.substr(i, e - i));
                i = e;
                while (!num.empty() &&
                       (num.back() == 'L' || num.back() == 'l' || num.back() == 'U' || num.back() == 'u'))
                    num.pop_back();
                try {
                    std::size_t used = 0;
                    unsigned long long v = std::stoull(num, &used, 0);
                    if (used != num.size()) fail("bad number '" + num + "'", t.line);
                    t.number = std::uint32_t(v);
                } catch (const std::logic_error&) {
                    fail("bad number '" + num + "'", t.line);
                }
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                t.kind = Tok::Ident;
                std::size_t e = i;
                while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
                t.text = std::string(s.substr(i, e - i));
                i = e;
            } else {
                t.kind = Tok::Punct;
                t.text = std::string(1, c);
                ++i;
            }
            if (keep) toks_.push_back(std::move(t));
        }
    }

    void preprocess(const std::string& d) {
        std::size_t p = 1;
        auto skip_ws = [&] {
            while (p < d.size() && (d[p] == ' ' || d[p] == '\t')) ++p;
        };
        skip_ws();
        std::size_t e = p;
        while (e < d.size() && std::isalpha(static_cast<unsigned char>(d[e]))) ++e;
        std::string word = d.substr(p, e - p);
        p = e;
        skip_ws();
        if (word == "define") {
            e = p;
            while (e < d.size() && (std::isalnum(static_cast<unsigned char>(d[e])) || d[e] == '_')) ++e;
            std::string name = d.substr(p, e - p);
            std::string value = d.substr(e);
            auto c = value.find("//");
            if (c != std::string::npos) value.erase(c);
            if (!name.empty()) defines_[name] = value;
        } else if (word == "include") {
            if (p < d.size() && (d[p] == '"' || d[p] == '<')) {
                char close = d[p] == '"' ? '"' : '>';
                std::size_t q = d.find(close, p + 1);
                if (q == std::string::npos) fail("bad #include");
                std::filesystem::path inc = base_ / d.substr(p + 1, q - p - 1);
                bool ok = false;
                std::string text = read_whole(inc, ok);
                if (!ok) {
                    if (close == '>') return; // system headers are not needed
                    fail("cannot read " + inc.string());
                }
                deps_.push_back(inc);
                if (++include_depth_ > 16) fail("#include nested too deeply");
                int saved = line_;
                line_ = 1;
                tokenize(text, false); // headers contribute #defines only
                line_ = saved;
                --include_depth_;
            }
        }
        // #if, #ifdef, #endif, #pragma, #undef...: not needed by the scripts.
    }

    // ---- parsing ----
    const Token& peek(std::size_t ahead = 0) const { return toks_[std::min(pos_ + ahead, toks_.size() - 1)]; }
    Token next() {
        Token t = peek();
        if (pos_ < toks_.size() - 1) ++pos_;
        return t;
    }
    bool is_punct(const char* p, std::size_t ahead = 0) const {
        return peek(ahead).kind == Tok::Punct && peek(ahead).text == p;
    }
    bool is_word(const char* w, std::size_t ahead = 0) const {
        return peek(ahead).kind == Tok::Ident && upper(peek(ahead).text) == w;
    }
    bool accept_punct(const char* p) {
        if (is_punct(p)) {
            next();
            return true;
        }
        return false;
    }
    void expect_punct(const char* p) {
        if (!accept_punct(p)) fail(std::string("expected '") + p + "'");
    }
    bool accept_comma() { return accept_punct(","); }
    std::string expect_string() {
        if (peek().kind != Tok::String) fail("expected a string");
        std::string s = next().text;
        while (peek().kind == Tok::String) s += next().text; // adjacent strings join
        return s;
    }
    void expect_begin() {
        if (is_word("BEGIN") || is_punct("{")) {
            next();
            return;
        }
        fail("expected BEGIN");
    }
    bool at_end_block() const { return is_word("END") || is_punct("}"); }
    void expect_end() {
        if (!at_end_block()) fail("expected END");
        next();
    }

    bool is_defined_number(const std::string& name) const {
        return defines_.count(name) || builtin_constants().count(name);
    }

    std::uint32_t eval_define(const std::string& name, int depth) {
        if (auto b = builtin_constants().find(name); b != builtin_constants().end() && !defines_.count(name))
            return b->second;
        auto it = defines_.find(name);
        if (it == defines_.end()) fail("undefined symbol '" + name + "'");
        if (depth > 32) fail("recursive #define '" + name + "'");
        // Evaluate the value's tokens in a sub-parser.
        std::vector<Token> saved;
        saved.swap(toks_);
        std::size_t saved_pos = pos_;
        int saved_line = line_;
        pos_ = 0;
        tokenize(it->second, true);
        toks_.push_back(Token{Tok::End, "", 0, line_});
        std::uint32_t v = expr(depth + 1);
        bool clean = peek().kind == Tok::End;
        toks_.swap(saved);
        pos_ = saved_pos;
        line_ = saved_line;
        if (!clean) fail("'" + name + "' is not a number");
        return v;
    }

    std::uint32_t primary(int depth) {
        Token t = next();
        if (t.kind == Tok::Number) return t.number;
        if (t.kind == Tok::Ident) {
            if (upper(t.text) == "NOT") return ~primary(depth);
            return eval_define(t.text, depth);
        }
        if (t.kind == Tok::Punct) {
            if (t.text == "(") {
                std::uint32_t v = expr(depth);
                expect_punct(")");
                return v;
            }
            if (t.text == "-") return std::uint32_t(-std::int64_t(primary(depth)));
            if (t.text == "~") return ~primary(depth);
            if (t.text == "+") return primary(depth);
        }
        fail("expected a number");
    }

    std::uint32_t expr(int depth = 0) {
        std::uint32_t v = primary(depth);
        for (;;) {
            if (accept_punct("|")) v |= primary(depth);
            else if (accept_punct("+")) v += primary(depth);
            else if (accept_punct("-")) v -= primary(depth);
            else if (accept_punct("&")) v &= primary(depth);
            else if (accept_punct("*")) v *= primary(depth);
            else return v;
        }
    }

    // A style: bits ORed onto `base`; "NOT x" clears x.
    std::uint32_t style_expr(std::uint32_t base) {
        std::uint32_t v = base;
        bool first = true;
        do {
            if (!first && !(is_punct("|") || is_punct("+"))) break;
            if (!first) next();
            first = false;
            if (is_word("NOT")) {
                next();
                v &= ~primary(0);
            } else v |= primary(0);
        } while (is_punct("|") || is_punct("+"));
        return v;
    }

    bool starts_number() const {
        const Token& t = peek();
        if (t.kind == Tok::Number) return true;
        if (t.kind == Tok::Punct) return t.text == "(" || t.text == "-" || t.text == "~";
        return t.kind == Tok::Ident && (is_defined_number(t.text) || upper(t.text) == "NOT");
    }

    ResId name_id() {
        const Token& t = peek();
        if (t.kind == Tok::String) return ResId(next().text);
        if (starts_number()) return ResId(expr() & 0xFFFF);
        if (t.kind == Tok::Ident) return ResId(next().text);
        fail("expected a resource name");
    }

    void skip_memory_options() {
        static const std::set<std::string> opts = {"DISCARDABLE", "MOVEABLE", "PURE",   "PRELOAD",  "LOADONCALL",
                                                   "FIXED",       "IMPURE",   "SHARED", "NONSHARED"};
        while (peek().kind == Tok::Ident && opts.count(upper(peek().text))) next();
    }

    // Optional LANGUAGE/CHARACTERISTICS/VERSION statements of a resource.
    std::uint16_t resource_options() {
        std::uint16_t lang = language_;
        for (;;) {
            if (is_word("LANGUAGE")) {
                next();
                std::uint32_t a = expr();
                expect_punct(",");
                std::uint32_t b = expr();
                lang = std::uint16_t((b << 10) | a);
            } else if (is_word("CHARACTERISTICS") || is_word("VERSION")) {
                next();
                expr();
            } else {
                return lang;
            }
        }
    }

    std::vector<std::uint8_t> file_bytes(const std::string& name) {
        std::filesystem::path p = base_ / name;
        bool ok = false;
        std::string s = read_whole(p, ok);
        if (!ok) fail("cannot read " + p.string());
        deps_.push_back(p);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }

    void statement() {
        statement_line_ = peek().line;
        if (is_word("LANGUAGE")) {
            next();
            std::uint32_t a = expr();
            expect_punct(",");
            std::uint32_t b = expr();
            language_ = std::uint16_t((b << 10) | a);
            return;
        }
        if (is_word("STRINGTABLE")) {
            next();
            stringtable();
            return;
        }
        ResId name = name_id();
        Token type = next();
        std::string kw = type.kind == Tok::Ident ? upper(type.text) : std::string();
        skip_memory_options();
        if (kw == "DIALOG" || kw == "DIALOGEX") dialog(name, kw == "DIALOGEX");
        else if (kw == "MENU" || kw == "MENUEX") menu(name, kw == "MENUEX");
        else if (kw == "ACCELERATORS") accelerators(name);
        else if (kw == "BITMAP") bitmap(name);
        else if (kw == "ICON" || kw == "CURSOR") icon(name, kw == "CURSOR");
        else if (kw == "VERSIONINFO") versioninfo(name);
        else if (type.kind == Tok::Ident || type.kind == Tok::Number || type.kind == Tok::String) {
            ResId rtype = type.kind == Tok::Number                                  ? ResId(type.number)
                          : kw == "RCDATA"                                          ? ResId(RT_RCDATA)
                          : type.kind == Tok::Ident && is_defined_number(type.text) ? ResId(eval_define(type.text, 0))
                                                                                    : ResId(type.text);
            std::uint16_t lang = resource_options();
            auto data = file_bytes(expect_string());
            add(rtype, name, data, lang, 0x30);
        } else {
            fail("unknown resource type '" + type.text + "'", type.line);
        }
    }

    void stringtable() {
        skip_memory_options();
        std::uint16_t lang = resource_options();
        expect_begin();
        while (!at_end_block()) {
            if (peek().kind == Tok::End) fail("missing END");
            std::uint32_t id = expr() & 0xFFFF;
            accept_comma();
            std::string s = expect_string();
            const unsigned block = (id >> 4) + 1;
            auto& texts = out.strings[block];
            texts.resize(16);
            if (!texts[id & 15].empty()) fail("string " + std::to_string(id) + " defined twice");
            texts[id & 15] = s;
            out.string_languages[block] = lang;
        }
        expect_end();
    }

    void dialog(const ResId& name, bool ex) {
        DialogTemplate t;
        t.x = std::int16_t(expr());
        expect_punct(",");
        t.y = std::int16_t(expr());
        expect_punct(",");
        t.cx = std::int16_t(expr());
        expect_punct(",");
        t.cy = std::int16_t(expr());
        if (ex && accept_comma()) expr(); // help id
        std::optional<std::uint32_t> style;
        bool caption = false;
        std::uint16_t lang = language_;
        for (;;) {
            if (is_word("STYLE")) {
                next();
                style = style_expr(0);
            } else if (is_word("EXSTYLE")) {
                next();
                t.ex_style = style_expr(0);
            } else if (is_word("CAPTION")) {
                next();
                t.title = expect_string();
                caption = true;
            } else if (is_word("FONT")) {
                next();
                t.point_size = std::uint16_t(expr());
                expect_punct(",");
                t.face_name = expect_string();
                while (accept_comma()) expr(); // weight, italic, charset
            } else if (is_word("MENU")) {
                next();
                ResId m = name_id();
                t.menu.is_number = m.is_number();
                t.menu.number = m.number();
                t.menu.text = m.name();
            } else if (is_word("CLASS")) {
                next();
                t.window_class.text = expect_string();
            } else if (is_word("LANGUAGE") || is_word("CHARACTERISTICS") || is_word("VERSION")) {
                lang = resource_options();
            } else break;
        }
        t.style = style.value_or(0x80880000u); // WS_POPUP | WS_BORDER | WS_SYSMENU
        if (caption) t.style |= 0x00C00000;    // WS_CAPTION
        if (!t.face_name.empty()) t.style |= DS_SETFONT;
        expect_begin();
        while (!at_end_block()) {
            if (peek().kind == Tok::End) fail("missing END");
            t.items.push_back(control(ex));
        }
        expect_end();
        add(ResId(RT_DIALOG), name, t.write(), lang);
    }

    static NameOrNumber class_number(std::uint16_t n) {
        NameOrNumber c;
        c.is_number = true;
        c.number = n;
        return c;
    }

    static std::optional<std::uint16_t> class_by_name(const std::string& n) {
        std::string u = upper(n);
        if (u == "BUTTON") return 0x80;
        if (u == "EDIT") return 0x81;
        if (u == "STATIC") return 0x82;
        if (u == "LISTBOX") return 0x83;
        if (u == "SCROLLBAR") return 0x84;
        if (u == "COMBOBOX") return 0x85;
        return std::nullopt;
    }

    NameOrNumber control_text() {
        NameOrNumber n;
        if (peek().kind == Tok::String) {
            n.text = expect_string();
            return n;
        }
        ResId id = name_id();
        n.is_number = id.is_number();
        n.number = id.number();
        n.text = id.name();
        return n;
    }

    DialogItem control(bool ex) {
        static const std::map<std::string, std::pair<std::uint16_t, std::uint32_t>> text_controls = {
            {"LTEXT", {0x82, 0x00020000}},         {"RTEXT", {0x82, 0x00020002}},
            {"CTEXT", {0x82, 0x00020001}},         {"PUSHBUTTON", {0x80, 0x00010000}},
            {"DEFPUSHBUTTON", {0x80, 0x00010001}}, {"CHECKBOX", {0x80, 0x00010002}},
            {"AUTOCHECKBOX", {0x80, 0x00010003}},  {"RADIOBUTTON", {0x80, 0x00000004}},
            {"STATE3", {0x80, 0x00010005}},        {"AUTO3STATE", {0x80, 0x00010006}},
            {"GROUPBOX", {0x80, 0x00000007}},      {"AUTORADIOBUTTON", {0x80, 0x00000009}},
            {"PUSHBOX", {0x80, 0x0001000A}},
        };
        static const std::map<std::string, std::pair<std::uint16_t, std::uint32_t>> plain_controls = {
            {"EDITTEXT", {0x81, 0x00810000}},
            {"COMBOBOX", {0x85, 0x00010001}},
            {"LISTBOX", {0x83, 0x00800001}},
            {"SCROLLBAR", {0x84, 0x00000000}},
        };
        constexpr std::uint32_t child_visible = 0x50000000;
        Token kwt = next();
        if (kwt.kind != Tok::Ident) fail("expected a control", kwt.line);
        std::string kw = upper(kwt.text);
        DialogItem it;
        auto rect = [&] {
            it.x = std::int16_t(expr());
            expect_punct(",");
            it.y = std::int16_t(expr());
            expect_punct(",");
            it.cx = std::int16_t(expr());
            expect_punct(",");
            it.cy = std::int16_t(expr());
        };
        auto tail = [&](std::uint32_t base) {
            it.style = base;
            if (accept_comma()) {
                it.style = style_expr(base);
                if (accept_comma()) {
                    it.ex_style = style_expr(0);
                    if (ex && accept_comma()) expr(); // help id
                }
            }
        };
        if (kw == "CONTROL") {
            it.title = control_text();
            expect_punct(",");
            it.id = std::uint16_t(expr());
            expect_punct(",");
            if (peek().kind == Tok::String) {
                std::string cls = expect_string();
                if (auto n = class_by_name(cls)) it.window_class = class_number(*n);
                else it.window_class.text = cls;
            } else {
                Token c = next();
                auto n = class_by_name(c.text);
                if (!n) fail("unknown control class '" + c.text + "'", c.line);
                it.window_class = class_number(*n);
            }
            expect_punct(",");
            it.style = style_expr(child_visible);
            expect_punct(",");
            rect();
            if (accept_comma()) {
                it.ex_style = style_expr(0);
                if (ex && accept_comma()) expr();
            }
        } else if (auto tc = text_controls.find(kw); tc != text_controls.end()) {
            it.title = control_text();
            expect_punct(",");
            it.id = std::uint16_t(expr());
            expect_punct(",");
            rect();
            it.window_class = class_number(tc->second.first);
            tail(child_visible | tc->second.second);
        } else if (auto pc = plain_controls.find(kw); pc != plain_controls.end()) {
            it.id = std::uint16_t(expr());
            expect_punct(",");
            rect();
            it.window_class = class_number(pc->second.first);
            tail(child_visible | pc->second.second);
        } else if (kw == "ICON") {
            it.title = control_text();
            expect_punct(",");
            it.id = std::uint16_t(expr());
            expect_punct(",");
            it.x = std::int16_t(expr());
            expect_punct(",");
            it.y = std::int16_t(expr());
            it.window_class = class_number(0x82);
            it.style = child_visible | 0x3; // SS_ICON
            if (accept_comma()) {
                it.cx = std::int16_t(expr());
                expect_punct(",");
                it.cy = std::int16_t(expr());
                tail(it.style);
            }
        } else {
            fail("unknown control '" + kwt.text + "'", kwt.line);
        }
        return it;
    }

    void menu(const ResId& name, bool ex) {
        std::uint16_t lang = resource_options();
        MenuTemplate t;
        t.version = ex ? 1 : 0;
        expect_begin();
        t.items = menu_items(ex, 0);
        add(ResId(RT_MENU), name, t.write(), lang);
    }

    std::uint16_t menu_options() {
        std::uint16_t flags = 0;
        for (;;) {
            accept_comma();
            if (is_word("CHECKED")) {
                next();
                flags |= MF_CHECKED;
            } else if (is_word("GRAYED")) {
                next();
                flags |= MF_GRAYED;
            } else if (is_word("INACTIVE")) {
                next();
                flags |= MF_DISABLED;
            } else if (is_word("HELP")) {
                next();
                flags |= MF_HELP;
            } else if (is_word("MENUBARBREAK")) {
                next();
                flags |= MF_MENUBARBREAK;
            } else if (is_word("MENUBREAK")) {
                next();
                flags |= MF_MENUBREAK;
            } else return flags;
        }
    }

    std::vector<MenuItem> menu_items(bool ex, int depth) {
        if (depth > 30) fail("menu nested too deeply");
        std::vector<MenuItem> items;
        while (!at_end_block()) {
            if (peek().kind == Tok::End) fail("missing END");
            MenuItem it;
            if (is_word("MENUITEM")) {
                next();
                if (is_word("SEPARATOR")) {
                    next();
                    if (ex) it.type = MFT_SEPARATOR;
                } else {
                    it.text = expect_string();
                    if (ex) {
                        if (accept_comma()) {
                            if (starts_number()) it.id = expr();
                            if (accept_comma()) {
                                if (starts_number()) it.type = expr();
                                if (accept_comma()) it.state = expr();
                            }
                        }
                    } else {
                        expect_punct(",");
                        it.id = expr() & 0xFFFF;
                        it.flags = menu_options();
                    }
                }
            } else if (is_word("POPUP")) {
                next();
                it.popup = true;
                it.text = expect_string();
                if (ex) {
                    if (accept_comma()) {
                        if (starts_number()) it.id = expr();
                        if (accept_comma()) {
                            if (starts_number()) it.type = expr();
                            if (accept_comma()) {
                                if (starts_number()) it.state = expr();
                                if (accept_comma()) it.help_id = expr();
                            }
                        }
                    }
                } else {
                    it.flags = menu_options();
                }
                expect_begin();
                it.items = menu_items(ex, depth + 1);
                if (it.items.empty()) fail("empty popup '" + it.text + "'");
            } else {
                fail("expected MENUITEM or POPUP");
            }
            items.push_back(std::move(it));
        }
        expect_end();
        return items;
    }

    void accelerators(const ResId& name) {
        std::uint16_t lang = resource_options();
        expect_begin();
        ByteWriter w;
        std::size_t last = 0;
        bool any = false;
        while (!at_end_block()) {
            if (peek().kind == Tok::End) fail("missing END");
            std::uint16_t key = 0;
            std::uint16_t flags = 0;
            bool from_string = false;
            if (peek().kind == Tok::String) {
                std::string s = next().text;
                from_string = true;
                if (s.size() == 2 && s[0] == '^')
                    key = std::uint16_t(std::toupper(static_cast<unsigned char>(s[1])) - '@');
                else if (s.size() == 1) key = static_cast<unsigned char>(s[0]);
                else fail("bad accelerator key \"" + s + "\"");
            } else {
                key = std::uint16_t(expr());
            }
            expect_punct(",");
            std::uint16_t id = std::uint16_t(expr());
            while (accept_comma()) {
                if (peek().kind != Tok::Ident) fail("expected an accelerator option");
                std::string o = upper(next().text);
                if (o == "VIRTKEY") flags |= 0x01;
                else if (o == "ASCII") {
                } else if (o == "NOINVERT") flags |= 0x02;
                else if (o == "SHIFT") flags |= 0x04;
                else if (o == "CONTROL") flags |= 0x08;
                else if (o == "ALT") flags |= 0x10;
                else fail("unknown accelerator option '" + o + "'");
            }
            if (from_string && (flags & 0x01)) key = std::uint16_t(std::toupper(key));
            last = w.size();
            w.u16(flags);
            w.u16(key);
            w.u16(id);
            w.u16(0);
            any = true;
        }
        expect_end();
        if (any) w.put_u16_at(last, std::uint16_t(w.bytes[last] | (w.bytes[last + 1] << 8) | 0x80));
        add(ResId(RT_ACCELERATOR), name, w.bytes, lang);
    }

    void bitmap(const ResId& name) {
        std::uint16_t lang = resource_options();
        auto data = file_bytes(expect_string());
        if (data.size() < 14 + 40 || data[0] != 'B' || data[1] != 'M') fail("not a BMP file");
        add(ResId(RT_BITMAP), name, std::span<const std::uint8_t>(data).subspan(14), lang);
    }

    // An icon or cursor file becomes one resource per image plus the group directory.
    void icon(const ResId& name, bool cursor) {
        std::uint16_t lang = resource_options();
        auto data = file_bytes(expect_string());
        ByteReader r(data);
        r.u16();
        std::uint16_t type = r.u16();
        std::uint16_t count = r.u16();
        if (r.failed || type != (cursor ? 2 : 1) || count == 0) fail(cursor ? "not a cursor file" : "not an icon file");
        ByteWriter group;
        group.u16(0);
        group.u16(cursor ? 2 : 1);
        group.u16(count);
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t w = r.u8(), h = r.u8(), colors = r.u8();
            r.u8();
            std::uint16_t planes = r.u16(), bits = r.u16(); // cursors: hotspot x, y
            std::uint32_t size = r.u32(), offset = r.u32();
            if (r.failed || offset > data.size() || size > data.size() - offset) fail("broken image directory");
            std::span<const std::uint8_t> image(data.data() + offset, size);
            std::uint16_t id = out.next_image_id++;
            if (cursor) {
                ByteWriter c;
                c.u16(planes);
                c.u16(bits);
                c.append(image);
                add(ResId(RT_CURSOR), ResId(id), c.bytes, lang);
                // The cursor directory entry: width, height (doubled), planes, bit count.
                std::uint16_t bpp = 1;
                if (size >= 16) bpp = std::uint16_t(image[14] | (image[15] << 8));
                group.u16(w ? w : 256);
                group.u16(std::uint16_t((h ? h : 256) * 2));
                group.u16(1);
                group.u16(bpp);
                group.u32(size + 4);
            } else {
                add(ResId(RT_ICON), ResId(id), image, lang);
                group.u8(w);
                group.u8(h);
                group.u8(colors);
                group.u8(0);
                group.u16(planes);
                group.u16(bits);
                group.u32(size);
            }
            group.u16(id);
        }
        add(ResId(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON), name, group.bytes, lang);
    }

    void versioninfo(const ResId& name) {
        std::uint32_t fv[4] = {}, pv[4] = {};
        std::uint32_t mask = 0x3F, flags = 0, os = 4, ftype = 1, subtype = 0;
        auto quad = [&](std::uint32_t* v) {
            for (int i = 0; i < 4; ++i) {
                v[i] = expr();
                if (i < 3 && !accept_comma()) break;
            }
        };
        for (;;) {
            if (is_word("FILEVERSION")) {
                next();
                quad(fv);
            } else if (is_word("PRODUCTVERSION")) {
                next();
                quad(pv);
            } else if (is_word("FILEFLAGSMASK")) {
                next();
                mask = expr();
            } else if (is_word("FILEFLAGS")) {
                next();
                flags = expr();
            } else if (is_word("FILEOS")) {
                next();
                os = expr();
            } else if (is_word("FILETYPE")) {
                next();
                ftype = expr();
            } else if (is_word("FILESUBTYPE")) {
                next();
                subtype = expr();
            } else break;
        }
        // The string and variable blocks are not needed: skip them.
        expect_begin();
        int depth = 1;
        while (depth > 0) {
            if (peek().kind == Tok::End) fail("missing END");
            if (is_word("BEGIN") || is_punct("{")) ++depth;
            else if (at_end_block()) --depth;
            next();
        }
        ByteWriter w;
        w.u16(0);
        w.u16(52);
        w.u16(0);
        w.sz("VS_VERSION_INFO");
        w.align(4);
        w.u32(0xFEEF04BD);
        w.u32(0x00010000);
        w.u32((fv[0] << 16) | fv[1]);
        w.u32((fv[2] << 16) | fv[3]);
        w.u32((pv[0] << 16) | pv[1]);
        w.u32((pv[2] << 16) | pv[3]);
        w.u32(mask);
        w.u32(flags);
        w.u32(os);
        w.u32(ftype);
        w.u32(subtype);
        w.u32(0);
        w.u32(0);
        w.put_u16_at(0, std::uint16_t(w.size()));
        add(ResId(RT_VERSION), name, w.bytes, language_, 0x30);
    }
};

} // namespace

std::vector<std::uint8_t> ResourceCompiler::compile_file(const std::filesystem::path& script) {
    return compile_files({script});
}

std::vector<std::uint8_t> ResourceCompiler::compile_files(const std::vector<std::filesystem::path>& scripts) {
    Output out;
    for (const auto& script : scripts) {
        bool ok = false;
        std::string text = read_whole(script, ok);
        if (!ok) throw ResourceCompileError("cannot read " + script.string());
        deps_.push_back(script);
        Compiler c(deps_, out);
        c.run(text, script.parent_path(), script.string());
    }
    return out.finish();
}

std::vector<std::uint8_t> ResourceCompiler::compile(std::string_view text, const std::filesystem::path& base_dir,
                                                    const std::string& file_name) {
    Output out;
    Compiler c(deps_, out);
    c.run(text, base_dir, file_name);
    return out.finish();
}

} // namespace platform::resources
