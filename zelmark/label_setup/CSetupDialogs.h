#pragma once
// The label setup's dialogs as the shell reaches them: the new-label and password wizards, the
// program's file dialog with the label picture, and the label setup sheet. The program builds one
// into its services.
#include <functional>
#include <string>

#include "zelmark/services/CShellDialogs.h"

namespace zelmark {

class CSetupDialogs : public CShellDialogs {
public:
    int run_new_label_wizard(int mode, CPaperFormat& format, int* completed) override;
    void run_password_wizard() override;
    bool run_file_dialog(file_dialog_request& request) override;
    int run_page_setup(CZelmarkDoc& document) override;

    // Opens an existing label file that the new-label wizard chose; true when a document was
    // opened. The program gives its application's; without it no file is opened.
    std::function<bool(const std::string&)> open_document;
};

} // namespace zelmark
