#pragma once
// The new-label wizard: sets up the label format of the next new document (printer, label stock,
// single label or rows and columns, margins, paper, shape, label size and label order) in the
// application's default paper format, or opens an existing label file instead. It runs at start-up
// (mode 1) and for File New (mode 0). Every page chooses the page that follows it; Back returns
// along the road taken.
#include <functional>
#include <string>

#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_finish.h"
#include "zelmark/label_setup/CWizard_page_select_label.h"
#include "zelmark/label_setup/CWizard_page_select_label_single_multi.h"
#include "zelmark/label_setup/CWizard_page_select_printer.h"
#include "zelmark/label_setup/CWizard_page_select_volume.h"
#include "zelmark/label_setup/CWizard_page_set_label_shape.h"
#include "zelmark/label_setup/CWizard_page_set_labelsequence.h"
#include "zelmark/label_setup/CWizard_page_set_labelsize.h"
#include "zelmark/label_setup/CWizard_page_set_labelsize_barcodeprinter.h"
#include "zelmark/label_setup/CWizard_page_set_margin.h"
#include "zelmark/label_setup/CWizard_page_set_number_label_rowcolumn.h"
#include "zelmark/label_setup/CWizard_page_set_pagemargin.h"
#include "zelmark/label_setup/CWizard_page_set_size.h"
#include "zelmark/label_setup/CWizard_page_welcome.h"

class QComboBox;
class QPushButton;

namespace zelmark {

class CPaperFormat;

class CWzdDlg_AppInit : public CWizardHost {
public:
    static constexpr int kBackground = 364;

    // `app`: the application's default paper format, which the wizard reads and writes. Browse
    // opens the label setup's own file dialog, the printer's settings the desktop's page setup.
    CWzdDlg_AppInit(int mode, CPaperFormat& app, QWidget* parent = nullptr);
    ~CWzdDlg_AppInit() override;

    bool OnInitDialog() override;
    void OnOK() override;
    int navigate(QWidget* from, QWidget** target, bool back) override;
    int SetActivePage(int index) override;
    void OnBack() override;
    void OnNext() override;
    int AddPages() override;
    void UpdateButtons() override;

    // Loads a page's controls from the application's format when it is entered: 0, 1 for no
    // page, 0x30009 when the printer cannot be opened.
    int enter_page(CWizardDlgBase* page);
    // Writes a page's values into the application's format: 0, 1 for no page.
    int store_page(CWizardDlgBase* page);
    // Orientation and paper size into the application's DEVMODE.
    void apply_device_mode();
    // The layout values of the application's format for a page.
    int get_layout(CWizardDlgBase::LayoutValues& values) const;
    // Fills a paper list with the printer's paper names; `index` gets the last entry named
    // `paper_name` (0 when none). 1 without a DEVMODE.
    int fill_paper_list(const std::string& paper_name, QComboBox* list, int* index);
    int get_manual_flags(int flags[2]) const override;

    CWizardDlgBase* page(Page which) override;
    const CWizard_page_select_label& select_label_page() const override { return select_label; }
    const CWizard_page_select_printer& select_printer_page() const override { return select_printer; }
    const CWizard_page_select_label_single_multi& single_multi_page() const override { return single_multi; }
    const CWizard_page_select_volume& select_volume_page() const override { return select_volume; }
    const CWizard_page_set_number_label_rowcolumn& rows_columns_page() const override { return rows_columns; }

    CWizardDlgBase* current_page() const { return m_current; }

    CWizard_page_welcome welcome;
    CWizard_page_select_label select_label;
    CWizard_page_select_printer select_printer;
    CWizard_page_select_label_single_multi single_multi;
    CWizard_page_select_volume select_volume;
    CWizard_page_set_margin side_margin;
    CWizard_page_set_size paper_size;
    CWizard_page_set_labelsize_barcodeprinter roll_label_size;
    CWizard_page_set_label_shape label_shape;
    CWizard_page_set_pagemargin page_margin;
    CWizard_page_set_number_label_rowcolumn rows_columns;
    CWizard_page_set_labelsize label_size;
    CWizard_page_set_labelsequence sequence;
    CWizard_page_finish finish;
    int finished = 0;
    int existing_chosen = 0;

    // Opens an existing label file; true when a document was opened. None by default: the
    // label setup's dialogs give the program's.
    std::function<bool(const std::string&)> open_document;

protected:
    // The select-label page, shown first, is built with the wizard; every other page when it is
    // first shown or its controls are first asked for.
    bool build_up_front(int index) const override;
    // A page's own buttons take no Enter, even with the focus (Space presses them): Enter is the
    // wizard's default button on every page.
    void create_page_window(QWidget* page, unsigned template_id, const QRect& place) override;
    // Enter presses the default button; Escape cancels (the dialog's own).
    void keyPressEvent(QKeyEvent* e) override;
    // Next and Finish shown, hidden, enabled or disabled: the default button follows.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CWizardDlgBase* m_current = nullptr;
};

} // namespace zelmark
