#include "zelfeed/translation/CLanguage.h"

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "platform/resources/ResourceCompiler.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <cstring>
#include <gtest/gtest.h>

using zelfeed::CLanguage;
namespace res = platform::resources;

namespace {

const char* kScript = R"(
STRINGTABLE
BEGIN
    7       "seven"
    30059   "Built-in texts"
END

229 DIALOG 0, 0, 200, 100
CAPTION "Caption"
FONT 9, "DejaVu Sans"
BEGIN
    LTEXT "first", 1536, 5, 5, 100, 20
    LTEXT "second", 1537, 5, 30, 100, 20
    LTEXT "third", 1538, 5, 60, 100, 20
END

300 MENU
BEGIN
    POPUP "File"
    BEGIN
        MENUITEM SEPARATOR
        POPUP "Inner"
        BEGIN
            MENUITEM "Cmd", 101
        END
        MENUITEM "Other", 102
    END
    POPUP "Edit"
    BEGIN
        MENUITEM "Undo", 103
    END
END

301 MENUEX
BEGIN
    POPUP "Tools", 200
    BEGIN
        MENUITEM "Options", 201
    END
    MENUITEM "About", 202
END
)";

std::string texts_of(QWidget* menu) {
    std::string s;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            s += "-;";
            continue;
        }
        s += a->text().toStdString();
        if (a->menu()) s += "(" + texts_of(a->menu()) + ")";
        s += ";";
    }
    return s;
}

class CLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing the ini first keeps the fresh program folder from being seeded.
        write("zelmark.ini", "[Main]\nLanguage=0\n");
        res::ResourceCompiler rc;
        module = res::ResourceModule::from_bytes(rc.compile(kScript, "."));
        ASSERT_TRUE(module);
        reset();
    }
    void TearDown() override {
        // The service must not keep this test's module.
        CLanguage::m_tzFileName[0] = 0;
        CLanguage::Destroy();
        CLanguage::Initialize(nullptr, 30058);
    }
    void reset() {
        CLanguage::m_tzFileName[0] = 0;
        CLanguage::Destroy();
        CLanguage::Initialize(module.get(), 30058);
    }
    void write(const std::string& name, const std::string& text) { testsupport::write_file(home / name, text); }
    // Puts "Test.lng" in use through Initialize.
    void use_language(const std::string& text) {
        write("Test.lng", text);
        write("zelmark.ini", "[Main]\nLanguage=1033\n");
        ASSERT_EQ(CLanguage::Initialize(module.get(), 30058), 1033);
        ASSERT_NE(CLanguage::Get_tzFileName(0), 0);
    }
    int main_language() {
        return platform::profile::GetPrivateProfileInt("Main", "Language", -1, (home / "zelmark.ini").string());
    }

    testsupport::TempHome home;
    std::unique_ptr<res::ResourceModule> module;
};

} // namespace

TEST_F(CLanguageTest, WithoutLanguageFileEverythingStaysBuiltIn) {
    write("French.lng", "[Language]\nLanguage=1036\n[Text]\nk=v\n[00000]\nHello=Bonjour\n");
    EXPECT_EQ(CLanguage::Initialize(module.get(), 30058), 0); // [Main] Language=0
    EXPECT_EQ(CLanguage::Get_tzFileName(0), 0);
    EXPECT_STREQ(CLanguage::TranslateText("k", "def"), "def");
    EXPECT_EQ(CLanguage::TranslateText("k", nullptr), nullptr);
    EXPECT_EQ(CLanguage::TranslateTab_s("Hello"), "Hello");
    char buffer[100] = "Hello";
    CLanguage::TranslateTab(buffer);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_STREQ(CLanguage::TranslateString(7), "seven"); // the module's string resource
    EXPECT_EQ(CLanguage::TranslateString(8), nullptr);
    EXPECT_EQ(CLanguage::m_uLang, 30058u);
}

TEST_F(CLanguageTest, TextLookupsAndEscapes) {
    use_language("[Text]\nplain=a~b`c\nempty=\nlong=" + std::string(2000, 'x') +
                 "\n[String]\n7=sept\n[00000]\nHello=Bon\\njour\\rX\nWide=\xC3\xA9\xC3\xA9\xC3\xA9\n");
    struct Case {
        const char* key;
        const char* def;
        const char* text;
        const char* text_ex;
    };
    for (const Case& c :
         {Case{"plain", "d", "a~b`c", "a\nb"}, Case{"PLAIN", "d", "a~b`c", "a\nb"}, // keys compare without case
          Case{"empty", "d", "d", "d"}, Case{"missing", "d", "d", "d"}}) {
        EXPECT_STREQ(CLanguage::TranslateText(c.key, c.def), c.text) << c.key;
        EXPECT_STREQ(CLanguage::TranslateTextEx(c.key, c.def), c.text_ex) << c.key;
        EXPECT_EQ(CLanguage::TranslateText_s(c.key, c.def), c.text) << c.key;
        EXPECT_EQ(CLanguage::TranslateTextEx_s(c.key, c.def), c.text_ex) << c.key;
    }
    // A found text lives in the shared buffer; a long value is cut to 1,023 characters.
    const char* t = CLanguage::TranslateText("long", "d");
    EXPECT_EQ(t, CLanguage::m_tzText);
    EXPECT_EQ(std::strlen(t), 1023u);
    EXPECT_EQ(CLanguage::Get_tzText(0), 'x');

    EXPECT_STREQ(CLanguage::TranslateString(7), "sept");
    EXPECT_STREQ(CLanguage::TranslateString(30059), "Built-in texts");
    EXPECT_EQ(CLanguage::TranslateString(9), nullptr);
    EXPECT_EQ(CLanguage::TranslateString_s(9), std::nullopt);

    EXPECT_EQ(CLanguage::TranslateTab_s("Hello"), "Bon\njour\rX");
    EXPECT_EQ(CLanguage::TranslateTab_s("Unknown"), "Unknown");
    char big[500] = "Hello";
    CLanguage::TranslateTab(big);
    EXPECT_STREQ(big, "Bon\njour\rX");
    // The caller's buffer is never overrun: the translation is cut at a character boundary.
    char small[6] = "Wide";
    CLanguage::TranslateTab(small);
    EXPECT_STREQ(small, "\xC3\xA9\xC3\xA9");
    char none[8] = "Unknown";
    CLanguage::TranslateTab(none);
    EXPECT_STREQ(none, "Unknown");
    CLanguage::TranslateTab(nullptr, 10); // no effect, no crash
}

TEST_F(CLanguageTest, LanguageFileFromTheWindowsProgramIsReadAsGb18030) {
    use_language("[00000]\nHello=\xC4\xE3\xBA\xC3\n");
    EXPECT_EQ(CLanguage::TranslateTab_s("Hello"), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

TEST_F(CLanguageTest, InitializeChoosesTheFirstFileAndWritesTheLanguage) {
    write("b.lng", "[Language]\nLanguage=2052\n");
    write("A.lng", "[Language]\nLanguage=1031\n");
    // [Main] Language absent: the user's default language is the switch, whatever the files hold.
    write("zelmark.ini", "[Other]\nx=1\n");
    const char* old = std::getenv("LC_ALL");
    std::string saved = old ? old : "";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(CLanguage::Initialize(module.get(), 30058), 1036);
    if (old) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
    EXPECT_EQ(std::string(CLanguage::m_tzFileName), (home / "A.lng").string());
    EXPECT_EQ(main_language(), 1036);

    // No language file at all: 0 and built-in texts.
    std::filesystem::remove(home / "A.lng");
    std::filesystem::remove(home / "b.lng");
    CLanguage::m_tzFileName[0] = 0;
    write("zelmark.ini", "[Main]\nLanguage=2052\n");
    EXPECT_EQ(CLanguage::Initialize(module.get(), 30058), 0);
    EXPECT_EQ(CLanguage::Get_tzFileName(0), 0);
}

TEST_F(CLanguageTest, ListAppendsAtMostFiftyLanguages) {
    write("A_zero.lng", "[Language]\nLanguage=0\n"); // not offered
    for (int i = 0; i < 60; ++i) {
        const std::string name = (i < 10 ? "L0" : "L") + std::to_string(i) + ".lng";
        write(name, "[Language]\nLanguage=" + std::to_string(2000 + i) + "\n");
    }
    write("zelmark.ini", "[Main]\nLanguage=2005\n");
    QMenu menu;
    EXPECT_EQ(CLanguage::List(&menu), 30064u);
    auto acts = menu.actions();
    ASSERT_EQ(acts.size(), 51);
    EXPECT_TRUE(acts[0]->isSeparator());
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(res::command_id(acts[i]), 30058u + unsigned(i));
        char name[8];
        std::snprintf(name, sizeof name, "L%02d", i - 1);
        EXPECT_EQ(acts[i]->text().toStdString(), name);
    }
    EXPECT_EQ(CLanguage::m_uMax, 30108u);
    // Listing again adds nothing: the limit is reached.
    EXPECT_EQ(CLanguage::List(&menu), 30064u);
    EXPECT_EQ(menu.actions().size(), 51);
}

TEST_F(CLanguageTest, SetSwitchesLanguagesAndBuildsTheFont) {
    write("German.lng", "[Language]\nLanguage=1031\nFontName=DejaVu Sans\nFontSize=9\nDescription=Deutsch\n");
    write("Plain.lng", "[Language]\nLanguage=1036\nFontName=DejaVu Serif\n[Text]\nk=v\n");
    write("zelmark.ini", "[Main]\nLanguage=0\n");
    QMenu menu;
    CLanguage::List(&menu);
    ASSERT_EQ(CLanguage::m_uMax, 30060u);

    CLanguage::Set(&menu, 30059);
    EXPECT_EQ(std::string(CLanguage::m_tzFileName), (home / "German.lng").string());
    EXPECT_EQ(CLanguage::m_uLang, 30059u);
    EXPECT_EQ(main_language(), 1031);
    ASSERT_TRUE(CLanguage::m_hFont);
    EXPECT_EQ(CLanguage::m_hFont->family(), "DejaVu Sans");
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchY() == 96) {
        EXPECT_EQ(CLanguage::m_hFont->pixelSize(), 12); // -MulDiv(9, 96, 72)
    } else {
        ADD_FAILURE() << "the test screen is not 96 dpi";
    }
    EXPECT_STREQ(CLanguage::GetDescription(&menu, 30059), "Deutsch");
    // Without a Description: string resource 30059 of the module.
    EXPECT_STREQ(CLanguage::GetDescription(&menu, 30060), "Built-in texts");
    EXPECT_EQ(CLanguage::GetDescription_s(&menu, 30060), "Built-in texts");

    CLanguage::Set(&menu, 30060); // FontName without FontSize: default height
    ASSERT_TRUE(CLanguage::m_hFont);
    EXPECT_EQ(CLanguage::m_hFont->pixelSize(), -1);
    EXPECT_STREQ(CLanguage::TranslateText("k", "d"), "v");

    for (std::uint32_t builtin : {30058u, 30061u}) {
        CLanguage::Set(&menu, 30060);
        CLanguage::Set(&menu, builtin);
        EXPECT_EQ(CLanguage::Get_tzFileName(0), 0);
        EXPECT_EQ(CLanguage::m_uLang, 30058u);
        EXPECT_EQ(main_language(), 0);
        EXPECT_EQ(CLanguage::m_hFont, nullptr);
        EXPECT_STREQ(CLanguage::TranslateText("k", "d"), "d");
    }
    // A null menu stores the LANGID as given and keeps the file.
    CLanguage::Set(nullptr, 2052);
    EXPECT_EQ(main_language(), 2052);
}

TEST_F(CLanguageTest, ListedFileWithAnUpperCaseExtensionCanBePutInUse) {
    write("German.LNG", "[Language]\nLanguage=1031\nDescription=Deutsch\n[Text]\nk=v\n");
    QMenu menu;
    CLanguage::List(&menu);
    ASSERT_EQ(CLanguage::m_uMax, 30059u);
    EXPECT_EQ(res::find_command(&menu, 30059)->text().toStdString(), "German");
    EXPECT_STREQ(CLanguage::GetDescription(&menu, 30059), "Deutsch");
    CLanguage::Set(&menu, 30059);
    EXPECT_EQ(std::string(CLanguage::m_tzFileName), (home / "German.LNG").string());
    EXPECT_EQ(main_language(), 1031);
    EXPECT_STREQ(CLanguage::TranslateText("k", "d"), "v");
}

TEST_F(CLanguageTest, GetDescriptionIsEmptyWithoutDescriptionOrString) {
    res::ResourceCompiler rc;
    auto bare = res::ResourceModule::from_bytes(rc.compile("1 MENU\nBEGIN\n MENUITEM \"x\", 5\nEND\n", "."));
    write("X.lng", "[Language]\nLanguage=1031\n");
    CLanguage::Initialize(bare.get(), 30058);
    QMenu menu;
    CLanguage::List(&menu);
    std::strcpy(CLanguage::m_tzText, "stale");
    EXPECT_STREQ(CLanguage::GetDescription(&menu, 30059), "");
}

TEST_F(CLanguageTest, DialogWalkByControlId) {
    QDialog dlg;
    ASSERT_TRUE(res::DialogBuilder::build(&dlg, *module, 229));
    // Without a language file nothing changes.
    CLanguage::TranslateDialog(&dlg, 229);
    EXPECT_EQ(dlg.windowTitle(), "Caption");

    use_language("[Language]\nFontName=DejaVu Serif\nFontSize=12\n"
                 "[229]\n0=Titre\n1536=Line1\\nLine2\n1537=A\\nB\\rC\n1538=\n"
                 "[Named]\n1536=By name\n");
    CLanguage::Set(nullptr, 1033); // builds the language font
    ASSERT_TRUE(CLanguage::m_hFont);
    CLanguage::TranslateDialog(&dlg, 229);
    EXPECT_EQ(dlg.windowTitle(), "Titre");
    EXPECT_EQ(res::control<QLabel>(&dlg, 1536)->text().toStdString(), "  Line1\r\nLine2");
    EXPECT_EQ(res::control<QLabel>(&dlg, 1537)->text().toStdString(), "A\nB\rC");
    EXPECT_EQ(res::control<QLabel>(&dlg, 1538)->text().toStdString(), "third"); // empty value
    EXPECT_EQ(res::control<QLabel>(&dlg, 1538)->font().family(), "DejaVu Serif");

    CLanguage::TranslateDialog(&dlg, "Named");
    EXPECT_EQ(res::control<QLabel>(&dlg, 1536)->text().toStdString(), "By name");

    // One control passed alone is looked up by its own id.
    auto* label = res::control<QLabel>(&dlg, 1537);
    label->setText("reset");
    CLanguage::TranslateDialog(label, 229);
    EXPECT_EQ(label->text().toStdString(), "A\nB\rC");
}

TEST_F(CLanguageTest, MenuWalkByPopupKeysAndResetFromResource) {
    for (std::uint32_t id : {300u, 301u}) {
        QMenu menu;
        ASSERT_TRUE(res::MenuBuilder::build(&menu, *module, id));
        const std::string built = texts_of(&menu);
        for (QAction* a : menu.actions()) {
            a->setText("changed");
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (!b->isSeparator()) b->setText("changed");
        }
        res::find_command(&menu, id == 300 ? 101 : 201)->setText("changed");
        ASSERT_NE(texts_of(&menu), built);
        CLanguage::TranslateMenu(&menu, id); // no language file: texts from the resource
        EXPECT_EQ(texts_of(&menu), built) << id;
    }

    use_language("[300]\n|0=Fichier\n|0|1=Interieur\n101=Commande\n|1=Edition\n103=Annuler\n|0|0=never\n"
                 "[301]\n|0=Outils\n201=Options...\n");
    QMenu menu;
    ASSERT_TRUE(res::MenuBuilder::build(&menu, *module, 300));
    CLanguage::TranslateMenu(&menu, 300);
    EXPECT_EQ(texts_of(&menu), "Fichier(-;Interieur(Commande;);Other;);Edition(Annuler;);");
    QMenu ex;
    ASSERT_TRUE(res::MenuBuilder::build(&ex, *module, 301));
    CLanguage::TranslateMenu(&ex, "301");
    EXPECT_EQ(texts_of(&ex), "Outils(Options...;);About;");
}

TEST_F(CLanguageTest, ColourDialogStepTranslatesThroughSection00000) {
    QWidget colour_dialog;
    QLabel label("Red", &colour_dialog);
    QLabel other("Blue", &colour_dialog);
    EXPECT_EQ(CLanguage::Translatecolordialog(&label, 0), 1);
    EXPECT_EQ(label.text(), "Red");
    use_language("[00000]\nRed=Rouge\\n\n");
    EXPECT_EQ(CLanguage::Translatecolordialog(&label, 0), 1);
    EXPECT_EQ(label.text(), "Rouge\\n"); // set untouched
    EXPECT_EQ(CLanguage::Translatecolordialog(&other, 0), 1);
    EXPECT_EQ(other.text(), "Blue");
}

TEST_F(CLanguageTest, BuiltinTextsFollowTheBuiltinLanguageWhereTheFileHasNoEntry) {
    struct Restore {
        ~Restore() { CLanguage::SetBuiltinLanguage(0); }
    } restore;
    auto module_of = [](const std::string& script) {
        res::ResourceCompiler rc;
        return res::ResourceModule::from_bytes(rc.compile(script, "."));
    };
    auto dialogs = module_of("400 DIALOG 0, 0, 200, 100\nCAPTION \"页面设置\"\nFONT 9, \"DejaVu Sans\"\nBEGIN\n"
                             "    LTEXT \"最小(&M):\", 1, 5, 5, 60, 10\n    EDITTEXT 2, 70, 5, 60, 12\n"
                             "    PUSHBUTTON \"删除(&D)\", 3, 5, 30, 60, 14\nEND\n"
                             "500 MENU\nBEGIN\n  POPUP \"TREE\"\n  BEGIN\n    MENUITEM \"Rename\", 10\n  END\nEND\n");
    ASSERT_TRUE(dialogs);
    auto dialog_texts = [&] {
        QDialog d;
        EXPECT_TRUE(res::DialogBuilder::build(&d, *dialogs, 400));
        res::control<QLineEdit>(&d, 2)->setText(QString::fromUtf8("空"));
        CLanguage::TranslateDialog(&d, 400);
        std::string out = d.windowTitle().toStdString();
        for (int id : {1, 2, 3}) out += "|" + res::window_text(res::find_control(&d, id));
        return out;
    };

    // As built in until the program chooses a language.
    EXPECT_EQ(CLanguage::TranslateTab_s("页面设置"), "页面设置");
    EXPECT_EQ(dialog_texts(), "页面设置|最小(&M):|空|删除(&D)");

    // English: the Chinese texts of dialogs and messages in English; data in edits stays.
    CLanguage::SetBuiltinLanguage(0x409);
    EXPECT_EQ(CLanguage::TranslateTab_s("页面设置"), "Page Setup");
    EXPECT_EQ(CLanguage::TranslateTab_s("Barcode"), "Barcode");
    EXPECT_EQ(CLanguage::TranslateTab_s("无此文本"), "无此文本");
    EXPECT_EQ(dialog_texts(), "Page Setup|&Min:|空|&Delete");
    char buffer[100] = "（默认）";
    CLanguage::TranslateTab(buffer);
    EXPECT_STREQ(buffer, "(Default)");

    // Chinese: the English texts of the tool box in Chinese, its menus too.
    CLanguage::SetBuiltinLanguage(0x804);
    EXPECT_EQ(CLanguage::TranslateTab_s("Standard barcode"), "标准条码");
    EXPECT_EQ(CLanguage::TranslateTab_s("页面设置"), "页面设置");
    QMenu menu;
    ASSERT_TRUE(res::MenuBuilder::build(&menu, *dialogs, 500));
    CLanguage::TranslateMenu(&menu, 500);
    EXPECT_EQ(texts_of(&menu), "TREE(重命名;);");

    // A language file's own entry comes first.
    use_language("[Language]\nLanguage=1033\n[00000]\nStandard barcode=Symbologies\n");
    EXPECT_EQ(CLanguage::TranslateTab_s("Standard barcode"), "Symbologies");
    EXPECT_EQ(CLanguage::TranslateTab_s("Barcode"), "条码");
}
