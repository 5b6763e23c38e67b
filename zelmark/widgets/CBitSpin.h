#pragma once
// Spin buttons painted from bitmaps. Both keep a spin box's value and range; a click on the upper
// half steps up, on the lower half down.
#include <QSpinBox>

namespace zelmark {

// One picture of both arrows, as high as the last CBitEdit.
class CBitSpin : public QSpinBox {
public:
    explicit CBitSpin(QWidget* parent = nullptr);
    int current_bitmap() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The up picture over the down picture, unscaled; pressing does not change them.
class CSpinButtonEX : public QSpinBox {
public:
    explicit CSpinButtonEX(QWidget* parent = nullptr);
    int up_bitmap() const;
    int down_bitmap() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace zelmark
