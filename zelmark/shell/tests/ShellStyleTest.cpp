#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "zelmark/shell/ShellStyle.h"

namespace {

using zelmark::ShellStyle;

// Fusion, counting the standard pictures it is asked for.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(picture, option, widget);
    }
    mutable int asked = 0;
};

QImage image_of(const QIcon& icon) { return icon.pixmap(QSize(16, 16), 1.0).toImage(); }

TEST(ShellStyle, KeptPicturesAreTheBaseStylesMadeOnceWhenFirstDrawn) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create("Fusion"));
    auto* counting = new CountingStyle;
    ShellStyle style(counting); // takes the counting style
    for (auto picture :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
          QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_DockWidgetCloseButton,
          QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        ASSERT_TRUE(ShellStyle::kept(picture)) << picture;
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            counting->asked = 0;
            const QIcon first = style.standardIcon(picture, &option);
            const QIcon again = style.standardIcon(picture, &option);
            EXPECT_EQ(counting->asked, 0) << picture << " asked before it is drawn";
            EXPECT_FALSE(first.isNull());
            EXPECT_EQ(image_of(first), image_of(plain->standardIcon(picture, &option))) << picture << " " << direction;
            EXPECT_EQ(image_of(again), image_of(first));
            EXPECT_EQ(counting->asked, 1) << picture << " made more than once";
        }
    }
}

TEST(ShellStyle, OtherPicturesAndOtherPalettesAreAskedOfTheBaseStyle) {
    auto* counting = new CountingStyle;
    ShellStyle style(counting);
    style.standardIcon(QStyle::SP_DialogOkButton);
    style.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_FALSE(ShellStyle::kept(QStyle::SP_DialogOkButton));
    EXPECT_EQ(counting->asked, 2);

    // A palette of its own is a picture of its own.
    QStyleOption option;
    const QIcon usual = style.standardIcon(QStyle::SP_TitleBarCloseButton, &option);
    option.palette.setColor(QPalette::WindowText, Qt::red);
    const QIcon red = style.standardIcon(QStyle::SP_TitleBarCloseButton, &option);
    counting->asked = 0;
    image_of(usual);
    image_of(red);
    EXPECT_EQ(counting->asked, 2);
}

} // namespace
