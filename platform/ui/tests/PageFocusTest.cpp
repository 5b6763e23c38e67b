// The page focus rule: the focus goes to the page's control when the page is shown or its window
// is activated with the focus nowhere, stays where it is inside the page, never moves on a paint,
// and waits for a held mouse button's release so that the pressed button still gets its click.
#include "platform/ui/PageFocus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a page of two fields, the second of them the page's control, and a button
// beside the page.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&top);
        page = new QWidget(&top);
        auto* inner = new QVBoxLayout(page);
        other = new QLineEdit(page);
        control = new QLineEdit(page);
        inner->addWidget(other);
        inner->addWidget(control);
        button = new QPushButton("Next", &top);
        layout->addWidget(page);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        platform::focus_on_show(page, [this] { return control; });
        activate();
    }
    void activate() {
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    }
    void show_page_again() {
        page->hide();
        page->show();
        QApplication::processEvents();
    }
    QWidget top;
    QWidget* page;
    QLineEdit* other;
    QLineEdit* control;
    QPushButton* button;
    int clicks = 0;
};

} // namespace

TEST(PageFocus, GivenOnShowAndOnActivationButNeverByAPaint) {
    Window w;
    EXPECT_EQ(QApplication::focusWidget(), w.control);
    w.button->setFocus();
    w.page->repaint();
    w.control->repaint();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.button);
    w.show_page_again();
    EXPECT_EQ(QApplication::focusWidget(), w.control);

    // Back from another window: a focus inside the page stays; no focus at all goes to the control.
    QWidget elsewhere;
    for (QWidget* before : {static_cast<QWidget*>(w.other), static_cast<QWidget*>(nullptr)}) {
        if (before) before->setFocus();
        else QApplication::focusWidget()->clearFocus();
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        w.activate();
        EXPECT_EQ(QApplication::focusWidget(), before ? before : w.control);
    }
}

TEST(PageFocus, AShowWhileAButtonIsHeldWaitsForTheRelease) {
    Window w;
    QWindow* window = w.top.windowHandle();
    const QPoint at = w.button->mapTo(&w.top, w.button->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(QApplication::focusWidget(), w.button);
    w.show_page_again();
    EXPECT_EQ(QApplication::focusWidget(), w.button);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(w.clicks, 1);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.control);
}
