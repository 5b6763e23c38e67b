#pragma once
// The base of the label setup sheet's pages: the sheet's working paper format and its printer
// setting, the layout preview with its rectangle, and the preview drawing that every page's paint
// runs (OK is enabled only while the layout fits).
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/gdi/CRect.h"
#include "zelmark/label_setup/CDrawPreviewPicture.h"

class QPushButton;

namespace platform {
class CDC;
}

namespace zelmark {

class CPaperFormat;
class CPrinter_setting;

class CLabelSettingBase : public QWidget {
public:
    explicit CLabelSettingBase(unsigned dialog_id);
    ~CLabelSettingBase() override;

    // Builds the page from its template, translates it, takes the preview rectangle and the
    // printer name. The pages add their own loading.
    virtual bool OnInitDialog();
    // Runs before every preview drawing; the Sequence page refreshes its lists here.
    virtual int refresh_from_layout() { return 0; }

    // Orientation 1: (paper width, paper height) of the working format; other values exchanged.
    int get_paper_size(int orientation, double* width, double* height) const;
    // The printer's smallest and largest extents, packed largest << 16 | smallest, exchanged for
    // an orientation other than 1; both 0 when the printer does not report them.
    int get_paper_ranges(int orientation, const std::string& printer, const std::string& port,
                         std::uint32_t* width_range, std::uint32_t* height_range) const;
    // The preview of the working format: 0 when drawn, the refusal otherwise.
    std::uint32_t draw_preview(platform::CDC* dc, int flag);

    unsigned dialog_id;
    CPaperFormat* paper_format = nullptr;
    CPrinter_setting* printer_setting = nullptr;
    // The sheet's OK, enabled while the layout fits.
    QPushButton* ok_button = nullptr;
    CDrawPreviewPicture preview;
    platform::CRect preview_rect;
    std::string printer_name;
    // The result of the last preview drawing.
    std::uint32_t last_preview = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    // 1 on the Sequence page: the preview numbers the labels.
    int m_numbering = 0;
};

} // namespace zelmark
