// The tool box's pictures are drawn for 1x and 2x screens.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <vector>

#include "zelmark/shell/toolbox/ToolBoxArt.h"

namespace {

namespace art = zelmark::toolbox_art;

int painted_pixels(const QPixmap& pm) {
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

TEST(ToolBoxArt, EveryPictureAtOneAndTwoTimes) {
    std::vector<std::pair<QIcon, int>> icons;
    for (int i = 0; i < 4; ++i) icons.emplace_back(art::tree_icon(i), 16);
    for (int i = 0; i < 3; ++i) icons.emplace_back(art::symbology_icon(i), 16);
    for (int i = 0; i < 6; ++i) {
        icons.emplace_back(art::object_icon(i), 16);
        icons.emplace_back(art::object_icon(i), 32);
    }
    std::vector<QImage> seen;
    for (const auto& [icon, size] : icons) {
        for (qreal dpr : {1.0, 2.0}) {
            const QPixmap pm = icon.pixmap(QSize(size, size), dpr);
            EXPECT_EQ(pm.width(), qRound(size * dpr));
            EXPECT_EQ(pm.devicePixelRatio(), dpr);
            // Drawn, not filled: something painted and something left clear.
            const int painted = painted_pixels(pm);
            EXPECT_GT(painted, pm.width() * pm.height() / 20);
            EXPECT_LT(painted, pm.width() * pm.height());
        }
        seen.push_back(icon.pixmap(QSize(size, size), 1.0).toImage());
    }
    // The object kinds differ from one another.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) EXPECT_NE(seen[7 + 2 * a], seen[7 + 2 * b]) << a << " " << b;
    EXPECT_EQ(art::drag_pixmap(2.0).width(), 64);
}

} // namespace
