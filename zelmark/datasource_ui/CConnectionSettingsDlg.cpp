/*
 * Edits a connection text as a two-column table of keys and values. The constructor parses the
 * text into pairs and set_pairs turns them into rows; after an edit, cellChanged runs
 * ensure_free_row so that there is an empty row to type in. On the way out pairs() reads the rows
 * and join builds the text again. prompt_edit wraps the whole round trip for callers.
 */
#include "zelmark/datasource_ui/CConnectionSettingsDlg.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

using dsui::qs;

// Values of password keys show as stars and are edited in a password field.
class ValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Decided from the key in column 0 of the same row each time it is asked, so changing a key
    // also changes how its value is treated.
    static bool secret(const QModelIndex& index) {
        return index.column() == 1 &&
               CConnectionSettingsDlg::is_password_key(index.siblingAtColumn(0).data().toString().toStdString());
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the painted text is replaced; the item keeps the real value, which pairs() reads.
        // The fixed four stars do not show the length, and an empty value stays blank.
        if (secret(index) && !option->text.isEmpty()) option->text = QStringLiteral("****");
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && secret(index))
            line->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

} // namespace

CConnectionSettingsDlg::CConnectionSettingsDlg(const std::string& connection_text, QWidget* owner) : QDialog(owner) {
    res::DialogBuilder::build(this, dsui::resources(), IDD);
    grid = dsui::replace_control<QTableWidget>(this, IDC_GRID);
    if (grid) {
        grid->setColumnCount(2);
        grid->setHorizontalHeaderLabels({qs(dsui::tr("Key")), qs(dsui::tr("Value"))});
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->verticalHeader()->hide();
        grid->setItemDelegate(new ValueDelegate(grid));
        connect(grid, &QTableWidget::cellChanged, this, [this] { ensure_free_row(); });
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto& p : zelfeed::conntext::parse(connection_text)) pairs.emplace_back(p.first, p.second);
    set_pairs(pairs);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
}

CConnectionSettingsDlg::~CConnectionSettingsDlg() = default;

bool CConnectionSettingsDlg::is_password_key(const std::string& key) {
    std::string k = key;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The size test keeps the subtraction from wrapping below zero for short keys. "PWD" and
    // "Database Password" match, "Password Hint" does not.
    return k == "pwd" || (k.size() >= 8 && k.compare(k.size() - 8, 8, "password") == 0);
}

void CConnectionSettingsDlg::set_pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (!grid) return;
    // With signals on, setting a key would run ensure_free_row in the middle of the loop and leave
    // empty rows between the pairs.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (const auto& [key, value] : pairs) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(qs(key)));
        grid->setItem(r, 1, new QTableWidgetItem(qs(value)));
    }
    // Called directly because the blocker above still holds back cellChanged.
    ensure_free_row();
}

void CConnectionSettingsDlg::ensure_free_row() {
    if (!grid) return;
    const int last = grid->rowCount() - 1;
    // Only the key decides: a last row with a value but no key still counts as free. An empty
    // table gives last = -1, so the new row becomes row 0.
    const bool free = last >= 0 && (!grid->item(last, 0) || grid->item(last, 0)->text().isEmpty());
    if (free) return;
    // The setItem calls below would otherwise emit cellChanged and enter this method again.
    const QSignalBlocker quiet(grid);
    grid->insertRow(last + 1);
    grid->setItem(last + 1, 0, new QTableWidgetItem());
    grid->setItem(last + 1, 1, new QTableWidgetItem());
}

std::vector<std::pair<std::string, std::string>> CConnectionSettingsDlg::pairs() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!grid) return out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* k = grid->item(r, 0);
        const QTableWidgetItem* v = grid->item(r, 1);
        // Keys are trimmed and values are not, so a key of blanks only drops its row while blanks
        // around a value are kept. Repeated keys all stay, in row order.
        const std::string key = k ? k->text().trimmed().toStdString() : std::string();
        if (key.empty()) continue;
        out.emplace_back(key, v ? v->text().toStdString() : std::string());
    }
    return out;
}

std::string CConnectionSettingsDlg::join(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += ";";
        // Only the value goes through quote_value; the key is written as it stands. The pairs
        // Server, a and UID, b give "Server=a;UID=b".
        out += key + "=" + zelfeed::conntext::quote_value(value);
    }
    return out;
}

std::string CConnectionSettingsDlg::connection_text() const { return join(pairs()); }

int CConnectionSettingsDlg::DoModal() {
    // The dialog's exec is handed over as a callback, so the message sink stands between the
    // caller and the modal loop.
    return platform::message_sink().modal_dialog(
        "CConnectionSettingsDlg", [this] { return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL; });
}

bool CConnectionSettingsDlg::prompt_edit(QWidget* owner, std::string& text) {
    CConnectionSettingsDlg dlg(text, owner);
    // On any result but OK the caller's text is left untouched.
    if (dlg.DoModal() != platform::IDOK) return false;
    text = dlg.connection_text();
    return true;
}

} // namespace zelmark
