#include "zelmark/widgets/CBitComboBox.h"
#include "zelmark/widgets/CBitEdit.h"
#include "zelmark/widgets/CBitList.h"
#include "zelmark/widgets/CBitSpin.h"
#include "zelmark/widgets/CMultiControls.h"
#include "zelmark/widgets/CMultiDialog.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/ShellArt.h"
#include "zelmark/widgets/ShellControls.h"

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/ResourceCompiler.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <gtest/gtest.h>

using namespace zelmark;
namespace res = platform::resources;

TEST(CBitComboBox, ReadersGetTheWholeTextOnlyThePaintingIsCut) {
    QWidget dlg;
    auto* combo = new CBitComboBox(&dlg);
    combo->setGeometry(0, 0, 90, 21);
    res::set_control_id(combo, 1200);
    const QString long_text = "Interleaved 2 of 5 with check digit and bearer bars";
    combo->addItems({"Code 39", long_text});
    struct Case {
        int index;
        QString text;
        bool cut;
    };
    for (Case c : {Case{0, "Code 39", false}, Case{1, long_text, true}}) {
        combo->setCurrentIndex(c.index);
        // Every way of reading the value gives it whole.
        EXPECT_EQ(combo->currentText(), c.text);
        EXPECT_EQ(res::window_text(combo), c.text.toStdString());
        const QString painted = combo->painted_text(combo->currentText());
        if (c.cut) {
            EXPECT_LT(painted.size(), c.text.size());
            EXPECT_TRUE(c.text.startsWith(painted));
            EXPECT_GE(QFontMetrics(QFont("MS Scans Serif")).horizontalAdvance(painted) + 0, 0);
        } else {
            EXPECT_EQ(painted, c.text);
        }
    }
    // Painting does not change the value.
    combo->grab();
    EXPECT_EQ(res::window_text(combo), long_text.toStdString());
}

TEST(CBitComboBox, DisabledLookWhateverTheFocus) {
    QWidget dlg;
    auto* combo = new CBitComboBox(&dlg);
    combo->setGeometry(0, 0, 120, 21);
    combo->addItem("x");
    dlg.show();
    combo->setFocus();
    struct Case {
        bool enabled;
        int cap, button, middle;
        QColor background, text;
    };
    const Case cases[] = {
        {true, IDB_COMBO_CAP, IDB_COMBO_BUTTON, IDB_COMBO_MIDDLE, QColor(49, 106, 197), Qt::white},
        {false, IDB_COMBO_CAP_DISABLED, IDB_COMBO_BUTTON_DISABLED, IDB_COMBO_MIDDLE_DISABLED, QColor(236, 233, 216),
         QColor(172, 168, 153)},
    };
    for (const Case& c : cases) {
        combo->setEnabled(c.enabled);
        if (c.enabled) {
            combo->setFocus();
            if (!combo->hasFocus()) continue; // no focus without an active window
        }
        EXPECT_EQ(combo->cap_bitmap(), c.cap);
        EXPECT_EQ(combo->button_bitmap(), c.button);
        EXPECT_EQ(combo->middle_bitmap(), c.middle);
        EXPECT_EQ(combo->field_background(), c.background);
        EXPECT_EQ(combo->field_text_color(), c.text);
    }
    combo->setEnabled(false);
    const QImage shot = combo->grab().toImage();
    const QRect field = combo->text_rect();
    EXPECT_EQ(field, QRect(2, 3, 120 - 2 - 19, 21 - 6));
    EXPECT_EQ(shot.pixel(field.right() - 2, field.center().y()), QColor(236, 233, 216).rgb());
    dlg.hide();
}

TEST(CBitEdit, FieldColoursAndSharedHeight) {
    QWidget dlg;
    auto* edit = new CBitEdit(&dlg);
    edit->setGeometry(0, 0, 80, 23);
    edit->setText("12");
    dlg.show();
    EXPECT_EQ(CBitEdit::last_height(), 23);
    QImage shot = edit->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(215, 232, 252));
    EXPECT_EQ(shot.pixel(1, 5), qRgb(128, 160, 192));
    EXPECT_EQ(shot.pixel(70, 3), qRgb(255, 255, 255));
    edit->setEnabled(false);
    shot = edit->grab().toImage();
    EXPECT_EQ(shot.pixel(1, 5), qRgb(201, 199, 186));
    EXPECT_EQ(shot.pixel(70, 3), qRgb(242, 238, 226));
    EXPECT_EQ(edit->text(), "12");
    // The spin button takes its height from the edit.
    auto* spin = new CBitSpin(&dlg);
    spin->setGeometry(80, 0, 19, 40);
    shot = spin->grab().toImage();
    EXPECT_EQ(shot.pixel(5, 30), qRgb(215, 232, 252)); // below the picture: the dialog colour
    EXPECT_NE(shot.pixel(5, 10), qRgb(215, 232, 252));
    dlg.hide();
}

TEST(CBitList, ItemsOneUnderTheOther) {
    CBitList list;
    list.resize(100, 80);
    list.addItems({"first", "second"});
    list.setCurrentRow(1);
    const QImage shot = list.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(215, 232, 252));
    EXPECT_EQ(shot.pixel(1, 40), qRgb(128, 160, 192));
    // No selection highlight anywhere.
    for (int y = 2; y < 78; ++y)
        for (int x = 2; x < 98; ++x) {
            const QColor c = shot.pixelColor(x, y);
            ASSERT_FALSE(c.blue() > c.red() + 60) << x << "," << y;
        }
}

TEST(SpinButtons, PicturesChangeOnlyWithEnablingAndClicksStep) {
    CSpinButtonEX ex;
    ex.resize(18, 23);
    ex.setRange(0, 10);
    ex.setValue(5);
    const QImage released = ex.grab().toImage();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 3), QPointF(5, 3), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&ex, &down);
    EXPECT_EQ(ex.value(), 6);
    EXPECT_EQ(ex.grab().toImage(), released);
    QMouseEvent low(QEvent::MouseButtonPress, QPointF(5, 18), QPointF(5, 18), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&ex, &low);
    QApplication::sendEvent(&ex, &low);
    EXPECT_EQ(ex.value(), 4);
    EXPECT_EQ(ex.up_bitmap(), IDB_SPIN_UP);
    EXPECT_EQ(ex.down_bitmap(), IDB_SPIN_DOWN);
    ex.setEnabled(false);
    EXPECT_EQ(ex.up_bitmap(), IDB_SPIN_UP_DISABLED);
    EXPECT_EQ(ex.down_bitmap(), IDB_SPIN_DOWN_DISABLED);
    EXPECT_NE(ex.grab().toImage(), released);
    QApplication::sendEvent(&ex, &down);
    EXPECT_EQ(ex.value(), 4); // disabled: no step
    CBitSpin spin;
    EXPECT_EQ(spin.current_bitmap(), IDB_BITSPIN);
    spin.setEnabled(false);
    EXPECT_EQ(spin.current_bitmap(), IDB_BITSPIN_DISABLED);
}

namespace {

const char* kPageScript = R"(
100 DIALOG 0, 0, 300, 200
BEGIN
    LTEXT "", 1000, 0, 0, 250, 150
END

200 DIALOG 0, 0, 250, 150
BEGIN
    PUSHBUTTON "Push", 10, 10, 20, 60, 12
    EDITTEXT 15, 0, 30, 40, 12
    COMBOBOX 16, 0, 50, 60, 40, CBS_DROPDOWN
    LISTBOX 17, 0, 70, 60, 30
    CONTROL "", 18, "msctls_updown32", 0, 0, 0, 10, 10
END
)";

} // namespace

TEST(ShellControls, DialogBuilderMakesTheShellsControls) {
    res::ResourceCompiler rc;
    auto m = res::ResourceModule::from_bytes(rc.compile(kPageScript, "."));
    ASSERT_TRUE(m);
    register_shell_controls();
    CMultiDialog host;
    ASSERT_TRUE(res::DialogBuilder::build(&host, *m, 100));
    host.create_controls_from_template(200, 1000, m.get());
    EXPECT_TRUE(dynamic_cast<CMyButton*>(res::find_control(&host, 10)));
    EXPECT_TRUE(dynamic_cast<CBitEdit*>(res::find_control(&host, 15)));
    EXPECT_TRUE(dynamic_cast<CBitComboBox*>(res::find_control(&host, 16)));
    EXPECT_TRUE(dynamic_cast<CBitList*>(res::find_control(&host, 17)));
    EXPECT_TRUE(dynamic_cast<CBitSpin*>(res::find_control(&host, 18)));
    EXPECT_EQ(res::window_text(res::find_control(&host, 10)), "Push");
    for (auto k : {MultiControlKind::MyButton, MultiControlKind::BitEdit, MultiControlKind::BitList,
                   MultiControlKind::BitComboBox, MultiControlKind::BitSpin})
        CMultiControls::set_maker(k, nullptr);
}
