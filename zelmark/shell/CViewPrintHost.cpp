/*
 * Passes the print job's window requests on to the frame of its view, which is looked up anew at
 * each call. Without a frame, the file dialog and the preview fall back to CShellDialogs and the
 * base class, while status text and the preview flag are dropped. Zooming and repainting go
 * straight to the view.
 */
#include "zelmark/shell/CViewPrintHost.h"

#include "zelfeed/translation/CLanguage.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/shell/CViewFrame.h"
#include "zelmark/shell/CViewWindow.h"

namespace zelmark {

// Writes *path only when the dialog was accepted; an accepted but empty name still returns false.
bool CViewPrintHost::ask_output_file(const std::string& document_name, std::string* path) {
    file_dialog_request r;
    r.open = false;
    r.default_extension = "pdf";
    r.initial_name = document_name + ".pdf";
    r.filter = "PDF file (*.pdf)|*.pdf||";
    r.title = zelfeed::CLanguage::TranslateTab_s("Print to File");
    CViewFrame* frame = view_.frame();
    if (!(frame ? frame->services().dialogs->run_file_dialog(r) : CShellDialogs().run_file_dialog(r))) return false;
    *path = r.path;
    return !path->empty();
}

void CViewPrintHost::show_preview(QWidget* preview) {
    if (CViewFrame* frame = view_.frame()) frame->begin_preview(preview);
    else CPrintHost::show_preview(preview);
}

void CViewPrintHost::end_preview(QWidget* preview) {
    if (CViewFrame* frame = view_.frame()) frame->end_preview(preview);
    else CPrintHost::end_preview(preview);
}

void CViewPrintHost::set_preview_open(int open) {
    if (CViewFrame* frame = view_.frame()) frame->set_preview_open(open);
}

void CViewPrintHost::set_status_text(int pane, const std::string& text) {
    if (CViewFrame* frame = view_.frame()) frame->set_status_text(pane, text);
}

void CViewPrintHost::fit_label() { view_.fit_label(); }

void CViewPrintHost::invalidate_view() { view_.Invalidate(); }

} // namespace zelmark
