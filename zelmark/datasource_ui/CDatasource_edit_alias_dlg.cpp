#include "zelmark/datasource_ui/CDatasource_edit_alias_dlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

using dsui::qs;

// One of the two refusal boxes, untranslated.
void show_refusal(QWidget* owner, int id) {
    QDialog box(owner);
    res::DialogBuilder::build(&box, dsui::resources(), unsigned(id));
    platform::message_sink().modal_dialog(id == CDatasource_edit_alias_dlg::IDD_IN_USE_CN ? "CDatasource_alias_in_use"
                                                                                          : "CDatasource_alias_has_dot",
                                          [&] { return box.exec() ? platform::IDOK : platform::IDCANCEL; });
}

} // namespace

CDatasource_edit_alias_dlg::CDatasource_edit_alias_dlg(QWidget* parent) : QDialog(parent) {
    res::DialogBuilder::build(this, dsui::resources(), IDD);
    label = res::control<QLabel>(this, IDC_LABEL);
    current_name = res::control<QLabel>(this, IDC_CURRENT);
    in_use = res::control<QListWidget>(this, IDC_IN_USE);
    new_name = res::control<QLineEdit>(this, IDC_NEW);
    if (new_name) new_name->installEventFilter(this);
}

bool CDatasource_edit_alias_dlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == new_name && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, new_name, [e = new_name] { e->selectAll(); });
    return QDialog::eventFilter(watched, e);
}

CDatasource_edit_alias_dlg::~CDatasource_edit_alias_dlg() = default;

bool CDatasource_edit_alias_dlg::OnInitDialog() {
    if (new_name) new_name->clear();
    if (CDatabaseSetHost* dlg = parent_dialog(this)) {
        QTreeWidgetItem* node = dlg->database_tree().currentItem();
        const std::string text = dsui::node_text(node);
        zelfeed::CAllDataBase_SQLite& set = dlg->database_set();
        auto add_in_use = [this](const std::string& name) {
            if (in_use) in_use->addItem(qs(name));
        };
        switch (node ? dsui::node_depth(node) : -1) {
        case 1:
            if (zelfeed::CEachDataBase_Base* db = set.GetEachDataBase_Base(text)) {
                if (label) label->setText(qs(dsui::tr("Database") + ":"));
                if (current_name) current_name->setText(qs(text));
                if (new_name) new_name->setText(qs(db->get_database_alias()));
                for (const auto& other : set.database_list)
                    if (other && other.get() != db) add_in_use(other->get_database_alias());
            }
            break;
        case 3: {
            if (label) label->setText(qs(dsui::tr("   Domain  ") + ":"));
            if (current_name) current_name->setText(qs(text));
            zelfeed::CEachTable* table = nullptr;
            set.GetEachDataBase_Base(dsui::node_text(node->parent()), &table);
            if (table)
                for (const auto& f : table->fields)
                    if (f && f->name != text) add_in_use(f->name);
            break;
        }
        case 2: {
            if (label) label->setText(qs(dsui::tr("Table") + ":"));
            zelfeed::CEachTable* table = nullptr;
            set.GetEachDataBase_Base(text, &table);
            if (table) {
                if (current_name) current_name->setText(qs(table->info.table_name));
                if (new_name) new_name->setText(qs(table->name));
                for (const auto& db : set.database_list)
                    if (db)
                        for (const auto& t : db->tables)
                            if (t && t.get() != table) add_in_use(t->name);
            }
            break;
        }
        default: break;
        }
    }
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

std::vector<std::string> CDatasource_edit_alias_dlg::names_in_use() const {
    std::vector<std::string> out;
    if (in_use)
        for (int i = 0; i < in_use->count(); ++i) out.push_back(in_use->item(i)->text().toStdString());
    return out;
}

void CDatasource_edit_alias_dlg::OnOK() {
    const std::string text = new_name ? new_name->text().toStdString() : std::string();
    const std::vector<std::string> used = names_in_use();
    if (std::find(used.begin(), used.end(), text) != used.end()) {
        show_refusal(this, IDD_IN_USE_CN);
        return;
    }
    if (text.find('.') != std::string::npos) {
        show_refusal(this, IDD_IN_USE_EN);
        return;
    }
    alias = text;
    done(platform::IDOK);
}

int CDatasource_edit_alias_dlg::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CDatasource_edit_alias_dlg", [this] {
        return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
    });
}

} // namespace zelmark
