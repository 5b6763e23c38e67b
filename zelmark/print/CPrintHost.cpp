/*
 * Asks for the output file in a modal Qt dialog run through the message sink, and shows a preview
 * as a window that is hidden, not deleted, when it ends.
 */
#include "zelmark/print/CPrintHost.h"

#include <QFileDialog>
#include <QWidget>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

// The path is written only when the dialog is accepted; a cancel leaves it as it was.
bool CPrintHost::ask_output_file(const std::string& document_name, std::string* path) {
    const int answer = platform::message_sink().modal_dialog("CPrintToFile", [&] {
        QFileDialog dialog(nullptr, QString::fromStdString(zelfeed::CLanguage::TranslateTab_s("Print to File")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({QStringLiteral("PDF (*.pdf)")});
        // A name typed without an extension gets one: "label" becomes "label.pdf".
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(QString::fromStdString(document_name + ".pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return int(platform::IDCANCEL);
        *path = dialog.selectedFiles().front().toStdString();
        return int(platform::IDOK);
    });
    // An empty path counts as a cancel.
    return answer == platform::IDOK && !path->empty();
}

void CPrintHost::show_preview(QWidget* preview) {
    preview->resize(900, 700);
    preview->show();
}

void CPrintHost::end_preview(QWidget* preview) { preview->hide(); }

} // namespace zelmark
