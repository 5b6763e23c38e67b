#pragma once
// What the pages of the new-label wizard ask of it (CWzdDlg_AppInit): the frame's buttons, the
// application's default paper format, the page that follows (by name), the pages whose choices
// decide it, and the dialogs a page opens.
#include <functional>
#include <string>

#include "platform/printing/DevMode.h"
#include "platform/printing/PrinterBackend.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CWzdDlg.h"

namespace zelmark {

class CPaperFormat;
class CWizardDlgBase;
class CWizard_page_select_label;
class CWizard_page_select_label_single_multi;
class CWizard_page_select_printer;
class CWizard_page_select_volume;
class CWizard_page_set_number_label_rowcolumn;

class CWizardHost : public CWzdDlg {
public:
    // The wizard's pages.
    enum class Page {
        welcome,
        select_label,
        select_printer,
        single_multi,
        select_volume,
        side_margin,
        paper_size,
        roll_label_size,
        label_shape,
        page_margin,
        rows_columns,
        label_size,
        sequence,
        finish,
    };

    // `app`: the application's default paper format, which the wizard reads and writes.
    CWizardHost(int mode, CPaperFormat& app, QWidget* parent) : CWzdDlg(mode, parent), app(app) {}

    virtual CWizardDlgBase* page(Page which) = 0;
    virtual const CWizard_page_select_label& select_label_page() const = 0;
    virtual const CWizard_page_select_printer& select_printer_page() const = 0;
    virtual const CWizard_page_select_label_single_multi& single_multi_page() const = 0;
    virtual const CWizard_page_select_volume& select_volume_page() const = 0;
    virtual const CWizard_page_set_number_label_rowcolumn& rows_columns_page() const = 0;
    // Check states of the label size page's two "Manually" boxes.
    virtual int get_manual_flags(int flags[2]) const = 0;

    CPaperFormat& app;
    // The file dialog of the existing-label page's Browse.
    std::function<bool(file_dialog_request&)> choose_file;
    // The printer's document settings dialog on a DEVMODE: IDOK when confirmed.
    std::function<int(const std::string& printer, platform::DevMode& devmode)> document_properties;
    // The printer's own properties.
    std::function<void(const platform::PrinterInfo& info)> printer_properties;
};

} // namespace zelmark
