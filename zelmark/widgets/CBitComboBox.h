#pragma once
// A drop-down list painted from bitmaps: a left cap, a stretched middle and a drop button, with
// the selected text in a field between them. Its text, read in any way, is the whole text; only
// the painted text is cut to the field.
#include <QColor>
#include <QComboBox>
#include <QFont>

namespace zelmark {

class CBitComboBox : public QComboBox {
public:
    explicit CBitComboBox(QWidget* parent = nullptr);

    // The text field: the client area less the cap and the button, 3 pixels less at top and bottom.
    QRect text_rect() const;
    // The part of `text` painted in the field: the first prefix at least as wide as the client
    // width less 8 pixels, or the whole text when it fits.
    QString painted_text(const QString& text) const;
    // The background and text colours the field is painted with now.
    QColor field_background() const;
    QColor field_text_color() const;
    // The bitmaps painted now: cap, drop button, middle.
    int cap_bitmap() const;
    int button_bitmap() const;
    int middle_bitmap() const;

    const QColor m_crHighlightBk{49, 106, 197};
    const QColor m_crHighlightText{Qt::white};
    const QColor m_crDisabledBk{236, 233, 216};
    const QColor m_crDisabledText{172, 168, 153};
    static constexpr int kTextIndent = 4;

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QFont m_fontText;
};

} // namespace zelmark
