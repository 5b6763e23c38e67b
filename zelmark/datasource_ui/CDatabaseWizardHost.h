#pragma once
// The database wizard as its pages see it: Next, the buttons, the chosen kind and its table page
// and connection text, the text file chosen, and the program's file dialog. The wizard implements
// it; a page finds it as the parent of its window.
#include <string>
#include <vector>

class QWidget;

namespace zelfeed {
struct TableInfo;
}

namespace zelmark {

class CShellDialogs;
class CWizard_datasource_select_table_odbc;

class CDatabaseWizardHost {
public:
    // Next, as its button runs it.
    virtual void go_next() = 0;
    virtual void enable_next_finish(bool next, bool finish) = 0;
    // The kind chosen on the kind page (0 Access ... 6 text file).
    virtual int kind() const = 0;
    // The table page and connection text of a kind with tables; null / empty for the text file.
    virtual CWizard_datasource_select_table_odbc* table_page_of(int kind) = 0;
    virtual std::string connection_text_of(int kind) = 0;
    // The tables the Oracle table page listed.
    virtual const std::vector<zelfeed::TableInfo>& oracle_tables() const = 0;
    // The file chosen on the text file page.
    virtual const std::string& text_file_path() const = 0;
    // The program's file dialog.
    virtual CShellDialogs& file_dialogs() = 0;

protected:
    ~CDatabaseWizardHost() = default;
};

// The wizard that is the page's parent, or null.
CDatabaseWizardHost* wizard_of(const QWidget* page);

} // namespace zelmark
