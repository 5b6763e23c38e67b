/*
 * Extends Qt's own file dialog with a side column holding a check box and a picture pane.
 * Selecting a file drops the old picture and, with the preview on, loads the one stored in the new
 * file; entering a folder or clicking the box drops it too. The pane only paints what the dialog's
 * picture currently holds, so each change of that picture is followed by a repaint. The static
 * entry point runs the dialog modally and copies the outcome into the caller's request.
 */
#include "zelmark/label_setup/CWizard_FileDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/gdi/CDC.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/services/CShellDialogs.h"

namespace zelmark {

// The rectangle beside the file list where the picture is drawn.
class CWizard_FileDialog::PicturePane : public QWidget {
public:
    PicturePane(CWizard_FileDialog* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog) {
        setMinimumSize(160, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_dialog->preview_on) return;
        QPainter p(this);
        p.fillRect(rect(), QColor(215, 232, 252));
        // A sunken frame round the picture.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        if (!m_dialog->has_picture()) return;
        // The picture is inset by one pixel so it does not cover the frame: a 160 by 160 pane
        // gives it 1,1 to 159,159. The device context is declared after the painter and so is
        // destroyed while the painter still exists.
        platform::CDC dc;
        dc.AttachPainter(&p);
        m_dialog->m_picture.draw(&dc, platform::CRect(1, 1, width() - 1, height() - 1));
    }

private:
    CWizard_FileDialog* m_dialog;
};

namespace {

// Turns each entry of a shell filter into Qt's "text (patterns)" form. Qt separates patterns by
// spaces, so "*.bmp;*.jpg" becomes "*.bmp *.jpg". A pattern already shown in the text is cut off
// first: "sav file (*.sav)" with "*.sav" stays "sav file (*.sav)" instead of showing it twice.
QStringList qt_filters(const std::string& filter) {
    QStringList filters;
    for (const auto& e : parse_file_filter(filter)) {
        QString text = QString::fromStdString(e.text);
        const int bracket = text.indexOf('(');
        if (bracket > 0) text = text.left(bracket).trimmed();
        filters << QString("%1 (%2)").arg(text, QString::fromStdString(e.pattern).replace(';', ' '));
    }
    return filters;
}

} // namespace

CWizard_FileDialog::CWizard_FileDialog(bool open, int preview, const std::string& default_extension,
                                       const std::string& file_name, const std::string& filter, QWidget* parent)
    : QFileDialog(parent), preview_on(preview) {
    // A native dialog has no Qt layout to extend; the side column added below needs the widget
    // version.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Asks before overwriting; no read-only box.
    setOption(QFileDialog::DontConfirmOverwrite, false);
    setOption(QFileDialog::ReadOnly, false);
    if (!filter.empty()) setNameFilters(qt_filters(filter));
    if (!default_extension.empty()) setDefaultSuffix(QString::fromStdString(default_extension));
    if (!file_name.empty()) selectFile(QString::fromStdString(file_name));

    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(4, 0, 0, 0);
    m_check = new QCheckBox(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s("preview")), side);
    m_check->setProperty("zm_id", int(IDC_PREVIEW_CHECK));
    m_check->setChecked(preview_on != 0);
    m_pane = new PicturePane(this, side);
    column->addWidget(m_check, 0, Qt::AlignRight);
    column->addWidget(m_pane, 1);
    // Takes a new last column and spans every row: in a grid of 4 rows and 3 columns it lands in
    // column 3, rows 0 to 3.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);
    // The clicked signal comes from the user only, so setChecked in code does not run the handler.
    connect(m_check, &QCheckBox::clicked, this, [this] { CGlobal::guard(0x790, [&] { on_preview_clicked(); }); });
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { CGlobal::guard(0x791, [&] { OnFileNameChange(path); }); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { CGlobal::guard(0x792, [&] { OnFolderChange(); }); });
}

CWizard_FileDialog::~CWizard_FileDialog() { release_picture(); }

void CWizard_FileDialog::release_picture() { m_picture.free_buffers(); }

// Callers release the old picture first. The suffix is what follows the last dot, so "a.b.sav"
// qualifies, while a folder named like a label file is rejected by isFile. A load that fails shows
// no message.
void CWizard_FileDialog::load_picture(const QString& path) {
    if (QFileInfo(path).suffix() == "sav" && QFileInfo(path).isFile()) {
        if (m_picture.load_file(path.toStdString()) == 0) m_pane->update();
    }
}

void CWizard_FileDialog::OnFileNameChange(const QString& path) {
    // Remembered even with the preview off, so that ticking the box later can load this file
    // without a new selection.
    m_selected = path;
    if (preview_on) {
        release_picture();
        load_picture(path);
        m_pane->update();
    }
    folder_changing = 0;
}

void CWizard_FileDialog::OnFolderChange() {
    folder_changing = 1;
    release_picture();
    m_pane->update();
}

void CWizard_FileDialog::on_preview_clicked() {
    preview_on = m_check->isChecked() ? 1 : 0;
    release_picture();
    if (preview_on) load_picture(m_selected);
    // Without the preview the file list takes the room.
    m_pane->setVisible(preview_on != 0);
    m_pane->update();
}

// The dialog lives only inside the callable, so the path and filter are copied out before it is
// destroyed. On cancel the request keeps its old values and the result is false.
bool CWizard_FileDialog::run(file_dialog_request& request) {
    return platform::message_sink().modal_dialog(
               "CWizard_FileDialog",
               [&] {
                   CWizard_FileDialog dialog(request.open, request.preview ? 1 : 0, request.default_extension,
                                             request.initial_name, request.filter);
                   if (!request.title.empty()) dialog.setWindowTitle(QString::fromStdString(request.title));
                   if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                       return int(platform::IDCANCEL);
                   request.path = dialog.selectedFiles().front().toStdString();
                   // The request counts filters from 1: the second filter has index 1 and gives 2.
                   // No match gives -1 + 1 = 0, which the next line raises to 1.
                   request.filter_index = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
                   if (request.filter_index < 1) request.filter_index = 1;
                   return int(platform::IDOK);
               }) == platform::IDOK &&
           !request.path.empty();
}

} // namespace zelmark
