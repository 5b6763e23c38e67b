#pragma once
// The connection settings of an OLE DB database, in place of the platform's data link dialog:
// one row per key of the connection text, a free row for a further key; password values are
// shown masked. OK gives the text back as "Key=Value" pairs joined by ";", a value that holds
// ";", braces or outer blanks put in braces.
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class QTableWidget;

namespace zelmark {

class CConnectionSettingsDlg : public QDialog {
public:
    enum { IDD = 5100, IDC_GRID = 1001 };

    CConnectionSettingsDlg(const std::string& connection_text, QWidget* owner = nullptr);
    ~CConnectionSettingsDlg() override;

    int DoModal();
    // The pairs as the rows now hold them (rows without a key left out).
    std::vector<std::pair<std::string, std::string>> pairs() const;
    // Replaces the rows by these pairs and a free row.
    void set_pairs(const std::vector<std::pair<std::string, std::string>>& pairs);
    std::string connection_text() const;
    static bool is_password_key(const std::string& key);
    // Builds a connection text from pairs.
    static std::string join(const std::vector<std::pair<std::string, std::string>>& pairs);

    // Edits `text` in the dialog: true when the user pressed OK, `text` then holding the result.
    static bool prompt_edit(QWidget* owner, std::string& text);

    QTableWidget* grid = nullptr;

private:
    void ensure_free_row();
};

} // namespace zelmark
