// The label picture the canvas draws for the document when it is saved.
#include <gtest/gtest.h>

#include "zelmark/canvas/CCanvasDocumentServices.h"
#include "zelmark/canvas/tests/CanvasTestSupport.h"

using namespace zelmark;

namespace {

TEST(CanvasDocumentServices, LabelPictureHoldsTheObjectsWithoutMarks) {
    canvastest::Environment env;
    canvastest::Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2800, 2700);
    ASSERT_NE(r, nullptr);
    b.canvas.select_all(&b.dc, &b.view);
    CCanvasDocumentServices services;
    std::unique_ptr<platform::CBitmap> picture = services.draw_label_picture(b.doc);
    ASSERT_NE(picture, nullptr);
    int w = 0, h = 0;
    b.doc.paper_format.label_setting.get_width(&w);
    b.doc.paper_format.label_setting.get_height(&h);
    EXPECT_EQ(picture->width(), w);
    EXPECT_EQ(picture->height(), h);
    const QImage& img = *picture->image();
    EXPECT_NE(img.pixel(200, 100) & 0xFFFFFF, 0xFFFFFFu); // the top edge at (2700, 2600)
    EXPECT_EQ(img.pixel(200, 150) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(101, 101) & 0xFFFFFF, 0xFFFFFFu); // no handle at the corner
    EXPECT_EQ(r->selected, 1);
}

} // namespace
