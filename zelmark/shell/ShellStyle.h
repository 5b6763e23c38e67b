#pragma once
// The application's style: the platform's own, with its title bar and tool bar extension pictures
// made once and only when first drawn or measured. Qt's styles build those pictures afresh on
// every request, loading image files and probing every image format plugin on the way, for
// buttons that are mostly never shown (a tool bar's extension button, a maximized child window's
// title bar).
#include <QProxyStyle>
#include <map>
#include <tuple>

namespace zelmark {

class ShellStyle : public QProxyStyle {
public:
    // Wraps the style the application would have used.
    ShellStyle();
    explicit ShellStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the style on the application once; later calls leave it as it is.
    static void install();

    // Whether a picture is kept and made on first use here; any other goes to the base style.
    static bool kept(StandardPixmap picture);

private:
    // By picture, direction and palette.
    mutable std::map<std::tuple<int, int, qint64>, QIcon> kept_;
};

} // namespace zelmark
