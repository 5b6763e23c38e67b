#pragma once
// The program's one file dialog for opening and saving files: the desktop's file dialog with a
// "preview" check box and, for label files (".sav"), the label picture the file stores shown
// beside the file list.
#include <QFileDialog>
#include <string>

#include "zelmark/model/CDrawBitmap.h"

class QCheckBox;

namespace zelmark {

struct file_dialog_request;

class CWizard_FileDialog : public QFileDialog {
public:
    enum Control { IDC_PREVIEW_CHECK = 1113 };

    CWizard_FileDialog(bool open, int preview, const std::string& default_extension, const std::string& file_name,
                       const std::string& filter, QWidget* parent = nullptr);
    ~CWizard_FileDialog() override;

    // Runs the dialog for a request of the shell; true when a file was chosen.
    static bool run(file_dialog_request& request);

    // A file name selected: the picture of a ".sav" file (extension compared case-sensitively).
    void OnFileNameChange(const QString& path);
    // Another folder: the preview is empty until a file is selected again.
    void OnFolderChange();
    void on_preview_clicked();

    QCheckBox* preview_check() const { return m_check; }
    // Whether a picture is loaded and shown.
    bool has_picture() const { return !m_picture.bits.empty(); }
    int preview_on = 0;
    int folder_changing = 0;

private:
    class PicturePane;
    void load_picture(const QString& path);
    void release_picture();

    QCheckBox* m_check = nullptr;
    PicturePane* m_pane = nullptr;
    CDrawBitmap m_picture;
    QString m_selected;
};

} // namespace zelmark
