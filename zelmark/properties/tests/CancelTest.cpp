// Cancel after every page: whatever the user typed, clicked or chose on any page of the sheet,
// the saved label stays byte for byte as it was.
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CPropertyPage.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Plays with every page: each numeric field gets a number, each check box and radio button a
// click.
void play(CDrawPropertySheet& sheet) {
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ASSERT_TRUE(sheet.SetActivePage(i));
        CPropertyPage* page = sheet.GetPage(i);
        for (CLineNumberEdit* e : page->findChildren<CLineNumberEdit*>())
            if (e->isEnabled() && !e->isHidden()) type_text(e, "7");
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->isEnabled() && !b->isHidden() && (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
                b->click();
    }
}

} // namespace

TEST(Cancel, AfterEveryPageTheLabelStaysAsItWas) {
    Environment env;
    for (const char* kind : {"line", "rect", "ellipse", "text", "image", "barcode", "several lines"}) {
        Board board{env};
        std::vector<CDrawBase*> objects;
        const std::string k = kind;
        if (k == "barcode") objects.push_back(board.make_barcode(symbology::kCode128, 2700, 2700, "A1"));
        else if (k == "several lines")
            objects = {board.make("line", 2600, 2600, 2800, 2700), board.make("line", 2600, 2900, 2800, 2950)};
        else objects.push_back(board.make(kind, 2600, 2600, 2800, 2700));
        ASSERT_NE(objects.front(), nullptr) << kind;
        board.select(objects);
        const std::string before = board.save();
        board.properties(objects.front(), [&](CDrawPropertySheet& sheet) {
            play(sheet);
            sheet.OnCancel();
        });
        EXPECT_EQ(board.host.sheets, 1) << kind;
        EXPECT_EQ(board.save(), before) << kind;
    }
}
