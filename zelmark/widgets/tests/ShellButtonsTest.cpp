#include "zelmark/widgets/CColorButton.h"
#include "zelmark/widgets/CColourPopup.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/CPushPinButton.h"
#include "zelmark/widgets/ShellArt.h"

#include "platform/resources/DialogBuilder.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zelmark;

namespace {

void button_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void button_enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(w, &e);
}

void button_leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(CMyButton, PictureFollowsHoverAndPress) {
    CMyButton b("OK", nullptr);
    b.resize(62, 23);
    int clicks = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_NORMAL);
    button_enter(&b);
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_HOVER);
    button_mouse(&b, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_PRESSED);
    // Dragged out while held: the leave report clears the hover.
    button_leave(&b);
    EXPECT_TRUE(b.is_pressed());
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_NORMAL);
    button_enter(&b);
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_PRESSED);
    button_mouse(&b, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(b.current_bitmap(), IDB_BUTTON_HOVER);
    EXPECT_EQ(clicks, 1); // the click still reaches the owner
    // Focus loss clears the pressed state.
    button_mouse(&b, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&b, &out);
    EXPECT_FALSE(b.is_pressed());
}

TEST(CMyButton, DisabledCaptionIsGreyOverTheNormalPicture) {
    QWidget host;
    host.resize(100, 40);
    CMyButton b("Apply", &host);
    b.setGeometry(0, 0, 62, 23);
    b.setEnabled(false);
    button_enter(&b);
    EXPECT_EQ(b.caption_color(), QColor(150, 150, 150));
    const QImage shot = b.grab().toImage();
    bool grey = false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) grey |= shot.pixel(x, y) == qRgb(150, 150, 150);
    EXPECT_TRUE(grey);
    b.setEnabled(true);
    EXPECT_NE(b.caption_color(), QColor(150, 150, 150));
}

TEST(CMyButton, TheDefaultButtonHasADarkFrame) {
    QDialog dlg;
    dlg.resize(100, 40);
    CMyButton b("Next", &dlg);
    b.setGeometry(0, 0, 62, 23);
    b.setAutoDefault(false);
    // The darkest pixel on the middle of the left and top edges.
    auto edge = [&] {
        const QImage shot = b.grab().toImage();
        int dark = 255;
        for (int i = 0; i < 2; ++i) {
            dark = std::min(dark, qGray(shot.pixel(i, shot.height() / 2)));
            dark = std::min(dark, qGray(shot.pixel(shot.width() / 2, i)));
        }
        return dark;
    };
    const int plain = edge();
    b.setDefault(true);
    EXPECT_LT(edge(), std::min(plain, 110));
    b.setDefault(false);
    EXPECT_EQ(edge(), plain);
}

TEST(CMyButton, TakesThePlaceOfADialogButton) {
    QDialog dlg;
    auto* old = new QPushButton("OK", &dlg);
    old->setGeometry(10, 20, 65, 23);
    old->setDefault(true);
    platform::resources::set_control_id(old, 1);
    CMyButton* b = CMyButton::SubclassDlgItem(1, &dlg);
    ASSERT_TRUE(b);
    EXPECT_EQ(platform::resources::find_control(&dlg, 1), b);
    EXPECT_EQ(b->geometry(), QRect(10, 20, 65, 23));
    EXPECT_TRUE(b->isDefault());
    EXPECT_EQ(b->text(), "OK");
    EXPECT_EQ(CMyButton::SubclassDlgItem(2, &dlg), nullptr);
    b->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(CPushPinButton, TogglesOnlyWhenReleasedOverIt) {
    CPushPinButton pin;
    EXPECT_EQ(pin.size(), QSize(16, 15));
    struct Step {
        QEvent::Type type;
        QPoint at;
        bool pinned;
        int bitmap;
    };
    const Step steps[] = {
        {QEvent::MouseButtonPress, {5, 5}, false, IDB_PIN_SMALL_PINNED},      // held inside shows pinned
        {QEvent::MouseMove, {40, 5}, false, IDB_PIN_SMALL_UNPINNED},          // dragged out
        {QEvent::MouseButtonRelease, {40, 5}, false, IDB_PIN_SMALL_UNPINNED}, // released outside: unchanged
        {QEvent::MouseButtonPress, {5, 5}, false, IDB_PIN_SMALL_PINNED},
        {QEvent::MouseButtonRelease, {5, 5}, true, IDB_PIN_SMALL_PINNED}, // released inside: pinned
        {QEvent::MouseButtonPress, {5, 5}, true, IDB_PIN_SMALL_PINNED},
        {QEvent::MouseButtonRelease, {6, 6}, false, IDB_PIN_SMALL_UNPINNED},
    };
    int i = 0;
    for (const Step& s : steps) {
        button_mouse(&pin, s.type, s.at, s.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
        EXPECT_EQ(pin.is_pinned(), s.pinned) << "step " << i;
        EXPECT_EQ(pin.current_bitmap(), s.bitmap) << "step " << i;
        ++i;
    }
    pin.set_pin_style(1);
    EXPECT_EQ(pin.size(), QSize(20, 19));
    pin.set_pinned(true);
    EXPECT_EQ(pin.current_bitmap(), IDB_PIN_LARGE_PINNED);
}

namespace {

struct ColourMessages {
    std::vector<unsigned> messages;
    std::vector<platform::COLORREF> colours;
    void attach(CColorButton& b) {
        QObject::connect(&b, &CColorButton::notify, [this](unsigned m, platform::COLORREF c, int id) {
            messages.push_back(m);
            colours.push_back(c);
            EXPECT_EQ(id, 77);
        });
    }
};

} // namespace

TEST(CColorButton, PopupMessagesReachTheOwner) {
    using platform::RGB;
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, platform::COLORREF>> from_popup;
        std::vector<unsigned> to_owner;
        platform::COLORREF colour;
        bool has_colour;
    };
    const Case cases[] = {
        {"chosen", {{CPN_SELENDOK, RGB(255, 0, 0)}}, {CPN_CLOSEUP, CPN_SELENDOK, CPN_SELCHANGE}, RGB(255, 0, 0), true},
        {"same again", {{CPN_SELENDOK, CLR_DEFAULT}}, {CPN_CLOSEUP, CPN_SELENDOK}, CLR_DEFAULT, true},
        {"cancelled",
         {{CPN_SELCHANGE, RGB(0, 0, 255)}, {CPN_SELENDCANCEL, CLR_DEFAULT}},
         {CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDCANCEL},
         CLR_DEFAULT,
         true},
        {"none box",
         {{CPN_SELCHANGE, RGB(0, 128, 0)}, {CPN_SELNONE, CLR_DEFAULT}, {CPN_SELENDOK, RGB(0, 128, 0)}},
         {CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDOK, CPN_SELCHANGE},
         RGB(0, 128, 0),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColorButton b;
        platform::resources::set_control_id(&b, 77);
        ColourMessages r;
        r.attach(b);
        for (auto [m, colour] : c.from_popup) EXPECT_TRUE(b.on_popup_message(m, colour));
        EXPECT_EQ(r.messages, c.to_owner);
        EXPECT_EQ(b.GetColor(), c.colour);
        EXPECT_EQ(b.has_color(), c.has_colour);
        EXPECT_FALSE(b.popup_active());
    }
    // Moving over the pop-up changes the colour only while it is tracked.
    CColorButton b;
    b.on_popup_message(CPN_SELCHANGE, RGB(1, 2, 3));
    EXPECT_EQ(b.GetColor(), CLR_DEFAULT);
    b.SetTrackSelection(true);
    b.on_popup_message(CPN_SELCHANGE, RGB(1, 2, 3));
    EXPECT_EQ(b.GetColor(), RGB(1, 2, 3));
}

TEST(CColorButton, NewButtonShowsWhiteInABlackFrame) {
    QWidget page;
    auto* b = new CColorButton(&page);
    b->resize(60, 22);
    platform::resources::set_control_id(b, 9);
    EXPECT_EQ(b->GetColor(), CLR_DEFAULT);
    EXPECT_EQ(b->shown_color(), platform::RGB(255, 255, 255));
    EXPECT_EQ(b->default_text(), "None");
    EXPECT_EQ(b->custom_text(), "More color");
    EXPECT_EQ(b->grab().toImage().pixel(15, 11), qRgb(255, 255, 255));
    b->SetColor(platform::RGB(0, 0, 255));
    EXPECT_EQ(b->grab().toImage().pixel(15, 11), qRgb(0, 0, 255));
    // The pop-up's "None" box: the default colour with the text, whatever the colour value.
    b->on_popup_message(CPN_SELNONE, CLR_DEFAULT);
    EXPECT_EQ(b->grab().toImage().pixel(5, 10), qRgb(255, 255, 255));
    EXPECT_EQ(b->GetColor(), platform::RGB(0, 0, 255));
    platform::COLORREF c = 0;
    DDX_ColorButton(true, &page, 9, c);
    EXPECT_EQ(c, platform::RGB(0, 0, 255));
    c = platform::RGB(9, 9, 9);
    DDX_ColorButton(false, &page, 9, c);
    EXPECT_EQ(b->GetColor(), platform::RGB(9, 9, 9));
}

TEST(CColorButton, ClickOpensThePopupAndAChosenCellEndsIt) {
    QWidget page;
    page.resize(200, 100);
    auto* b = new CColorButton(&page);
    b->setGeometry(10, 10, 60, 22);
    platform::resources::set_control_id(b, 77);
    page.show();
    ColourMessages r;
    r.attach(*b);
    b->click();
    ASSERT_TRUE(b->popup());
    EXPECT_TRUE(b->popup_active());
    EXPECT_EQ(r.messages, (std::vector<unsigned>{CPN_DROPDOWN}));
    CColourPopup* popup = b->popup();
    const QPoint cell = popup->cell_rect(16).center(); // red
    button_mouse(popup, QEvent::MouseMove, cell);
    button_mouse(popup, QEvent::MouseButtonRelease, cell);
    EXPECT_FALSE(b->popup_active());
    EXPECT_EQ(b->GetColor(), platform::RGB(255, 0, 0));
    EXPECT_EQ(r.messages,
              (std::vector<unsigned>{CPN_DROPDOWN, CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDOK, CPN_SELCHANGE}));
    // Escape cancels with the starting colour.
    b->click();
    r.messages.clear();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(b->popup(), &esc);
    EXPECT_EQ(r.messages, (std::vector<unsigned>{CPN_CLOSEUP, CPN_SELENDCANCEL}));
    EXPECT_EQ(b->GetColor(), platform::RGB(255, 0, 0));
    page.hide();
}
