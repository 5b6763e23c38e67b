#pragma once
// The base of every page of the new-label wizard: the page's template id, the page it was entered
// from (so Back returns there), the layout preview with its rectangle, the step that chooses the
// next page, and the questions every page asks of the application's default paper format (the
// wizard's format) and its printer. A page keeps no Enter or Escape: they go on to the wizard.
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/gdi/CRect.h"
#include "zelmark/label_setup/CDrawPreviewPicture.h"
#include "zelmark/widgets/CWzdDlg.h"

class QLineEdit;

namespace platform {
class CDC;
}

namespace zelmark {

class CPaperFormat;
class CWizardHost;

class CWizardDlgBase : public QWidget, public CWizardPageWindow {
public:
    // The layout values the wizard loads into a page when it is entered (get_layout).
    struct LayoutValues {
        double margin_left = 0, margin_right = 0;
        double label_width = 0, label_height = 0; // as the label layout computes them
        double paper_width = 0, paper_height = 0;
        int orientation = 1;
        std::string label_text;
        std::string printer_name;
        std::int8_t shape = 0;
    };

    CWizardDlgBase(unsigned dialog_id, CWizardHost* wizard);
    ~CWizardDlgBase() override;

    // ---- Page-to-page steps -------------------------------------------------------------------------
    // out = the page this page was entered from (null when none); returns 1.
    virtual int get_previous_page(CWizardDlgBase** out);
    // Decides the next page, links it back to `from` and writes it to `out`; 0. The base leaves
    // `out` alone.
    virtual int leave_page(CWizardDlgBase* from, CWizardDlgBase** out);
    virtual int set_previous_page(CWizardDlgBase* page);

    // ---- The application's paper format and printer ----------------------------------------------
    // Copies the paper width and height of `format` into the application's paper format.
    int set_paper_size(const CPaperFormat& format);
    // Orientation 1: paper width, paper height; any other: exchanged.
    int get_paper_size(int orientation, double* first, double* second) const;
    // The printer's paper `index` in millimetres and the DEVMODE's orientation; 1 for an index
    // outside the list or a printer without papers (outputs untouched).
    int get_paper_size_by_index(double index, double* width, double* height, int* orientation) const;
    // The printer's smallest and largest extents, each packed largest << 16 | smallest; exchanged
    // for an orientation other than 1; both 0 when the printer does not report them.
    int get_paper_ranges(int orientation, std::uint32_t* width_range, std::uint32_t* height_range) const;
    // The label size the application's paper format yields; the layout's status.
    std::uint32_t compute_label_size(double* width, double* height) const;
    // Draws the page's preview of the application's paper format; enables the wizard's Finish
    // when it fits and disables it when not. The preview's result.
    std::uint32_t draw_preview(platform::CDC* dc, int numbering);

    bool OnInitDialog() override;
    // The page's paint: the preview when the page shows one. Returns the preview's result (0
    // without a preview).
    virtual std::uint32_t paint_page(platform::CDC* dc);

    CPaperFormat& app_format() const;
    CWizardHost* wizard() const { return m_wizard; }

    CWizardDlgBase* previous_page = nullptr;
    CWizardDlgBase* next_page = nullptr;
    int dialog_id = 0;
    CDrawPreviewPicture preview;
    platform::CRect preview_rect;
    LayoutValues layout;

protected:
    // Takes the preview rectangle from the "Preview" caption (1111).
    void take_preview_rect();
    void paintEvent(QPaintEvent* e) override;

    // Whether the page draws a preview, and with numbers.
    bool m_has_preview = false;
    int m_numbering = 0;
    CWizardHost* m_wizard;
};

// Small helpers of the pages: numbers shown and read in the C locale.
namespace wizardpage {
// The text of an edit as a number (strtod up to the first character that is not part of one).
double number_of(const QLineEdit* edit);
void set_text(QLineEdit* edit, const std::string& text);
// The number of an edit within [low, high]; false for a text that is no number or lies outside
// (`out` then keeps its value), after the framework's message when `report` is set.
bool read_ranged(QLineEdit* edit, double low, double high, double* out, bool report = true);
std::string text_of(const QLineEdit* edit);
// A length as the layout pages show it: at most two decimals, without trailing zeros.
std::string length_text(double value);
// Shows a page value in its edit and remembers the text shown.
void show_number(QLineEdit* edit, double value);
// Reads an edit into a page value: only a text the user changed since it was shown is read, so a
// value keeps its precision while its edit shows it rounded. False for a text that is no number.
bool read_number(const QLineEdit* edit, float& value);
bool read_number(const QLineEdit* edit, double& value);
// The widget of control `id` of a page, or nullptr.
QWidget* item(const QWidget* page, int id);
void enable(const QWidget* page, int id, bool on);
void show(const QWidget* page, int id, bool on);
} // namespace wizardpage

} // namespace zelmark
