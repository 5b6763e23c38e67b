#pragma once
// Mouse clicks and keys as a person makes them, for the tests that run on an X server: the events
// go to the window and Qt finds the widget under the pointer, and a click holds its button down
// while the window repaints. Fails the test when another widget lies over the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

// Left button down on the widget's centre, held for `hold_ms` while events run, then up.
inline void held_click(QWidget* w, int hold_ms = 150) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(at);
    ASSERT_TRUE(hit == w || w->isAncestorOf(hit))
        << "another widget lies over the button: " << (hit ? hit->metaObject()->className() : "nothing") << " "
        << (hit ? hit->objectName().toStdString() : "") << " at " << at.x() << "," << at.y() << " of "
        << (hit ? hit->geometry().x() : 0) << "," << (hit ? hit->geometry().y() : 0) << " " << (hit ? hit->width() : 0)
        << "x" << (hit ? hit->height() : 0);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::qWait(hold_ms);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    QTest::qWait(30);
}

// A key pressed and released through the window that holds `w`.
inline void window_key(QWidget* w, Qt::Key key) {
    QTest::keyClick(w->window()->windowHandle(), key);
    QTest::qWait(30);
}

} // namespace testsupport
