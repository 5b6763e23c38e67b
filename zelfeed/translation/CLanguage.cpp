/*
 * Finds replacements for built-in texts and writes them into menus, dialogs and buffers.
 * Initialize or Set records the language file in m_tzFileName and its font in m_hFont; later
 * lookups read through that path, so widgets already translated change when they are translated
 * again. A text without an entry falls back to the caller's default, the string resource or the
 * built-in counterpart, depending on the method. Results returned as const char* may point into
 * the shared m_tzText. Call Initialize before List, and List before Set with a menu, since Set
 * checks the id against m_uMax.
 */
#include "zelfeed/translation/CLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceImages.h"
#include "platform/resources/ResourceModule.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/BuiltinTexts.h"
#include "zelfeed/translation/LanguageTable.h"

namespace zelfeed {

namespace res = platform::resources;
namespace prof = platform::profile;

std::uint32_t CLanguage::M_IDM_View_Default = 0;
std::uint32_t CLanguage::m_uLang = CLanguage::M_IDM_View_Default;
std::uint32_t CLanguage::m_uMax = CLanguage::M_IDM_View_Default;
QFont* CLanguage::m_hFont = nullptr;
char CLanguage::m_tzFileName[260] = {};
char CLanguage::m_tzText[1024] = {};
const platform::resources::ResourceModule* CLanguage::m_hInstance = nullptr;
std::uint16_t CLanguage::m_wBuiltinLanguage = 0;

namespace {

// One byte less than m_tzText holds, which leaves room for the terminating zero.
constexpr std::size_t kTextMax = 1023;

std::string program_ini() { return platform::paths::program_ini().string(); }

// Copies `s` into a zero-terminated buffer of `size` bytes, cut at a character boundary.
void copy_to(char* buffer, std::size_t size, const std::string& s) {
    if (!buffer || size == 0) return;
    std::string cut = platform::text::cut_utf8(s, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = 0;
}

// Overwrites the previous result: pointers returned earlier point to the same buffer and now show
// the new text.
const char* to_shared(const std::string& s) {
    copy_to(CLanguage::m_tzText, sizeof CLanguage::m_tzText, s);
    return CLanguage::m_tzText;
}

std::string file_name() { return std::string(CLanguage::m_tzFileName); }

// A [section] key of the language file in use; empty when none.
std::string lookup(const std::string& section, const std::string& key) {
    // A missing key and an empty value look the same to callers, which take both as "no
    // translation".
    if (!CLanguage::HasLanguageFile()) return {};
    return prof::GetPrivateProfileString(section, key, "", file_name());
}

// Continues after each match in the source, so inserted text is not searched again. `from` must
// not be empty, or the search would stay at one position forever.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t p; (p = s.find(from, start)) != std::string_view::npos; start = p + from.size())
        out.append(s.substr(start, p - start)).append(to);
    return out.append(s.substr(start));
}

// "\n" and "\r" (backslash, letter) as line feed and carriage return.
std::string unescape(const std::string& s) { return replace_all(replace_all(s, "\\n", "\n"), "\\r", "\r"); }

std::string section_of(std::uint32_t id) { return std::to_string(id); }
// A null name becomes the empty section name; a longer one is cut to 31 bytes.
std::string section_of(const char* name) { return platform::text::cut_utf8(name ? name : "", 31); }

// The "*.lng" files of the program's folder, in case-insensitive name order.
std::vector<std::filesystem::path> language_files() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(platform::paths::program_folder(), ec)) {
        if (!e.is_regular_file(ec)) continue;
        if (platform::text::to_lower(e.path().extension().string()) == ".lng") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return platform::text::to_lower(a.filename().string()) < platform::text::to_lower(b.filename().string());
    });
    return out;
}

// The text of the menu item with command `id` (searched in submenus), at most 259 bytes.
std::string menu_item_text(QWidget* menu, std::uint32_t id) {
    QAction* a = res::find_command(menu, id);
    if (!a) return {};
    QByteArray u = a->text().toUtf8();
    return platform::text::cut_utf8(std::string(u.constData(), std::size_t(u.size())), 259);
}

// The file `name` of the program's folder; as on the system the program comes from, a file whose
// name differs only in case (a listed "German.LNG") is the same file.
std::filesystem::path program_file(const std::string& name) {
    const std::filesystem::path folder = platform::paths::program_folder();
    std::filesystem::path exact = folder / name;
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && platform::text::iequals(e.path().filename().string(), name)) return e.path();
    }
    // Without a match the path of an absent file is returned, so callers must cope with a file
    // that does not exist.
    return exact;
}

// Relies on List having used the file name without its extension as the item text: "German" leads
// to "German.lng".
std::string language_file_of(QWidget* menu, std::uint32_t id) {
    return program_file(menu_item_text(menu, id) + ".lng").string();
}

void set_action_text(QAction* a, const std::string& text) {
    if (a) a->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// Walks the template and the widget level side by side. Popups are matched by position because
// they carry no id in this template form, so the actions of a level must stand in template order,
// separators included. A popup without a matching action passes a null level down; the commands
// below it are still found through `root`.
void reset_from_template(const res::CommandIndex& root, const std::vector<res::MenuItem>& items, QWidget* level) {
    const QList<QAction*> acts = level ? level->actions() : QList<QAction*>();
    for (std::size_t pos = 0; pos < items.size(); ++pos) {
        const res::MenuItem& it = items[pos];
        const std::string text = platform::text::cut_utf8(it.text, kTextMax);
        if (it.popup) {
            // Popups by position in their own level.
            QAction* a = qsizetype(pos) < acts.size() ? acts[qsizetype(pos)] : nullptr;
            if (a && !a->isSeparator()) set_action_text(a, text);
            reset_from_template(root, it.items, a ? a->menu() : nullptr);
        } else if (it.id != 0) {
            // Commands by id in the whole menu.
            set_action_text(root.find(it.id), text);
        }
    }
}

// The items of a menu and its submenus in the built-in language.
void builtin_menu_texts(QWidget* menu, std::uint16_t language) {
    for (QAction* a : menu->actions()) {
        const QByteArray u = a->text().toUtf8();
        if (auto other = builtin_texts::counterpart(std::string_view(u.constData(), std::size_t(u.size())), language))
            set_action_text(a, std::string(*other));
        // Skips an action whose menu is the one being walked, which would otherwise recurse
        // without end.
        if (a->menu() && a->menu() != menu) builtin_menu_texts(a->menu(), language);
    }
}

// Here popups can have ids too, so everything is found by id and positions play no part. A popup
// with id 0 keeps its text, but its items are still visited.
void reset_from_template_ex(const res::CommandIndex& root, const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& it : items) {
        if (it.id != 0) set_action_text(root.find(it.id), platform::text::cut_utf8(it.text, kTextMax));
        if (it.popup) reset_from_template_ex(root, it.items);
    }
}

int screen_dpi_y() {
    if (QScreen* s = QGuiApplication::primaryScreen()) return int(std::lround(s->logicalDotsPerInchY()));
    return 96;
}

} // namespace

std::uint16_t CLanguage::Initialize(const platform::resources::ResourceModule* module, std::uint32_t first_id) {
    // Equal values mark that no language command has been handed out yet; List tests this to place
    // its separator.
    M_IDM_View_Default = m_uLang = m_uMax = first_id;
    m_hInstance = module;
    const std::uint16_t lang =
        std::uint16_t(prof::GetPrivateProfileInt("Main", "Language", GetUserDefaultLangID(), program_ini()));
    // A stored 0 is the choice of the built-in texts, as Set writes it. The system language counts
    // when the ini file has no value.
    if (lang == 0) return 0;
    auto files = language_files();
    if (files.empty()) return 0;
    copy_to(m_tzFileName, sizeof m_tzFileName, files.front().string());
    // The file name must be in place first: with a null menu Set leaves it alone and reads the
    // font from that file.
    Set(nullptr, lang);
    return lang;
}

std::uint32_t CLanguage::List(QWidget* menu) {
    const int current = prof::GetPrivateProfileInt("Main", "Language", 0, program_ini());
    for (const auto& file : language_files()) {
        const int lang = prof::GetPrivateProfileInt("Language", "Language", 0, file.string());
        // A file without a language number of its own gets no command.
        if (lang == 0) continue;
        // True before the first usable file, so one separator goes ahead of the language commands.
        if (m_uMax == M_IDM_View_Default) {
            if (menu) {
                auto* sep = new QAction(menu);
                sep->setSeparator(true);
                menu->addAction(sep);
            }
        } else if (m_uMax >= M_IDM_View_Default + 50) {
            break;
        }
        ++m_uMax;
        std::string name = file.filename().string();
        // Drops the four characters of ".lng", which language_files has checked in any case.
        name.resize(name.size() >= 4 ? name.size() - 4 : 0);
        if (menu) {
            auto* a = new QAction(QString::fromUtf8(name.data(), qsizetype(name.size())), menu);
            res::set_command_id(a, m_uMax);
            menu->addAction(a);
        }
        // Compares language numbers, not names; if several files carry the current number, the
        // last one listed wins.
        if (lang == current) m_uLang = m_uMax;
    }
    return m_uLang;
}

// Works in three steps: settle the file and the number, store the number, then rebuild the font
// from the file now in use. A null menu changes neither m_tzFileName nor m_uLang.
void CLanguage::Set(QWidget* menu, std::uint32_t id) {
    std::uint32_t value = 0;
    if (!menu) {
        value = id;
    } else if (id <= M_IDM_View_Default || id > m_uMax) {
        value = 0;
        m_tzFileName[0] = 0;
        m_uLang = M_IDM_View_Default;
    } else {
        m_uLang = id;
        copy_to(m_tzFileName, sizeof m_tzFileName, language_file_of(menu, id));
        // Reads from the file named on the line before, so the order matters.
        value = std::uint32_t(prof::GetPrivateProfileInt("Language", "Language", 0, file_name()));
    }
    prof::WritePrivateProfileString("Main", std::string("Language"), std::to_string(value), program_ini());

    // Frees the old font before the early return below, so a language without a FontName leaves
    // m_hFont null and dialogs keep their own font.
    Destroy();
    const std::string face = platform::text::cut_utf8(lookup("Language", "FontName"), 31);
    if (face.empty()) return;
    const int size = HasLanguageFile() ? prof::GetPrivateProfileInt("Language", "FontSize", 0, file_name()) : 0;
    // Converts points to pixels: size 9 at 96 dpi gives 9 * 96 / 72 = 12, stored as -12 and set as
    // 12 pixels.
    const int height = size ? -platform::text::MulDiv(size, screen_dpi_y(), 72) : 0;
    m_hFont = new QFont(QString::fromUtf8(face.data(), qsizetype(face.size())));
    // A negative height is the character height in pixels; 0 keeps the default height.
    if (height != 0) m_hFont->setPixelSize(std::max(1, height < 0 ? -height : height));
}

const char* CLanguage::GetDescription(QWidget* menu, std::uint32_t id) {
    std::string d = prof::GetPrivateProfileString("Language", "Description", "", language_file_of(menu, id));
    if (!d.empty()) return to_shared(d);
    // Falls back to the string of the first language command. TranslateString puts its result in
    // m_tzText, so the buffer is right in both cases; it is emptied when there is no string.
    if (!TranslateString(M_IDM_View_Default + 1)) m_tzText[0] = 0;
    return m_tzText;
}

std::string CLanguage::GetDescription_s(QWidget* menu, std::uint32_t id) {
    std::string d = prof::GetPrivateProfileString("Language", "Description", "", language_file_of(menu, id));
    if (!d.empty()) return d;
    return TranslateString_s(M_IDM_View_Default + 1).value_or(std::string());
}

std::string CLanguage::TranslateText_s(std::string_view key, std::string_view def) {
    std::string v = lookup("Text", std::string(key));
    return v.empty() ? std::string(def) : v;
}

const char* CLanguage::TranslateText(const char* key, const char* def) {
    // Tested first because a std::string must not be built from a null pointer.
    if (!key) return def;
    std::string v = lookup("Text", key);
    return v.empty() ? def : to_shared(v);
}

std::string CLanguage::TranslateTextEx_s(std::string_view key, std::string_view def) {
    std::string v = lookup("Text", std::string(key));
    if (v.empty()) return std::string(def);
    // Cuts before replacing: "Save~now`note" becomes "Save", a line feed and "now".
    if (auto p = v.find('`'); p != std::string::npos) v.erase(p);
    std::replace(v.begin(), v.end(), '~', '\n');
    return v;
}

const char* CLanguage::TranslateTextEx(const char* key, const char* def) {
    if (!key) return def;
    // Returns the caller's own pointer, null included, when there is no entry. A found value that
    // starts with '`' still counts as found and gives an empty text.
    if (lookup("Text", key).empty()) return def;
    return to_shared(TranslateTextEx_s(key, def ? def : ""));
}

std::optional<std::string> CLanguage::TranslateString_s(std::uint32_t id) {
    // An entry of the language file wins over the resource. It is not cut here; to_shared does
    // that for the pointer form.
    std::string v = lookup("String", std::to_string(id));
    if (!v.empty()) return v;
    if (m_hInstance) {
        if (auto s = m_hInstance->load_string(id)) return platform::text::cut_utf8(*s, kTextMax);
    }
    return std::nullopt;
}

const char* CLanguage::TranslateString(std::uint32_t id) {
    auto s = TranslateString_s(id);
    return s ? to_shared(*s) : nullptr;
}

// `item` is an index or a command id, as by_position says. False means nothing was changed: no
// such item, or a separator.
bool CLanguage::SetMenuString(QWidget* menu, int item, const std::string& text, bool by_position) {
    if (!menu) return false;
    QAction* a = nullptr;
    if (by_position) {
        const auto acts = menu->actions();
        if (item >= 0 && item < acts.size()) a = acts[item];
    } else {
        a = res::find_command(menu, std::uint32_t(item));
    }
    if (!a || a->isSeparator()) return false;
    set_action_text(a, text);
    return true;
}

// Commands are keyed by id, popups by their path of positions: the popup at position 2 is "|2" and
// a popup at position 1 inside it "|2|1". Separators count as positions, so adding an item in
// front of a popup changes its key.
void CLanguage::UpdateMenuFromLanguage(QWidget* menu, const std::string& section, const std::string& parent_key) {
    if (!menu) return;
    const auto acts = menu->actions();
    for (int pos = 0; pos < acts.size(); ++pos) {
        QAction* a = acts[pos];
        QWidget* sub = a->menu();
        if (!sub && (a->isSeparator() || res::command_id(a) == 0)) continue;
        std::string key = sub ? parent_key + "|" + std::to_string(pos) : std::to_string(res::command_id(a));
        key = key.substr(0, 255);
        std::string v = prof::GetPrivateProfileString(section, key, "", file_name());
        if (!v.empty()) SetMenuString(menu, pos, v, true);
        // Goes into the submenu even when the popup itself has no entry.
        if (sub) UpdateMenuFromLanguage(sub, section, key);
    }
}

void CLanguage::UpdateMenuFromResource(QWidget* menu, const platform::resources::ResourceModule* module,
                                       const std::string& name, bool is_id, std::uint32_t id) {
    if (!menu || !module) return;
    auto bytes = is_id ? module->find(res::RT_MENU, res::ResId(id)) : module->find(res::RT_MENU, res::ResId(name));
    if (!bytes) return;
    auto t = res::MenuTemplate::parse(*bytes);
    if (!t) return; // a malformed template changes nothing
    const res::CommandIndex index(menu);
    // Version 0 is the standard menu template, whose popups have no ids; the extended form gives
    // them one.
    if (t->version == 0) reset_from_template(index, t->items, menu);
    else reset_from_template_ex(index, t->items);
}

void CLanguage::TranslateMenuSection(QWidget* menu, const std::string& section, bool is_id, std::uint32_t id) {
    if (!menu) return;
    if (HasLanguageFile()) {
        UpdateMenuFromLanguage(menu, section, "");
        return;
    }
    // The reset has to come first: counterparts are found by the built-in wording, so text left by
    // a language file would not match.
    UpdateMenuFromResource(menu, m_hInstance, section, is_id, id);
    if (m_wBuiltinLanguage != 0) builtin_menu_texts(menu, m_wBuiltinLanguage);
}

void CLanguage::TranslateMenu(QWidget* menu, std::uint32_t id) {
    // Resource ids have 16 bits; a larger value leaves the menu as it is.
    if (id > 0xFFFF) return;
    TranslateMenuSection(menu, section_of(id), true, id);
}

void CLanguage::TranslateMenu(QWidget* menu, const char* name) {
    TranslateMenuSection(menu, section_of(name), false, 0);
}

// Handles one widget: an entry of the section wins, then the built-in counterpart, else the text
// stays. The font is set in each of these cases.
int CLanguage::UpdateDialogFromLanguage(QWidget* window, const std::string& section) {
    // A top-level dialog has the window id 0.
    const int id = res::control_id(window).value_or(0) & 0xFFFF;
    const std::string key = std::to_string(id);
    std::string v = HasLanguageFile() ? prof::GetPrivateProfileString(section, key, "", file_name()) : std::string();
    if (v.empty()) {
        // The built-in text in the built-in language; edits and lists hold data, not texts.
        const bool titled = window->isWindow() || qobject_cast<QAbstractButton*>(window) ||
                            qobject_cast<QLabel*>(window) || qobject_cast<QGroupBox*>(window);
        if (titled && m_wBuiltinLanguage != 0) {
            if (auto other = builtin_texts::counterpart(res::window_text(window), m_wBuiltinLanguage))
                res::set_window_text(window, std::string(*other));
        }
    } else {
        // These two controls get two leading spaces and CR LF line ends, so "a\nb" in the file
        // becomes "  a", CR LF, "b". A "\r" escape is not resolved here.
        if ((section == "229" && key == "1536") || (section == "233" && key == "1565")) {
            v = "  " + replace_all(v, "\\n", "\r\n");
        } else {
            v = unescape(v);
        }
        res::set_window_text(window, v);
    }
    if (m_hFont) window->setFont(*m_hFont);
    return 1;
}

void CLanguage::TranslateDialogSection(QWidget* dialog, const std::string& section) {
    // With neither a language file nor a built-in language nothing is touched, the font included.
    if (!dialog || (!HasLanguageFile() && m_wBuiltinLanguage == 0)) return;
    UpdateDialogFromLanguage(dialog, section);
    // findChildren searches all levels; widgets without a control id, such as the inner parts of a
    // composite widget, are passed over.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (res::control_id(w)) UpdateDialogFromLanguage(w, section);
    }
}

void CLanguage::TranslateDialog(QWidget* dialog, std::uint32_t id) {
    if (id > 0xFFFF) return;
    TranslateDialogSection(dialog, section_of(id));
}

void CLanguage::TranslateDialog(QWidget* dialog, const char* name) { TranslateDialogSection(dialog, section_of(name)); }

std::string CLanguage::TranslateTab_s(std::string_view text) {
    // The whole text is the key, so a changed wording in the program no longer finds its entry.
    std::string v = lookup("00000", std::string(text));
    return v.empty() ? BuiltinText(text) : platform::text::cut_utf8(unescape(v), kTextMax);
}

void CLanguage::TranslateTab(char* buffer, std::size_t size) {
    if (!buffer || size == 0 || (!HasLanguageFile() && m_wBuiltinLanguage == 0)) return;
    // strnlen stops at `size`, so a full buffer without a terminator is not read past its end. The
    // key is a copy because the buffer is overwritten below.
    const std::string key(buffer, strnlen(buffer, size));
    std::string v = lookup("00000", key);
    if (!v.empty()) v = unescape(v);
    else if (auto other = builtin_texts::counterpart(key, m_wBuiltinLanguage)) v = std::string(*other);
    else return;
    // Text is limited to 1023 bytes even in a larger buffer; a buffer of 500 bytes takes 499 and
    // the zero.
    copy_to(buffer, std::min(size, kTextMax + 1), v);
}

void CLanguage::SetBuiltinLanguage(std::uint16_t langid) { m_wBuiltinLanguage = langid; }

std::string CLanguage::BuiltinText(std::string_view text) {
    // With language 0 there is no counterpart, so the text comes back unchanged.
    auto other = builtin_texts::counterpart(text, m_wBuiltinLanguage);
    return std::string(other ? *other : text);
}

// Returns 1 in every case, so an enumeration that stops at 0 goes on to the next window. Escapes
// in the value are not resolved.
int CLanguage::Translatecolordialog(QWidget* window, long) {
    if (!window || !HasLanguageFile()) return 1;
    std::string v = lookup("00000", platform::text::cut_utf8(res::window_text(window), kTextMax));
    if (!v.empty()) res::set_window_text(window, v);
    return 1;
}

void CLanguage::TranslateTiTle(const char*, QPaintDevice*) {
    if (!m_hInstance) return;
    QImage bitmap = res::ResourceImages::bitmap(*m_hInstance, 427);
    (void)bitmap; // loaded and released again: no lasting effect
}

// An index out of range gives 0, the same as the terminator; index 0 thus tells whether a file is
// in use. Bytes from 0x80 up come back negative: 0xE4 gives -28.
int CLanguage::Get_tzFileName(int index) {
    return index >= 0 && index < int(sizeof m_tzFileName) ? int(static_cast<signed char>(m_tzFileName[index])) : 0;
}

int CLanguage::Get_tzText(int index) {
    return index >= 0 && index < int(sizeof m_tzText) ? int(static_cast<signed char>(m_tzText[index])) : 0;
}

// The pointer must be cleared after the delete, because UpdateDialogFromLanguage takes a non-null
// m_hFont as a live font and a second call would delete it again.
void CLanguage::Destroy() {
    delete m_hFont;
    m_hFont = nullptr;
}

} // namespace zelfeed
