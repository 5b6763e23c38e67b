#pragma once
// The printer page of the new-label wizard (dialog 153): the installed printers with the default
// printer first, the printer's document settings, and from the chosen printer's paper the paper
// size, orientation and default layout of the application's format. Whether the printer offers a
// paper named "A4" divides the wizard into a sheet road and a roll road.
#include <string>
#include <vector>

#include "zelmark/label_setup/CWizardDlgBase.h"

class QListWidget;

namespace zelmark {

class CMyButton;
class CPrinter_setting;

class CWizard_page_select_printer : public CWizardDlgBase {
public:
    enum Control { IDC_PRINTERS = 1112, IDC_PRINTER_SETTING = 1438, IDC_DOCUMENT_SETTING = 1086 };
    static constexpr const char* kDefaultPrefix = "（默认）";

    explicit CWizard_page_select_printer(CWizardHost* wizard);

    // The list of printers with the default printer selected.
    bool OnInitDialog() override;
    // What the page's start writes into the application's format, made when the wizard starts
    // whether the page's window is built or not: the default layout for the format's printer,
    // then, with a default printer, that printer and its paper.
    void start_format();
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;
    std::uint32_t paint_page(platform::CDC* dc) override;

    // 0, 1 when the printers cannot be listed, 0x3000D without a default printer.
    int fill_printer_list();
    // The selected entry's printer name; 0x3000D when nothing is selected.
    int get_selected_printer(std::string* name) const;
    // 0 with the port, 0x30009 (after the message) for a printer that does not open.
    int get_printer_port(const std::string& name, std::string* port) const;
    // The selected printer's name and port into `setting`.
    int load_printer(CPrinter_setting& setting) const;
    int is_a4_printer(int* flag) const;
    int list_paper_names(std::vector<std::string>& names) const;
    // The paper of the application's DEVMODE.
    int get_paper(std::string* paper_name, double* width, double* height, int* orientation, std::int8_t* shape) const;
    int store(CPaperFormat& format);
    // Paper, orientation and the default layout of the chosen printer into the application's
    // format; 1 without a DEVMODE.
    int apply_printer_paper();
    int set_paper_from_code(double paper_code, CPaperFormat& format) const;

    void on_selection_changed();
    void on_document_setting();
    void on_printer_setting();
    // Selects a list entry without the user's selection handling.
    void select_entry(int row);
    // The list of printers; builds the page's window when it has none yet.
    QListWidget* printer_list() const;

    int warned = 0;
    int has_default_printer = 0;
    int a4_printer = 0;

private:
    QListWidget* m_list = nullptr;
    CMyButton* m_printer_setting = nullptr;
    CMyButton* m_document_setting = nullptr;
    bool m_selecting = false;
};

} // namespace zelmark
