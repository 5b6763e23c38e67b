// The picture controller: placing the default picture, loading picture files, the resize that never
// turns a picture over nor makes it smaller than 10 x 10, copies and drawing.
#include <gtest/gtest.h>

#include <QImage>

#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CImage.h"

using namespace zelmark;
using editingtest::Canvas;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;

namespace {

// Gives each test a document of its own, so names start at Picture1 and counts at zero.
// Declaration order matters: C++ builds members from top to bottom, and label is built from env.
struct PictureFixture : ::testing::Test {
    Environment env;
    Label label{env};
    CCtrlDrawImage pictures;
    Canvas canvas{600, 400};

    // Sends nothing but the button press, because the press alone creates the picture. The cast
    // passes a null through, so callers have to check the result before using it.
    CImage* place(CPoint at) {
        pictures.on_create_button_down(&canvas.dc, &label.view, at);
        return static_cast<CImage*>(pictures.current_object);
    }
    // A picture of 100 x 60 units at the origin, resizable by every handle.
    CImage* framed() {
        // Starts from a placed picture so that there is a real image behind the frame, then
        // overrides the settings a new picture gets. The proportion flag has to be 0, since with 1
        // the edge handles are gone.
        CImage* p = place({0, 0});
        p->size_mode = 2;
        p->keep_proportion = 0;
        // Picture corners run clockwise from the top left, so index 2 is the bottom right.
        // Ellipses and rectangles number theirs differently.
        const CPoint c[4] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
        p->set_corners(c);
        p->display_size = {100, 60};
        // Clearing first leaves p as the one selected picture. The resize loop calls this once per
        // case, and the pictures of earlier rounds stay in the document at the same spot.
        pictures.clear_selection();
        pictures.set_object_selected(p, 1);
        return p;
    }
};

} // namespace

TEST_F(PictureFixture, EveryClickPlacesTheDefaultPicture) {
    CImage* first = place({50, 40});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Picture1");
    ASSERT_TRUE(first->source_picture() && first->source_picture()->IsValid());
    // The size is read from the image, so the expectations below hold for a default picture of any
    // size.
    const int w = first->source_picture()->GetWidth(), h = first->source_picture()->GetHeight();
    EXPECT_GT(w, 0);
    EXPECT_EQ(first->display_size, CPoint(w, h)); // one pixel is one view unit at zoom 1
    EXPECT_EQ(first->corners[0], CPoint(50, 40));
    EXPECT_EQ(first->corners[2], CPoint(50 + w, 40 + h));
    EXPECT_TRUE(first->encoded_bytes && !first->encoded_bytes->empty());
    EXPECT_NE(canvas.at(50 + w / 2, 40 + h / 2), 0xFFFFFFFFu); // drawn
    EXPECT_EQ(first->keep_proportion, 1);

    // The zoom multiplies the frame, not the image: 50 pixels would cover 100 view units. The
    // picture keeps the zoom it was made at in reference_scale.
    pictures.set_zoom(2.0);
    CImage* second = place({10, 10});
    EXPECT_EQ(second->name, "Picture2");
    EXPECT_EQ(second->display_size, CPoint(2 * w, 2 * h));
    EXPECT_EQ(second->reference_scale, 2.0);
    EXPECT_EQ(label.doc.image_array.get_count(), 2);
}

TEST_F(PictureFixture, LoadingFilesByTheirLastThreeLetters) {
    CImage* p = place({0, 0});
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // The upper-case ending checks that letter case does not matter when the format is chosen.
    const std::string bmp = (env.home / "red.BMP").string();
    const std::string jpeg = (env.home / "red.jpeg").string();
    ASSERT_TRUE(red.save(QString::fromStdString(bmp), "BMP"));
    ASSERT_TRUE(red.save(QString::fromStdString(jpeg), "PNG")); // "peg" is no format: read by content
    // An empty path fails quietly, while a file that cannot be read, further down, also produces a
    // message.
    EXPECT_EQ(pictures.load_image_file(p, ""), 0);
    EXPECT_TRUE(env.messages.messages.empty());
    EXPECT_EQ(pictures.load_image_file(p, bmp), 1);
    EXPECT_EQ(p->source_picture()->GetWidth(), 8);
    EXPECT_EQ(p->path, bmp);
    EXPECT_EQ(p->picture_loaded, 1);
    EXPECT_EQ(pictures.load_image_file(p, jpeg), 1);

    // The ending names a known format but the content does not fit it. A failed load has to leave
    // path, image and frame as the last good load set them, so the frame is noted just before the
    // call.
    const std::string broken = (env.home / "broken.png").string();
    testsupport::write_file(broken, "not a picture");
    const auto frame = p->corners[2];
    EXPECT_EQ(pictures.load_image_file(p, broken), 0);
    // Exactly one message also shows that the empty path and both good loads reported nothing. The
    // assertion guards the index on the next line.
    ASSERT_EQ(env.messages.messages.size(), 1u);
    EXPECT_EQ(env.messages.messages[0].text, "Errors in image entering!");
    EXPECT_EQ(p->path, jpeg);
    EXPECT_EQ(p->source_picture()->GetWidth(), 8);
    EXPECT_EQ(p->corners[2], frame);
}

TEST_F(PictureFixture, ResizeKeepsTenUnitsAndNeverTurnsOver) {
    // One drag on the 100 x 60 picture from framed(). A drag that goes too far is refused whole,
    // not clamped: pulling the right edge to x = 10 leaves a width of 10 and is accepted, while x
    // = 9 gives back the full 100 x 60.
    struct Case {
        const char* what;
        CPoint grab, to;
        CPoint corner2; // bottom-right after the drag
        CPoint size;    // display size
    } cases[] = {
        {"right edge to 10", {100, 30}, {10, 30}, {10, 60}, {10, 60}},
        {"right edge to 9", {100, 30}, {9, 30}, {100, 60}, {100, 60}},
        {"bottom edge to 9", {50, 60}, {50, 9}, {100, 60}, {100, 60}},
        {"corner over the opposite", {100, 60}, {-40, -30}, {100, 60}, {100, 60}},
        // The corner below the fixed one lands a unit short (single-precision right angle).
        {"corner out", {100, 60}, {150, 90}, {150, 90}, {150, 89}},
    };
    for (const Case& c : cases) {
        CImage* p = framed();
        pictures.grab_handle(c.grab, 1.0);
        ASSERT_EQ(pictures.grabbed_object, p) << c.what;
        // Grabbing hides the picture by marking it deleted. The resize call below, with 0 for its
        // draw flag, ends the grab: the mark is cleared and the picture is selected, even when the
        // new size was refused.
        EXPECT_EQ(p->deleted, 1);
        pictures.resize_selection(&canvas.dc, c.to, 1.0, 0, CRect(), CPoint());
        EXPECT_EQ(p->corners[2], c.corner2) << c.what;
        EXPECT_EQ(p->deleted, 0) << c.what;
        EXPECT_EQ(p->selected, 1) << c.what;
        // Checked apart from the corner because the two can differ: in the last case the corner
        // lies at y = 90 while the height is 89.
        EXPECT_EQ(p->display_size, c.size) << c.what;
    }
    // A new picture keeps its proportions on a corner drag and has no edge handles.
    CImage* p = framed();
    p->keep_proportion = 1;
    // Without this reset the pointer from the last round would still be set, and a missed handle
    // could not be told from a hit.
    pictures.grabbed_object = nullptr;
    pictures.grab_handle({100, 30}, 1.0);
    EXPECT_EQ(pictures.grabbed_object, nullptr);
    pictures.grab_handle({100, 60}, 1.0);
    ASSERT_EQ(pictures.grabbed_object, p);
    // The pointer asks for 3 times the width but 1.5 times the height. The smaller factor wins:
    // 100 x 60 times 1.5 is 150 x 90.
    pictures.resize_selection(&canvas.dc, {300, 90}, 1.0, 0, CRect(), CPoint());
    EXPECT_EQ(p->corners[2], CPoint(150, 90)); // snapped onto the diagonal
}

TEST_F(PictureFixture, MoveTurnSelectAndCopies) {
    CImage* p = framed();
    // The flags 1, 0 make the move final. The 0, 1 of the turn below shows the result and then
    // restores the corners.
    pictures.move_selection(&canvas.dc, 20, 10, 1.0, 1, 0, CRect());
    EXPECT_EQ(p->corners[0], CPoint(20, 10));
    // The turn is about the middle of the moved frame, which spans (20, 10) to (120, 70).
    pictures.rotate_selection(&canvas.dc, 0.5, {70, 40}, 1.0, 0, 1, CRect());
    EXPECT_EQ(p->corners[0], CPoint(20, 10)); // put back
    // The angle keeps its new value although the corners went back. Corners are whole units, and
    // one unit over a 100-unit side is about 0.01 radian, hence the wide tolerance.
    EXPECT_NEAR(p->angle, 0.5, 0.02);         // recomputed from the turned corners

    pictures.clear_selection();
    // An empty rectangle acts as a click at that point.
    pictures.select_in_rect(&label.view, CRect(60, 40, 60, 40)); // inside the picture
    ASSERT_EQ(pictures.selection.size(), 1u);
    CDrawBase* hit = nullptr;
    EXPECT_EQ(pictures.find_object_at({60, 40}, &hit), 1);
    EXPECT_EQ(pictures.find_object_at({300, 300}, &hit), 0);

    pictures.copy_to_clipboard();
    CCommand step;
    // The shift of (200, 0) is added to the copied position, so (20, 10) becomes (220, 10). The
    // new object is recorded in the step that the caller passes in.
    pictures.paste_clipboard(&step, 200, 0, 1.0, &label.view, &canvas.dc);
    ASSERT_EQ(label.doc.image_array.get_count(), 2);
    CImage* copy = label.doc.image_array.get_at(1);
    EXPECT_EQ(copy->name, "Picture2");
    EXPECT_EQ(copy->corners[0], CPoint(220, 10));
    ASSERT_TRUE(copy->source_picture());
    EXPECT_EQ(copy->source_picture()->GetWidth(), p->source_picture()->GetWidth());
    EXPECT_EQ(step.after_objects.size(), 1u);
}

TEST_F(PictureFixture, InsertionRecordsItsOwnStepAndPrintSkipsNonPrinting) {
    // No step is passed here, unlike when pasting: the call itself leaves an undo entry with the
    // document's undo manager.
    pictures.insert_at_point(&label.view, {30, 30});
    ASSERT_EQ(label.doc.image_array.get_count(), 1);
    CImage* p = label.doc.image_array.get_at(0);
    EXPECT_EQ(p->corners[0], CPoint(30, 30));
    EXPECT_EQ(label.doc.undo_manager->can_undo(), 1);

    // Two canvases keep the ink counts apart, so the preview's ink cannot be mistaken for printed
    // ink.
    Canvas print(300, 300), preview(300, 300);
    p->printable = 0;
    // The same non-printing picture leaves the print canvas blank but still shows in the preview.
    pictures.draw_object_print(&print.dc, p, {0, 0}, 1.0, 254, nullptr, nullptr);
    EXPECT_EQ(print.ink(), 0);
    pictures.draw_object_preview(&preview.dc, p, {0, 0}, 1.0, 254);
    EXPECT_GT(preview.ink(), 0);
}
