// The label picture the canvas draws for the document when it is saved.
#include <gtest/gtest.h>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/canvas/CCanvasDocumentServices.h"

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
    // The longer side is bounded whatever the zoom of a view: 400 pixels for the 1018 x 543 label.
    ASSERT_GT(w, h);
    EXPECT_EQ(picture->width(), CCanvasDocumentServices::kPictureSide);
    EXPECT_EQ(picture->height(), static_cast<int>(h * (400.0 / w)));
    const double z = 400.0 / w;
    auto at = [&](int x, int y) { return picture->image()->pixel(int(x * z), int(y * z)) & 0xFFFFFF; };
    EXPECT_NE(at(200, 100), 0xFFFFFFu); // the top edge at (2700, 2600)
    EXPECT_EQ(at(200, 150), 0xFFFFFFu);
    EXPECT_EQ(picture->image()->pixel(int(100 * z) + 2, int(100 * z) + 2) & 0xFFFFFF, 0xFFFFFFu); // no handle
    EXPECT_EQ(r->selected, 1);
}

} // namespace
