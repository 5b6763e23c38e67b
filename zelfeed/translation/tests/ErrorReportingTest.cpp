/*
 * Checks how errors reach the user: the plain message box of CGlobal::show_error, the guard
 * wrapper that turns exceptions into such boxes, and the two error dialogs built from their
 * templates. The fixture gives each test a temporary home with its own ini file and a recorder
 * that collects boxes and dialogs, so nothing waits for a user. A test selects its language first,
 * triggers the error, then reads the recorded texts or the dialog's controls. The chosen language
 * lives in static members of CLanguage, so it has to be set and reset around each test.
 */
#include "zelfeed/translation/CErrorDlg.h"
#include "zelfeed/translation/CErrorInfoDlg.h"
#include "zelfeed/translation/CGlobal.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelfeed/translation/resource.h"

#include "platform/resources/DialogBuilder.h"
#include "tests/common/DialogChecks.h"
#include "tests/common/TestSupport.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using zelfeed::CGlobal;
using zelfeed::CLanguage;
namespace res = platform::resources;

namespace {

class ErrorReportingTest : public ::testing::Test {
protected:
    // The ini file must exist before Initialize runs, and the static language file name is emptied
    // first so that a name set earlier cannot carry over into this test.
    void SetUp() override {
        testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=0\n");
        CLanguage::m_tzFileName[0] = 0;
        CLanguage::Initialize(nullptr, 30058);
    }
    void TearDown() override { CLanguage::m_tzFileName[0] = 0; }
    // Both files are written before Initialize is called. The ASSERT leaves only this helper when
    // it fails, not the calling test, which then goes on and fails on its own text checks.
    void use_language(const std::string& text) {
        testsupport::write_file(home / "Test.lng", text);
        testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=1033\n");
        ASSERT_EQ(CLanguage::Initialize(nullptr, 30058), 1033);
    }
    testsupport::TempHome home;
    testsupport::RecordingMessages rec;
};

std::string text_of(QWidget* w) { return res::window_text(w); }

} // namespace

// A code with its top three bits set gives a caption number chosen by its high byte and a text
// showing its low 16 bits: 0xE80005A1 gives 003 and 0X000005A1, while 0xE2010005 gives 000 and
// 0X00000005, the 01 in the middle being dropped. 0xEFFFFFFF shows the location text instead,
// without a 0X prefix.
TEST_F(ErrorReportingTest, ErrorBoxTexts) {
    struct Case {
        std::uint32_t code;
        const char* location;
        const char* caption;
        const char* text;
    };
    for (const Case& c : {
             Case{0xE80005A1u, "", "internal error : 003", "the error code : 0X000005A1"},
             Case{0xE1000014u, "", "internal error : 000", "the error code : 0X00000014"},
             Case{0xE800058Cu, "", "internal error : 003", "the error code : 0X0000058C"},
             Case{0xE2010005u, "", "internal error : 000", "the error code : 0X00000005"},
             Case{0xE4000001u, "", "internal error : 001", "the error code : 0X00000001"},
             Case{0xEFFFFFFFu, "00000365", "internal error : 000", "the error code : 00000365"},
             Case{0x0000FFFEu, "", " : ", "the error code : "}, // bit 29 clear, no system message
         }) {
        // The recorder is shared by all cases, so it is emptied each time; the size check then
        // proves one box per call and makes index 0 safe to read.
        rec.messages.clear();
        CGlobal::show_error(c.code, c.location);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].caption, c.caption) << std::hex << c.code;
        EXPECT_EQ(rec.messages[0].text, c.text) << std::hex << c.code;
        EXPECT_EQ(rec.messages[0].flags, 0u); // OK, no icon
    }
    // A system error number is captioned with its message text.
    rec.messages.clear();
    CGlobal::show_error(2, "");
    ASSERT_EQ(rec.messages.size(), 1u);
    // The wording comes from the system, so only its presence is checked: more than the three
    // characters of " : " means that some message follows.
    EXPECT_GT(rec.messages[0].caption.size(), 3u);
    EXPECT_EQ(rec.messages[0].caption.substr(0, 3), " : ");
    EXPECT_EQ(rec.messages[0].text, "the error code : ");
}

// An ordinary exception carries no code, so the box shows guard's own number as eight hex digits
// (0x373 becomes 00000373). A thrown code wins over that number: 0x361 appears nowhere and
// 0xE800056B is shown as show_error would show it. The fourth call finishes normally, returns true
// and adds no box, hence three messages.
TEST_F(ErrorReportingTest, GuardShowsCodesAndStrayExceptions) {
    EXPECT_FALSE(CGlobal::guard(0x373, [] { throw std::runtime_error("x"); }));
    EXPECT_FALSE(CGlobal::guard(0x36a, [] { throw std::bad_alloc(); }));
    EXPECT_FALSE(CGlobal::guard(0x361, [] { platform::throw_code(0xE800056Bu); }));
    EXPECT_TRUE(CGlobal::guard(0x362, [] {}));
    ASSERT_EQ(rec.messages.size(), 3u);
    EXPECT_EQ(rec.messages[0].text, "the error code : 00000373");
    EXPECT_EQ(rec.messages[1].text, "the error code : 0000036a"); // letters stay lower case
    EXPECT_EQ(rec.messages[2].text, "the error code : 0X0000056B");
    EXPECT_EQ(rec.messages[2].caption, "internal error : 003");
}

// Only the words are looked up in the language file; the separator and the numbers stay as they
// are in the untranslated box.
TEST_F(ErrorReportingTest, ErrorBoxWordsAreTranslated) {
    use_language("[00000]\nthe error code=Fehlercode\ninternal error=Interner Fehler\n");
    CGlobal::show_error(0xE80005A1u, "");
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].caption, "Interner Fehler : 003");
    EXPECT_EQ(rec.messages[0].text, "Fehlercode : 0X000005A1");
}

// Follows one dialog from construction through its recorded run to a real drawing and a click on
// Cancel. DoModal comes first, and the later checks read the controls it leaves behind.
TEST_F(ErrorReportingTest, ErrorDialogFromItsTemplate) {
    zelfeed::CErrorDlg dlg(0, "provider message", "SELECT 1", "DataBase Except 14!", "extra");
    EXPECT_EQ(dlg.DoModal(), platform::IDOK); // the recording sink answers without running it
    ASSERT_EQ(rec.dialogs, std::vector<std::string>{"CErrorDlg"});

    // This is the number that names the dialog's own section, [5000], in a language file.
    EXPECT_EQ(res::dialog_id(&dlg), 5000u);
    EXPECT_EQ(dlg.windowTitle(), "Error");
    EXPECT_EQ(text_of(res::find_control(&dlg, IDC_ERRORDLG_PLACE)), "DataBase Except 14!");
    EXPECT_EQ(text_of(res::find_control(&dlg, IDC_ERRORDLG_INFO_LABEL)), "Error Info:");
    auto* info = res::control<QPushButton>(&dlg, IDC_ERRORDLG_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text().toStdString(), "详细信息...");
    // isHidden tells whether the button itself was hidden; isVisible would be false here for every
    // control, since the dialog has not been shown yet.
    EXPECT_TRUE(info->isHidden());
    EXPECT_EQ(res::control<QPushButton>(&dlg, 2)->text(), "Cancel");

    auto* list = res::control<QTreeWidget>(&dlg, IDC_ERRORDLG_LIST);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "the error code");
    EXPECT_EQ(list->headerItem()->text(1), "Error Message");
    EXPECT_EQ(list->headerItem()->text(2), "Misdescribe");
    EXPECT_EQ(list->columnWidth(0), 100);
    EXPECT_EQ(list->columnWidth(1), 225);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The code column is hexadecimal without leading zeros, so code 0 reads 0x0.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "0x0");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "provider message");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "SELECT 1");

    // A look at it: the grab shows the dialog with its texts drawn.
    dlg.show();
    QImage shot = dlg.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // A grab is measured in device pixels: a 400 by 300 dialog at a pixel ratio of 2 gives an 800
    // by 600 image.
    EXPECT_EQ(shot.size(), dlg.size() * dlg.devicePixelRatio());
    testsupport::TempDir dir;
    const std::string png = (dir / "CErrorDlg.png").string();
    EXPECT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
    // Reading the file back shows that the PNG is complete, and the pixels counted below are those
    // of the saved picture.
    QImage back(QString::fromStdString(png));
    EXPECT_EQ(back.size(), shot.size());
    // Counts pixels with a grey value below 100 on the scale of 0 to 255. The limit of 100 such
    // pixels is loose on purpose, as fonts and styles differ between machines.
    int dark = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) dark += qGray(back.pixel(x, y)) < 100;
    EXPECT_GT(dark, 100); // text was drawn

    // Cancel closes it as cancelled.
    res::control<QPushButton>(&dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// The language file is searched in two ways: section [00000] by the source text itself, for the
// place text and the column headings, and section [5000] by control number, with key 0 for the
// window title.
TEST_F(ErrorReportingTest, ErrorDialogTranslatesPlaceTextAndColumns) {
    use_language("[00000]\nDataBase Except 14!=Datenbankfehler 14\nError Message=Meldung\n"
                 "[5000]\n5010=Fehlerinfo:\n0=Fehler\n");
    zelfeed::CErrorDlg dlg(-2147467259, "m", "d", "DataBase Except 14!", "");
    dlg.DoModal();
    EXPECT_EQ(text_of(res::find_control(&dlg, IDC_ERRORDLG_PLACE)), "Datenbankfehler 14");
    EXPECT_EQ(text_of(res::find_control(&dlg, IDC_ERRORDLG_INFO_LABEL)), "Fehlerinfo:");
    EXPECT_EQ(dlg.windowTitle(), "Fehler");
    auto* list = res::control<QTreeWidget>(&dlg, IDC_ERRORDLG_LIST);
    EXPECT_EQ(list->headerItem()->text(1), "Meldung");
    // The negative code is shown as its unsigned 32-bit pattern: 4294967296 - 2147467259 =
    // 2147500037, which is 0x80004005.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "0x80004005");
}

TEST_F(ErrorReportingTest, DetailsDialogShowsItsTemplateTexts) {
    zelfeed::CErrorInfoDlg info;
    EXPECT_EQ(info.windowTitle(), "Error Info");
    struct Case {
        int id;
        const char* text;
    };
    // These texts are read before DoModal, so they have to be in place once the constructor
    // returns. Three of the controls share the same text, which is why a failure prints the
    // control number.
    for (const Case& c : {Case{2, "退出"}, Case{5012, "来源:"}, Case{5013, "SQL状态:"}, Case{5018, "帮助文件:"},
                          Case{5019, "帮助上下文 :"}, Case{5014, ".."}, Case{5015, "来源:"}, Case{5017, "来源:"}})
        EXPECT_EQ(text_of(res::find_control(&info, c.id)), c.text) << c.id;
    EXPECT_EQ(info.DoModal(), platform::IDOK);
    EXPECT_EQ(rec.dialogs, std::vector<std::string>{"CErrorInfoDlg"});

    // With the English menus both dialogs speak English.
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    // The language is switched before either dialog is constructed, because texts taken from the
    // template are fixed at construction.
    zelfeed::CErrorInfoDlg english;
    zelfeed::CErrorDlg errors(0, "m", "d", "DataBase Except 14!", "");
    // Called directly, so the list and its headings are filled without another run being recorded.
    errors.OnInitDialog();
    // The built-in language is static, so it is put back before the checks; the dialogs already
    // hold their texts and are not affected.
    zelfeed::CLanguage::SetBuiltinLanguage(0);
    for (const QWidget* dialog : {static_cast<const QWidget*>(&english), static_cast<const QWidget*>(&errors)})
        for (const std::string& text : testsupport::shown_texts(dialog))
            EXPECT_FALSE(testsupport::has_cjk(text)) << text;
    EXPECT_EQ(text_of(res::find_control(&english, 2)), "Exit");
}
