/*
 * Exercises the shell's tool bars, command pictures, dock bar and frame caption by building real
 * Qt widgets and reading back what they hold or paint. The tool bar tests load a bar, in some
 * cases with a lookup into a frame's actions, and compare the resulting actions with the static
 * button tables. The picture tests render icons or grab widgets into images and probe pixels, so
 * they depend on sizes, scale and alpha thresholds. Small frame subclasses record the
 * notifications and close requests that reach them. The caption translation test also changes
 * static language state, which it resets before its pixel checks.
 */
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/shell/CCoolBar.h"
#include "zelmark/shell/CMainFrameCaption.h"
#include "zelmark/shell/CReToolBar.h"
#include "zelmark/shell/CToolbarExtend.h"
#include "zelmark/widgets/NotifyEvent.h"
#include "zelmark/widgets/ShellArt.h"

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/MenuBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

using namespace zelmark;
namespace res = platform::resources;

namespace {

// The frame's actions by command id, as the main frame keeps them.
struct FrameActions {
    // Parent of the actions made by add(), so it deletes them; the map holds plain pointers and
    // frees nothing.
    QMainWindow frame;
    std::map<std::uint32_t, QAction*> actions;
    // The text is a bare "cmd 57603", so a tip such as "Save" seen later must have been set by the
    // bar while loading. Adding an id twice would redirect the map to the newer action, while the
    // older one stays a child of the frame.
    QAction* add(std::uint32_t id) {
        auto* a = new QAction(QString("cmd %1").arg(id), &frame);
        res::set_command_id(a, id);
        actions[id] = a;
        return a;
    }
    // The returned function captures this, so it must not be called after the FrameActions is
    // gone. An unknown id gives null, which is how a test gets the bar to make a button of its
    // own.
    CommandLookup lookup() {
        return [this](std::uint32_t id) -> QAction* {
            auto it = actions.find(id);
            return it == actions.end() ? nullptr : it->second;
        };
    }
};

// One pixel that is not fully transparent is enough, and the scan stops there. A null image has no
// rows, so it counts as having no ink.
bool icon_has_ink(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

// Keeps table order and the zero ids of separators, so the result can be compared directly with a
// bar's action list.
std::vector<std::uint32_t> button_ids(const std::vector<ToolBarButton>& table) {
    std::vector<std::uint32_t> ids;
    for (const auto& b : table) ids.push_back(b.id);
    return ids;
}

} // namespace

TEST(CReToolBar, ButtonsInResourceOrderWithFrameActionsAndOwnOnes) {
    FrameActions f;
    // Just these two ids have a frame action. The remaining buttons, 32771 among them, find
    // nothing in the lookup and become the bar's own.
    QAction* save = f.add(57603);
    QAction* select = f.add(32839);
    std::vector<std::uint32_t> pressed;
    CReToolBar bar(&f.frame);
    bar.LoadToolBar(f.lookup(), [&](std::uint32_t id) { pressed.push_back(id); });

    std::vector<std::uint32_t> got;
    // Separators are written as 0 to match the table's entries for them; the 24 entries expected
    // below are 19 buttons and 5 separators.
    for (QAction* a : bar.actions()) got.push_back(a->isSeparator() ? 0 : res::command_id(a));
    EXPECT_EQ(got, button_ids(CReToolBar::buttons()));
    EXPECT_EQ(got.size(), 24u);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{57600, 57601, 0,     57603, 57635, 57634, 0,     57637,
                                               32771, 32772, 0,     32773, 57607, 57643, 0,     57644,
                                               32839, 32830, 32841, 0,     32837, 32838, 32836, 57664}));

    // The frame's own action is the button: its enable and check states are the button's.
    EXPECT_EQ(bar.find_button(57603), save);
    // The states are set on the actions and read from the tool buttons, which shows that the bar
    // inserted the frame's action itself and not a copy.
    save->setEnabled(false);
    select->setCheckable(true);
    select->setChecked(true);
    auto* save_button = qobject_cast<QToolButton*>(bar.widgetForAction(save));
    auto* select_button = qobject_cast<QToolButton*>(bar.widgetForAction(select));
    // Stops the test here, since both pointers are dereferenced next.
    ASSERT_TRUE(save_button && select_button);
    EXPECT_FALSE(save_button->isEnabled());
    EXPECT_TRUE(select_button->isChecked());
    EXPECT_FALSE(save->isIconVisibleInMenu());
    EXPECT_EQ(save->toolTip(), "Save");

    // A button without a frame action calls the handler with its id.
    QAction* zoom = bar.find_button(32771);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(res::command_id(zoom), 32771u);
    EXPECT_EQ(zoom->toolTip(), "Zoom In");
    zoom->trigger();
    // The enabled action is used on purpose: trigger() on the disabled save action would do
    // nothing and so could not show that the handler is left out.
    select->trigger(); // the frame's action: not the handler's business
    EXPECT_EQ(pressed, (std::vector<std::uint32_t>{32771}));
}

TEST(ShellArt, EveryButtonHasAPictureAtOneAndTwoTimes) {
    std::vector<ToolBarButton> all = CReToolBar::buttons();
    // Two ids of the extended bar are left out of the picture check; 32972 is the place that a
    // combo box takes over in the font box test.
    for (const auto& b : CToolbarExtend::buttons())
        if (b.id != 32972 && b.id != 32974) all.push_back(b);
    for (const auto& b : all) {
        // A zero id is a separator and has no picture.
        if (b.id == 0) continue;
        SCOPED_TRACE(b.id);
        const QIcon icon = command_icon(b.id, QSize(24, 24));
        ASSERT_FALSE(icon.isNull());
        for (double dpr : {1.0, 2.0}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active}) {
                // The pixmap is measured in device pixels: 24 at a ratio of 1.0 and 48 at 2.0.
                const QPixmap pm = icon.pixmap(QSize(24, 24), dpr, mode);
                EXPECT_EQ(pm.width(), int(24 * dpr));
                EXPECT_TRUE(icon_has_ink(pm.toImage()));
            }
        }
    }
    EXPECT_FALSE(has_command_icon(12345));
    // Known without drawing: exactly the commands with a picture.
    QImage probe(24, 24, QImage::Format_ARGB32_Premultiplied);
    // One painter serves all the ids, so pictures pile up on the probe image. That does no harm,
    // as just the return value of each draw is compared.
    QPainter painter(&probe);
    // Walks the whole 16-bit id range, so the test fails both for a picture that
    // has_command_icon() does not know and for an id it claims without a picture.
    for (std::uint32_t id = 0; id < 65536; ++id)
        EXPECT_EQ(has_command_icon(id), draw_command_picture(painter, id)) << id;
    for (int id : {IDB_BUTTON_NORMAL, IDB_COMBO_BUTTON, IDB_SPIN_UP, IDB_BITSPIN, IDB_PIN_LARGE_UNPINNED, IDB_LOGO}) {
        // shell_bitmap_size() gives the size at 1x, so an image asked for at 2.0 must have twice
        // its width and height.
        const QImage img = shell_bitmap(id, 2.0);
        EXPECT_EQ(img.size(), shell_bitmap_size(id) * 2) << id;
        EXPECT_TRUE(icon_has_ink(img)) << id;
    }
    EXPECT_TRUE(shell_bitmap(1, 1.0).isNull());
}

// A command's icon answers as one made of pixmaps at its own size: a smaller request is met
// scaled down, a larger one at the own size; disabled and selected pictures are the style's,
// made from the normal one, and the lit picture differs from it.
TEST(ShellArt, CommandIconSizesAndModes) {
    const std::uint32_t id = CReToolBar::buttons().front().id;
    // The size is deliberately not square, so that swapped sides or a lost aspect ratio show up in
    // the checks below.
    const QIcon icon = command_icon(id, QSize(16, 15));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 15)});
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 15));
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 15));
    // The aspect ratio is kept and the tighter side decides: width 8 is half of 16, so the height
    // becomes 15 / 2 = 7.5, cut to 7, although 15 was allowed.
    EXPECT_EQ(icon.pixmap(QSize(8, 15)).size(), QSize(8, 7));
    EXPECT_EQ(icon.pixmap(QSize(16, 15), 2.0).size(), QSize(32, 30));
    const QImage normal = icon.pixmap(QSize(16, 15)).toImage();
    EXPECT_NE(icon.pixmap(QSize(16, 15), QIcon::Active).toImage(), normal);
    for (QIcon::Mode mode : {QIcon::Disabled, QIcon::Selected}) {
        const QImage shown = icon.pixmap(QSize(16, 15), mode).toImage();
        EXPECT_EQ(shown.size(), normal.size()) << mode;
        EXPECT_TRUE(icon_has_ink(shown)) << mode;
    }
    EXPECT_NE(icon.pixmap(QSize(16, 15), QIcon::Disabled).toImage(), normal);
}

// The text-format pictures' capitals stand where a bold 17-pixel sans face put them in the 24-unit
// grid, with their counters open, the italic slanted and the reverse letter white on black; they
// are the same at 1x and 2x.
TEST(ShellArt, TextFormatLettersStandWhereTheFaceDrewThem) {
    // One letter's expected bounding box and a point that must stay unpainted inside or between
    // its strokes. A negative counter x means the letter has no such point and the check is
    // skipped, as for the "I".
    struct Case {
        std::uint32_t id;
        QRectF ink; // in grid units
        QPointF counter;
    };
    const Case cases[] = {
        {32787, QRectF(QPointF(5.5, 4.5), QPointF(18.5, 16.9)), QPointF(12, 10.5)}, // A
        {32969, QRectF(QPointF(7.1, 4.5), QPointF(17.3, 16.9)), QPointF(12, 13.1)}, // B
        {32973, QRectF(QPointF(9.2, 4.5), QPointF(14.8, 16.9)), QPointF(-1, -1)},   // I
        {32971, QRectF(QPointF(6.7, 2.5), QPointF(17.3, 15.1)), QPointF(12, 8)},    // U, without its underline
    };
    for (int scale : {1, 2}) {
        const int side = 24 * scale;
        // The painter is scaled, so the picture is drawn in the same 24-unit grid at both sizes
        // and the expected numbers need no second set.
        auto picture = [&](std::uint32_t id) {
            QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            EXPECT_TRUE(draw_command_picture(p, id));
            return img;
        };
        // Takes grid units and converts them to a pixel. Alpha must be above 128, so the faint
        // outer part of a smoothed edge does not count as ink.
        auto inked = [](const QImage& img, double x, double y, int scale) {
            return qAlpha(img.pixel(int(x * scale), int(y * scale))) > 128;
        };
        // Started afresh for each scale, because images of different sizes would differ anyway;
        // within one scale it proves that the letters are distinct pictures.
        std::vector<QImage> seen;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " at " << scale << "x");
            const QImage img = picture(c.id);
            QRect box;
            // The scan ends about one unit below the expected foot. For the "U" at 2x that is
            // int(15.1 * 2) + 2 = 32 rows, or 16 units, well above the underline probed at 20.5.
            for (int y = 0; y < int(c.ink.bottom() * scale) + scale; ++y) // above the underline
                for (int x = 0; x < side; ++x)
                    if (qAlpha(img.pixel(x, y)) > 128) box |= QRect(x, y, 1, 1);
            // Built from width and height because QRect::right() is the last pixel itself, one
            // less than left plus width. Ink in columns 11 to 36 at 2x gives left 5.5 and width
            // 13, hence a right edge of 18.5.
            const QRectF units(box.left() / double(scale), box.top() / double(scale), box.width() / double(scale),
                               box.height() / double(scale));
            EXPECT_NEAR(units.left(), c.ink.left(), 1.0);
            EXPECT_NEAR(units.right(), c.ink.right(), 1.0);
            EXPECT_NEAR(units.top(), c.ink.top(), 1.0);
            EXPECT_NEAR(units.bottom(), c.ink.bottom(), 1.0);
            if (c.counter.x() >= 0) {
                EXPECT_FALSE(inked(img, c.counter.x(), c.counter.y(), scale));
            }
            for (const QImage& other : seen) EXPECT_NE(img, other);
            seen.push_back(img);
        }
        // The italic leans right: its top row of ink starts further right than its foot.
        const QImage italic = picture(32973);
        // Gives the leftmost ink of a row in grid units, or -1 for an empty row. An empty top row
        // therefore cannot pass the slant check below.
        auto first_ink = [&](double y) {
            for (int x = 0; x < side; ++x)
                if (qAlpha(italic.pixel(x, int(y * scale))) > 128) return x / double(scale);
            return -1.0;
        };
        EXPECT_GT(first_ink(5.5), first_ink(16) + 1.5);
        // Underline below the "U".
        EXPECT_TRUE(inked(picture(32971), 12, 20.5, scale));
        // Reverse printing: a white "A" on black.
        const QImage reverse = picture(32970);
        // The three probes are a stroke near the top of the "A", its counter at the same point as
        // in the table above, and the ground to the left of the letter.
        EXPECT_GT(qGray(reverse.pixel(int(12 * scale), int(5.5 * scale))), 224);
        EXPECT_LT(qGray(reverse.pixel(int(12 * scale), int(10.5 * scale))), 32);
        EXPECT_LT(qGray(reverse.pixel(int(4 * scale), int(16 * scale))), 32);
    }
}

TEST(CReToolBar, BackgroundIsTheTiledBitmap) {
    CReToolBar bar;
    bar.setMovable(false);
    // No buttons are loaded, so nothing but the background lies under the sampled points.
    bar.resize(200, 30);
    const QImage shot = bar.grab().toImage();
    const QImage tile = shell_bitmap(CReToolBar::s_nBackgroundBitmap);
    EXPECT_EQ(CReToolBar::s_nBackgroundBitmap, 336);
    // The modulo folds points beyond the first tile back into it, so the tiling must start at the
    // bar's top left corner and repeat without a gap.
    for (QPoint p : {QPoint(0, 0), QPoint(4, 4), QPoint(9, 3), QPoint(120, 20)})
        EXPECT_EQ(shot.pixel(p), tile.pixel(p.x() % tile.width(), p.y() % tile.height())) << p.x() << "," << p.y();
}

TEST(CToolbarExtend, ButtonsStartAfterTheCaptionBandByDocking) {
    FrameActions f;
    CToolbarExtend bar;
    // The frame has no actions here, so the lookup returns null for each id and the buttons are
    // the bar's own.
    bar.LoadToolBar(f.lookup());
    bar.resize(140, 300);
    bar.show();
    struct Case {
        CToolbarExtend::Dock dock;
        int offset;
    };
    for (Case c : {Case{CToolbarExtend::Dock::Top, 11}, Case{CToolbarExtend::Dock::Bottom, 11},
                   Case{CToolbarExtend::Dock::Left, 25}, Case{CToolbarExtend::Dock::Right, 25},
                   Case{CToolbarExtend::Dock::Floating, 0}}) {
        bar.set_dock(c.dock);
        // Forces the layout to run now; otherwise the button geometry read below could still be
        // that of the previous docking.
        bar.layout()->activate();
        EXPECT_EQ(bar.client_offset(), c.offset);
        EXPECT_EQ(bar.button_widget(32869)->geometry().left(), c.offset);
    }
    // Ids, tips and the text-format buttons.
    std::vector<std::uint32_t> got;
    for (QAction* a : bar.actions()) got.push_back(res::command_id(a));
    std::vector<std::uint32_t> want;
    // Zero entries are dropped from the expected list, because this bar, unlike CReToolBar,
    // exposes no action for them.
    for (const auto& b : CToolbarExtend::buttons())
        if (b.id) want.push_back(b.id);
    EXPECT_EQ(got, want);
    EXPECT_EQ(bar.find_button(32875)->toolTip().toStdString(), "在设计区域垂直居中(area vertical centre)");
}

TEST(CToolbarExtend, RowsKeptAtTheLeftOrOneColumn) {
    CToolbarExtend bar;
    bar.LoadToolBar();
    bar.resize(140, 600);
    bar.show();
    bar.set_dock(CToolbarExtend::Dock::Left);
    bar.layout()->activate();
    const int y0 = bar.button_widget(32869)->y();
    EXPECT_EQ(bar.button_widget(32870)->y(), y0); // same row
    // A narrower bar has to wrap into more rows, so the height must grow as the width shrinks.
    EXPECT_GT(bar.heightForWidth(140), bar.heightForWidth(400));
    // Without kept rows the second button moves below the first at the same x, though the bar is
    // still wide enough for both.
    bar.set_keep_rows(false);
    bar.layout()->activate();
    EXPECT_GT(bar.button_widget(32870)->y(), y0);
    EXPECT_EQ(bar.button_widget(32870)->x(), bar.button_widget(32869)->x());
}

TEST(CToolbarExtend, FontBoxesTakeTheirButtonsPlaces) {
    CToolbarExtend bar;
    bar.LoadToolBar();
    bar.resize(600, 200);
    bar.show();
    bar.set_dock(CToolbarExtend::Dock::Top);
    bar.layout()->activate();
    // Taken before the swap, since the button is gone afterwards and the box must land on exactly
    // this spot.
    const QPoint at = bar.button_widget(32972)->pos();
    auto* names = new QComboBox;
    ASSERT_TRUE(bar.place_widget(32972, names, 120));
    // An id without a button is refused. The spare box gets the bar as its parent up front, so it
    // is still deleted when place_widget() does not take it.
    EXPECT_FALSE(bar.place_widget(1, new QComboBox(&bar), 50));
    bar.layout()->activate();
    EXPECT_EQ(names->parentWidget(), &bar);
    EXPECT_EQ(names->width(), 120);
    EXPECT_EQ(names->pos(), at);
    // The box takes over the button's id as its control id, so code that looks up 32972 as a
    // control finds the box, while find_button() no longer finds anything.
    EXPECT_EQ(res::control_id(names), 32972);
    EXPECT_EQ(res::find_control(&bar, 32972), names);
    EXPECT_EQ(bar.find_button(32972), nullptr);
}

TEST(CToolbarExtend, CaptionTranslated) {
    testsupport::TempHome home;
    // Both files must exist before Initialize() runs, and their language numbers match the 1033 it
    // is expected to return.
    testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=1033\n");
    testsupport::write_file(home / "Test.lng", "[Language]\nLanguage=1033\n[00000]\nQuick Menu=Schnellmenü\n");
    CToolbarExtend bar;
    EXPECT_EQ(bar.caption_text(), "Quick Menu");
    ASSERT_EQ(zelfeed::CLanguage::Initialize(&zelmark_resources(), 30058), 1033);
    // The bar was built before the language was loaded, so the caption must be looked up on each
    // call and not stored in the constructor.
    EXPECT_EQ(bar.caption_text(), "Schnellmenü");
    // The language is held in static members and would outlast this test, so the file name is
    // cleared and the language set up again without resources.
    zelfeed::CLanguage::m_tzFileName[0] = 0;
    zelfeed::CLanguage::Destroy();
    zelfeed::CLanguage::Initialize(nullptr, 30058);
    // The band is painted in the caption pattern with the text in white. The text is smoothed,
    // so its strokes are white at their cores only: the face is named (DejaVu Sans, not the
    // desktop's sans face) and a stroke counts as white from 0xF0 in every channel, which the
    // blue band and its smoothed edges never reach.
    bar.setFont(QFont("DejaVu Sans"));
    bar.resize(200, 120);
    const QImage shot = bar.grab().toImage();
    // The pattern repeats every 8 rows, so row 100 of the bar must match row 100 % 8 = 4 of the
    // bitmap.
    EXPECT_EQ(shot.pixel(1, 100), shell_bitmap(IDB_QUICKMENU_CAPTION).pixel(1, 100 % 8));
    int white = 0;
    for (int y = 8; y < 60; ++y)
        for (int x = 2; x < CToolbarExtend::kCaptionWidth; ++x) {
            // The combined test is worth 0 or 1, so each pixel adds at most one to the count.
            const QRgb c = shot.pixel(x, y);
            white += qRed(c) >= 0xF0 && qGreen(c) >= 0xF0 && qBlue(c) >= 0xF0;
        }
    EXPECT_GE(white, 4);
}

namespace {

// A frame that records the notifications it gets.
class NotifiedFrame : public QMainWindow {
public:
    // Each entry holds wParam, sender, id and code, in that order.
    std::vector<std::tuple<int, QWidget*, int, int>> got;

protected:
    bool event(QEvent* e) override {
        if (e->type() == NotifyEvent::notify_type()) {
            auto* n = static_cast<NotifyEvent*>(e);
            got.emplace_back(n->wParam, n->hdr.hwndFrom, n->hdr.idFrom, n->hdr.code);
            // A value other than 0, so that the test can tell this frame's answer from the one
            // send_notify() returns.
            n->result = 7;
            return true;
        }
        return QMainWindow::event(e);
    }
};

} // namespace

TEST(CCoolBar, PassesNotificationsToItsCreatorAndSizesItsChild) {
    // Declared before the bar so that it is destroyed after it. The bar becomes a child of the
    // frame when docked, and a frame that went first would try to delete an object on the stack.
    NotifiedFrame frame;
    CCoolBar bar;
    ASSERT_TRUE(bar.Create("Control Bar", &frame, QSize(230, 260), true, 0xE821, 0));
    EXPECT_EQ(bar.notify_target(), &frame);
    EXPECT_EQ(bar.sizeHint(), QSize(230, 260));
    EXPECT_EQ(res::control_id(&bar), 0xE821);
    auto* tree = new QWidget;
    bar.set_child(tree);
    frame.addDockWidget(Qt::LeftDockWidgetArea, &bar);
    frame.resize(800, 600);
    frame.show();
    bar.resize(240, 400);
    frame.layout()->activate();

    // The frame answers 7, yet the sender gets 0: the bar passes the notification on but does not
    // hand back the target's result.
    EXPECT_EQ(send_notify(&bar, 1032, NMHDR{tree, 1032, -12}), 0); // the bar's own answer
    ASSERT_EQ(frame.got.size(), 1u);
    EXPECT_EQ(frame.got[0], std::make_tuple(1032, tree, 1032, -12));

    // Another target.
    NotifiedFrame other;
    bar.set_notify_target(&other);
    send_notify(&bar, 5, NMHDR{tree, 5, -2});
    // Still one entry, so the new target replaces the creator and is not added beside it.
    EXPECT_EQ(frame.got.size(), 1u);
    EXPECT_EQ(other.got.size(), 1u);
    frame.hide();
}

namespace {

// A frame whose close asks first, as the main frame's save questions do.
class AskingFrame : public QMainWindow {
public:
    int asked = 0;
    // Refusing is the default, so a test must opt in before the frame can close.
    bool allow = false;

protected:
    // Counts the request before deciding, so refused closes are counted too. Ignoring the event
    // makes Qt keep the window open, and accepting it hides the window.
    void closeEvent(QCloseEvent* e) override {
        ++asked;
        if (allow) e->accept();
        else e->ignore();
    }
};

} // namespace

TEST(CMainFrameCaption, CloseIsTheNormalCloseThatAsks) {
    AskingFrame frame;
    frame.show();
    // The system close and the close button both ask; a refusal keeps the frame.
    EXPECT_TRUE(CMainFrameCaption::OnSysCommand(&frame, CMainFrameCaption::SC_CLOSE));
    CMainFrameCaption::OnCaptionButton(&frame, CMainFrameCaption::Button::Close);
    // OnSysCommand() returned true although the close was refused, so its result means that the
    // command was handled, not that the window went away.
    EXPECT_EQ(frame.asked, 2);
    EXPECT_TRUE(frame.isVisible());
    frame.allow = true;
    // Windows uses the low four bits of a system command internally, so the command must still be
    // recognised with one of them set.
    EXPECT_TRUE(CMainFrameCaption::OnSysCommand(&frame, CMainFrameCaption::SC_CLOSE | 0x2));
    EXPECT_EQ(frame.asked, 3);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(CMainFrameCaption::OnSysCommand(&frame, 0xF100)); // left to the caller
    EXPECT_FALSE(CMainFrameCaption::caption_logo().isNull());
}

TEST(CMainFrameCaption, DarkLineUnderTheMenuBar) {
    QMainWindow frame;
    frame.menuBar()->addMenu("&File");
    QWidget* line = CMainFrameCaption::install_menu_line(frame.menuBar());
    ASSERT_TRUE(line);
    frame.resize(400, 300);
    frame.show();
    // Resized after the line was installed and the frame shown, so the line has to follow the menu
    // bar to its new bottom edge.
    frame.menuBar()->resize(400, 30);
    const QImage shot = frame.menuBar()->grab().toImage();
    // The line is exactly two pixels high: in a bar 30 pixels high, rows 29 and 28 have its colour
    // and row 27 must not.
    for (int dy : {1, 2}) EXPECT_EQ(shot.pixel(200, shot.height() - dy), qRgb(15, 51, 109));
    EXPECT_NE(shot.pixel(200, shot.height() - 3), qRgb(15, 51, 109));
    frame.hide();
}
