#include "zelmark/editing/CTextEdit.h"

namespace zelmark {

CTextEdit::CTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::Box);
    setTabChangesFocus(true);
}

CTextEdit::~CTextEdit() = default;

void CTextEdit::set_text(const std::string& text) { setPlainText(QString::fromStdString(text)); }

std::string CTextEdit::get_text() const { return toPlainText().toStdString(); }

void CTextEdit::move_to(int x, int y) {
    move(x, y);
    update();
}

platform::CRect CTextEdit::client_rect(QWidget* window) {
    if (!window) return {};
    const QRect r = window->rect();
    return platform::CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace zelmark
