// The program's file dialog with the label picture, and the password wizards.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelmark/label_setup/CWizard_FileDialog.h"
#include "zelmark/label_setup/CWzdDlg_ReSet_PassWord.h"

using namespace zelmark;

namespace {

// A label file that carries a picture (24 x 12), under the given name.
std::string label_with_picture(const testsupport::TempDir& dir, const std::string& name) {
    // The source file is read from the source tree, so ZELMARK_SOURCE_DIR must point at it.
    // copy_file fails when the target exists, so a name can be used once in each directory.
    const std::filesystem::path from =
        std::filesystem::path(ZELMARK_SOURCE_DIR) / "fuzz/corpus/label_file/every_kind_v1.sav";
    const std::filesystem::path to = dir / name;
    std::filesystem::copy_file(from, to);
    return to.string();
}

} // namespace

// Both copies hold the same bytes, so a different result for them can come only from the case of
// the extension.
TEST(FileDialog, ShowsThePictureOfALabelFileWithALowerCaseExtensionOnly) {
    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    const std::string lower = label_with_picture(dir, "a.sav");
    const std::string upper = label_with_picture(dir, "b.SAV");
    CWizard_FileDialog dialog(true, 1, "", "", "sav file (*.sav)|*.sav|all file (*.*)|*.*||");
    ASSERT_NE(dialog.preview_check(), nullptr);
    EXPECT_TRUE(dialog.preview_check()->isChecked());
    dialog.OnFileNameChange(QString::fromStdString(lower));
    EXPECT_TRUE(dialog.has_picture());
    // The picture of the first file is still held here, so this also checks that choosing a file
    // without a preview drops the old picture.
    dialog.OnFileNameChange(QString::fromStdString(upper));
    EXPECT_FALSE(dialog.has_picture());
    // Another folder empties the preview.
    dialog.OnFileNameChange(QString::fromStdString(lower));
    dialog.OnFolderChange();
    EXPECT_FALSE(dialog.has_picture());
    EXPECT_EQ(dialog.folder_changing, 1);
    // Unchecking empties it, checking again shows the selected file's picture.
    dialog.OnFileNameChange(QString::fromStdString(lower));
    EXPECT_EQ(dialog.folder_changing, 0);
    dialog.preview_check()->click();
    EXPECT_FALSE(dialog.has_picture());
    // No file name is passed between the two clicks, so the dialog itself has to remember the
    // selected file.
    dialog.preview_check()->click();
    EXPECT_TRUE(dialog.has_picture());
    EXPECT_TRUE(messages.messages.empty());
}

TEST(FileDialog, ALabelFileWithoutAPictureShowsTheReadersMessage) {
    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    const std::filesystem::path to = dir / "empty.sav";
    std::filesystem::copy_file(std::filesystem::path(ZELMARK_SOURCE_DIR) / "fuzz/corpus/label_file/every_kind_v2.sav",
                               to);
    CWizard_FileDialog dialog(true, 1, "", "", "sav file (*.sav)|*.sav||");
    dialog.OnFileNameChange(QString::fromStdString(to.string()));
    EXPECT_FALSE(dialog.has_picture());
    // Stops the test unless there is exactly one message, so the index below is valid.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The file is not as specified!");
}

TEST(PasswordWizard, KeepsThirtyTwoCharactersAndEndsWithoutEffect) {
    testsupport::RecordingMessages messages;
    CWzdDlg_ReSet_PassWord wizard(1, nullptr);
    wizard.background_id = 364;
    wizard.OnInitDialog();
    // The test never shows the wizard, so isVisible() would be false; isVisibleTo() asks whether
    // the page would appear along with it.
    EXPECT_TRUE(wizard.page.isVisibleTo(&wizard));
    auto* edit = platform::resources::control<QLineEdit>(&wizard.page, 1000);
    auto* repeat = platform::resources::control<QLineEdit>(&wizard.page, 1001);
    ASSERT_TRUE(edit && repeat);
    const std::string forty(40, 'x');
    QTest::keyClicks(edit, QString::fromStdString(forty));
    QTest::keyClicks(repeat, QString::fromStdString(forty));
    EXPECT_EQ(edit->text().size(), 32);
    // The repeat field takes all 40 characters, so the limit of 32 belongs to the first field
    // alone. The password below has 32 because it follows that first field.
    EXPECT_EQ(repeat->text().size(), 40);
    EXPECT_EQ(wizard.page.password, std::string(32, 'x'));
    // Mode 1 shows every button.
    EXPECT_FALSE(wizard.button(CWzdDlg::IDC_CLOSE)->isHidden());
    // The fields differ in length at this point, 32 against 40, and the wizard still ends with
    // IDOK because nothing compares them.
    wizard.OnFinish();
    EXPECT_EQ(wizard.end_result(), platform::IDOK);
}

TEST(PasswordWizard, TheLoginWizardHidesTheRepeatedPassword) {
    testsupport::RecordingMessages messages;
    CWzdDlg_BeginStart wizard(0, nullptr);
    wizard.OnInitDialog();
    EXPECT_TRUE(platform::resources::find_control(&wizard.page, 1001)->isHidden());
    EXPECT_EQ(wizard.windowTitle(), "Zelmark Login");
    // Back is shown in mode 1 only, and this wizard was made with mode 0.
    EXPECT_TRUE(wizard.button(CWzdDlg::IDC_BACK)->isHidden());
    wizard.OnCancel();
    EXPECT_EQ(wizard.end_result(), platform::IDCANCEL);
}
