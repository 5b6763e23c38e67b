/*
 * Moves "table.field" entries between a list of available fields and a list of sort fields, and
 * keeps a direction for each sort field. sort_records holds the result: adding or deleting an
 * entry changes both the lists and the records. The member direction passes the value between the
 * radio buttons and the record of the current entry, read by on_sort_selchange and written by
 * on_direction.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_sort.h"

#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

CDatasource_property_page_sort::CDatasource_property_page_sort() {
    platform::focus_on_show(this, [this] { return add_button; });
}
CDatasource_property_page_sort::~CDatasource_property_page_sort() = default;

bool CDatasource_property_page_sort::OnInitDialog() {
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    delete_button = CMyButton::SubclassDlgItem(IDC_DELETE, this);
    add_button = CMyButton::SubclassDlgItem(IDC_ADD, this);
    available_list = res::control<QListWidget>(this, IDC_AVAILABLE);
    sort_list = res::control<QListWidget>(this, IDC_SORT);
    ascending_ = res::control<QRadioButton>(this, IDC_ASCENDING);
    descending_ = res::control<QRadioButton>(this, IDC_DESCENDING);
    dsui::on_clicked(add_button, this, 0x3B6, [this] { on_add(); });
    dsui::on_clicked(delete_button, this, 0x3B6, [this] { on_delete(); });
    dsui::on_clicked(delete_all_button, this, 0x3B6, [this] { on_delete_all(); });
    if (sort_list) {
        connect(sort_list, &QListWidget::currentRowChanged, this, [this] { on_sort_selchange(); });
        // A double click acts as the button does, since on_delete works on the current, selected
        // item.
        connect(sort_list, &QListWidget::itemDoubleClicked, this, [this] { on_delete(); });
    }
    if (available_list) connect(available_list, &QListWidget::itemDoubleClicked, this, [this] { on_add(); });
    // clicked is not emitted by setChecked, so showing a record's direction does not write it
    // back.
    for (QRadioButton* r : {ascending_, descending_})
        if (r) connect(r, &QRadioButton::clicked, this, [this] { on_direction(); });
    // No sort entry is current yet, so there is nothing a direction could apply to.
    enable_direction(false);
    UpdateData(false);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

// Relies on the list being in order already and returns the row used. An equal text goes after
// those present: "b.x" put into "a.id", "B.x", "c.n" lands in row 2.
int CDatasource_property_page_sort::add_sorted(QListWidget* list, const std::string& text) {
    const QString q = QString::fromStdString(text);
    int at = 0;
    // Case-insensitive order, as a sorted list box keeps it.
    while (at < list->count() && QString::compare(list->item(at)->text(), q, Qt::CaseInsensitive) <= 0) ++at;
    list->insertItem(at, q);
    return at;
}

// True reads the buttons into direction, false shows direction on them; 0 is ascending and 1
// descending. If neither is checked, it reads as 0.
void CDatasource_property_page_sort::UpdateData(bool save) {
    if (save) {
        direction = descending_ && descending_->isChecked() ? 1 : 0;
    } else {
        if (ascending_) ascending_->setChecked(direction == 0);
        if (descending_) descending_->setChecked(direction != 0);
    }
}

void CDatasource_property_page_sort::enable_direction(bool on) {
    if (ascending_) ascending_->setEnabled(on);
    if (descending_) descending_->setEnabled(on);
}

// The pointer goes into sort_records, so it is valid only until a record is added or removed.
sort_record* CDatasource_property_page_sort::record_of(const std::string& entry) {
    const auto [table, field] = dsui::split_domain(entry);
    for (sort_record& r : sort_records)
        if (r.table == table && r.field == field) return &r;
    return nullptr;
}

void CDatasource_property_page_sort::on_add() {
    if (!available_list || !sort_list) return;
    QListWidgetItem* item = available_list->currentItem();
    if (!item || !item->isSelected()) return;
    // The text is copied first, because deleting the item takes it out of the list and destroys
    // it.
    const std::string entry = item->text().toStdString();
    delete item;
    add_sorted(sort_list, entry);
    const auto [table, field] = dsui::split_domain(entry);
    // Records keep the order of adding, while the list shows its entries alphabetically. A new one
    // starts as ascending.
    sort_records.push_back({table, field, 0});
    sort_list->setCurrentRow(sort_list->count() - 1);
    enable_direction(true);
    // Called directly as well, because currentRowChanged stays silent when the row is already
    // current.
    on_sort_selchange();
}

void CDatasource_property_page_sort::on_delete() {
    if (!available_list || !sort_list) return;
    QListWidgetItem* item = sort_list->currentItem();
    if (!item || !item->isSelected()) return;
    const std::string entry = item->text().toStdString();
    delete item;
    add_sorted(available_list, entry);
    const auto [table, field] = dsui::split_domain(entry);
    // Without this the field would still count for sorting though its entry has gone back to the
    // available list.
    std::erase_if(sort_records, [&](const sort_record& r) { return r.table == table && r.field == field; });
    if (sort_list->count() == 0) {
        enable_direction(false);
        return;
    }
    sort_list->setCurrentRow(sort_list->count() - 1);
    enable_direction(true);
    on_sort_selchange();
}

void CDatasource_property_page_sort::on_delete_all() {
    if (!available_list || !sort_list) return;
    // Going from the end keeps the remaining row numbers valid while items are taken out.
    for (int i = sort_list->count() - 1; i >= 0; --i) {
        add_sorted(available_list, sort_list->item(i)->text().toStdString());
        delete sort_list->takeItem(i);
    }
    sort_records.clear();
    enable_direction(false);
}

void CDatasource_property_page_sort::on_sort_selchange() {
    if (!sort_list) return;
    QListWidgetItem* item = sort_list->currentItem();
    if (!item) return;
    // An entry without a record leaves the buttons as they are.
    if (sort_record* r = record_of(item->text().toStdString())) {
        direction = r->direction;
        UpdateData(false);
    }
}

// Writes the clicked direction into the current entry's record; without a current entry or its
// record nothing changes.
void CDatasource_property_page_sort::on_direction() {
    if (!sort_list) return;
    QListWidgetItem* item = sort_list->currentItem();
    if (!item) return;
    if (sort_record* r = record_of(item->text().toStdString())) {
        UpdateData(true);
        r->direction = direction;
    }
}

int CDatasource_property_page_sort::clear_available_list() {
    if (available_list)
        for (int i = available_list->count() - 1; i >= 0; --i) delete available_list->takeItem(i);
    return 0;
}

// Empties only the widget; sort_records and direction keep their values, unlike in on_delete_all.
// takeItem gives up ownership, so each item is deleted here.
int CDatasource_property_page_sort::clear_sort_list() {
    if (sort_list)
        for (int i = sort_list->count() - 1; i >= 0; --i) delete sort_list->takeItem(i);
    return 0;
}

} // namespace zelmark
