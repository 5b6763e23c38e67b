#pragma once
// The numeric edit of the property pages: it takes only the characters of a signed decimal
// number, shows a unit strip (" mm" or "%") at its right edge, and notes that the user typed in
// it. Pages read and write its text themselves; they react to typing through textEdited, which
// text the program sets does not send.
#include <QLineEdit>
#include <string>

#include "zelmark/properties/CLineNumberStatic.h"

namespace zelmark {

class CLineNumberEdit : public QLineEdit {
public:
    explicit CLineNumberEdit(QWidget* parent = nullptr);

    // Whether the character may be typed at character index `index` of `text`: digits; one '.';
    // '-' at the start of a text without one, or after an 'e' or 'E'.
    static bool accepts(char c, int index, const std::string& text);
    // The unit strip's width: the text limit printed with at least five digits in the edit's
    // font, plus 5.
    int measure_suffix_width() const;
    void layout_suffix();
    void apply_colours(bool enabled);

    CLineNumberStatic* suffix = nullptr;
    // Set by every key press; pages clear it.
    int typed = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QColor m_disabled_pen, m_disabled_background;
};

} // namespace zelmark
