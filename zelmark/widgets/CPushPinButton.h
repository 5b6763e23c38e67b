#pragma once
// A pin button that toggles between pinned and unpinned on each click released over it.
#include <QImage>
#include <QPushButton>

namespace zelmark {

class CPushPinButton : public QPushButton {
public:
    explicit CPushPinButton(QWidget* parent = nullptr);

    void set_pinned(bool pinned);
    bool is_pinned() const { return m_bPinned != 0; }
    // 0: the small pair, 1: the large pair.
    void set_pin_style(int style);
    int pin_style() const { return m_nStyle; }
    // The picture painted now.
    int current_bitmap() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void load_bitmaps();

    int m_bPinned = 0;
    int m_bMouseInside = 0;
    int m_nStyle = 0;
    QImage m_bmPinned, m_bmUnpinned;
    int m_bHeld = 0;
};

} // namespace zelmark
