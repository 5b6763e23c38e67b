// Language files: the input is a ".lng" file of the program's folder, put in use; the texts,
// strings, messages, menus and dialogs are translated through it and its font is made.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelfeed/translation/ZelfeedResources.h"
#include "zelfeed/translation/resource.h"

using zelfeed::CLanguage;

namespace {

// A menu bar of two levels whose commands carry ids 1 to 6.
void build_menu(QMenu& menu) {
    QMenu* sub = menu.addMenu("Sub");
    for (unsigned id = 1; id <= 6; ++id) {
        QAction* a = (id % 2 ? &menu : sub)->addAction(QString("Item %1").arg(id));
        platform::resources::set_command_id(a, id);
    }
    menu.addSeparator();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = platform::paths::program_folder() / "Fuzz.lng";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    CLanguage::Initialize(&zelfeed::zelfeed_resources(), 30058);
    std::strncpy(CLanguage::m_tzFileName, file.c_str(), sizeof CLanguage::m_tzFileName - 1);
    const std::string path = file.string();

    // Texts by the keys the file has, and by a few it may not have.
    for (const char* section : {"Text", "00000", "String"}) {
        std::vector<std::string> keys = platform::profile::GetPrivateProfileKeys(section, path);
        keys.resize(std::min<std::size_t>(keys.size(), 6));
        keys.push_back("Missing");
        for (const std::string& k : keys) {
            CLanguage::TranslateText(k.c_str(), "default");
            CLanguage::TranslateTextEx(k.c_str(), "default");
            CLanguage::TranslateText_s(k, "default");
            CLanguage::TranslateTextEx_s(k, "default");
            (void)CLanguage::TranslateTab_s(k);
            char small[8] = {};
            std::strncpy(small, k.c_str(), sizeof small - 1);
            CLanguage::TranslateTab(small);
            char large[600] = {};
            std::strncpy(large, k.c_str(), sizeof large - 1);
            CLanguage::TranslateTab(large);
            char* end = nullptr;
            const unsigned long id = std::strtoul(k.c_str(), &end, 10);
            CLanguage::TranslateString(static_cast<std::uint32_t>(id));
            CLanguage::TranslateString_s(static_cast<std::uint32_t>(id));
        }
    }

    QMenu menu;
    build_menu(menu);
    CLanguage::TranslateMenu(&menu, 100u);
    CLanguage::TranslateMenu(&menu, "Menu");
    CLanguage::List(&menu);
    CLanguage::GetDescription(&menu, CLanguage::m_uMax);
    CLanguage::Set(&menu, CLanguage::m_uMax); // the file by its menu entry: language font included

    QDialog dialog;
    platform::resources::DialogBuilder::build(&dialog, zelfeed::zelfeed_resources(), IDD_ERROR_DLG);
    CLanguage::TranslateDialog(&dialog, static_cast<std::uint32_t>(IDD_ERROR_DLG));
    CLanguage::TranslateDialog(&dialog, "Dialog");
    CLanguage::Translatecolordialog(&dialog, 0);

    CLanguage::Set(nullptr, 0);
    CLanguage::m_tzFileName[0] = 0;
    CLanguage::Destroy();
    return 0;
}
