/*
 * Provides the default dialogs, which a derived class can override. The password wizard and page
 * setup only show a message, while the file dialog really runs: the filter string is split into
 * entries, rewritten for the platform dialog, and the choice is copied back into the request.
 */
#include "zelmark/services/CShellDialogs.h"

#include <QString>
#include <utility>

#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

void CShellDialogs::run_password_wizard() { not_available(); }

int CShellDialogs::run_page_setup(CZelmarkDoc& document) {
    (void)document;
    not_available();
    // Cancel tells the caller that the paper format was not changed.
    return platform::IDCANCEL;
}

void CShellDialogs::not_available() {
    platform::message_box(zelfeed::CLanguage::TranslateTab_s("This command is not available yet."), "Zelmark",
                          platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Stops at an empty text or an unfinished pair, so "A|*.a||" gives one entry, but "A|*.a" gives
// none because its pattern has no closing bar.
std::vector<file_filter_entry> parse_file_filter(const std::string& filter) {
    std::vector<file_filter_entry> out;
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar == at) break;
        const std::size_t end = filter.find('|', bar + 1);
        if (end == std::string::npos) break;
        out.push_back({filter.substr(at, bar - at), filter.substr(bar + 1, end - bar - 1)});
        at = end + 1;
    }
    return out;
}

bool CShellDialogs::run_file_dialog(file_dialog_request& request) {
    platform::FileDialogRequest dialog;
    dialog.open = request.open;
    dialog.title = request.title;
    for (const auto& e : parse_file_filter(request.filter)) {
        // Qt wants the patterns in brackets after the text.
        std::string text = e.text;
        // Cuts patterns already in the text so they don't appear twice: "Labels (*.a;*.b)" becomes
        // "Labels (*.a *.b)". A text that starts with a bracket is kept whole.
        if (const std::size_t bracket = text.find('('); bracket != std::string::npos && bracket > 0)
            text = QString::fromStdString(text.substr(0, bracket)).trimmed().toStdString();
        std::string patterns = e.pattern;
        for (char& c : patterns)
            if (c == ';') c = ' ';
        text += " (";
        text += patterns;
        text += ")";
        dialog.filters.push_back(std::move(text));
    }
    dialog.initial_folder = request.initial_folder;
    dialog.default_suffix = request.default_extension;
    dialog.initial_name = request.initial_name;
    // On cancel the request keeps its earlier path and filter index.
    if (!platform::run_file_dialog("CWizard_FileDialog", dialog)) return false;
    request.path = dialog.path;
    request.filter_index = dialog.filter_index;
    return true;
}

} // namespace zelmark
