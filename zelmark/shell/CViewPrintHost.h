#pragma once
// The window around a label view as its print job sees it: the main frame holds the preview in
// place of the labels and shows its page text, the program's file dialog names the file of a
// printer that prints into files, and the view zooms and repaints.
#include "zelmark/print/CPrintHost.h"

namespace zelmark {

class CViewWindow;

class CViewPrintHost : public CPrintHost {
public:
    explicit CViewPrintHost(CViewWindow& view) : view_(view) {}
    bool ask_output_file(const std::string& document_name, std::string* path) override;
    void show_preview(QWidget* preview) override;
    void end_preview(QWidget* preview) override;
    void set_preview_open(int open) override;
    void set_status_text(int pane, const std::string& text) override;
    void fit_label() override;
    void invalidate_view() override;

private:
    CViewWindow& view_;
};

} // namespace zelmark
