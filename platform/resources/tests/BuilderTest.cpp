#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "platform/resources/ResourceCompiler.h"
#include "platform/resources/ResourceImages.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform::resources;

namespace {

std::unique_ptr<ResourceModule> compile(const std::string& script, const std::filesystem::path& dir = ".") {
    ResourceCompiler rc;
    return ResourceModule::from_bytes(rc.compile(script, dir));
}

const char* kScript = R"(
100 DIALOG 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Dialog"
FONT 9, "DejaVu Sans"
BEGIN
    LTEXT "Name:", 1001, 10, 20, 100, 12
    EDITTEXT 1002, 10, 40, 80, 12
    AUTOCHECKBOX "Check", 1003, 10, 60, 50, 10, WS_DISABLED
    CONTROL "", 1004, "SysListView32", LVS_REPORT, 100, 10, 90, 40
    PUSHBUTTON "Hidden", 1005, 100, 60, 40, 14, NOT WS_VISIBLE
    DEFPUSHBUTTON "OK", IDOK, 100, 80, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 150, 80, 40, 14
END

200 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 10, CHECKED
    MENUITEM SEPARATOR
    POPUP "Recent"
    BEGIN
      MENUITEM "One", 11
    END
  END
  MENUITEM "&Help", 12, GRAYED
END

300 MENUEX
BEGIN
  POPUP "P", 40
  BEGIN
    MENUITEM "X", 20
    MENUITEM "", 0, 0x800
  END
END
)";

} // namespace

TEST(DialogBuilder, BuildsControlsWithIdsTextsAndDialogUnitRectangles) {
    auto m = compile(kScript);
    ASSERT_TRUE(m);
    QDialog dlg;
    ASSERT_TRUE(DialogBuilder::build(&dlg, *m, 100));
    EXPECT_EQ(dialog_id(&dlg), 100u);
    EXPECT_EQ(dlg.windowTitle(), "Dialog");
    EXPECT_EQ(dlg.font().family(), "DejaVu Sans");
    EXPECT_EQ(dlg.font().pointSize(), 9);

    DialogUnits du = DialogUnits::of_font(dlg.font());
    EXPECT_EQ(dlg.width(), du.x(200));
    EXPECT_EQ(dlg.height(), du.y(100));

    auto* label = control<QLabel>(&dlg, 1001);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Name:");
    EXPECT_EQ(label->geometry(), QRect(QPoint(du.x(10), du.y(20)), QPoint(du.x(110) - 1, du.y(32) - 1)));
    EXPECT_TRUE(control<QLineEdit>(&dlg, 1002));
    auto* check = control<QCheckBox>(&dlg, 1003);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(control<QTreeWidget>(&dlg, 1004));
    EXPECT_TRUE(control<QPushButton>(&dlg, 1005)->isHidden());
    EXPECT_TRUE(control<QPushButton>(&dlg, 1)->isDefault());
    EXPECT_EQ(find_control(&dlg, 9999), nullptr);

    EXPECT_EQ(window_text(&dlg), "Dialog");
    set_window_text(label, "Nom :");
    EXPECT_EQ(window_text(label), "Nom :");

    // OK and Cancel close the dialog.
    dlg.show();
    control<QPushButton>(&dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.show();
    control<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    QDialog missing;
    EXPECT_FALSE(DialogBuilder::build(&missing, *m, 101));
}

TEST(DialogBuilder, ComboFacesStayOffTheControlsBelowAndStaticMnemonicsHaveBuddies) {
    auto m = compile(R"rc(
100 DIALOG 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Dialog"
FONT 9, "DejaVu Sans"
BEGIN
    LTEXT "&Printer:", 1001, 10, 10, 40, 10
    COMBOBOX 1002, 60, 8, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT "P&ort:", 1003, 10, 28, 40, 10
    LTEXT "", 1004, 50, 28, 8, 10
    EDITTEXT 1005, 60, 26, 120, 13
    COMBOBOX 1006, 60, 44, 120, 60, CBS_SIMPLE | WS_TABSTOP
    LTEXT "Rows(R)", 1009, 10, 94, 40, 10
    EDITTEXT 1010, 60, 92, 60, 13
    LTEXT "Size(mm)", 1011, 130, 94, 40, 10
    LTEXT "Tom && Jerry", 1007, 10, 108, 60, 10, SS_NOPREFIX
    LTEXT "&Last", 1008, 100, 108, 60, 10
END
)rc");
    ASSERT_TRUE(m);
    QDialog dlg;
    ASSERT_TRUE(DialogBuilder::build(&dlg, *m, 100));
    const DialogUnits du = DialogUnits::of_font(dlg.font());

    // The drop-down list's face is as high as the box needs, well clear of "Port:" under it; a
    // simple combo box shows its list and keeps its whole rectangle.
    auto* printers = control<QComboBox>(&dlg, 1002);
    ASSERT_TRUE(printers);
    EXPECT_EQ(printers->geometry().topLeft(), QPoint(du.x(60), du.y(8)));
    EXPECT_EQ(printers->height(), printers->sizeHint().height());
    EXPECT_FALSE(printers->geometry().intersects(control<QLabel>(&dlg, 1003)->geometry()));
    EXPECT_FALSE(printers->geometry().intersects(find_control(&dlg, 1005)->geometry()));
    EXPECT_EQ(find_control(&dlg, 1006)->height(), du.y(104) - du.y(44));

    // "&" marks the mnemonic of the next control that takes the focus (past an empty static,
    // round to the first after the last), so the label underlines its letter; a SS_NOPREFIX
    // text has none.
    EXPECT_EQ(control<QLabel>(&dlg, 1001)->buddy(), printers);
    EXPECT_EQ(control<QLabel>(&dlg, 1003)->buddy(), find_control(&dlg, 1005));
    EXPECT_EQ(control<QLabel>(&dlg, 1007)->buddy(), nullptr);
    EXPECT_EQ(control<QLabel>(&dlg, 1008)->buddy(), printers);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(printers->hasFocus());
    // A caption that shows its key in brackets, "Rows(R)", has that key as its mnemonic and reads
    // back as written; a longer bracket is no key.
    QTest::keyClick(&dlg, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(find_control(&dlg, 1010)->hasFocus());
    EXPECT_EQ(window_text(control<QLabel>(&dlg, 1009)), "Rows(R)");
    set_window_text(control<QLabel>(&dlg, 1009), "Lignes(L) :");
    EXPECT_EQ(control<QLabel>(&dlg, 1009)->text().toStdString(), "Lignes(L) :");
    set_window_text(control<QLabel>(&dlg, 1009), "Zeilen(Z):");
    EXPECT_EQ(window_text(control<QLabel>(&dlg, 1009)), "Zeilen(Z):");
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(find_control(&dlg, 1010)->hasFocus());
    EXPECT_EQ(control<QLabel>(&dlg, 1011)->text().toStdString(), "Size(mm)");

    // A control put in place of the template's takes its mnemonics along.
    QWidget* old = find_control(&dlg, 1005);
    auto* made = new QLineEdit(&dlg);
    hand_over(old, made);
    delete old;
    EXPECT_EQ(control<QLabel>(&dlg, 1003)->buddy(), made);
}

TEST(DialogBuilder, DialogUnitsScaleByTheFontsBaseUnits) {
    DialogUnits du{7, 16};
    EXPECT_EQ(du.x(4), 7);
    EXPECT_EQ(du.x(10), 18); // 17.5 rounds away from zero
    EXPECT_EQ(du.y(8), 16);
    EXPECT_EQ(du.y(12), 24);
    EXPECT_EQ(du.rect(10, 20, 115, 32), QRect(QPoint(18, 40), QPoint(du.x(115) - 1, 63)));
}

TEST(DialogBuilder, KeptDialogUnitsFollowEachFontAndIdsLeaveWithTheirWidget) {
    // Measured units are kept per font: a second look-up and another font each give their own.
    QFont small("DejaVu Sans");
    small.setPixelSize(10);
    QFont large(small);
    large.setPixelSize(30);
    for (int round = 0; round < 2; ++round) {
        for (const QFont& f : {small, large}) {
            QFontMetrics fm(f);
            const int width = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            const DialogUnits du = DialogUnits::of_font(f);
            EXPECT_EQ(du.base_x, std::max(1, (width / 26 + 1) / 2));
            EXPECT_EQ(du.base_y, fm.height());
        }
    }
    EXPECT_LT(DialogUnits::of_font(small).base_y, DialogUnits::of_font(large).base_y);

    // An id goes with its widget: set again it changes, and a widget made later has none.
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    EXPECT_EQ(control_id(edit), std::nullopt);
    set_control_id(edit, 5);
    set_control_id(edit, 0x10007);
    EXPECT_EQ(control_id(edit), 0x10007);
    EXPECT_EQ(find_control(&dialog, 7), edit);
    for (int i = 0; i < 600; ++i) {
        delete edit;
        edit = new QLineEdit(&dialog);
        EXPECT_EQ(control_id(edit), std::nullopt);
        EXPECT_EQ(find_control(&dialog, 7), nullptr);
        set_control_id(edit, 7);
    }
    EXPECT_EQ(control_id(&dialog), std::nullopt);
    // Also at the very address of a widget gone, with its connections cut before it went.
    alignas(QLineEdit) unsigned char place[sizeof(QLineEdit)];
    auto* first = new (place) QLineEdit();
    set_control_id(first, 9);
    QObject::disconnect(first, nullptr, nullptr, nullptr);
    first->~QLineEdit();
    auto* second = new (place) QLineEdit();
    EXPECT_EQ(control_id(second), std::nullopt);
    set_control_id(second, 10);
    EXPECT_EQ(control_id(second), 10);
    second->~QLineEdit();
}

TEST(MenuBuilder, CommandIndexFindsWhatFindCommandFinds) {
    auto m = compile(R"(
500 MENUEX
BEGIN
    POPUP "A", 40
    BEGIN
        MENUITEM "First 7", 7
        POPUP "Inner", 41
        BEGIN
            MENUITEM "Inner 8", 8
            MENUITEM "Second 7", 7
        END
        MENUITEM "", 0, 0x800
    END
    MENUITEM "Top 9", 9
    MENUITEM "Third 7", 7
END
)");
    ASSERT_TRUE(m);
    QMenuBar bar;
    ASSERT_TRUE(MenuBuilder::build(&bar, *m, 500));
    const CommandIndex index(&bar);
    for (std::uint32_t id : {0u, 7u, 8u, 9u, 40u, 41u, 42u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(index.find(id), find_command(&bar, id));
    }
    EXPECT_EQ(index.find(7)->text(), "First 7");
    EXPECT_EQ(index.find(41)->text(), "Inner");
    EXPECT_EQ(index.find(42), nullptr);
}

TEST(MenuBuilder, BuildsMenusOfBothVersionsWithCommandIds) {
    auto m = compile(kScript);
    ASSERT_TRUE(m);
    QMenuBar bar;
    ASSERT_TRUE(MenuBuilder::build(&bar, *m, 200));
    auto acts = bar.actions();
    ASSERT_EQ(acts.size(), 2);
    EXPECT_EQ(acts[0]->text(), "&File");
    ASSERT_TRUE(acts[0]->menu());
    auto file = acts[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(command_id(file[0]), 10u);
    EXPECT_TRUE(file[0]->isChecked());
    EXPECT_TRUE(file[1]->isSeparator());
    ASSERT_TRUE(file[2]->menu());
    EXPECT_EQ(find_command(&bar, 11)->text(), "One");
    EXPECT_FALSE(acts[1]->isEnabled());
    EXPECT_EQ(command_id(acts[1]), 12u);

    QMenu ex;
    ASSERT_TRUE(MenuBuilder::build(&ex, *m, 300));
    ASSERT_EQ(ex.actions().size(), 1);
    EXPECT_EQ(command_id(ex.actions()[0]), 40u);
    auto inner = ex.actions()[0]->menu()->actions();
    ASSERT_EQ(inner.size(), 2);
    EXPECT_EQ(command_id(inner[0]), 20u);
    EXPECT_TRUE(inner[1]->isSeparator());
    EXPECT_FALSE(MenuBuilder::build(&ex, *m, 201));
}

TEST(ResourceImages, BitmapAndIconResourcesDecode) {
    testsupport::TempDir dir;
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(img.save(QString::fromStdString((dir / "b.bmp").string()), "BMP"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgba(200, 0, 0, 255));
    ASSERT_TRUE(icon.save(QString::fromStdString((dir / "i.ico").string()), "ICO"));
    auto m = compile("5 BITMAP \"b.bmp\"\n6 ICON \"i.ico\"\n", dir.path());
    ASSERT_TRUE(m);
    QImage b = ResourceImages::bitmap(*m, 5);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b.size(), QSize(5, 3));
    EXPECT_EQ(b.pixel(2, 1), qRgb(10, 200, 30));
    QImage i = ResourceImages::icon(*m, 6);
    ASSERT_FALSE(i.isNull());
    EXPECT_EQ(i.size(), QSize(16, 16));
    EXPECT_TRUE(ResourceImages::bitmap(*m, 7).isNull());
}

TEST(AcceleratorTable, CompiledBytesAndKeySequences) {
    auto m = compile("5 ACCELERATORS\nBEGIN\n \"^C\", 100\n \"a\", 101, ALT\n VK_F1, 102, VIRTKEY, CONTROL, SHIFT\n"
                     " \"N\", 103, VIRTKEY, CONTROL\nEND\n");
    ASSERT_TRUE(m);
    auto raw = m->find(RT_ACCELERATOR, 5);
    ASSERT_TRUE(raw);
    const std::vector<std::uint8_t> want = {0x00, 0, 3,    0, 100, 0, 0, 0, 0x10, 0, 'a', 0, 101, 0, 0, 0,
                                            0x0D, 0, 0x70, 0, 102, 0, 0, 0, 0x89, 0, 'N', 0, 103, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(raw->begin(), raw->end()), want);
    auto table = AcceleratorTable::load(*m, 5);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 4u);
    EXPECT_EQ((*table)[0].key_sequence(), QKeySequence("Ctrl+C"));
    EXPECT_EQ((*table)[1].key_sequence(), QKeySequence("Alt+A"));
    EXPECT_EQ((*table)[2].key_sequence(), QKeySequence("Ctrl+Shift+F1"));
    EXPECT_EQ((*table)[3].key_sequence(), QKeySequence("Ctrl+N"));
    EXPECT_EQ((*table)[3].id, 103);
    EXPECT_FALSE(AcceleratorTable::parse(std::span(want.data(), 30))); // no last entry
}
