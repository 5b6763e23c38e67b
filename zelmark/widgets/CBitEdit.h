#pragma once
// An edit field painted by hand: a frame in the dialog colour around a framed white field (or the
// disabled colours).
#include <QLineEdit>

namespace zelmark {

class CBitEdit : public QLineEdit {
public:
    explicit CBitEdit(QWidget* parent = nullptr);

    // The height of the CBitEdit resized last, shared with CBitSpin.
    static int last_height() { return s_nLastHeight; }
    // The field's fill and frame colours now.
    QColor field_color() const;
    QColor frame_color() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    static int s_nLastHeight;
};

// The frame and field of the hand-painted controls; the field's inside rectangle.
QRect paint_bit_field(QPainter& p, const QRect& client, bool enabled);

} // namespace zelmark
