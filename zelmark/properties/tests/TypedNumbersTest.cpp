// Every numeric edit of the property pages, the data page's editors and the counter page takes a
// value typed one key at a time: the text stays as typed, OK stores it, and the sheet opened again
// shows it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CAdvancePropertySheet.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CDataSourceMoreOptions_sequence.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/CEllipseProperty.h"
#include "zelmark/properties/CFontProperty.h"
#include "zelmark/properties/CImageProperty.h"
#include "zelmark/properties/CLineProperty.h"
#include "zelmark/properties/CPositionProperty.h"
#include "zelmark/properties/CReadableProperty.h"
#include "zelmark/properties/CRectangleProperty.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Replaces the edit's text the way a person does: Ctrl+A, then one key event per character.
void type_keys(QLineEdit* e, const std::string& text) {
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    // The edit then sees each state on the way: "10.5" passes through "1", "10" and "10.", so
    // whatever the page does on a change runs on these half-typed numbers too.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    for (char c : text) QTest::keyClick(e, c);
}

// Gives null for a null page and for a control that is neither a line edit nor an editable combo
// box; the test asserts on the result before typing.
QLineEdit* line_edit(QWidget* page, int id) {
    QWidget* w = page ? platform::resources::find_control(page, id) : nullptr;
    // An editable combo box holds its text in an inner line edit, which is what takes the keys.
    // QComboBox::lineEdit() is null when the box is not editable.
    if (auto* box = dynamic_cast<QComboBox*>(w)) return box->lineEdit();
    return dynamic_cast<QLineEdit*>(w);
}

void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for the handlers that listen to it.
    emit box->activated(index);
}

// The data page's editor of a kind, chosen, its offset on.
CDataSourceEditor* data_editor(CDrawPropertySheet& sheet, int kind) {
    auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
    auto* panel = page->basic_panel();
    // The kind is chosen only when it is not current. Hours and minutes are typed on one sheet
    // through this function, and the second call must not announce the choice again over the hours
    // just typed.
    if (panel->kind_box->currentIndex() != kind) choose(panel->kind_box, kind);
    CDataSourceEditor* e = panel->editor(kind);
    // Kind 2 takes the date switch and any other kind the time switch; the cases below pass 2 and
    // 3. The cast gives both branches of the conditional one type.
    QAbstractButton* offset = kind == 2 ? static_cast<QAbstractButton*>(e->date_offset_on) : e->time_offset_on;
    // A click toggles, so it is sent only while the offset is off; a second visit would otherwise
    // switch it off again.
    if (!offset->isChecked()) offset->click();
    return e;
}

// The counter page of the data page's options, counting.
QWidget* counter_page(CDrawPropertySheet& sheet) {
    auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
    // Each counter field comes through here on the same sheet, so the options are opened by the
    // first one and found visible by the next.
    if (!page->options_sheet() || !page->options_sheet()->isVisible()) page->more_button()->click();
    CDataSourceMoreOptions_sequence* counter = page->counter_page();
    auto* serialize =
        platform::resources::control<QAbstractButton>(counter, CDataSourceMoreOptions_sequence::IDC_SERIALIZE);
    if (!serialize->isChecked()) serialize->click();
    return counter;
}

// The counter page with its rollover on.
QWidget* rollover_page(CDrawPropertySheet& sheet) {
    QWidget* counter = counter_page(sheet);
    auto* rollover =
        platform::resources::control<QAbstractButton>(counter, CDataSourceMoreOptions_sequence::IDC_ROLLOVER);
    // Limit and reset are typed with the rollover on; as with the other switches, it is clicked
    // only when off, so repeated calls leave it on.
    if (!rollover->isChecked()) rollover->click();
    return counter;
}

// The picture page with one of its options on.
std::function<QWidget*(CDrawPropertySheet&)> picture_with(int id) {
    // The id is captured by value because the returned function is called long after picture_with
    // has ended.
    return [id](CDrawPropertySheet& sheet) -> QWidget* {
        auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
        auto* b = platform::resources::control<QAbstractButton>(page, id);
        if (!b->isChecked()) b->click();
        return page;
    };
}

// The picture page with the frame size chosen (sizes in millimetres), its proportion free.
QWidget* picture_frame(CDrawPropertySheet& sheet) {
    auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
    auto* fit = platform::resources::control<QAbstractButton>(page, CImageProperty::IDC_FIT);
    if (!fit->isChecked()) fit->click();
    auto* keep = platform::resources::control<QAbstractButton>(page, CImageProperty::IDC_KEEP);
    // Width and height are typed independently, 100.5 by 10.5 in the first round and 12.7 by 3.2
    // in the second. The two ratios differ, so both pairs can be shown again only if neither size
    // is worked out from the other.
    if (keep->isChecked()) keep->click();
    return page;
}

// For pages whose edits need no option switched on first: the function returned just shows page T
// under the given kind.
template <class T> std::function<QWidget*(CDrawPropertySheet&)> page_of(int kind) {
    return [kind](CDrawPropertySheet& s) -> QWidget* { return show<T>(s, kind); };
}

// A numeric edit: the page that holds it and the values typed into it, one per round.
struct Field {
    const char* where;
    // Called before typing and again on the reopened sheet, so it has to give the same state
    // whether or not its options are already on.
    std::function<QWidget*(CDrawPropertySheet&)> page;
    // Looked up within the widget that the page function returns, which for the counter fields is
    // the counter page and not the data page around it.
    int id;
    // Needs at least two entries, as the rounds index 0 and 1 without a check.
    std::vector<const char*> values;
    double tolerance; // of what the page shows again
};

// An object and the edits of its sheet: each round types a value into every edit, OK, and the
// sheet opened again shows them.
struct Case {
    std::function<CDrawBase*(Board&)> make;
    // All of them are typed into one sheet before its single OK, so the values of a round have to
    // be able to hold together on one object.
    std::vector<Field> fields;
};

} // namespace

TEST(TypedNumbers, EveryNumericEditOfTheSheets) {
    using P = CPositionProperty;
    using R = CRectangleProperty;
    using E = CEllipseProperty;
    using L = CLineProperty;
    using I = CImageProperty;
    using B = CBarcodeProperty;
    using D = CReadableProperty;
    using F = CFontProperty;
    using S = CDataSourceMoreOptions_sequence;
    const auto date = [](CDrawPropertySheet& s) -> QWidget* { return data_editor(s, 2); };
    const auto time = [](CDrawPropertySheet& s) -> QWidget* { return data_editor(s, 3); };
    const auto position = page_of<P>(CPropertyPage::kPosition);
    const auto rectangle = page_of<R>(CPropertyPage::kRectangle);
    const auto ellipse = page_of<E>(CPropertyPage::kEllipse);
    const auto line = page_of<L>(CPropertyPage::kLine);
    // The two values of a field lie further apart than its tolerance, so a second round that
    // stored nothing would still show the first value and fail. A position x of 10.5 left in place
    // of 0.05, for example, is far outside 0.1.
    const Case cases[] = {
        {[](Board& b) { return b.make("rect", 2700, 2700, 3300, 3200); },
         {{"position x", position, P::IDC_X, {"10.5", "0.05"}, 0.1},
          {"position y", position, P::IDC_Y, {"12.7", "0.05"}, 0.1},
          {"rectangle width", rectangle, R::IDC_WIDTH, {"100.5", "12.7"}, 0.1},
          {"rectangle height", rectangle, R::IDC_HEIGHT, {"100.5", "12.7"}, 0.1},
          {"rectangle line", rectangle, R::IDC_LINE_WIDTH, {"10.5", "1.5"}, 0.1},
          {"rectangle radius", rectangle, R::IDC_RADIUS, {"3.2", "0.05"}, 0.1}}},
        {[](Board& b) { return b.make("ellipse", 2700, 2700, 2900, 2850); },
         {{"ellipse width", ellipse, E::IDC_WIDTH, {"100.5", "12.7"}, 0.1},
          {"ellipse height", ellipse, E::IDC_HEIGHT, {"10.5", "3.2"}, 0.1},
          {"ellipse line", ellipse, E::IDC_LINE_WIDTH, {"10.5", "0.05"}, 0.1}}},
        {[](Board& b) { return b.make("line", 2700, 2700, 2950, 2700); },
         {{"line x1", line, L::IDC_X1, {"10.5", "0.05"}, 0.1},
          {"line y1", line, L::IDC_Y1, {"12.7", "3.2"}, 0.1},
          {"line x2", line, L::IDC_X2, {"100.5", "60.5"}, 0.1},
          {"line y2", line, L::IDC_Y2, {"30.5", "3.2"}, 0.1},
          {"line thickness", line, L::IDC_THICKNESS, {"10.5", "0.05"}, 0.1}}},
        // A length is kept through the line's two ends, each placed to a tenth of a millimetre.
        {[](Board& b) { return b.make("line", 2700, 2700, 2950, 2700); },
         {{"line length", line, L::IDC_LENGTH, {"40.5", "12.7"}, 0.25},
          {"line angle", position, P::IDC_ANGLE, {"45", "30"}, 0}}},
        {[](Board& b) { return b.make("image", 2700, 2700, 0, 0); },
         {{"picture width", picture_frame, I::IDC_WIDTH, {"100.5", "12.7"}, 0.1},
          {"picture height", picture_frame, I::IDC_HEIGHT, {"10.5", "3.2"}, 0.1}}},
        {[](Board& b) { return b.make("image", 2700, 2700, 0, 0); },
         {{"picture height %", picture_with(I::IDC_PROPORTIONAL), I::IDC_HEIGHT_PERCENT, {"150", "75"}, 0},
          {"picture width %", picture_with(I::IDC_PROPORTIONAL), I::IDC_WIDTH_PERCENT, {"150", "75"}, 0},
          {"picture threshold", picture_with(I::IDC_BLACK_WHITE), I::IDC_THRESHOLD, {"105", "12"}, 0}}},
        {[](Board& b) { return b.make_barcode(symbology::kCode128, 2700, 2700, "12345"); },
         {{"barcode height", page_of<B>(CPropertyPage::kBarcode), B::IDC_HEIGHT, {"100.5", "12.7"}, 0.1},
          {"readable h offset", page_of<D>(CPropertyPage::kReadable), D::IDC_H_OFFSET, {"3.2", "1.5"}, 0.1},
          {"readable v offset", page_of<D>(CPropertyPage::kReadable), D::IDC_V_OFFSET, {"1.5", "3.2"}, 0.1}}},
        {[](Board& b) { return b.make("text", 2700, 2700, 0, 0); },
         {{"font size", page_of<F>(CPropertyPage::kFont), F::IDC_SIZE, {"36", "9"}, 0},
          {"counter step", counter_page, S::IDC_STEP, {"105", "12"}, 0},
          {"counter every", counter_page, S::IDC_EVERY, {"12", "105"}, 0},
          {"counter limit", rollover_page, S::IDC_LIMIT, {"9999", "105"}, 0},
          {"counter reset", rollover_page, S::IDC_RESET, {"12", "7"}, 0}}},
        {[](Board& b) { return b.make("text", 2700, 2700, 0, 0); }, {{"date amount", date, 1283, {"105", "-7"}, 0}}},
        {[](Board& b) { return b.make("text", 2700, 2700, 0, 0); },
         {{"time hours", time, 1285, {"105", "-7"}, 0}, {"time minutes", time, 1242, {"-7", "105"}, 0}}},
    };
    Environment env;
    for (const Case& c : cases) {
        // Every case gets a board of its own on the shared environment, so no object or selection
        // is carried from one case to the next.
        Board board{env};
        CDrawBase* o = c.make(board);
        ASSERT_NE(o, nullptr);
        // The second round works on the object as the first left it, which tests replacing a
        // stored value and not just setting one.
        for (std::size_t round = 0; round < 2; ++round) {
            board.select({o});
            board.properties(o, [&](CDrawPropertySheet& sheet) {
                for (const Field& f : c.fields) {
                    // The page is fetched anew for each field because one case can span several
                    // pages: the rectangle's fields start on the position page and go on to the
                    // rectangle page.
                    QLineEdit* e = line_edit(f.page(sheet), f.id);
                    ASSERT_NE(e, nullptr) << f.where;
                    // Fails when the page function has not brought the edit into use, before any
                    // key is sent to it.
                    ASSERT_TRUE(e->isEnabled()) << f.where;
                    type_keys(e, f.values[round]);
                    // Compares the text itself, so a page that rewrote "10.5" as "10.50" while
                    // typing would fail here, although the numeric check on the reopened sheet
                    // would accept it.
                    EXPECT_EQ(e->text().toStdString(), f.values[round]) << f.where;
                }
                // Pressed once after the last field, so a value typed early must also survive the
                // edits made after it.
                sheet.OnOK();
            });
            board.select({o});
            // A second sheet is opened to read the values from the object, not from edits that
            // still hold the typed text. It is closed with Cancel, so the next round starts from
            // what OK stored.
            board.properties(o, [&](CDrawPropertySheet& sheet) {
                for (const Field& f : c.fields) {
                    QLineEdit* e = line_edit(f.page(sheet), f.id);
                    ASSERT_NE(e, nullptr) << f.where;
                    const std::string shown = e->text().toStdString();
                    // The extra 1e-9 absorbs binary rounding: 1.5 shown as 1.6 differs by slightly
                    // more than 0.1 in doubles, yet counts as within a tolerance of 0.1.
                    EXPECT_NEAR(platform::text::to_double(shown), platform::text::to_double(f.values[round]),
                                f.tolerance + 1e-9)
                        << f.where << " typed " << f.values[round] << " shows " << shown;
                }
                sheet.OnCancel();
            });
        }
    }
}
