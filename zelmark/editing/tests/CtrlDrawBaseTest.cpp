// The controller base and the controller table: point rotation, selection of one object, alignment
// offsets, deletion with the reference warning, copies into undo steps and the clipboard.
#include <gtest/gtest.h>

#include "platform/gdi/CBitmap.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CDataSource_Label.h"

using namespace zelmark;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;

namespace {

// A controller of one kind with the base's behaviour.
struct KindController : CCtrlDrawBase {
    explicit KindController(int kind) { kind_code = kind; }
};

CText* add_text(CZelmarkDoc& doc, const char* name, CPoint at) {
    auto* t = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    t->name = name;
    t->id = doc.text_array.next_free_number();
    t->reference_scale = 1.0;
    const CPoint c[4] = {at, at + CPoint(100, 0), at + CPoint(100, 40), at + CPoint(0, 40)};
    t->set_corners(c);
    return t;
}

// `follower` shows `followed`'s text.
void follow(CDrawBase* follower, CDrawBase* followed) {
    follower->data_sources.remove_all();
    CDataSourceBase* s = nullptr;
    follower->data_sources.insert_source(CDataSourceBase::kLabel, -1, &s);
    static_cast<CDataSource_Label*>(s)->set_source_object(followed);
}

} // namespace

TEST(ControllerTable, LooksUpByExactNameAndIndex) {
    KindController line(0), text(3);
    CCtrlNameAddressRef table;
    EXPECT_EQ(table.find_by_name("line"), nullptr);
    EXPECT_EQ(table.find_by_name(""), nullptr); // the empty name matches entry 0, whose controller is null
    EXPECT_EQ(table.set_entry(0, "line", &line), 0);
    EXPECT_EQ(table.set_entry(3, "text", &text), 0);
    EXPECT_EQ(table.set_entry(6, "image", &text), 1);
    EXPECT_EQ(table.set_entry(-1, "image", &text), 1);
    EXPECT_EQ(table.find_by_name("line"), &line);
    EXPECT_EQ(table.find_by_name("Line"), nullptr);
    EXPECT_EQ(table.get_by_index(3), &text);
    EXPECT_EQ(table.get_by_index(6), nullptr);
    EXPECT_EQ(table.get_by_index(-1), nullptr);
    // A duplicate name shadows the later entry.
    EXPECT_EQ(table.set_entry(5, "line", &text), 0);
    EXPECT_EQ(table.find_by_name("line"), &line);
    char name[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(table.get_name(3, name), 0);
    EXPECT_STREQ(name, "text");
    EXPECT_EQ(table.get_name(6, name), 1);
    EXPECT_EQ(table.get_name(0, nullptr), 1);
}

TEST(ControllerTable, CallerOwnedArrayOfThirty) {
    KindController controllers[24] = {KindController(4), KindController(4), KindController(4), KindController(4),
                                      KindController(4), KindController(4), KindController(4), KindController(4),
                                      KindController(4), KindController(4), KindController(4), KindController(4),
                                      KindController(4), KindController(4), KindController(4), KindController(4),
                                      KindController(4), KindController(4), KindController(4), KindController(4),
                                      KindController(4), KindController(4), KindController(4), KindController(4)};
    CCtrlNameAddressRef::Entry array[30];
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(CCtrlNameAddressRef::set_entry_in(array, 30, i, std::string(1, char('A' + i)), &controllers[i]), 0);
    EXPECT_EQ(CCtrlNameAddressRef::find_by_key(array, 30, "C"), &controllers[2]);
    EXPECT_EQ(CCtrlNameAddressRef::find_by_key(array, 30, "X"), &controllers[23]);
    EXPECT_EQ(CCtrlNameAddressRef::find_by_key(array, 30, "Z"), nullptr);
    EXPECT_EQ(CCtrlNameAddressRef::get_by_index_in(array, 30, 29), nullptr);
    EXPECT_EQ(CCtrlNameAddressRef::get_by_index_in(array, 30, 30), nullptr);
    EXPECT_EQ(CCtrlNameAddressRef::set_entry_in(array, 30, 30, "Z", &controllers[0]), 1);
}

TEST(ControllerBase, DefaultBodies) {
    KindController c(-1);
    int flag = 0;
    EXPECT_EQ(c.query_option(&flag, 0), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(c.find_controller(0), nullptr);
    EXPECT_EQ(c.reserved_13(1, 2), 0);
    EXPECT_EQ(c.test_handles(1, 2), 0);
    EXPECT_EQ(c.get_angle(nullptr), 0.0);
    platform::CRect r;
    EXPECT_EQ(c.get_selection_rect(&r, 1.0), 0);
    EXPECT_EQ(c.has_selection(), 0);
    EXPECT_EQ(c.get_next_id(nullptr), 0);
    EXPECT_STREQ(c.GetRuntimeClass()->m_lpszClassName, "CCtrlDrawBase");
}

TEST(ControllerBase, RotatePointTruncatesTowardZero) {
    CPoint p;
    CCtrlDrawBase::rotate_point(&p, 0, 0, 10, 0, 1.5707963267948966);
    EXPECT_EQ(p, CPoint(0, 10)); // clockwise on the screen
    CCtrlDrawBase::rotate_point_deg(&p, 0, 0, 10, 0, 90);
    EXPECT_EQ(p, CPoint(0, -9)); // -10 + 0.5 truncates to -9
    CCtrlDrawBase::rotate_point(&p, 100, 100, 110, 100, std::nan(""));
    EXPECT_EQ(p, CPoint(110, 100)); // an undefined angle turns nothing
}

TEST(ControllerBase, SetObjectSelected) {
    KindController c(0);
    CLine a, b;
    EXPECT_EQ(c.set_object_selected(nullptr, 1), 1);
    EXPECT_EQ(c.set_object_selected(&a, 1), 0);
    EXPECT_EQ(c.set_object_selected(&a, 1), 0); // appended again, without a search
    EXPECT_EQ(c.selection.size(), 2u);
    b.selected = 1;
    EXPECT_EQ(c.set_object_selected(&b, 0), 0); // not in the list: only the flag
    EXPECT_EQ(b.selected, 0);
    EXPECT_EQ(c.selection.size(), 2u);
    c.set_object_selected(&a, 0);
    EXPECT_EQ(c.selection.size(), 1u);
    c.clear_selection();
    EXPECT_EQ(a.selected, 0);
    EXPECT_TRUE(c.selection.empty());
}

TEST(ControllerBase, AlignOffsets) {
    CLine a, b;
    a.reference_scale = b.reference_scale = 1.0;
    a.first_corner = {10, 20}, a.second_corner = {30, 41}; // bounds 10,20 - 30,41
    b.first_corner = {15, 5}, b.second_corner = {55, 100}; // bounds 15,5 - 55,100
    struct Case {
        int kind, dx, dy, moved;
    } cases[] = {
        {0, 5, 0, 1}, {1, 25, 0, 1}, {2, 0, -15, 1}, {3, 0, 59, 1}, {4, 15, 0, 1}, {5, 0, 22, 1}, {9, 7, 8, 1},
    };
    for (const Case& k : cases) {
        int dx = 7, dy = 8;
        EXPECT_EQ(CCtrlDrawBase::calc_align_offset(&a, &b, 1.0, k.kind, &dx, &dy), k.moved) << k.kind;
        EXPECT_EQ(dx, k.dx) << k.kind;
        EXPECT_EQ(dy, k.dy) << k.kind;
    }
    // Left edges already agree.
    b.first_corner = {10, 5};
    int dx = 0, dy = 0;
    EXPECT_EQ(CCtrlDrawBase::calc_align_offset(&a, &b, 1.0, 0, &dx, &dy), 0);
}

TEST(ControllerBase, DeletingAReferencedTextAsksFirst) {
    Environment env;
    Label label(env);
    CText* shown = add_text(label.doc, "Text1", {0, 0});
    CText* follower = add_text(label.doc, "Text2", {0, 100});
    follow(follower, shown);
    KindController texts(3);
    label.attach(texts);
    texts.set_object_selected(shown, 1);

    env.messages.answer = platform::IDCANCEL;
    texts.delete_selection();
    ASSERT_EQ(env.messages.messages.size(), 1u);
    EXPECT_EQ(env.messages.messages[0].flags, unsigned(platform::MB_OKCANCEL));
    EXPECT_EQ(shown->deleted, 0);
    EXPECT_EQ(shown->selected, 1);
    EXPECT_TRUE(env.tree.calls.empty());
    EXPECT_EQ(label.doc.data_objects.size(), 2u);

    env.messages.answer = platform::IDOK;
    texts.delete_selection();
    EXPECT_EQ(shown->deleted, 1);
    EXPECT_EQ(shown->selected, 0);
    EXPECT_EQ(texts.selection.size(), 1u); // the canvas empties it afterwards
    EXPECT_EQ(env.tree.calls, std::vector<std::string>{"delete 5 Text1"});
    ASSERT_EQ(label.doc.data_objects.size(), 1u);
    EXPECT_EQ(label.doc.data_objects[0], follower);
}

TEST(ControllerBase, DeletingWithEveryReferrerSelectedDoesNotAsk) {
    Environment env;
    Label label(env);
    CText* shown = add_text(label.doc, "Text1", {0, 0});
    CText* follower = add_text(label.doc, "Text2", {0, 100});
    CText* gone = add_text(label.doc, "Text3", {0, 200});
    follow(follower, shown);
    follow(gone, shown);
    gone->deleted = 1; // a deleted referrer does not count
    KindController texts(3);
    label.attach(texts);
    texts.set_object_selected(shown, 1);
    texts.set_object_selected(follower, 1);
    texts.delete_selection();
    EXPECT_TRUE(env.messages.messages.empty());
    EXPECT_EQ(shown->deleted, 1);
    EXPECT_EQ(follower->deleted, 1);

    // Lines never ask and never touch the data tree.
    env.tree.calls.clear();
    auto* line = label.doc.add_object(CDrawBase::kLine);
    KindController lines(0);
    label.attach(lines);
    lines.set_object_selected(line, 1);
    lines.delete_selection();
    EXPECT_EQ(line->deleted, 1);
    EXPECT_TRUE(env.tree.calls.empty());
}

TEST(ControllerBase, CopiesIntoStepsAndClipboard) {
    Environment env;
    Label label(env);
    KindController texts(3);
    CText* t = add_text(label.doc, "Text1", {5, 5});
    texts.set_object_selected(t, 1);

    CCommand step;
    texts.record_created_object(&step); // no current object: nothing
    EXPECT_TRUE(step.after_objects.empty());
    texts.current_object = t;
    texts.record_created_object(&step);
    ASSERT_EQ(step.after_objects.size(), 1u);
    ASSERT_EQ(step.before_objects.size(), 1u);
    EXPECT_EQ(step.after_objects[0]->deleted, 0);
    EXPECT_EQ(step.before_objects[0]->deleted, 1);
    EXPECT_EQ(step.after_objects[0]->selected, 0);
    EXPECT_EQ(step.after_objects[0]->name, "Text1");
    EXPECT_EQ(step.after_objects[0]->GetRuntimeClass(), RUNTIME_CLASS(CText));

    texts.copy_selection_to_step(&step, 1);
    EXPECT_EQ(step.after_objects.size(), 2u);
    texts.copy_selection_to_step(nullptr, 1);

    texts.copy_to_clipboard();
    ASSERT_EQ(texts.clipboard.size(), 1u);
    texts.clipboard[0]->name = "stale"; // marks the first copy (its address may be reused)
    texts.copy_to_clipboard();          // replaces the first copies
    ASSERT_EQ(texts.clipboard.size(), 1u);
    EXPECT_EQ(texts.clipboard[0]->name, "Text1");
    EXPECT_EQ(texts.clipboard_has_objects(), 1);
    EXPECT_EQ(texts.clipboard[0]->selected, 0);
}

TEST(ControllerBase, BarcodeCopiesKeepTheirSymbology) {
    Environment env;
    if (!editingtest::fake_barcodes_registered()) GTEST_SKIP() << "barcode classes of the barcode subsystem";
    Label label(env);
    KindController barcodes(4);
    CDrawBase* b = label.doc.add_object(CDrawBase::kBarcode, 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(b), 5);
    barcodes.set_object_selected(b, 1);
    barcodes.snapshot_selection();
    ASSERT_EQ(barcodes.drag_snapshot.size(), 1u);
    EXPECT_EQ(barcodes.drag_snapshot[0]->GetRuntimeClass(), b->GetRuntimeClass());
    EXPECT_EQ(barcodes.get_next_id(&label.view), 1);
    EXPECT_EQ(barcodes.get_next_id(&label.view), 2);

    // An object of kind 4 that is not a barcode object fails the class check, shown in the box.
    CLine pretender;
    pretender.kind = CDrawBase::kBarcode;
    barcodes.selection = {&pretender};
    CCommand step;
    barcodes.copy_selection_to_step(&step, 0);
    EXPECT_TRUE(step.before_objects.empty());
    ASSERT_FALSE(env.messages.messages.empty());
    EXPECT_NE(env.messages.messages.back().text.find("014A"), std::string::npos) << env.messages.messages.back().text;
}

TEST(ControllerBase, SavesBitmapsAsBmpFiles) {
    testsupport::TempDir dir;
    platform::CBitmap bitmap;
    bitmap.CreateBitmap(5, 3, 1, 32);
    const std::string path = (dir / "label.bmp").string();
    EXPECT_EQ(CCtrlDrawBase::save_bitmap_file(nullptr, &bitmap, path), 1);
    const std::string bytes = testsupport::read_file(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 54); // the bits follow the two headers
    EXPECT_EQ(bytes.size(), 54u + 3 * 20);                // rows of 5 x 4 bytes
    EXPECT_EQ(CCtrlDrawBase::save_bitmap_file(nullptr, &bitmap, (dir / "missing/x.bmp").string()), 0);
}
