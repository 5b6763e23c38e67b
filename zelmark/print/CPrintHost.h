#pragma once
// What printing asks of the window around the label view: the name of the file a printer that
// prints into files writes, a place for the print preview in the main window, the main frame's
// preview flag and status text, zooming the view to fit and repainting it. The shell gives each
// view's print job one; the defaults work without a main window (the preview as a window of its
// own, the file asked in the desktop's file dialog).
#include <string>

class QWidget;

namespace zelmark {

class CPrintHost {
public:
    virtual ~CPrintHost() = default;
    // The file to print into; false when the user cancels.
    virtual bool ask_output_file(const std::string& document_name, std::string* path);
    // The preview takes the place of the documents until end_preview.
    virtual void show_preview(QWidget* preview);
    virtual void end_preview(QWidget* preview);
    virtual void set_preview_open(int open) { (void)open; }
    virtual void set_status_text(int pane, const std::string& text) { (void)pane, (void)text; }
    virtual void fit_label() {}
    virtual void invalidate_view() {}
};

} // namespace zelmark
