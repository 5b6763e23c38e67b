#pragma once
// The in-place editor of a text: a multi-line edit control laid over the canvas (Enter inserts a
// line break). No behaviour of its own beyond reading and writing its text as UTF-8.
#include <string>

#include <QPlainTextEdit>

#include "platform/gdi/CRect.h"

namespace zelmark {

class CTextEdit : public QPlainTextEdit {
public:
    explicit CTextEdit(QWidget* parent);
    ~CTextEdit() override;

    void set_text(const std::string& text);
    std::string get_text() const;
    void move_to(int x, int y);
    // A window's client rectangle in device units; empty for none.
    static platform::CRect client_rect(QWidget* window);
};

} // namespace zelmark
