#pragma once
// The select label page of the new-label wizard (dialog 152): a blank label format, or one based
// on an existing label file whose paper format is read into the application's and whose stored
// label picture is shown.
#include <string>

#include "zelmark/label_setup/CWizardDlgBase.h"
#include "zelmark/model/CDrawBitmap.h"

namespace zelmark {

class CMyButton;
class CWizard_page_select_printer;

class CWizard_page_select_label : public CWizardDlgBase {
public:
    enum Control { IDC_BLANK = 1087, IDC_EXISTING = 1088, IDC_BROWSE = 1083, IDC_TEXT = 1452 };
    static constexpr int kThumbnail = 200;

    explicit CWizard_page_select_label(CWizardHost* wizard);
    ~CWizard_page_select_label() override;

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;
    std::uint32_t paint_page(platform::CDC* dc) override;

    // out = 1 when "Existing label format" is chosen.
    int get_choice(int* out) const;
    // The file title into the label text; the paper size and orientation of the printer's DEVMODE
    // into the application's format. 0.
    int store(CPaperFormat& format);

    void on_blank();
    void on_existing();
    void on_browse();
    // Reads the paper format of a label file into the application's; false (and the format
    // untouched) when the file cannot be read.
    bool read_label_file(const std::string& path);

    CDrawBitmap thumbnail;
    CMyButton* browse = nullptr;
    int choice = 0; // 0 blank, 1 existing
    std::string file_title;
    CWizard_page_select_printer* printer_page = nullptr;
    std::string file_path;
    std::string file_printer;
    int loaded = 0;

private:
    void read_controls();
    void update_controls();
};

} // namespace zelmark
