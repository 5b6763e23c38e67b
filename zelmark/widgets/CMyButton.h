#pragma once
// The skinned push button of the program's dialogs: a normal, hover or pressed picture behind its
// caption; it lights up while the pointer is over it. The default button has a dark frame.
#include <QPushButton>

namespace zelmark {

class CMyButton : public QPushButton {
public:
    static constexpr int kCaptionFontHeight = 12;

    explicit CMyButton(QWidget* parent = nullptr);
    CMyButton(const QString& text, QWidget* parent);

    // Puts a CMyButton in place of the dialog's push button `id` (same place, text, id, default
    // and enabled state; buttons 1 and 2 accept and reject a QDialog). nullptr without that button.
    static CMyButton* SubclassDlgItem(int id, QWidget* dialog);

    // The picture the button paints now: 361 normal, 362 hover, 363 pressed.
    int current_bitmap() const;
    bool is_hover() const { return m_bHover != 0; }
    bool is_pressed() const { return m_bPressed != 0; }
    bool has_focus_flag() const { return m_bFocus != 0; }
    // The caption colour for the current state.
    QColor caption_color() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_bFocus = 0;
    QRect m_rcButton;
    int m_bHover = 0;
    int m_bPressed = 0;
};

} // namespace zelmark
