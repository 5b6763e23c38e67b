// The tool box's pictures are drawn for 1x and 2x screens.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

QImage painted(const QIcon& icon, const QSize& rect, qreal dpr, QIcon::Mode mode) {
    QImage img(rect * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    icon.paint(&p, QRect(QPoint(0, 0), rect), Qt::AlignCenter, mode);
    return img;
}

// Pictures are drawn when first asked for; whatever is asked first, the icon answers as the set
// of all its pictures drawn up front does: the picture of the nearest size, scaled down to fit,
// the 2x one on screens above 1x, the disabled and selected forms made from them.
TEST(ToolBoxArt, DrawnOnRequestAnswerAsTheWholeSet) {
    const std::vector<std::pair<std::function<QIcon()>, std::vector<int>>> kinds = {
        {[] { return art::object_icon(1); }, {16, 32}},
        {[] { return art::object_icon(5); }, {16, 32}},
        {[] { return art::tree_icon(2); }, {16}},
        {[] { return art::symbology_icon(2); }, {16}},
        {[] { return art::tree_item_icon(art::tree_icon(0), art::tree_icon(1)); }, {16}},
    };
    for (const auto& [make, sizes] : kinds) {
        QIcon whole;
        for (int s : sizes)
            for (qreal dpr : {1.0, 2.0})
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected})
                    if (mode == QIcon::Normal || make().availableSizes(QIcon::Selected).size())
                        whole.addPixmap(make().pixmap(QSize(s, s), dpr, mode), mode);
        for (int s : {0, 8, 16, 24, 32, 64})
            for (qreal dpr : {1.0, 1.5, 2.0})
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                    SCOPED_TRACE(testing::Message()
                                 << sizes.size() << " sizes, " << s << " at " << dpr << " mode " << mode);
                    const QPixmap want = whole.pixmap(QSize(s, s), dpr, mode);
                    const QPixmap got = make().pixmap(QSize(s, s), dpr, mode);
                    EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
                    EXPECT_EQ(got.toImage(), want.toImage());
                    EXPECT_EQ(painted(make(), QSize(s, s), dpr, mode), painted(whole, QSize(s, s), dpr, mode));
                    EXPECT_EQ(make().actualSize(QSize(s, s), mode), whole.actualSize(QSize(s, s), mode));
                    EXPECT_EQ(make().actualSize(QSize(s, s / 2), mode), whole.actualSize(QSize(s, s / 2), mode));
                }
    }
}

// A tree item shows the normal picture, the selected one while selected, sharp at 2x too.
TEST(ToolBoxArt, TreeItemIconsAtOneAndTwoTimes) {
    const QIcon item = art::tree_item_icon(art::tree_icon(0), art::tree_icon(1));
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QPixmap normal = item.pixmap(QSize(16, 16), dpr);
        EXPECT_EQ(normal.devicePixelRatio(), dpr);
        EXPECT_EQ(normal.toImage(), art::tree_icon(0).pixmap(QSize(16, 16), dpr).toImage());
        EXPECT_EQ(item.pixmap(QSize(16, 16), dpr, QIcon::Selected).toImage(),
                  art::tree_icon(1).pixmap(QSize(16, 16), dpr).toImage());
    }
}

} // namespace
