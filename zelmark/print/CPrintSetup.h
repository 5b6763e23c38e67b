#pragma once
// The print setup dialog that the Print command shows before anything is printed: on its one page
// the user picks the printer (the default printer first, marked "(Default)"), opens the printer's
// own settings, sets the identical copies and the serialized labels and chooses a print mode.
// "Print" applies the choices to the document's printer setting and paper format and lets the run
// start, "Close" applies them without printing, "Cancel" drops them.
#include <QDialog>
#include <optional>
#include <string>

#include "platform/printing/DevMode.h"
#include "platform/printing/PrinterBackend.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabBar;

namespace zelmark {

class CPrintHost;
class CZelmarkDoc;

class CPrintSetup_PrintSetup : public QWidget {
public:
    explicit CPrintSetup_PrintSetup(QWidget* parent = nullptr);
    ~CPrintSetup_PrintSetup() override;

    void OnInitDialog();
    // Controls to members (true) or members to controls (false).
    void UpdateData(bool save);

    // The printer list: "(Default)" and the default printer's name, then every printer, sorted;
    // the document's printer selected. 0, or 0x3000D (empty list) without a default printer.
    int fill_printer_list();
    // The chosen printer without the "(Default)" mark; 0, or 0x3000D without a selection.
    int get_printer_name(std::string* out) const;
    // A DEVMODE for the chosen printer carrying the document's paper, through the printer's own
    // settings dialog when `prompt`.
    void prepare_devmode(bool prompt);
    // Carries the source's paper by code to the target when the printer has that paper; found is
    // set to 1 then.
    static void match_paper_by_code(const platform::DevMode& source, platform::DevMode& target,
                                    const std::string& printer, const std::string& port, int* found);
    // The first paper of the printer of (width, height) tenths of a millimetre into the target.
    static void match_paper_by_size(int width, int height, const platform::DevMode& source, platform::DevMode& target,
                                    const std::string& printer, const std::string& port, int* found);
    // Port, type and status from the printer's description; without one a message, and nothing
    // changes.
    void show_printer_status(const std::optional<platform::PrinterInfo>& info);
    // The status words of a printer's status bits, in the order of the table; "Ready" for none.
    static std::string status_text(std::uint32_t status);
    // The page's values from the document.
    void load_from_document(CZelmarkDoc* doc);
    // A printer was chosen in the list.
    void OnSelchangePrinter();
    // "Document Properties...".
    void OnDocumentProperties();
    // Reads the page and checks its numbers: identical copies and serialized labels are the
    // leading numbers of their texts, 1 to 99 (the spins' range); wait seconds a whole number of 0
    // or more (empty: 0). A number out of range, or none, shows a message and gives its edit the
    // focus; false then.
    bool read_numbers(int* copies, int* serialized, int* wait_seconds);

    CZelmarkDoc* document = nullptr;
    std::string m_strCopies, m_strSerialized;
    int m_nMode = -1;
    int m_nWaitSeconds = 0;
    std::string m_strPort, m_strStatus, m_strType, m_strPrinter;
    platform::DevMode prepared;
    int prepared_flag = 0;
    int has_default_printer = 0;

    QComboBox* printer_list() const { return printers_; }

private:
    QComboBox* printers_ = nullptr;
    QSpinBox* copies_spin_ = nullptr;
    QSpinBox* serial_spin_ = nullptr;
};

class CPrintSetup : public QDialog {
public:
    explicit CPrintSetup(QWidget* parent = nullptr);
    ~CPrintSetup() override;

    // The job's document and its print host (which fits the label after a paper change).
    void set_job(CZelmarkDoc* document, CPrintHost* host);
    // Fills and runs the dialog: IDOK when the print run is to start.
    int DoModal();
    void OnInitDialog();
    // "Print": apply, then IDOK.
    void OnOK();
    // "Close": apply, then IDCANCEL.
    void OnClose();
    // "Cancel": nothing applied.
    void OnCancel();
    // Takes the page's choices into the document; false (nothing taken) when a number of the page
    // is not one it takes.
    bool apply_settings();

    CPrintSetup_PrintSetup& page() { return *page_; }
    int result_code() const { return result_; }
    // The choices were taken into the document (Print or Close).
    bool applied() const { return applied_; }

protected:
    void reject() override { OnCancel(); }

private:
    CPrintHost* host_ = nullptr;
    CPrintSetup_PrintSetup* page_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QRect tab_area_; // the tab control's rectangle in the template: the tab and its page
    int result_ = 2;
    bool applied_ = false;
};

} // namespace zelmark
