#pragma once
// The translation service: renders the built-in texts (dialogs, menus, string resources, messages)
// in the language of a language file ("*.lng", an ini file in the program's folder). All static;
// user-interface thread only. Without a language file every text stays built in.
//
// Menus are QMenu or QMenuBar widgets built by the resource builder (every QAction carries its
// command id); dialogs are widgets built by the resource builder (every control carries its
// control id, the dialog its dialog id).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zelfeed_export.h"

class QFont;
class QPaintDevice;
class QWidget;

namespace platform::resources {
class ResourceModule;
}

namespace zelfeed {

class ZELFEED_EXPORT CLanguage {
public:
    CLanguage() = delete;

    // The first language command id (the built-in texts); the program passes 30058.
    static std::uint32_t M_IDM_View_Default;
    // The command id of the language in use (M_IDM_View_Default for the built-in texts).
    static std::uint32_t m_uLang;
    // The highest command id List has handed out.
    static std::uint32_t m_uMax;
    // The language font, or null. Owned; deleted by Destroy.
    static QFont* m_hFont;
    // Path of the language file in use (UTF-8); empty (first byte 0) means none.
    static char m_tzFileName[260];
    // The shared result buffer of TranslateText, TranslateTextEx, TranslateString and
    // GetDescription: valid until the next of these calls. Callers copy the text.
    static char m_tzText[1024];

    // Chooses the language file at start; `module` holds the string and menu resources (not owned,
    // must outlive the service). Returns the LANGID put in use, or 0 when no language file is used.
    static std::uint16_t Initialize(const platform::resources::ResourceModule* module, std::uint32_t first_id);
    // Appends one command per usable language file to `menu`; returns m_uLang.
    static std::uint32_t List(QWidget* menu);
    // Puts a language in use: with a menu, the language of command `id` (ids at or below the first
    // language command or above m_uMax mean the built-in texts); with a null menu, `id` is a LANGID.
    // Writes [Main] Language and builds the language font.
    static void Set(QWidget* menu, std::uint32_t id);
    // The status-bar prompt of language command `id`, in m_tzText.
    static const char* GetDescription(QWidget* menu, std::uint32_t id);

    // [Text] value of `key` in m_tzText, or `def` itself (may be null) when there is none.
    static const char* TranslateText(const char* key, const char* def);
    // As TranslateText; in a found value '~' becomes a line feed and '`' ends the text.
    static const char* TranslateTextEx(const char* key, const char* def);
    // [String] value of `id`, else the string resource of the module; null when neither exists.
    static const char* TranslateString(std::uint32_t id);

    // Menu by resource id or name: with a language file the item texts come from the menu's
    // section; without one they are reset from the menu resource, in the built-in language.
    static void TranslateMenu(QWidget* menu, std::uint32_t id);
    static void TranslateMenu(QWidget* menu, const char* name);
    // Dialog (or one control) by dialog id or name: window texts of the widget and its descendants
    // from the dialog's section, keyed by control id, and the language font; a caption, static
    // text, button or group box without an entry (or without a file) in the built-in language.
    static void TranslateDialog(QWidget* dialog, std::uint32_t id);
    static void TranslateDialog(QWidget* dialog, const char* name);

    // A text translated through section "00000" ("\n", "\r" escapes resolved); without a
    // translation the text in the built-in language.
    [[nodiscard]] static std::string TranslateTab_s(std::string_view text);
    // In place in the caller's buffer of `size` bytes: a translation longer than the buffer is cut
    // at a character boundary. A null buffer is left alone.
    static void TranslateTab(char* buffer, std::size_t size);
    template <std::size_t N> static void TranslateTab(char (&buffer)[N]) { TranslateTab(buffer, N); }

    // Window-enumeration step: replaces the window's text by its section "00000" value, if any.
    static int Translatecolordialog(QWidget* window, long ignored);
    // Loads bitmap resource 427 and drops it again; no lasting effect.
    static void TranslateTiTle(const char* ignored, QPaintDevice* device);

    static int Get_tzFileName(int index);
    static int Get_tzText(int index);
    // Deletes the language font.
    static void Destroy();

    // String-returning forms (no shared buffer).
    static std::string TranslateText_s(std::string_view key, std::string_view def);
    static std::string TranslateTextEx_s(std::string_view key, std::string_view def);
    static std::optional<std::string> TranslateString_s(std::uint32_t id);
    static std::string GetDescription_s(QWidget* menu, std::uint32_t id);

    // The built-in language: where a text has no translation in the language file (or there is
    // none), a built-in text shows in it, 0x804 (Chinese) or 0x409 (English), as the program's
    // menus choose; 0 (the start) shows the built-in texts as they are.
    static void SetBuiltinLanguage(std::uint16_t langid);
    static std::uint16_t BuiltinLanguage() { return m_wBuiltinLanguage; }
    // A built-in text in the built-in language: its counterpart, else the text itself.
    [[nodiscard]] static std::string BuiltinText(std::string_view text);

    // True while a language file is in use.
    static bool HasLanguageFile() { return m_tzFileName[0] != 0; }
    // The module given to Initialize (the program's string and menu resources), or null.
    static const platform::resources::ResourceModule* GetModule() { return m_hInstance; }

private:
    static const platform::resources::ResourceModule* m_hInstance;
    static std::uint16_t m_wBuiltinLanguage;
    static bool SetMenuString(QWidget* menu, int item, const std::string& text, bool by_position);
    static void UpdateMenuFromLanguage(QWidget* menu, const std::string& section, const std::string& parent_key);
    static void UpdateMenuFromResource(QWidget* menu, const platform::resources::ResourceModule* module,
                                       const std::string& name_or_id, bool is_id, std::uint32_t id);
    static int UpdateDialogFromLanguage(QWidget* window, const std::string& section);
    static void TranslateMenuSection(QWidget* menu, const std::string& section, bool is_id, std::uint32_t id);
    static void TranslateDialogSection(QWidget* dialog, const std::string& section);
};

} // namespace zelfeed
