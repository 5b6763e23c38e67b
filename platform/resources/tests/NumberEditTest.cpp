// Numeric edits: what a page writes while the user types waits for the end of the typing, and
// reading an edit gives back the value shown with its text.
#include "platform/resources/NumberEdit.h"
#include "platform/resources/DialogBuilder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace platform::resources;

namespace {

// One key of the user: press and release, the page answering while the press is handled.
void key(QLineEdit& e, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &release);
}

void focus_out(QLineEdit& e) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &out);
}

} // namespace

TEST(NumberEdit, APageWritingWhileTheUserTypesWaitsForTheEndOfTheTyping) {
    QWidget page;
    QLineEdit e(&page);
    numedit::show_value(&e, 3, "3");
    // The page reads each key and shows its value again, as a page of the system does.
    QObject::connect(&e, &QLineEdit::textEdited, [&] {
        double v = 0;
        if (numedit::read_value(&e, v)) numedit::show_value(&e, v, QString::number(v));
    });
    e.selectAll();
    for (const char* c : {"1", "2", ".", "0", "5"}) key(e, 0, c);
    EXPECT_EQ(e.text(), "12.05");
    focus_out(e);
    EXPECT_EQ(e.text(), "12.05"); // the last text shown was the one typed
    // A text the page corrects shows when the typing ends: on Return, or when the focus leaves.
    key(e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), "12.0");
    key(e, Qt::Key_Return);
    EXPECT_EQ(e.text(), "12");
    key(e, 0, ".");
    EXPECT_EQ(e.text(), "12.");
    focus_out(e);
    EXPECT_EQ(e.text(), "12");
    // Set outside the typing, a text shows at once; through set_window_text too.
    numedit::show(&e, "7");
    EXPECT_EQ(e.text(), "7");
    set_window_text(&e, "8");
    EXPECT_EQ(e.text(), "8");
}

TEST(NumberEdit, AWaitingTextIsDroppedWhenTheUserChangedTheTextSince) {
    QLineEdit e;
    numedit::attach(&e);
    bool answer = true;
    QObject::connect(&e, &QLineEdit::textEdited, [&] {
        if (answer) numedit::show(&e, "0");
    });
    key(e, 0, "5");
    answer = false;
    key(e, 0, "6");
    focus_out(e);
    EXPECT_EQ(e.text(), "56");
}

TEST(NumberEdit, ReadingGivesTheValueShownWithTheText) {
    QLineEdit e;
    numedit::show_value(&e, 12.345, "12.35");
    double v = 0;
    ASSERT_TRUE(numedit::read_value(&e, v));
    EXPECT_DOUBLE_EQ(v, 12.345);
    // The same text typed again is still the value shown; another text is read as it stands.
    e.setText("12.3");
    ASSERT_TRUE(numedit::read_value(&e, v));
    EXPECT_DOUBLE_EQ(v, 12.3);
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {{" -.5mm", true, -0.5}, {"1e2", true, 100}, {"", false, 0}, {"-", false, 0}, {"x1", false, 0}};
    for (const auto& c : cases) {
        e.setText(c.text);
        v = 42;
        EXPECT_EQ(numedit::read_value(&e, v), c.number) << c.text;
        EXPECT_DOUBLE_EQ(v, c.number ? c.value : 42) << c.text;
    }
}
