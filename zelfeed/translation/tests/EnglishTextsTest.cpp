// The English program speaks English: every Chinese text of the program's sources and resource
// scripts is a built-in text with its English form, and the English menus, dialogs and strings hold
// no Chinese.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "platform/resources/ResourceCompiler.h"
#include "platform/resources/ResourceModule.h"
#include "zelfeed/translation/BuiltinTexts.h"
#include "zelfeed/translation/CLanguage.h"

namespace english_texts_test {

namespace fs = std::filesystem;
namespace res = platform::resources;
using zelfeed::CLanguage;

// The path is fixed at build time, and the tests read the source tree under it when they run.
const fs::path kSourceRoot = ZELMARK_SOURCE_DIR;
// The folders of the program's code; their tests/ folders hold test data, not texts.
const char* const kCodeFolders[] = {"platform", "zelfeed", "zelmark", "printalk", "glyphcast"};

// Chinese, Japanese and Korean characters, their punctuation and full-width forms.
bool is_cjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Works on whole code points. In UTF-16, U+20000 would be the pair D840 DC00, and neither half
// lies in a range of is_cjk.
bool has_cjk(std::string_view utf8) {
    for (char32_t c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4())
        if (is_cjk(c)) return true;
    return false;
}

// Texts that are meant to stay Chinese, by file ("" text: every text of the file).
struct Allowed {
    // Relative to the source root with forward slashes, the form source_path returns.
    const char* path;
    const char* text;
    const char* why;
};
// An entry excuses its text in its own file alone, and the text must match in full, after adjacent
// literals are joined and escapes resolved. The same font name in another file needs its own
// entry.
const Allowed kAllowed[] = {
    {"platform/gdi/QtFont.cpp", "宋体", "a font face name"},
    {"platform/gdi/QtFont.cpp", "新宋体", "a font face name"},
    {"platform/gdi/QtFont.cpp", "黑体", "a font face name"},
    {"platform/gdi/QtFont.cpp", "楷体", "a font face name"},
    {"platform/gdi/QtFont.cpp", "仿宋", "a font face name"},
    {"platform/gdi/QtFont.cpp", "微软雅黑", "a font face name"},
    {"zelmark/label_setup/CDrawPreviewPicture.cpp", "宋体", "a font face name"},
    {"zelmark/shell/CAboutDlg.cpp", "宋体", "a font face name"},
    {"zelmark/barcode_controllers/CCtrlBarcodeBase.cpp", "仿宋_GB2312", "a font face name"},
    {"zelmark/barcode_controllers/CCtrlBarcode_Telepen.cpp", "微软雅黑", "a font face name"},
    {"zelmark/barcode/encoders/CountryCodes.cpp", "", "country names a MaxiCode's data may hold"},
    {"zelmark/rules/CDateTimeFormat.cpp", "", "the words of the Chinese date and time forms"},
    {"printalk/CDataSource_Time.cpp", "上午", "the morning marker read from a time text"},
    {"printalk/CDataSource_Time.cpp", "下午", "the afternoon marker read from a time text"},
    {"printalk/CDataSource_Time.cpp", "时间", "a data source's name that Printalk never shows"},
    {"printalk/CDataSource_Date.cpp", "日期", "a data source's name that Printalk never shows"},
    {"printalk/CDataSource_Label.cpp", "标签对象", "a data source's name that Printalk never shows"},
    {"printalk/CDataSource_ScreenData.cpp", "屏幕数据", "a data source's name that Printalk never shows"},
    {"zelmark/shell/CMainFrame.cpp", "中文", "the language command, in its own language"},
    {"zelmark/shell/CMainFrame.cpp", "语言(&L)", "the language menu's title beside the Chinese menus"},
    {"zelmark/shell/mainframe.rc", "Chinese menus\n中文", "the language command's tip, in its own language"},
    {"zelmark/properties/CBarcodeProperty.cpp", "自动", "replaced by the translated \"Auto\" before it shows"},
};

bool allowed(const std::string& path, std::string_view text) {
    for (const Allowed& a : kAllowed)
        if (path == a.path && (*a.text == 0 || text == a.text)) return true;
    return false;
}

// The menus of the Chinese menu set, shown in place of the English ones only by choice.
const std::pair<const char*, unsigned> kChineseMenus[] = {{"zelmark/shell/mainframe.rc", 128},
                                                          {"zelmark/shell/mainframe.rc", 129}};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void append_utf8(std::string& out, char32_t c) { out += QString::fromUcs4(&c, 1).toStdString(); }

// The string literals of a C++ source, adjacent ones joined and escapes resolved; comments,
// character literals and digit separators skipped.
std::vector<std::string> string_literals(const std::string& src) {
    std::vector<std::string> out;
    bool joining = false; // the last token was a string literal
    const std::size_t n = src.size();
    auto is_ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i < n;) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            // Stops on the newline itself, which the next turn skips as white space.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // In 1'000 the quote stands between hex digits and no quote follows two places on, so it
        // is a separator. In u8'a' the quote also stands between 8 and a, but the closing quote
        // two places on marks a character literal.
        if (c == '\'') {
            // A digit separator (1'000) or a character literal.
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])) && i + 1 < n &&
                std::isxdigit(static_cast<unsigned char>(src[i + 1])) && (i + 2 >= n || src[i + 2] != '\'')) {
                ++i;
                continue;
            }
            // Character literals must be skipped whole, since the quote in '"' would otherwise
            // open a string. The extra step after a backslash keeps '\'' from ending early.
            for (++i; i < n && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
            joining = false;
            continue;
        }
        if (c == '"') {
            std::string text;
            // The R must be a prefix of its own, not the last letter of a longer identifier. The
            // characters 8, L, u and U before it are let through for u8R, LR, uR and UR.
            const bool raw = i > 0 && src[i - 1] == 'R' &&
                             (i < 2 || !is_ident(src[i - 2]) || src[i - 2] == '8' || src[i - 2] == 'L' ||
                              src[i - 2] == 'u' || src[i - 2] == 'U');
            if (raw) {
                const std::size_t open = src.find('(', i);
                // The delimiter between the quote and the parenthesis is part of the end mark: for
                // R"x( it is )x", so a bare quote inside the text does not end it. The source is
                // taken to compile, so both marks are present.
                const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = src.find(close, open);
                text = src.substr(open + 1, end - open - 1);
                i = end + close.size();
            } else {
                for (++i; i < n && src[i] != '"'; ++i) {
                    if (src[i] != '\\') {
                        text += src[i];
                        continue;
                    }
                    // Each branch below leaves i on the last character of its escape, because the
                    // loop's own ++i then moves past it.
                    const char e = src[++i];
                    if (e == 'x') {
                        // A hex escape has no fixed length and takes every hex digit that follows.
                        // \xE6 gives 14 * 16 + 6 = 230, stored as one byte, so a UTF-8 character
                        // written as several escapes comes together again in text.
                        unsigned v = 0;
                        while (i + 1 < n && std::isxdigit(static_cast<unsigned char>(src[i + 1])))
                            v = v * 16 + unsigned(std::stoi(std::string(1, src[++i]), nullptr, 16));
                        text += char(v);
                    } else if (e >= '0' && e <= '7') {
                        // At most three octal digits count, this one and two more: \101 gives 1,
                        // then 8, then 65, the letter A.
                        unsigned v = unsigned(e - '0');
                        for (int k = 0; k < 2 && i + 1 < n && src[i + 1] >= '0' && src[i + 1] <= '7'; ++k)
                            v = v * 8 + unsigned(src[++i] - '0');
                        text += char(v);
                    } else if (e == 'u' || e == 'U') {
                        // Unlike \x, these take exactly four or eight digits and name a code
                        // point, which is added as UTF-8 instead of as a single byte.
                        const int digits = e == 'u' ? 4 : 8;
                        append_utf8(text, char32_t(std::stoul(src.substr(i + 1, std::size_t(digits)), nullptr, 16)));
                        i += std::size_t(digits);
                    } else {
                        // The two strings run in parallel, so the letter at position k in from
                        // gives the character at k in to. An escape not listed, such as \" or \\,
                        // stands for the character itself.
                        static const std::string from = "ntrabfv", to = "\n\t\r\a\b\f\v";
                        const std::size_t k = from.find(e);
                        text += k == std::string::npos ? e : to[k];
                    }
                }
                ++i;
            }
            // joining is set just after a literal was stored, so out has a last element here.
            if (joining) out.back() += text;
            else out.push_back(text);
            joining = true;
            continue;
        }
        // Code outside literals is passed one character at a time, and each such character ends a
        // run of adjacent literals.
        joining = false;
        ++i;
    }
    return out;
}

std::vector<fs::path> files_of(const std::set<std::string>& extensions) {
    std::vector<fs::path> out;
    for (const char* folder : kCodeFolders) {
        for (auto it = fs::recursive_directory_iterator(kSourceRoot / folder); it != fs::recursive_directory_iterator();
             ++it) {
            if (it->is_directory() && it->path().filename() == "tests") {
                // Keeps the iterator from entering this tests folder; its siblings are still
                // visited.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && extensions.count(it->path().extension().string())) out.push_back(it->path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the findings in the same order from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += "\n  " + t;
    return out;
}

// generic_string gives forward slashes on every platform, which the comparisons with kAllowed and
// kChineseMenus need.
std::string source_path(const fs::path& p) { return fs::relative(p, kSourceRoot).generic_string(); }

// The built-in language is set through a static call and would stay in force for later tests, so
// TearDown puts it back to 0. Findings are collected in untranslated and not asserted one by one,
// so a single run lists them all.
class EnglishTexts : public ::testing::Test {
protected:
    void SetUp() override { CLanguage::SetBuiltinLanguage(zelfeed::builtin_texts::kEnglish); }
    void TearDown() override { CLanguage::SetBuiltinLanguage(0); }

    // A finding for a text of `where` that shows Chinese in the English program.
    void check_shown(const std::string& where, const std::string& path, const std::string& text) {
        if (has_cjk(text) && !allowed(path, text)) untranslated.push_back(where + ": \"" + text + "\"");
    }
    std::vector<std::string> untranslated;
};

TEST_F(EnglishTexts, EveryChineseTextOfTheSourcesHasItsEnglishForm) {
    std::size_t seen = 0;
    for (const fs::path& file : files_of({".cpp", ".h"})) {
        const std::string path = source_path(file);
        if (path == "zelfeed/translation/BuiltinTexts.cpp") continue;
        for (const std::string& text : string_literals(read_file(file))) {
            if (!has_cjk(text) || allowed(path, text)) continue;
            // Counts Chinese texts that are not excused, whether or not they have an English form,
            // for the check on the scan itself below.
            ++seen;
            const auto english = zelfeed::builtin_texts::counterpart(text, zelfeed::builtin_texts::kEnglish);
            // A text fails in two ways: it has no counterpart, or its counterpart still holds
            // Chinese. The finding shows the counterpart after an arrow in the second case.
            if (english && !has_cjk(*english)) continue;
            std::string finding = path;
            finding += english ? ": " : ": no English form of ";
            finding += '"';
            finding += text;
            finding += '"';
            if (english) finding.append(" -> \"").append(*english).append("\"");
            untranslated.push_back(finding);
        }
    }
    // Without this check, a scan that found no files would leave untranslated empty and the test
    // would pass.
    EXPECT_GT(seen, 20u); // the scan reads the tree: the wizard's and the preview's texts at least
    EXPECT_TRUE(untranslated.empty()) << lines(untranslated);
}

TEST_F(EnglishTexts, TheScanFindsTheLiteralsOfEveryForm) {
    const auto found = string_literals("// \"注释\"\nchar q = '\"'; int n = 1'000;\n"
                                       "const char* a = \"\\xE6\\x95\\xB0\" \"据\"; /* \"块\" */\n"
                                       "auto b = u8R\"x(原\"文)x\"; auto c = \"\\u7A7A\\t\\\"\";");
    EXPECT_EQ(found, (std::vector<std::string>{"数据", "原\"文", "空\t\""}));
}

TEST_F(EnglishTexts, TheResourceScriptsShowNoChineseInEnglish) {
    std::size_t dialogs = 0, menus = 0;
    for (const fs::path& script : files_of({".rc"})) {
        const std::string path = source_path(script);
        res::ResourceCompiler rc;
        const auto module = res::ResourceModule::from_bytes(rc.compile_file(script));
        // A script that does not give a module ends the test here, as the loops below dereference
        // it.
        ASSERT_TRUE(module) << path;
        // Dialogs as the program shows them: built, then translated; edits and lists hold data.
        for (const res::ResId& id : module->names(res::RT_DIALOG)) {
            QDialog d;
            ASSERT_TRUE(res::DialogBuilder::build(&d, *module, id)) << path;
            // Resources are identified by number or by name, and the translation is looked up by
            // the same kind of ID. It has to follow build, which creates the widgets whose texts
            // are checked.
            if (id.is_number()) CLanguage::TranslateDialog(&d, unsigned(id.number()));
            else CLanguage::TranslateDialog(&d, id.name().c_str());
            const std::string where = path + " dialog " + (id.is_number() ? std::to_string(id.number()) : id.name());
            check_shown(where, path, d.windowTitle().toStdString());
            for (QWidget* w : d.findChildren<QWidget*>())
                if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
                    check_shown(where, path, res::window_text(w));
            ++dialogs;
        }
        // The English menus.
        for (const res::ResId& id : module->names(res::RT_MENU)) {
            bool chinese = false;
            // Both the script and the number must match, so a menu 128 in another script is still
            // checked.
            for (const auto& [file, number] : kChineseMenus)
                chinese |= path == file && id.is_number() && id.number() == number;
            if (chinese) continue;
            QMenu menu;
            ASSERT_TRUE(res::MenuBuilder::build(&menu, *module, id)) << path;
            if (id.is_number()) CLanguage::TranslateMenu(&menu, unsigned(id.number()));
            else CLanguage::TranslateMenu(&menu, id.name().c_str());
            // Submenus are walked with a stack instead of recursion, so texts at any depth are
            // checked.
            std::vector<QMenu*> levels{&menu};
            while (!levels.empty()) {
                QMenu* level = levels.back();
                levels.pop_back();
                for (QAction* a : level->actions()) {
                    check_shown(path + " menu " + (id.is_number() ? std::to_string(id.number()) : id.name()), path,
                                a->text().toStdString());
                    // The comparison with level keeps an action that refers back to its own menu
                    // from being pushed again without end.
                    if (a->menu() && a->menu() != level) levels.push_back(a->menu());
                }
            }
            ++menus;
        }
        // The string table, read as it is (its texts are not built-in texts).
        for (const res::ResId& block : module->names(res::RT_STRING))
            for (unsigned k = 0; k < 16 && block.is_number(); ++k) {
                // String resources are stored in blocks of 16, numbered from 1: block 1 holds IDs
                // 0 to 15 and block 2 holds 16 to 31, so k = 5 in block 2 is string 21. IDs
                // without a string give no value and are passed over.
                const unsigned id = (block.number() - 1u) * 16u + k;
                if (auto s = module->load_string(id)) check_shown(path + " string " + std::to_string(id), path, *s);
            }
    }
    // Guards against an empty pass, as in the source scan. Menus of the Chinese set are skipped
    // before the count and do not help to reach the limit.
    EXPECT_GT(dialogs, 50u);
    EXPECT_GT(menus, 3u);
    EXPECT_TRUE(untranslated.empty()) << lines(untranslated);
}

} // namespace english_texts_test
