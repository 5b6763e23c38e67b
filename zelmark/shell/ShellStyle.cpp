/*
 * Hands out title bar, dock and tool bar extension icons whose pictures are loaded late.
 * ShellStyle::standardIcon reduces a request to a layout direction and a palette, looks in kept_
 * under the picture and those two, and on a miss stores an icon built around a
 * DeferredStandardIcon. When Qt later paints, measures or null-checks that icon, the engine asks
 * the base style for the real one and forwards the call to it. Requests for other pictures go
 * straight to QProxyStyle.
 */
#include "zelmark/shell/ShellStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace zelmark {

namespace {

// A standard picture asked of the base style the first time it is drawn or measured.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* base, QStyle::StandardPixmap picture, const QStyleOption& option)
        : base_(const_cast<QStyle*>(base)), picture_(picture), option_(option) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Whether the icon is null depends on what the base style returns, so even this question loads
    // the picture.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    // The clone takes over a picture already made; a clone taken earlier asks the base style for
    // itself.
    QIconEngine* clone() const override {
        auto* copy = new DeferredStandardIcon(base_, picture_, option_);
        copy->icon_ = icon_;
        copy->made_ = made_;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!made_) {
            // Set before asking, so an empty result is kept too and the base style is not asked
            // again.
            made_ = true;
            if (base_) icon_ = base_->standardIcon(picture_, &option_, nullptr);
        }
        return icon_;
    }

    // Icons can outlive the style they came from. The pointer then turns null and icon() yields an
    // empty icon.
    QPointer<QStyle> base_;
    QStyle::StandardPixmap picture_;
    QStyleOption option_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

ShellStyle::ShellStyle() = default;

ShellStyle::ShellStyle(QStyle* base) : QProxyStyle(base) {}

bool ShellStyle::kept(StandardPixmap picture) {
    switch (picture) {
    case SP_TitleBarMenuButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
    case SP_TitleBarNormalButton:
    case SP_TitleBarShadeButton:
    case SP_TitleBarUnshadeButton:
    case SP_TitleBarContextHelpButton:
    case SP_DockWidgetCloseButton:
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton: return true;
    default: return false;
    }
}

QIcon ShellStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const {
    if (!kept(picture)) return QProxyStyle::standardIcon(picture, option, widget);
    // Only direction and palette are taken over, the same two values that form the key, so
    // requests sharing an icon would also have built it from equal options. The option wins over
    // the widget, and the widget over the application.
    QStyleOption used;
    if (option) {
        used.direction = option->direction;
        used.palette = option->palette;
    } else if (widget) {
        used.direction = widget->layoutDirection();
        used.palette = widget->palette();
    } else {
        used.direction = QGuiApplication::layoutDirection();
        used.palette = QGuiApplication::palette();
    }
    // A changed palette has another cache key and therefore gets an icon of its own.
    const auto key = std::make_tuple(int(picture), int(used.direction), used.palette.cacheKey());
    auto found = kept_.find(key);
    if (found == kept_.end())
        found = kept_.emplace(key, QIcon(new DeferredStandardIcon(baseStyle(), picture, used))).first;
    return found->second;
}

void ShellStyle::install() {
    // setStyle takes ownership of the new style.
    if (!dynamic_cast<ShellStyle*>(QApplication::style())) QApplication::setStyle(new ShellStyle);
}

} // namespace zelmark
