/*
 * Wraps Qt's own colour dialog for callers that work with COLORREF values: the colour goes in
 * through the constructor, DoModal translates the texts and runs the dialog, and GetColor reads
 * the choice back.
 */
#include "zelmark/widgets/CZelColorDialog.h"

#include <QAbstractButton>
#include <QLabel>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

CZelColorDialog::CZelColorDialog(platform::COLORREF initial, QWidget* parent) : QColorDialog(parent) {
    // Our own widgets, so the texts can be translated.
    setOption(QColorDialog::DontUseNativeDialog);
    setCurrentColor(QColor(platform::GetRValue(initial), platform::GetGValue(initial), platform::GetBValue(initial)));
    setWindowTitle("Color");
}

bool CZelColorDialog::OnInitDialog() {
    // The caption is translated in place in this buffer; snprintf cuts a longer one to 499 bytes
    // plus the terminator.
    char caption[500];
    std::snprintf(caption, sizeof caption, "%s", windowTitle().toUtf8().constData());
    zelfeed::CLanguage::TranslateTab(caption);
    setWindowTitle(QString::fromUtf8(caption));
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
            zelfeed::CLanguage::Translatecolordialog(w, 0);
    }
    return true;
}

int CZelColorDialog::DoModal() {
    OnInitDialog();
    // exec() gives non-zero for an accepted dialog, which becomes IDOK; closing it otherwise gives
    // IDCANCEL.
    return platform::message_sink().modal_dialog("CZelColorDialog",
                                                 [this] { return exec() ? platform::IDOK : platform::IDCANCEL; });
}

platform::COLORREF CZelColorDialog::GetColor() const {
    const QColor c = currentColor();
    return platform::RGB(c.red(), c.green(), c.blue());
}

} // namespace zelmark
