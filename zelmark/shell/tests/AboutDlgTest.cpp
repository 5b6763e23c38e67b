/*
 * Checks the texts of the about box and the colour dialog, first as built in and then with a
 * language file in use. CLanguage keeps its state in statics shared by all tests, so AboutLanguage
 * sets it up from files in a temporary home and resets it when the test ends. A dialog's texts are
 * compared after OnInitDialog has filled its controls.
 */
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/shell/CAboutDlg.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/CZelColorDialog.h"

#include "platform/resources/DialogBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zelmark;
namespace res = platform::resources;

namespace {

// Puts a language file in use for the lifetime of the object.
class AboutLanguage {
public:
    explicit AboutLanguage(const std::string& lng) {
        // Both files have to exist before Initialize runs. The number 1033 in the settings matches
        // the one inside the language file, and getting it back shows that the language was taken
        // up.
        testsupport::write_file(home_ / "zelmark.ini", "[Main]\nLanguage=1033\n");
        testsupport::write_file(home_ / "Test.lng", lng);
        ok = zelfeed::CLanguage::Initialize(&zelmark_resources(), 30058) == 1033;
    }
    ~AboutLanguage() {
        // Puts the shared state back for the tests that follow. Members are destroyed after this
        // body, so the temporary home still exists during these calls.
        zelfeed::CLanguage::m_tzFileName[0] = 0;
        zelfeed::CLanguage::Destroy();
        zelfeed::CLanguage::Initialize(nullptr, 30058);
    }
    bool ok = false;

private:
    testsupport::TempHome home_;
};

std::string about_text(QWidget* dlg, int id) { return res::window_text(res::find_control(dlg, id)); }

} // namespace

TEST(CAboutDlg, TextsByLanguage) {
    struct Case {
        std::uint32_t language;
        const char* word;
        const char* version;
    };
    // Language 0 is expected to give the same texts as English, 0x409.
    for (Case c : {Case{0x804, "Chinese ", "Zelmark 1.6 All versions"}, Case{0x409, "English ", "Zelmark 1.6 Version"},
                   Case{0, "English ", "Zelmark 1.6 Version"}}) {
        CAboutDlg dlg;
        dlg.set_language(c.language);
        EXPECT_EQ(dlg.m_strInfo, std::string(c.word) + " \r\nStandard Edition \r\n1.26 \r\n150 \r\n20 \r\n0000 ");
        EXPECT_EQ(dlg.m_strVersion, c.version);
        EXPECT_EQ(dlg.m_strRights, "All versions");
        ASSERT_TRUE(dlg.OnInitDialog());
        EXPECT_EQ(about_text(&dlg, CAboutDlg::IDC_VERSION), c.version);
        EXPECT_EQ(about_text(&dlg, CAboutDlg::IDC_RIGHTS), "All versions");
        // The edit control hands its lines back separated by a bare "\n", so the "\r" of m_strInfo
        // is missing here.
        EXPECT_EQ(res::control<QPlainTextEdit>(&dlg, CAboutDlg::IDC_INFO)->toPlainText().toStdString(),
                  std::string(c.word) + " \nStandard Edition \n1.26 \n150 \n20 \n0000 ");
        // Both words are 8 characters long with their trailing blank, so one length serves all the
        // cases.
        EXPECT_EQ(dlg.m_strInfo.substr(0, 8), c.word); // unchanged by the exchange
    }
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "About Zelmark");
    EXPECT_TRUE(dynamic_cast<CMyButton*>(res::find_control(&dlg, 1)));
    // The dialog is not shown in this test, so isVisible() would be false for every child;
    // isVisibleTo tells whether the control itself is hidden.
    EXPECT_FALSE(res::find_control(&dlg, CAboutDlg::IDC_ANCHOR)->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.anchor(), res::find_control(&dlg, CAboutDlg::IDC_ANCHOR)->geometry().topLeft());
}

TEST(CAboutDlg, OpenRunsTheBoxModally) {
    // The recorder has to exist before the box is opened, as it notes the dialog's name.
    testsupport::RecordingMessages messages;
    CAboutDlg::open(nullptr, 0x804);
    EXPECT_EQ(messages.dialogs, (std::vector<std::string>{"CAboutDlg"}));
}

TEST(CAboutDlg, LanguageFileTranslatesTextsAndContactLines) {
    EXPECT_EQ(CAboutDlg::contact_lines().size(), 5u);
    EXPECT_EQ(CAboutDlg::contact_lines()[3], "E-mail: support@zelmark.example");
    // Two kinds of key are used: section [100] goes by number, with 0 for the caption and 1448 for
    // the rights text, while [00000] goes by the built-in text itself.
    AboutLanguage lng("[Language]\nLanguage=1033\n[100]\n0=Über Zelmark\n1448=Alle Rechte\n"
                      "[00000]\nE-mail: support@zelmark.example=E-Post: support@zelmark.example\n");
    ASSERT_TRUE(lng.ok);
    CAboutDlg dlg;
    dlg.set_language(0x409);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Über Zelmark");
    EXPECT_EQ(about_text(&dlg, CAboutDlg::IDC_RIGHTS), "Alle Rechte");
    EXPECT_EQ(CAboutDlg::contact_lines()[3], "E-Post: support@zelmark.example");
}

TEST(CZelColorDialog, TranslatesCaptionAndTexts) {
    AboutLanguage lng("[Language]\nLanguage=1033\n[00000]\nColor=Farbe\n&Red:=&Rot:\n");
    ASSERT_TRUE(lng.ok);
    CZelColorDialog dlg(platform::RGB(10, 20, 30));
    EXPECT_EQ(dlg.GetColor(), platform::RGB(10, 20, 30));
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Farbe");
    bool red = false;
    // Looks through every label for the translated text, so the test needs no control id. The "&"
    // belongs to the key and the translation alike.
    for (QLabel* l : dlg.findChildren<QLabel*>()) red |= l->text() == "&Rot:";
    EXPECT_TRUE(red);
}
