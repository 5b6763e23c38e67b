#include "zelmark/widgets/CMyButton.h"

#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

CMyButton::CMyButton(QWidget* parent) : CMyButton(QString(), parent) {}

CMyButton::CMyButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    QFont f("Zadorev CG Triumvirate");
    f.setPixelSize(kCaptionFontHeight);
    f.setWeight(QFont::Normal);
    setFont(f);
}

CMyButton* CMyButton::SubclassDlgItem(int id, QWidget* dialog) {
    auto* old = platform::resources::control<QPushButton>(dialog, id);
    if (!old) return nullptr;
    auto* b = new CMyButton(old->text(), old->parentWidget());
    b->setGeometry(old->geometry());
    platform::resources::set_control_id(b, id);
    b->setDefault(old->isDefault());
    b->setAutoDefault(old->autoDefault());
    b->setEnabled(old->isEnabled());
    b->setVisible(old->isVisibleTo(old->parentWidget()));
    b->setObjectName(old->objectName());
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        if (id == 1) QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
        if (id == 2) QObject::connect(b, &QPushButton::clicked, d, &QDialog::reject);
    }
    QWidget::setTabOrder(old, b);
    platform::resources::hand_over(old, b);
    delete old;
    return b;
}

int CMyButton::current_bitmap() const {
    if (m_bPressed && m_bHover) return IDB_BUTTON_PRESSED;
    if (m_bHover) return IDB_BUTTON_HOVER;
    return IDB_BUTTON_NORMAL;
}

QColor CMyButton::caption_color() const {
    return isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText) : QColor(150, 150, 150);
}

void CMyButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_rcButton = rect();
    // The picture is stretched to the button; its transparent corners show the parent.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(m_rcButton), shell_bitmap(current_bitmap(), devicePixelRatioF()));
    if (isDefault() && isEnabled()) {
        // The default button, the one Enter presses, has a dark frame.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::WindowText), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(m_rcButton).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        p.restore();
    }
    QRect text = m_rcButton;
    text.setTop((m_rcButton.top() + m_rcButton.bottom() + 1) / 4);
    p.setFont(font());
    p.setPen(caption_color());
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, this->text());
}

void CMyButton::enterEvent(QEnterEvent* e) {
    m_bHover = 1;
    update();
    QPushButton::enterEvent(e);
}

void CMyButton::leaveEvent(QEvent* e) {
    m_bHover = 0;
    update();
    QPushButton::leaveEvent(e);
}

void CMyButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) m_bPressed = rect().contains(e->position().toPoint()) ? 1 : 0;
    update();
    QPushButton::mousePressEvent(e);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) m_bPressed = 0;
    update();
    QPushButton::mouseReleaseEvent(e);
}

void CMyButton::focusInEvent(QFocusEvent* e) {
    m_bFocus = 1;
    QPushButton::focusInEvent(e);
}

void CMyButton::focusOutEvent(QFocusEvent* e) {
    m_bFocus = 0;
    m_bPressed = 0;
    update();
    QPushButton::focusOutEvent(e);
}

} // namespace zelmark
