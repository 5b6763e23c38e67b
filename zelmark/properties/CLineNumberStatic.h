#pragma once
// The unit strip at the right edge of a numeric edit: " mm" (translated) or "%", painted on its
// own background; a click on it selects the edit's text.
#include <QColor>
#include <QWidget>

namespace zelmark {

class CLineNumberStatic : public QWidget {
public:
    explicit CLineNumberStatic(QWidget* parent = nullptr);

    // Nonzero: the strip reads "%"; otherwise " mm".
    int percent = 0;
    // The text painted now.
    QString suffix_text() const;

    void set_background(QColor colour, bool redraw);
    void set_text_colour(QColor colour, bool redraw);
    void set_pen_colour(QColor colour, bool redraw);
    QColor background() const { return m_background; }
    QColor text_colour() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor m_pen{0, 0, 0};
    QColor m_background{255, 255, 248};
    QColor m_text{0, 0, 0};
};

} // namespace zelmark
