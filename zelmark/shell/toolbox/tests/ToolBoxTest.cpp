// The tool box strip with its four pages, the object list and the drag data it renders.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/MenuBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/services/CToolBoxTarget.h"
#include "zelmark/shell/toolbox/CCoolTabCtrl.h"
#include "zelmark/shell/toolbox/CKWDataSource.h"
#include "zelmark/shell/toolbox/resource.h"

namespace {

using zelmark::CCoolTabCtrl;

// Delivers a left click straight to `w` with sendEvent, so both events are handled before this
// returns and no hit testing picks a child instead. The press lists the left button as held and
// the release lists none, because Qt reports the button state after the event.
void click(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &release);
}

TEST(ToolBox, FourPagesInTabOrder) {
    testsupport::TempHome home;
    CCoolTabCtrl box;
    box.init_pages();
    box.resize(200, 412);
    box.show();
    ASSERT_EQ(box.page_count(), 4);
    const std::vector<std::string> titles = {"Object", "Components", "Datasource", "Standard barcode"};
    // Nothing has clicked the fourth tab here, so the call to symbology_tree() is what builds that
    // page. The vector must therefore be filled before page(3) is compared below; read earlier,
    // its page pointer would still be null.
    const std::vector<QWidget*> pages = {&box.object_list(), &box.component_tree(), box.data_tree(),
                                         &box.symbology_tree()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box.get_page(i)->title, titles[std::size_t(i)]);
        EXPECT_EQ(box.get_page(i)->page, pages[std::size_t(i)]);
        // The page starts 20 pixels in, right of the caption strip, and is 159 wide, so it covers
        // x 20 to 178 over the full height.
        EXPECT_EQ(box.get_page(i)->page->geometry(), QRect(20, 0, 200 - 41, 412));
    }
    // One past the last index gives null, so callers can test the result rather than check the
    // range first.
    EXPECT_EQ(box.get_page(4), nullptr);
    EXPECT_EQ(box.current_page(), 0);
    // isVisibleTo asks whether the page would show if the box did, which makes the check
    // independent of the state of the window itself.
    EXPECT_TRUE(box.object_list().isVisibleTo(&box));
    EXPECT_FALSE(box.component_tree().isVisibleTo(&box));

    ASSERT_EQ(box.object_list().count(), 6);
    const char* kinds[] = {"Barcode", "text", "Line", "Rectangle", "Ellipse", "Picture"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(box.object_list().item(i)->text().toStdString(), kinds[i]);
        EXPECT_FALSE(box.object_list().item(i)->icon().isNull());
    }
    EXPECT_EQ(box.component_tree().root_item()->text(0).toStdString(), "Components");
    EXPECT_EQ(box.symbology_tree().root_item()->text(0).toStdString(), "Standard barcode");
    // Kind 1 is the value that goes with a component file in the drag data; kind 0 goes with a
    // plain object type.
    EXPECT_EQ(box.component_tree().drag_kind(), 1);
}

// Checks the tab geometry first, then aims clicks at points worked out from it. With a height of
// 413 the tabs cover rows 6 to 104, 106 to 204, 206 to 304 and 306 to 404.
TEST(ToolBox, TabsLaidOutAndClicked) {
    testsupport::TempHome home;
    CCoolTabCtrl box;
    box.init_pages();
    box.resize(200, 413); // (413 - 12) / 4 = 100, one row left over below the last tab
    box.show();
    for (int i = 0; i < 4; ++i) {
        const QRect r = box.get_page(i)->rect;
        EXPECT_EQ(r.left(), 177);
        EXPECT_EQ(r.right(), 198);
        EXPECT_EQ(r.top(), 6 + 100 * i);
        // QRect::bottom() is top + height - 1, so a tab is 99 rows high in a slot of 100. The row
        // left over, such as 105, belongs to no tab.
        EXPECT_EQ(r.bottom(), 6 + 100 * i + 98); // the tab's last row is outside
    }
    // The symbology page is built when its tab is first clicked, in the page area, with the
    // shown root text.
    auto symbology_trees = [&box] {
        // Searches the direct children by their real type instead of asking symbology_tree(),
        // since that accessor would build the page and spoil the check that none exists yet.
        // Collecting all matches also shows a page built twice.
        std::vector<QObject*> found;
        for (QObject* c : box.children())
            if (dynamic_cast<zelmark::CKWTreeCtrl1*>(c)) found.push_back(c);
        return found;
    };
    EXPECT_TRUE(symbology_trees().empty());
    EXPECT_EQ(box.get_page(3)->page, nullptr);
    // Row 350 lies in the fourth tab, 306 to 404.
    click(&box, QPoint(188, 350));
    EXPECT_EQ(box.current_page(), 3);
    ASSERT_NE(box.get_page(3)->page, nullptr);
    EXPECT_EQ(symbology_trees(), std::vector<QObject*>{box.get_page(3)->page});
    EXPECT_EQ(box.get_page(3)->page->geometry(), box.page_area());
    EXPECT_EQ(box.symbology_tree().root_item()->text(0).toStdString(), box.shown_text(7));
    EXPECT_EQ(box.symbology_tree().topLevelItemCount(), 1);
    EXPECT_TRUE(box.symbology_tree().isVisibleTo(&box));
    EXPECT_FALSE(box.object_list().isVisibleTo(&box));
    // In turn: above the first tab, below the last one, on the free row between the first two, and
    // left of the tab column that starts at x 177. None of them may change the page.
    for (QPoint outside : {QPoint(188, 3), QPoint(188, 406), QPoint(188, 105), QPoint(100, 50)}) {
        click(&box, outside);
        EXPECT_EQ(box.current_page(), 3) << outside.x() << "," << outside.y();
    }
    click(&box, QPoint(188, 150));
    EXPECT_EQ(box.current_page(), 1);
    // Clicking the tab already shown must leave its page visible and not toggle it off.
    click(&box, QPoint(188, 150)); // the shown tab again
    EXPECT_EQ(box.current_page(), 1);
    EXPECT_TRUE(box.component_tree().isVisibleTo(&box));
    // It paints at both pixel ratios without trouble and shows something in the caption strip.
    for (qreal dpr : {1.0, 2.0}) {
        // The pixmap is sized in device pixels while render() works in logical ones, so the sample
        // points below are scaled by the same ratio to hit the same spots.
        QPixmap pm(QSize(200, 413) * dpr);
        pm.setDevicePixelRatio(dpr);
        box.render(&pm);
        const QImage img = pm.toImage();
        EXPECT_NE(img.pixelColor(int(5 * dpr), int(200 * dpr)), img.pixelColor(int(100 * dpr), int(5 * dpr)));
    }
}

TEST(ToolBox, TitlesFittedIntoTheirTabs) {
    // Counts 10 pixels a byte, so the expected strings follow from byte counts alone and do not
    // depend on the fonts installed.
    auto width = [](const std::string& t) { return int(t.size()) * 10; };
    EXPECT_EQ(CCoolTabCtrl::fit_title("Object", 100, width), "Object");
    EXPECT_EQ(CCoolTabCtrl::fit_title("", 100, width), "");
    // 16 bytes into 100 pixels: two steps of two bytes, two more and the ellipsis.
    EXPECT_EQ(CCoolTabCtrl::fit_title("Standard barcode", 100, width), "Standard..."); // 16 -> 14 -> 12 -> 10 -> 8
    // At most ten steps: a long title keeps what is left after 20 + 2 bytes.
    EXPECT_EQ(CCoolTabCtrl::fit_title(std::string(30, 'x'), 5, width), std::string(8, 'x') + "...");
    // Characters are never split.
    EXPECT_EQ(CCoolTabCtrl::fit_title("标准条码", 100, width), "标准..."); // 12 -> 9 -> 6
}

// Stands in for the label view and logs what the object list asks of it. Setting `view` to false
// plays the case where no label is open.
struct RecordingTarget : zelmark::CToolBoxTarget {
    double zoom = 1.0;
    bool view = true;
    std::vector<std::pair<std::string, QPoint>> added;
    std::vector<int> properties;
    // The zoom is written even when the answer is false, so the caller has to go by the return
    // value and not by a changed number.
    bool active_view_zoom(double* z) override {
        *z = zoom;
        return view;
    }
    void add_object(const std::string& type, int x, int y) override { added.emplace_back(type, QPoint(x, y)); }
    void edit_template_properties(int item) override { properties.push_back(item); }
};

TEST(ToolBox, AddToLabelPlacesObjectsAlongADiagonal) {
    testsupport::TempHome home;
    CCoolTabCtrl box;
    box.init_pages();
    zelmark::CDropList& list = box.object_list();
    RecordingTarget target;
    list.set_target(&target);
    // The insertion point is static and shared by all object lists. It is reset here and again at
    // the end, so the result does not depend on which tests ran before and later ones start
    // afresh.
    zelmark::CDropList::reset_insertion_point();

    // Without a view the command adds nothing and leaves the insertion point unset, so the first
    // object added later still lands at 100, 100.
    target.view = false;
    list.set_command_item(0);
    list.add_to_label();
    EXPECT_TRUE(target.added.empty());
    int x = 0, y = 0;
    EXPECT_FALSE(zelmark::CDropList::insertion_point(&x, &y));

    target.view = true;
    // The rows go in out of order to show that the position follows the order of adding, while the
    // type follows the row: row 5, captioned "Picture", is added as "image".
    for (int item : {5, 1, 2}) {
        list.set_command_item(item);
        ASSERT_TRUE(list.on_command(ID_TOOLBOX_ADD_TO_LABEL));
    }
    ASSERT_EQ(target.added.size(), 3u);
    EXPECT_EQ(target.added[0], std::make_pair(std::string("image"), QPoint(100, 100)));
    EXPECT_EQ(target.added[1], std::make_pair(std::string("text"), QPoint(140, 140)));
    EXPECT_EQ(target.added[2], std::make_pair(std::string("line"), QPoint(180, 180)));
    target.zoom = 0.5; // the step follows the current zoom: 40 x 0.5
    list.set_command_item(3);
    list.add_to_label();
    // The object still lands at 220, since that point was fixed by the previous add at zoom 1 (180
    // + 40). The new zoom first shows in the point kept for the next object: 220 + 20 = 240.
    EXPECT_EQ(target.added[3].second, QPoint(220, 220));
    ASSERT_TRUE(zelmark::CDropList::insertion_point(&x, &y));
    EXPECT_EQ(x, 240);

    list.set_command_item(4);
    ASSERT_TRUE(list.on_command(ID_TOOLBOX_PROPERTY));
    // The property command passes on the row number itself, not the type name that adding uses.
    EXPECT_EQ(target.properties, std::vector<int>{4});
    zelmark::CDropList::reset_insertion_point();
}

TEST(ToolBox, ObjectListMenuNeedsAnItem) {
    testsupport::TempHome home;
    CCoolTabCtrl box;
    box.init_pages();
    box.resize(200, 400);
    // The box is sized and shown before the item rectangles are read, because they depend on the
    // layout of the list.
    box.show();
    zelmark::CDropList& list = box.object_list();
    const QRect first = list.visualItemRect(list.item(0));
    const QRect last = list.visualItemRect(list.item(5));
    struct Case {
        QPoint at;
        bool enabled;
        int item;
    };
    // The miss comes last on purpose: the list still remembers row 5 from the case before, and a
    // click on empty space has to replace it with -1.
    for (const Case& c : {Case{first.center(), true, 0}, Case{last.center(), true, 5},
                          Case{QPoint(last.center().x(), last.bottom() + 40), false, -1}}) {
        QMenu menu;
        list.build_context_menu(&menu, c.at);
        for (unsigned id : {ID_TOOLBOX_ADD_TO_LABEL, ID_TOOLBOX_PROPERTY}) {
            QAction* a = platform::resources::find_command(&menu, id);
            // Both commands stay in the menu when no item is hit; they are disabled and not left
            // out.
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->isEnabled(), c.enabled);
        }
        EXPECT_EQ(list.command_item(), c.item);
    }
}

TEST(ToolBox, DragDataUnderTheProgramsOwnType) {
    zelmark::CKWDataSource data(0, "image");
    const QString mime = QString::fromLatin1(zelmark::kObjectDragMimeType);
    EXPECT_EQ(data.formats(), QStringList{mime});
    // Four bytes of kind 0, four bytes of length with the low byte first (6, counting the closing
    // zero), then the name: 4 + 4 + 6 = 14. The size is passed explicitly because the data starts
    // with a zero byte, where a plain string would end.
    EXPECT_EQ(data.data(mime), QByteArray("\0\0\0\0\x06\0\0\0image\0", 14));
    // No text format is offered either, so a text field of another program finds nothing to take
    // from the drag.
    EXPECT_FALSE(data.hasText());
    EXPECT_TRUE(data.data(QStringLiteral("text/plain")).isEmpty());
}

TEST(ToolBox, TheViewTakesOnlyTheProgramsOwnPayloads) {
    testsupport::TempHome home;
    const std::filesystem::path file = home / "Components" / "shelf.xxx";
    std::filesystem::create_directories(file.parent_path());
    testsupport::write_file(file, "x");
    // This file exists and has the same extension as the one above. It differs in lying outside
    // the Components folder, and that is why its payload is refused below.
    testsupport::write_file(home / "elsewhere.xxx", "x");
    using zelmark::CKWDataSource;

    zelmark::CKWDataSource type(0, "barcode");
    auto p = CKWDataSource::payload_of(&type);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "barcode");
    zelmark::CKWDataSource component(1, file.string());
    p = CKWDataSource::payload_of(&component);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, 1);
    zelmark::CKWDataSource elsewhere(1, (home / "elsewhere.xxx").string());
    EXPECT_FALSE(CKWDataSource::payload_of(&elsewhere));

    // Text of another program, even text shaped like a payload, is not taken.
    QMimeData text;
    // The bytes come from the real encoder, so their layout is right and the refusal can rest on
    // the format name alone.
    const std::string forged = zelmark::encode_drag_payload(0, "text");
    text.setData(QStringLiteral("text/plain"), QByteArray(forged.data(), qsizetype(forged.size())));
    EXPECT_FALSE(CKWDataSource::payload_of(&text));
    EXPECT_FALSE(CKWDataSource::payload_of(nullptr));
    QMimeData forged_own;
    // Here the format name is right but the length field says 65535 while four bytes follow, so
    // the decoder has to check the length against the data it really has.
    forged_own.setData(QString::fromLatin1(zelmark::kObjectDragMimeType), QByteArray("\0\0\0\0\xff\xff\0\0text", 12));
    EXPECT_FALSE(CKWDataSource::payload_of(&forged_own));
}

TEST(SymbologyTree, TheFixedTreeNamesEverySymbologyOfTheList) {
    zelmark::CKWTreeCtrl1 tree;
    tree.fill_symbologies();
    QTreeWidgetItem* root = tree.root_item();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Standard barcode"));
    EXPECT_TRUE(root->isExpanded());
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"1D",
         {"Codebar", "Code128", "Code39(FullASCII)", "Code39(Regular)", "Code93", "Interleaved2-of-5", "MSIPlessey",
          "Telepen"}},
        {"2D", {"DataMatrix", "MicroQRCode", "PDF417", "QRCode"}},
        {"EAN - JAN - UPC",
         {"EAN-JAN-13", "EAN-JAN-8", "UPC-A", "UPC-Awith2-DigitSupplemental", "UPC-Awith5-DigitSupplemental", "UPC-E"}},
        {"Postal - Shipping", {"AustraliaPost", "JapanesePost", "KIXCode", "RoyalMail", "USPostal"}},
    };
    ASSERT_EQ(root->childCount(), 4);
    // Counts per type number, so a symbology listed twice shows up as 2 and a forgotten one as 0.
    std::vector<int> seen(zelmark::CBarcodeList::kCount, 0);
    std::map<std::string, std::string> names;
    for (int g = 0; g < 4; ++g) {
        QTreeWidgetItem* group = root->child(g);
        EXPECT_EQ(group->text(0).toStdString(), expected[std::size_t(g)].first);
        // Group headings answer -1, which tells them apart from the symbologies, whose type is an
        // index into the list.
        EXPECT_EQ(zelmark::CKWTreeCtrl1::item_type(group), -1);
        ASSERT_EQ(group->childCount(), int(expected[std::size_t(g)].second.size()));
        for (int i = 0; i < group->childCount(); ++i) {
            const std::string text = group->child(i)->text(0).toStdString();
            EXPECT_EQ(text, expected[std::size_t(g)].second[std::size_t(i)]);
            EXPECT_EQ(text.find(' '), std::string::npos);
            const int type = zelmark::CKWTreeCtrl1::item_type(group->child(i));
            // Must stop the test on a failure, since the type is used as an index into `seen` on
            // the next line.
            ASSERT_TRUE(zelmark::CBarcodeList::get(type)) << text;
            ++seen[std::size_t(type)];
            // The tree text and the list name are spelled differently, so pairing them by type
            // shows that each text checked below leads to the right symbology.
            names[text] = zelmark::CBarcodeList::get(type)->name;
        }
    }
    EXPECT_EQ(names["Codebar"], "Codabar");
    EXPECT_EQ(names["Code39(FullASCII)"], "Code 39 - All ASCII");
    EXPECT_EQ(names["EAN-JAN-8"], "EAN/JAN-8");
    EXPECT_EQ(names["UPC-Awith5-DigitSupplemental"], "EAN/JAN/UPC 5-digit Supplemental");
    EXPECT_EQ(names["MicroQRCode"], "Micro QR Code");
    EXPECT_EQ(names["USPostal"], "US POSTNET (Zip, Zip+4, &DPBC)");
    EXPECT_EQ(names["KIXCode"], "KIX 4-State Customer Code");
    // Every symbology the list offers by name appears once; the one it does not offer (MaxiCode)
    // has no item.
    for (int type = 0; type < zelmark::CBarcodeList::kCount; ++type) {
        // An empty name marks a type the list does not offer. The four groups hold 8 + 4 + 6 + 5 =
        // 23 items, and each has to match one named type.
        const bool offered = zelmark::CBarcodeList::get(type)->name[0] != 0;
        EXPECT_EQ(seen[std::size_t(type)], offered ? 1 : 0) << type;
    }
}

} // namespace
