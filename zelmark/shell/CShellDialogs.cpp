/*
 * Supplies the shell's dialogs: file choice runs a real Qt dialog, a new label gets default paper
 * without asking, and the password and page setup calls end in one shared message. A file request
 * is both input and output: its filter string is parsed into Qt's form, the dialog runs through
 * the message sink, and path and filter index are written back on success.
 */
#include "zelmark/services/CShellDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CLabelInitSetting.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

int CShellDialogs::run_new_label_wizard(int mode, CPaperFormat& format, int* completed) {
    (void)mode;
    // Without the wizard a new label takes the default paper format; a format that names no paper
    // yet gets one label of the default label size per page.
    if (format.paper_width <= 0 || format.paper_height <= 0) {
        // One missing dimension replaces both, along with margins, gaps and the grid; a format
        // with a positive width and height is left as it came.
        const CLabelInitSetting defaults;
        format.paper_width = defaults.label_width;
        format.paper_height = defaults.label_height;
        format.margin_left = format.margin_right = format.margin_top = format.margin_bottom = 0.0;
        format.gap_h = format.gap_v = 0.0;
        format.rows = format.columns = 1;
        format.label_setting.label_width = defaults.label_width;
        format.label_setting.label_height = defaults.label_height;
    }
    *completed = 1;
    return platform::IDOK;
}

void CShellDialogs::run_password_wizard() { not_available(); }

int CShellDialogs::run_page_setup(CZelmarkDoc& document) {
    (void)document;
    not_available();
    // The answer is cancel, as nothing in the document was changed.
    return platform::IDCANCEL;
}

void CShellDialogs::not_available() {
    platform::message_box(zelfeed::CLanguage::TranslateTab_s("This command is not available yet."), "Zelmark",
                          platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Entries have the form text|pattern|, so "Text (*.txt)|*.txt|All|*.*||" yields two: the first
// ends at index 18, the second starts at 19, and the bar at 27 is an empty text that stops the
// loop. A pair without its closing bar is dropped.
std::vector<file_filter_entry> parse_file_filter(const std::string& filter) {
    std::vector<file_filter_entry> out;
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar == at) break;
        const std::size_t end = filter.find('|', bar + 1);
        if (end == std::string::npos) break;
        out.push_back({filter.substr(at, bar - at), filter.substr(bar + 1, end - bar - 1)});
        at = end + 1;
    }
    return out;
}

bool CShellDialogs::run_file_dialog(file_dialog_request& request) {
    QStringList filters;
    for (const auto& e : parse_file_filter(request.filter)) {
        // Qt wants the patterns in brackets after the text.
        QString text = QString::fromStdString(e.text);
        const int bracket = text.indexOf('(');
        // "Text (*.txt)" is cut to "Text" so that the pattern does not appear twice; a text that
        // starts with the bracket is kept whole.
        if (bracket > 0) text = text.left(bracket).trimmed();
        filters << QString("%1 (%2)").arg(text, QString::fromStdString(e.pattern).replace(';', ' '));
    }
    return platform::message_sink().modal_dialog(
               "CWizard_FileDialog",
               [&] {
                   QFileDialog dialog(nullptr, QString::fromStdString(request.title));
                   dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
                   dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
                   dialog.setNameFilters(filters);
                   if (!request.initial_folder.empty())
                       dialog.setDirectory(QString::fromStdString(request.initial_folder));
                   if (!request.default_extension.empty())
                       dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
                   if (!request.initial_name.empty()) dialog.selectFile(QString::fromStdString(request.initial_name));
                   // Cancelling leaves path and filter index as they were.
                   if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                       return platform::IDCANCEL;
                   request.path = dialog.selectedFiles().front().toStdString();
                   // The index counts from 1. A filter that is not found gives -1 + 1 = 0, which
                   // becomes 1.
                   request.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
                   if (request.filter_index < 1) request.filter_index = 1;
                   return platform::IDOK;
               }) == platform::IDOK &&
           !request.path.empty();
}

} // namespace zelmark
