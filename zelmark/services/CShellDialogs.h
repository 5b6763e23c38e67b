#pragma once
// What the shell asks of the label setup and the wizards: the new-label and password wizards and
// the program's file dialog. The program gives the label setup's in its services; without it the
// program starts on a new label with the default paper format, files are chosen in the desktop's
// file dialog and the other commands say that they are not available.
#include <string>
#include <vector>

namespace zelmark {

class CPaperFormat;
class CZelmarkDoc;

// One run of the program's file dialog.
struct file_dialog_request {
    bool open = true;
    std::string default_extension;
    std::string initial_name;
    std::string filter; // "text|pattern|...||"
    std::string title;
    // The folder the dialog starts in; empty for the dialog's own choice.
    std::string initial_folder;
    // Shows the label picture stored in a chosen label file beside the file list.
    bool preview = false;
    // Results: the chosen path and the 1-based index of the chosen filter entry.
    std::string path;
    int filter_index = 1;
};

class CShellDialogs {
public:
    virtual ~CShellDialogs() = default;

    // The new-label wizard (mode 1 start-up, 0 File New): IDOK when a new label was set up in
    // `format`, else IDCANCEL; `completed` tells whether its OK step stored the pages.
    virtual int run_new_label_wizard(int mode, CPaperFormat& format, int* completed);
    virtual void run_password_wizard();
    // The label setup sheet on the document's paper format: IDOK when it was changed.
    virtual int run_page_setup(CZelmarkDoc& document);
    // The file dialog: true when a file was chosen.
    virtual bool run_file_dialog(file_dialog_request& request);

    // The message of a command whose subsystem is not part of the program yet.
    static void not_available();
};

// Splits "text|pattern|text|pattern||" into its entries.
struct file_filter_entry {
    std::string text, pattern;
};
std::vector<file_filter_entry> parse_file_filter(const std::string& filter);

} // namespace zelmark
