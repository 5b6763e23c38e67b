#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/ui/MessageSink.h"

namespace platform {

bool run_file_dialog(const std::string& name, FileDialogRequest& request) {
    QStringList filters;
    for (const auto& f : request.filters) filters << QString::fromStdString(f);
    return message_sink().modal_dialog(
               name,
               [&] {
                   QFileDialog dialog(nullptr, QString::fromStdString(request.title));
                   dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
                   dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
                   dialog.setNameFilters(filters);
                   if (!request.initial_folder.empty())
                       dialog.setDirectory(QString::fromStdString(request.initial_folder));
                   if (!request.default_suffix.empty())
                       dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
                   if (!request.initial_name.empty()) dialog.selectFile(QString::fromStdString(request.initial_name));
                   if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
                   request.path = dialog.selectedFiles().front().toStdString();
                   request.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
                   if (request.filter_index < 1) request.filter_index = 1;
                   return IDOK;
               }) == IDOK &&
           !request.path.empty();
}

} // namespace platform
