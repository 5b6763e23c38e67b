// The numeric edit of the pages: its character filter, the typed flag, and its unit strip.
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "zelmark/properties/CLineNumberEdit.h"

using zelmark::CLineNumberEdit;

namespace {

// Drives a live numeric edit with synthetic key presses sent through Qt, so the widget's own key
// handling decides what reaches the text. The tests then read back the text, the typed flag and
// the strip that shows the unit at the right. A QApplication has to exist before the first edit is
// built.
void key(CLineNumberEdit& e, int k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &press);
}

void type(CLineNumberEdit& e, const std::string& text) {
    for (char c : text) key(e, 0, QString(QChar(c)));
}

} // namespace

TEST(NumericEdit, FiltersTheCharactersOfANumber) {
    struct {
        const char* start;
        int caret;
        const char* typed;
        const char* result;
    } cases[] = {
        {"", 0, "12.5", "12.5"}, {"12.5", 4, ".", "12.5"}, {"12.5", 1, ".", "12.5"}, {"5", 0, "-", "-5"},
        {"-5", 0, "-", "-5"},    {"5", 1, "-", "5"},       {"", 0, "a +,x", ""},     {"1e5", 2, "-", "1e-5"},
        {"1E", 2, "-", "1E-"},   {"", 0, "-.7", "-.7"},
    };
    for (const auto& c : cases) {
        CLineNumberEdit e;
        e.setText(c.start);
        e.setCursorPosition(c.caret);
        // The caret counts as much as the character: a minus before "5" is taken, one after it is
        // dropped, and one right after the "e" of "1e5" gives "1e-5".
        type(e, c.typed);
        EXPECT_EQ(e.text().toStdString(), c.result) << c.start << " + " << c.typed;
    }
}

TEST(NumericEdit, EveryKeySetsTheTypedFlagAndBackspaceWorks) {
    CLineNumberEdit e;
    e.setText("12");
    // Text set by the program leaves the flag at 0.
    EXPECT_EQ(e.typed, 0);
    key(e, Qt::Key_Left, QString());
    EXPECT_EQ(e.typed, 1);
    e.typed = 0;
    // The edit refuses the letter, yet the flag goes up again: typed tells of a key press, not of
    // a changed text.
    key(e, Qt::Key_A, "a");
    EXPECT_EQ(e.typed, 1);
    EXPECT_EQ(e.text().toStdString(), "12");
    e.setCursorPosition(2);
    key(e, Qt::Key_Backspace, "\b");
    EXPECT_EQ(e.text().toStdString(), "1");
}

TEST(NumericEdit, UnitStripAndColours) {
    CLineNumberEdit e;
    e.resize(120, 24);
    EXPECT_EQ(e.suffix->suffix_text().toStdString(), " mm");
    e.suffix->percent = 1;
    EXPECT_EQ(e.suffix->suffix_text().toStdString(), "%");
    // Five zero-padded digits of the text limit and 5 pixels; the text stops before the strip.
    EXPECT_EQ(e.measure_suffix_width(), QFontMetrics(e.font()).horizontalAdvance("32767") + 5);
    EXPECT_GE(e.textMargins().right(), e.measure_suffix_width());
    e.setEnabled(false);
    EXPECT_EQ(e.suffix->background(), QColor(240, 247, 255));
    EXPECT_EQ(e.suffix->text_colour(), QColor(172, 168, 153));
    e.setEnabled(true);
    EXPECT_EQ(e.suffix->text_colour(), QColor(0, 0, 0));
}
