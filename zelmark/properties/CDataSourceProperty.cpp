/*
 * Composes an object's data from one or several sources: typed text, a database field, a date, a
 * time or another object's text. Editing happens on m_working, a copy of the object's source list
 * taken in OnInitDialog; `apply` copies it back through write_back. The basic panel edits source
 * 0, the advanced panel the row chosen in its list, and both hold one editor per kind, filled by
 * fill_editor and read by store_editor. Code that changes a list or box blocks its signals,
 * because the handlers write into the sources.
 */
#include "zelmark/properties/CDataSourceProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/properties/CAdvancePropertySheet.h"
#include "zelmark/properties/CDataSourceMoreOptions_sequence.h"
#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/services/CDataSourceService.h"

namespace zelmark {

using pagectl::text_of;

// The place of a row is the kind number used throughout the page. The table is rebuilt by the
// page's constructor, and the lists of both panels take their entries from it.
std::vector<DataSourceKindRow> data_source_kinds;

// An entry's place is the layout number handed to format_date and set_layout, so entries cannot be
// moved or dropped. fill_date_layouts stops at the first entry without characters, which is why
// layouts without a remark hold a blank.
const char* const date_layout_names[] = {"(Month/Date/Year)",
                                         "(Date/Month/Year)",
                                         "(Month-Date-Year)",
                                         "(Date-Month-Year)",
                                         "(Date.Month.Year)",
                                         "(Year-Month-Date)",
                                         "(Year/Month/Date)",
                                         "(Date.Month.Year)",
                                         "(Year.Month.Date)",
                                         " ",
                                         " ",
                                         " ",
                                         " ",
                                         " ",
                                         "(Month: abbreviation, year)",
                                         "(Julian day:3 digit number)",
                                         "(Julian day:1-3 digit number)",
                                         "(Year Month Date)",
                                         "(Year Month 00)",
                                         "(Month:2 digit number)",
                                         "(Month:1-2 digit number)",
                                         "(Month)",
                                         "(Month:abbreviation)",
                                         "(Date:2 digit number)",
                                         "(Date:1-2 digit number)",
                                         "(Year:1 digit number)",
                                         "(Year:2 digit number)",
                                         "(Year:1-2 digit number)",
                                         "(Year:3 digit number)",
                                         "(Year:4 digit number)",
                                         "(Weekday: 0 is for Sunday)",
                                         "(Week of a year:2-digits, Sunday as first day of week 00-53)",
                                         "(Week of a year:1-2 digits, Sunday as first day of week 00-53)",
                                         "(week of a year:2-digits, Monday as first day of week 00-53)",
                                         "(week of a year:1-2 digits, Monday as first day of week 00-53)",
                                         "(week of a year:2-digits, Monday as first day of week 01-54)",
                                         "(week of a year:1-2 digits, Monday ad first day of week 1-54)",
                                         " ",
                                         "(Month+year: 2-digit number)",
                                         ""};

// Works like the date remarks: the place is the layout number for format_time, format_now and
// set_layout.
const char* const time_layout_names[] = {"(12 hours format)",
                                         "(12 hours format)",
                                         "(12 hours format)",
                                         "(12 hours format:2-digit number)",
                                         "(12 hours format)",
                                         "(24 hours format)",
                                         "(24 hours format)",
                                         "(24 hours format)",
                                         "(24 hours format:2-digit number)",
                                         "(24 hours format)",
                                         "(12 hours format:2-digit number)",
                                         "(12 hours format:1-2 digit number)",
                                         "(24 hours format:2-digit number)",
                                         "(24 hours format:1-2 digit number)",
                                         "(Minute:2 digit number)",
                                         "(Minute:1-2 digit number)",
                                         "(Second:2 digit number)",
                                         "(Second:1-2 digit number)",
                                         "(AM/PM)",
                                         "(24 hours,include minute/second)",
                                         "(24 hours, include minute)",
                                         "(24 hours,only include hours)",
                                         ""};

namespace {

// The order fixes the kind numbers tested across the page: 0 typed text, 1 field, 2 date, 3 time,
// 4 label object. The two template arrays below run parallel to it.
const char* const kKindNames[] = {"Screen data", "Database field", "Date", "Time", "Label object string"};
const int kAdvancedTemplates[] = {221, 223, 224, 225, 226};
const int kBasicTemplates[] = {235, 240, 237, 238, 239};

// Cleared first because every new page fills the same global table. The names are translated at
// this moment, and later comparisons by name rely on the same texts.
void reset_kind_table() {
    data_source_kinds.clear();
    for (int i = 0; i < 5; ++i)
        data_source_kinds.push_back({pagectl::tr(kKindNames[i]), kAdvancedTemplates[i], kBasicTemplates[i]});
    // The closing row has no name; kind_from_name ends its search there.
    data_source_kinds.push_back({"", 0, 0});
}

// Messages of the page: the program's message box, default caption, OK.
void say(const std::string& text) { platform::message_box(text, {}, platform::MB_OK); }

// Returns the control itself so that creation and numbering fit in one expression. The ids let
// find_control reach labels and edits that no member points to.
template <class T> T* with_id(T* w, int id) {
    platform::resources::set_control_id(w, id);
    return w;
}

// The integer at the start of a text: blanks, a sign, digits; 0 without digits.
int leading_int(const std::string& text) {
    // "-12abc" gives -12 and "abc" gives 0. The clamp matters where long is wider than int, as a
    // huge number would otherwise be cut to unrelated bits.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void set_text_quiet(QLineEdit* e, const std::string& text) {
    // Restores the earlier blocking state instead of plain false, so a call made while signals are
    // already blocked does not unblock them.
    const bool old = e->blockSignals(true);
    e->setText(QString::fromStdString(text));
    e->blockSignals(old);
}

void fill_kind_box(QComboBox* box) {
    const bool old = box->blockSignals(true);
    box->clear();
    // Row and kind are equal after this, until on_new puts its "Cancel" row in front.
    for (int i = 0; i < 5; ++i) box->addItem(QString::fromStdString(data_source_kinds[std::size_t(i)].name));
    box->setCurrentIndex(0);
    box->blockSignals(old);
}

// The first entry from entry 1 on (wrapping to entry 0) that starts with `name`, case ignored.
int find_entry(const QComboBox* box, const std::string& name) {
    const int n = box->count();
    const QString q = QString::fromStdString(name);
    // With five entries the order is 1, 2, 3, 4, 0. An empty box gives -1.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (box->itemText(i).startsWith(q, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

// A failure of a step started by a control: the error box shows the code and the step ends.
void fail(std::uint32_t code) {
    CGlobal::guard(0x2F0, [code] { platform::throw_code(code); });
}

// While that row stands in front, each kind sits one row lower: the date, kind 2, is in row 3.
bool has_cancel(const QComboBox* box) { return box->count() > 0 && box->itemText(0) == "Cancel"; }

// Both limits are themselves allowed values.
struct Clamp {
    int low, high;
    const char* message;
};
// The rows follow the unit box: days, months, years.
const Clamp kDateClamps[] = {
    {-999, 9999, "The number range exceeded,re-enter the numbers among (-999)-(9999)!"},
    {-490, 9999, "The number range exceeded,re-enter the numbers among (-490)-(9999)!"},
    {-40, 999, "The number range exceeded,re-enter the numbers among (-40)-(999)!"},
};

} // namespace

namespace {
// Writes a limit into an offset control without running its change handlers.
void set_limit_quiet(QWidget* w, int value) {
    const bool old = w->blockSignals(true);
    pagectl::set_text(w, std::to_string(value));
    w->blockSignals(old);
}
} // namespace

int clamped_date_amount(QWidget* amount_edit, int unit) {
    // No unit, or one outside the table, counts as days.
    if (unit < 0 || unit > 2) unit = 0;
    int amount = leading_int(text_of(amount_edit));
    const Clamp& c = kDateClamps[unit];
    // Example: "1200" with the unit years exceeds 999, so the message appears, the edit shows 999
    // and 999 is returned. A value below the range goes to the low end in the same way.
    if (amount < c.low || amount > c.high) {
        platform::message_box(pagectl::tr(c.message), "Zelmark", platform::MB_OK);
        amount = amount < c.low ? c.low : c.high;
        set_limit_quiet(amount_edit, amount);
    }
    return amount;
}

// Hours and minutes are limited separately: "-2000" becomes -999 in the edit and in the result.
// Minutes are not carried over into hours.
int clamped_time_offset(QWidget* edit) {
    int value = leading_int(text_of(edit));
    const Clamp& c = kDateClamps[0]; // hours and minutes share the days' range
    if (value < c.low || value > c.high) {
        platform::message_box(pagectl::tr(c.message), "Zelmark", platform::MB_OK);
        value = value < c.low ? c.low : c.high;
        set_limit_quiet(edit, value);
    }
    return value;
}

// ---- Editors ---------------------------------------------------------------------------------------

CDataSourceEditor::CDataSourceEditor(int kind, bool advanced, CUnitSetting_DataSource_Base* panel)
    : QWidget(panel), m_kind(kind), m_advanced(advanced), m_panel(panel) {
    // Only the controls of this one kind are made. Code that uses an editor must therefore match
    // its pointers to the kind, as the calls through editor(kind) do.
    auto* lay = new QVBoxLayout(this);
    auto label = [&](const char* text, int id = -1) {
        auto* l = new QLabel(pagectl::qtr(text), this);
        // Labels that are greyed together with their edit need an id, since no member keeps them.
        if (id >= 0) platform::resources::set_control_id(l, id);
        lay->addWidget(l);
        return l;
    };
    switch (kind) {
    case 0:
        label(advanced ? "Screen &data:" : "Screen &data");
        value_edit = with_id(new QLineEdit(this), 1360);
        lay->addWidget(value_edit);
        // In the advanced panel each change of the text goes straight into the chosen source, the
        // list and the total. textChanged also fires for a text set in code, hence set_text_quiet
        // in fill_editor. In the basic panel the text waits for keep_typed or store_editor.
        if (advanced)
            QObject::connect(value_edit, &QLineEdit::textChanged, this,
                             [this](const QString& t) { page()->set_current_value(t.toStdString()); });
        break;
    case 1:
        label("&Field name");
        field_box = with_id(new QComboBox(this), 1218);
        lay->addWidget(field_box);
        label("S&ample data");
        sample_edit = with_id(new QLineEdit(this), 1219);
        lay->addWidget(sample_edit);
        setup_button = with_id(new QPushButton(pagectl::qtr("&Database setup"), this), 1220);
        lay->addWidget(setup_button);
        QObject::connect(field_box, &QComboBox::activated, this, [this] { on_field_chosen(); });
        // The setup can refill the field list and choose another field, so the advanced panel
        // takes over the field now shown, as if the user had picked it.
        QObject::connect(setup_button, &QPushButton::clicked, this, [this] {
            on_database_setup();
            if (m_advanced) on_field_chosen();
        });
        break;
    case 2:
        label("&Date format");
        date_layouts = with_id(new QComboBox(this), 1284);
        lay->addWidget(date_layouts);
        date_offset_on = with_id(new QCheckBox(pagectl::qtr("&Offset"), this), 1246);
        lay->addWidget(date_offset_on);
        date_amount = with_id(new QLineEdit(this), 1283);
        lay->addWidget(date_amount);
        label("Unit", 1271);
        date_unit = with_id(new QComboBox(this), 1252);
        lay->addWidget(date_unit);
        date_printer = with_id(new QCheckBox(pagectl::qtr("use the date in &printer"), this), 1250);
        lay->addWidget(date_printer);
        QObject::connect(date_offset_on, &QCheckBox::clicked, this, [this] { on_date_offset_toggled(); });
        QObject::connect(date_unit, &QComboBox::activated, this, [this] { on_date_offset_toggled(); });
        // textEdited is sent for typing but not for setText, so a limit written back by
        // clamped_date_amount does not start this again.
        QObject::connect(date_amount, &QLineEdit::textEdited, this, [this] {
            apply_date_offset();
            if (m_advanced) m_panel->set_date_offset(1);
        });
        QObject::connect(date_layouts, &QComboBox::activated, this, [this](int i) {
            // The layout is stored in the working copy at once, in both panels. The advanced list
            // shows the formatted text and has to be redrawn for it.
            if (auto* d = dynamic_cast<CDataSource_Date*>(current_source())) d->set_layout(i);
            if (m_advanced) page()->refresh_substring_list();
        });
        QObject::connect(date_printer, &QCheckBox::clicked, this, [this](bool on) {
            if (auto* d = dynamic_cast<CDataSource_Date*>(current_source())) d->set_option(on ? 1 : 0);
        });
        break;
    case 3:
        label("&Time format");
        time_layouts = with_id(new QComboBox(this), 1245);
        lay->addWidget(time_layouts);
        time_offset_on = with_id(new QCheckBox(pagectl::qtr("&Offset"), this), 1286);
        lay->addWidget(time_offset_on);
        label("&Hour", 1289);
        time_hours = with_id(new QLineEdit(this), 1285);
        lay->addWidget(time_hours);
        label("And:", 1291);
        label("&Minute", 1290);
        time_minutes = with_id(new QLineEdit(this), 1242);
        lay->addWidget(time_minutes);
        time_printer = with_id(new QCheckBox(pagectl::qtr("use the time in &printer"), this), 1287);
        lay->addWidget(time_printer);
        QObject::connect(time_offset_on, &QCheckBox::clicked, this, [this] { on_time_offset_toggled(); });
        // One handler for both edits, because apply_time_offset reads hours and minutes together.
        for (QLineEdit* e : {time_hours, time_minutes})
            QObject::connect(e, &QLineEdit::textEdited, this, [this] {
                apply_time_offset();
                if (m_advanced) m_panel->set_time_offset(1);
            });
        QObject::connect(time_layouts, &QComboBox::activated, this, [this](int i) {
            if (auto* t = dynamic_cast<CDataSource_Time*>(current_source())) t->set_layout(i);
            if (m_advanced) page()->refresh_substring_list();
        });
        QObject::connect(time_printer, &QCheckBox::clicked, this, [this](bool on) {
            if (auto* t = dynamic_cast<CDataSource_Time*>(current_source())) t->set_option(on ? 1 : 0);
        });
        break;
    case 4:
        label("&Object name");
        object_box = with_id(new QComboBox(this), 1225);
        lay->addWidget(object_box);
        QObject::connect(object_box, &QComboBox::activated, this, [this](int i) {
            auto* l = dynamic_cast<CDataSource_Label*>(current_source());
            const auto& c = page()->candidates();
            // The row is an index into the candidate list, which fill_object_choices builds in
            // step with this box.
            if (l && i >= 0 && std::size_t(i) < c.size()) l->set_source_object(c[std::size_t(i)]);
            if (m_advanced) page()->set_current_value(object_box->currentText().toStdString());
        });
        break;
    default: break;
    }
    lay->addStretch(1);
    platform::resources::DialogBuilder::link_mnemonics(this);
}

CDataSourceProperty* CDataSourceEditor::page() const { return m_panel->page(); }

CDataSourceBase* CDataSourceEditor::current_source() const {
    // Looked up afresh on each call, since replacing, moving or deleting sources puts another
    // object at the same index. Callers cast the result and test it, which also covers null.
    CDataSourceBase* s = nullptr;
    page()->working_copy().get_at(m_panel->source_index(), &s);
    return s;
}

void CDataSourceEditor::on_field_chosen() {
    const std::string name = field_box->currentIndex() >= 0 ? field_box->currentText().toStdString() : std::string();
    // store_editor takes the field name from here, not from the box, so the two must change
    // together.
    m_panel->remembered_field = name;
    const std::string sample = name.empty() ? std::string() : page()->field_sample(name);
    sample_edit->setText(QString::fromStdString(sample));
    // The basic panel stops here; its source gets name and sample when store_editor runs.
    if (!m_advanced) return;
    // The substring's sample goes into the composed total.
    if (auto* db = dynamic_cast<CDataSource_DataBase*>(current_source())) db->set_current_value(sample);
    // Comes after the sample, because this call ends in set_total, and the composed total should
    // already contain the new sample.
    m_panel->set_text(name);
}

void CDataSourceEditor::on_database_setup() {
    if (page()->run_database_setup(page()) != platform::IDOK || !page()->document()) return;
    // The databases may have changed, so the cached record goes before the list is refilled;
    // otherwise the sample below would come from the old data.
    page()->forget_first_record();
    fill_field_list();
}

void CDataSourceEditor::fill_field_list() {
    const bool old = field_box->blockSignals(true);
    field_box->clear();
    sample_edit->clear();
    // Emptied up front, so that a document without fields leaves no old name behind for
    // store_editor.
    m_panel->remembered_field.clear();
    for (const std::string& name : page()->database_fields()) field_box->addItem(QString::fromStdString(name));
    if (field_box->count() > 0) {
        field_box->setCurrentIndex(0);
        m_panel->remembered_field = field_box->itemText(0).toStdString();
        sample_edit->setText(QString::fromStdString(page()->field_sample(m_panel->remembered_field)));
    }
    // Signals were blocked for the whole refill. In the advanced panel it is on_field_chosen, run
    // by the setup handler, that passes the first field on to the source.
    field_box->blockSignals(old);
}

void CDataSourceEditor::fill_date_layouts(CDataSourceBase* source) {
    auto* d = dynamic_cast<CDataSource_Date*>(source);
    // Each entry begins with the date formatted in that layout, so the list has to be rebuilt
    // whenever the date changes. The chosen row is kept over the rebuild; on a list that was empty
    // it stays -1 until the caller sets one.
    const int keep = date_layouts->currentIndex();
    const bool old = date_layouts->blockSignals(true);
    date_layouts->clear();
    for (int i = 0; date_layout_names[i][0] != '\0'; ++i)
        date_layouts->addItem(
            QString::fromStdString((d ? d->format_date(i) : std::string()) + pagectl::tr(date_layout_names[i])));
    date_layouts->setCurrentIndex(keep);
    date_layouts->blockSignals(old);
}

void CDataSourceEditor::fill_time_layouts(CDataSourceBase* source, bool now) {
    auto* t = dynamic_cast<CDataSource_Time*>(source);
    const int keep = time_layouts->currentIndex();
    const bool old = time_layouts->blockSignals(true);
    time_layouts->clear();
    for (int i = 0; time_layout_names[i][0] != '\0'; ++i) {
        // `now` picks format_now over format_time for the sample. Without a time source the
        // entries show the remark alone.
        const std::string sample = t ? (now ? t->format_now(i) : t->format_time(i)) : std::string();
        time_layouts->addItem(QString::fromStdString(sample + pagectl::tr(time_layout_names[i])));
    }
    time_layouts->setCurrentIndex(keep);
    time_layouts->blockSignals(old);
}

// Also handles a change of the unit, where the box is already checked and the offset is simply
// worked out again.
void CDataSourceEditor::on_date_offset_toggled() {
    auto* d = dynamic_cast<CDataSource_Date*>(current_source());
    if (!d) return fail(0xE40001D5u);
    const bool on = date_offset_on->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(date_amount), static_cast<QWidget*>(date_unit),
                       platform::resources::find_control(this, 1271)})
        if (w) w->setEnabled(on);
    // The flag is stored before the lists are refilled, as their samples are formatted from the
    // source.
    d->offset_on = on ? 1 : 0;
    if (on) apply_date_offset();
    else fill_date_layouts(d);
    // In the advanced panel, switching off sends a zero offset on to the source, while the amount
    // in the greyed edit remains visible.
    if (m_advanced) m_panel->set_date_offset(on ? 1 : 0);
}

void CDataSourceEditor::apply_date_offset() {
    auto* d = dynamic_cast<CDataSource_Date*>(current_source());
    if (!d) return fail(0xE40001D5u);
    // No unit chosen counts in days.
    int unit = date_unit->currentIndex();
    if (unit < 0 || unit > 2) unit = 0;
    // May show the range message and correct the edit, so the amount used below is within limits.
    const int amount = clamped_date_amount(date_amount, unit);
    SYSTEMTIME when{};
    CDataSource_Date::apply_offset(&when, amount, unit);
    // Date, amount and unit are stored as a set, since the date was worked out from the other two.
    // One written alone would leave them contradicting each other.
    d->offset_date = when;
    d->set_offset(amount);
    d->set_offset_unit(unit);
    int layout = 0;
    d->get_layout(&layout);
    fill_date_layouts(d);
    // The layout number is taken from the source and not from the box, which may have had no row
    // when it was refilled.
    date_layouts->setCurrentIndex(layout);
}

void CDataSourceEditor::on_time_offset_toggled() {
    auto* t = dynamic_cast<CDataSource_Time*>(current_source());
    if (!t) return fail(0xE40001D6u);
    const bool on = time_offset_on->isChecked();
    // Two edits and their three labels are switched together; the labels are reachable just by id.
    for (int id : {1285, 1242, 1289, 1290, 1291})
        if (QWidget* w = platform::resources::find_control(this, id)) w->setEnabled(on);
    t->offset_on = on ? 1 : 0;
    if (on) apply_time_offset();
    else fill_time_layouts(t, true);
    if (m_advanced) m_panel->set_time_offset(on ? 1 : 0);
}

void CDataSourceEditor::apply_time_offset() {
    auto* t = dynamic_cast<CDataSource_Time*>(current_source());
    if (!t) return fail(0xE40001D6u);
    // Hours are checked before minutes: two messages can follow each other.
    const int hours = clamped_time_offset(time_hours);
    const int minutes = clamped_time_offset(time_minutes);
    // Both parts are stored before the refill, so the samples in the list follow the new offset.
    t->set_offset_hours(hours);
    t->set_offset_minutes(minutes);
    int layout = 0;
    t->get_layout(&layout);
    fill_time_layouts(t, false);
    time_layouts->setCurrentIndex(layout);
}

// ---- Panels ----------------------------------------------------------------------------------------

CUnitSetting_DataSource_Base::CUnitSetting_DataSource_Base(CDataSourceProperty* page, bool advanced)
    : QWidget(page), m_page(page), m_advanced(advanced) {}

void CUnitSetting_DataSource_Base::make_editors(QWidget* area) {
    auto* stack = new QStackedLayout(area);
    // The place in m_editors is the kind, which editor(kind) relies on. The editor is moved under
    // the area afterwards but keeps the panel it was given as its way to the page.
    for (int k = 0; k < 5; ++k) {
        auto* e = new CDataSourceEditor(k, m_advanced, this);
        e->setParent(area);
        stack->addWidget(e);
        m_editors.push_back(e);
    }
}

CDataSourceEditor* CUnitSetting_DataSource_Base::editor(int kind) const {
    // A kind outside the table gives null. fill_editor and keep_typed test for it, because a
    // source's kind can be -1.
    return kind >= 0 && std::size_t(kind) < m_editors.size() ? m_editors[std::size_t(kind)] : nullptr;
}

int CUnitSetting_DataSource_Base::show_editor(int index) {
    // Index -1 hides the editors and leaves the stack's current page as it is.
    for (std::size_t i = 0; i < m_editors.size(); ++i) m_editors[i]->setVisible(int(i) == index);
    if (auto* stack =
            m_editors.empty() ? nullptr : dynamic_cast<QStackedLayout*>(m_editors[0]->parentWidget()->layout()))
        if (index >= 0 && std::size_t(index) < m_editors.size()) stack->setCurrentIndex(index);
    return 0;
}

// Carries what the date editor holds into the chosen source of the working copy. With on = 0 it
// sends amount 0 and unit 0; "-3" with the second unit sends -3 and 1, three months back.
void CUnitSetting_DataSource_Base::set_date_offset(int on) {
    if (!m_advanced) return;
    CDataSourceEditor* e = editor(2);
    int amount = on ? leading_int(text_of(e->date_amount)) : 0;
    int unit = on ? e->date_unit->currentIndex() : 0;
    if (unit < 0) unit = 0;
    m_page->set_current_date_offset(amount, unit);
}

void CUnitSetting_DataSource_Base::set_time_offset(int on) {
    if (!m_advanced) return;
    CDataSourceEditor* e = editor(3);
    // The same for hours and minutes: the edits are read anew, after any correction made by
    // apply_time_offset.
    m_page->set_current_time_offset(on ? leading_int(text_of(e->time_hours)) : 0,
                                    on ? leading_int(text_of(e->time_minutes)) : 0);
}

void CUnitSetting_DataSource_Base::set_text(const std::string& text) {
    // The basic panel ignores the call, because its source gets the text when the editor is
    // stored.
    if (m_advanced) m_page->set_current_value(text);
}

CUnitSetting_DataSource_AdvanceNew::CUnitSetting_DataSource_AdvanceNew(CDataSourceProperty* page)
    : CUnitSetting_DataSource_Base(page, true) {
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(pagectl::qtr("Substring"), this));
    list = with_id(new QListWidget(this), 1202);
    left->addWidget(list);
    new_button = with_id(new QPushButton(pagectl::qtr("New"), this), 1206);
    del_button = with_id(new QPushButton(pagectl::qtr("Del"), this), 1249);
    up_button = with_id(new QPushButton(pagectl::qtr("Up"), this), 1403);
    down_button = with_id(new QPushButton(pagectl::qtr("Down"), this), 1406);
    for (QPushButton* b : {new_button, del_button, up_button, down_button}) left->addWidget(b);
    left->addWidget(new QLabel(pagectl::qtr("Total substring"), this));
    total = with_id(new QLineEdit(this), 1243);
    total->setReadOnly(true);
    left->addWidget(total);
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(with_id(new QLabel(pagectl::qtr("&Source"), this), 1530));
    kind_box = with_id(new QComboBox(this), 1203);
    right->addWidget(kind_box);
    auto* area = new QWidget(this);
    right->addWidget(area, 1);
    row->addLayout(right, 1);
    // The kind list stays empty until fill_source_box runs on entering the mode or on a new row.
    make_editors(area);
    show_editor(0);
    platform::resources::DialogBuilder::link_mnemonics(this);
    QObject::connect(kind_box, &QComboBox::activated, this, [this] { on_source_change(); });
    // currentRowChanged fires for rows set in code too. Code that moves the selection or rebuilds
    // the list therefore blocks the list's signals and calls on_list_select itself where it is
    // wanted.
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { on_list_select(); });
    QObject::connect(new_button, &QPushButton::clicked, this, [this] { on_new(); });
    QObject::connect(del_button, &QPushButton::clicked, this, [this] { on_delete(); });
    QObject::connect(up_button, &QPushButton::clicked, this, [this] { on_up(); });
    QObject::connect(down_button, &QPushButton::clicked, this, [this] { on_down(); });
}

void CUnitSetting_DataSource_AdvanceNew::fill_source_box() { fill_kind_box(kind_box); }

int CUnitSetting_DataSource_AdvanceNew::find_kind(const std::string& name) const { return find_entry(kind_box, name); }

void CUnitSetting_DataSource_AdvanceNew::on_new() {
    // Refilling also removes a "Cancel" row left over from an earlier press.
    fill_source_box();
    int at = list->currentRow();
    if (at < 0) at = list->count();
    const bool old = list->blockSignals(true);
    // Just an empty row goes into the list; no source exists for it yet. The source is inserted by
    // apply_advanced_kind once a kind is picked, at the row selected here. Until then the list is
    // one row longer than the working copy.
    list->insertItem(at, QString());
    list->setCurrentRow(at);
    list->blockSignals(old);
    kind_box->insertItem(0, "Cancel");
    kind_box->setCurrentIndex(0);
}

void CUnitSetting_DataSource_AdvanceNew::on_source_closeup() {
    if (kind_box->currentText() != "Cancel") return;
    const int row = list->currentRow();
    const bool old = list->blockSignals(true);
    delete list->takeItem(row);
    list->setCurrentRow(row < list->count() ? row : -1);
    list->blockSignals(old);
    kind_box->removeItem(0);
    const int sel = list->currentRow();
    if (sel < 0) {
        say("list index error!");
        return;
    }
    CDataSourceBase* s = nullptr;
    page()->working_copy().get_at(sel, &s);
    const int k = find_kind(s ? CDataSourceBase::translate(s->get_display_name()) : std::string());
    if (k >= 0) kind_box->setCurrentIndex(k);
}

void CUnitSetting_DataSource_AdvanceNew::on_source_change() {
    // The editor is chosen while "Cancel" may still be in front, which show_advanced_editor allows
    // for. apply_advanced_kind then removes that row, so the index read for follow_kind is the
    // plain kind.
    m_page->show_advanced_editor(-1);
    m_page->apply_advanced_kind();
    m_page->follow_kind(kind_box->currentIndex());
}

void CUnitSetting_DataSource_AdvanceNew::on_list_select() {
    // current_index still names the row being left: its counter values must be stored before the
    // index moves on and the new row's values replace them on the counter page.
    m_page->store_counter(current_index);
    current_index = list->currentRow();
    m_page->load_counter(current_index);
    CDataSourceBase* s = nullptr;
    m_page->working_copy().get_at(current_index, &s);
    const int k = find_kind(s ? CDataSourceBase::translate(s->get_display_name()) : std::string());
    if (k < 0) return;
    kind_box->setCurrentIndex(k);
    // Tells apply_advanced_kind that the box moved because of the selection. Without the flag it
    // would take this for a new choice and replace the source just selected.
    m_page->kind_follows_list = true;
    on_source_change();
    up_button->setEnabled(current_index != 0);
    // The first row cannot go up and the last cannot go down: with three sources, row 2 has its
    // Down button greyed.
    down_button->setEnabled(current_index != m_page->working_copy().get_count() - 1);
}

void CUnitSetting_DataSource_AdvanceNew::on_delete() {
    const int at = list->currentRow();
    m_page->working_copy().remove_at(at);
    m_page->refresh_substring_list();
    const bool old = list->blockSignals(true);
    list->setCurrentRow(at < list->count() ? at : -1);
    list->blockSignals(old);
    // The counter page still holds the deleted source's values. Index and counter are set for the
    // new row first, so the store at the start of on_list_select writes back what was just loaded
    // and not the deleted source's settings.
    current_index = list->currentRow();
    m_page->load_counter(current_index);
    on_list_select();
    // With one source left there is nothing to delete down to, and the basic panel, which edits
    // source 0, can show the whole content again.
    if (list->count() <= 1) {
        del_button->setEnabled(false);
        m_page->mode_button()->setEnabled(true);
    }
}

void CUnitSetting_DataSource_AdvanceNew::move(int delta) {
    const int i = list->currentRow();
    const int j = i + delta;
    // Stops without a selection and at both ends, which covers -1 from an empty list as well.
    if (i < 0 || j < 0 || j >= m_page->working_copy().get_count()) return;
    m_page->working_copy().swap_at(i, j);
    m_page->refresh_substring_list();
    const bool old = list->blockSignals(true);
    list->setCurrentRow(j);
    list->blockSignals(old);
    // The source that was at i is now at j, and the counter page holds its values. Moving the
    // index along makes the store in on_list_select reach the same source again; with the old
    // index the neighbour would get them.
    current_index = j;
    on_list_select();
}

void CUnitSetting_DataSource_AdvanceNew::on_up() { move(-1); }
void CUnitSetting_DataSource_AdvanceNew::on_down() { move(1); }

CUnitSetting_DataSource_BaseNew::CUnitSetting_DataSource_BaseNew(CDataSourceProperty* page)
    : CUnitSetting_DataSource_Base(page, false) {
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(with_id(new QLabel(pagectl::qtr("&Source:"), this), 1481));
    kind_box = with_id(new QComboBox(this), 1428);
    lay->addWidget(kind_box);
    lay->addWidget(with_id(new QLabel(pagectl::qtr("Option"), this), 1042));
    auto* area = new QWidget(this);
    lay->addWidget(area, 1);
    make_editors(area);
    // Needs the kind table, which the page's constructor has filled before it makes its panels.
    fill_kind_box(kind_box);
    show_editor(0);
    platform::resources::DialogBuilder::link_mnemonics(this);
    QObject::connect(kind_box, &QComboBox::activated, this, [this] { on_kind_change(); });
}

void CUnitSetting_DataSource_BaseNew::on_kind_change() {
    // -1 stands for the row in the box. The editor is brought to the front first, then
    // apply_basic_kind puts a source of that kind in place and fills the editor from it.
    show_kind(-1);
    m_page->apply_basic_kind();
    current_kind = kind_box->currentIndex();
}

void CUnitSetting_DataSource_BaseNew::show_kind(int index) {
    if (index < 0) index = kind_box->currentIndex();
    if (index < 0 || index > 4) return;
    show_editor(index);
    if (index == 1) editor(1)->setup_button->setEnabled(true);
    // Tells the counter page about the kind and decides whether "More" can be used.
    m_page->follow_kind(index);
}

// ---- The page --------------------------------------------------------------------------------------

CDataSourceProperty::CDataSourceProperty(CDataSourceService& data_sources)
    : CPropertyPage(IDD_DATASOURCE_PROPERTY), m_data_sources(&data_sources),
      m_working(std::make_unique<CDataSource_Manager>()) {
    // Must come before the panels are made, as their kind lists are copied from this table.
    reset_kind_table();
    label_object_candidates.reserve(10);
}

// Defined here, where the types held by the page's unique pointers are complete, as their deletion
// requires.
CDataSourceProperty::~CDataSourceProperty() = default;

void CDataSourceProperty::store_counter(int index) {
    CDataSourceBase* s = nullptr;
    // A row of -1, a missing source or a counter page not made yet are passed over quietly, so
    // callers can hand in whatever row is current.
    if (m_counter_page && index >= 0 && m_working->get_at(index, &s) == 0 && s) m_counter_page->store(s->sequence());
}

void CDataSourceProperty::load_counter(int index) {
    CDataSourceBase* s = nullptr;
    if (m_counter_page && index >= 0 && m_working->get_at(index, &s) == 0 && s) m_counter_page->load(s->sequence());
}

void CDataSourceProperty::follow_kind(int kind) {
    if (m_counter_page) m_counter_page->set_source_kind(kind);
    // Dates and times are not counted up, so "More" is greyed for them and an open options window
    // is closed. The counter page's members survive that and can still be stored.
    const bool counts = kind != 2 && kind != 3;
    m_more_button->setEnabled(counts);
    if (!counts && m_options_sheet) m_options_sheet->DestroyWindow();
}

void CDataSourceProperty::on_more_option() {
    if (m_options_sheet) m_options_sheet->show_sheet();
}

void CDataSourceProperty::OnDestroyWindow() {
    // The sheet is a child window of the page: it goes first, and gives its page back.
    m_options_sheet.reset();
    // The panels are made anew in OnInitDialog, so they go with the window, and clearing the
    // pointers lets set_total and similar calls return early. m_opened makes a later `apply`
    // refuse.
    delete m_advanced;
    delete m_basic;
    m_advanced = nullptr;
    m_basic = nullptr;
    m_opened = false;
}

std::vector<std::string> CDataSourceProperty::database_fields() const {
    std::vector<std::string> out;
    if (CZelmarkDoc* doc = document())
        for (auto& each : doc->database_set.database_list) {
            std::vector<std::string> names, second;
            doc->database_set.get_local_fieldArray(each.get(), names, second);
            out.insert(out.end(), names.begin(), names.end());
        }
    return out;
}

void CDataSourceProperty::forget_first_record() {
    // Flag and values are dropped together, so the next sample request reads the databases again.
    m_first_record_read = false;
    m_first_record.clear();
}

bool CDataSourceProperty::first_record_value(const std::string& field, std::string* value) {
    // The record is read on first need and kept for later fields. False means no value was found
    // under that name.
    if (!m_first_record_read) read_first_record();
    auto it = m_first_record.find(field);
    if (it == m_first_record.end()) return false;
    *value = it->second;
    return true;
}

std::string CDataSourceProperty::field_sample(const std::string& field) {
    // The fallbacks in order: no field gives "<NULL>", a field with a value gives that value, and
    // one that could not be read gives its own name.
    if (field.empty()) return "<NULL>";
    std::string value;
    return first_record_value(field, &value) ? value : field;
}

void CDataSourceProperty::read_first_record() {
    // Set before anything can fail, so databases that cannot be opened are tried once and not
    // again for each field, until forget_first_record.
    m_first_record_read = true;
    m_first_record.clear();
    CZelmarkDoc* doc = document();
    if (!doc || doc->database_set.GetEachDatabaseCount() == 0) return;
    // The records are prepared as for printing, on a copy of the set in a cache file of its own in
    // the process's work folder; a label whose records cannot be read shows the field names, and
    // printing says why.
    const std::string sample = zelfeed::CCtrlDatasource_SQLite::new_cache_file_path();
    if (sample.empty()) return;
    // Messages raised while reading go to this sink and not to the user for as long as the guard
    // object lives.
    platform::RecordingSink quiet;
    platform::ScopedMessageSink quiet_guard(&quiet);
    // Qt keeps override cursors on a stack, so this needs exactly one restore. The reading runs
    // inside a guard, and its returns leave just the lambda, so the clean-up at the end is
    // reached.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CGlobal::guard(0x2F1, [&] {
        zelfeed::CAllDataBase_SQLite records;
        // Works on a copy, which gets its own cache file before it is opened, so the document's
        // set is not opened for a mere sample.
        doc->database_set.copy(records);
        records.local_cache.use_cache_file(sample);
        if (records.open() != 0) return;
        int rows = 0, columns = 0;
        if (records.build_data(&rows, &columns) == 0 && rows > 0) {
            unsigned counter = 1;
            records.first(&counter, rows, columns);
            records.get_record(&counter, rows, columns);
            std::vector<std::string> names;
            records._setup_column_name_array(names);
            for (const std::string& name : names) {
                std::string v;
                // Fields whose value cannot be read are left out of the map, and field_sample then
                // shows their name.
                if (records.get_field_value(&v, name) == 0) m_first_record[name] = v;
            }
        }
        records.close();
    });
    std::error_code ec;
    // The form with an error code does not throw when the file is missing or still in use.
    std::filesystem::remove(sample, ec);
    QGuiApplication::restoreOverrideCursor();
}

int CDataSourceProperty::run_database_setup(QWidget* parent) { return m_data_sources->run_database_setup(parent); }

CZelmarkDoc* CDataSourceProperty::document() const {
    auto* s = host();
    // The document is reached through the sheet's view. Without a sheet or a view there is none,
    // and callers treat null as a document without fields, records or objects.
    if (s && s->view()) return s->view()->GetDocument();
    return nullptr;
}

bool CDataSourceProperty::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, IDD_DATASOURCE_PROPERTY);
    m_mode_button = platform::resources::control<QPushButton>(this, IDC_MODE);
    m_more_button = platform::resources::control<QPushButton>(this, IDC_MORE);
    if (!m_mode_button || !m_more_button) throw_missing(0xE80002D5u);
    CDrawBase* object = edited();
    if (!object) return false;
    bool ok = true;
    CGlobal::guard(0x2D0, [&] {
        // An object without sources gets one of typed text. It goes into the object itself and not
        // just into the copy, so it is there as soon as the page opens; both panels need a source
        // 0 to show.
        if (m_apply_mode == 0 && object->data_sources.get_count() == 0) {
            CDataSourceBase* s = nullptr;
            object->data_sources.insert_source(CDataSourceBase::kScreenData, 0, &s);
            if (!s) platform::throw_code(0xE80002DFu);
            s->set_value("12345678");
        }
        m_working->copy_from(object->data_sources);
        // Leaves 10 pixels at each side, 15 above and 30 below: a page of 400 by 300 gives panels
        // of 380 by 255.
        const QRect area(10, 15, width() - 20, height() - 45);
        m_advanced = new CUnitSetting_DataSource_AdvanceNew(this);
        m_advanced->setGeometry(area);
        m_advanced->hide();
        m_basic = new CUnitSetting_DataSource_BaseNew(this);
        m_basic->setGeometry(area);
        m_basic->show();
        QObject::connect(m_mode_button, &QPushButton::clicked, this, [this] { on_toggle_mode(); });
        if (m_target_kind & (kBarcodeBit | kTextBit)) {
            // The basic panel edits one source, so an object with several opens in the advanced
            // panel.
            if (m_working->get_count() > 1) enter_advanced_mode();
            else enter_basic_mode();
        }
        // The old sheet holds a plain pointer to the old counter page, so it goes before that page
        // is replaced.
        m_options_sheet.reset();
        m_counter_page = std::make_unique<CDataSourceMoreOptions_sequence>();
        m_options_sheet = std::make_unique<CAdvancePropertySheet>(pagectl::tr("More Data Source Options"), this, 0);
        m_options_sheet->set_counter_page(m_counter_page.get());
        m_options_sheet->AddPage(m_counter_page.get());
        // Both panels start at source 0, so the counter page does too.
        load_counter(0);
        QObject::connect(m_more_button, &QPushButton::clicked, this, [this] { on_more_option(); });
        m_opened = true;
        const int kind = object->data_sources.get_count() == 1 ? m_basic->kind_box->currentIndex()
                                                               : m_advanced->kind_box->currentIndex();
        // The panels were loaded before the counter page existed, so it learns the kind here, and
        // "More" is set to match.
        m_counter_page->set_source_kind(kind);
        if (kind == 2 || kind == 3) m_more_button->setEnabled(false);
    });
    return ok;
}

void CDataSourceProperty::enter_basic_mode() {
    // Does not switch the panels' visibility, relying on OnInitDialog having just shown the basic
    // one and hidden the other.
    fill_kind_box(m_basic->kind_box);
    m_mode_button->setText(pagectl::qtr("<<Advance"));
    m_advanced_mode = false;
    load_basic_panel();
}

void CDataSourceProperty::enter_advanced_mode() {
    m_advanced->show();
    m_basic->hide();
    m_advanced->fill_source_box();
    m_mode_button->setText(pagectl::qtr("Basic>>"));
    m_advanced_mode = true;
    load_advanced_panel();
}

void CDataSourceProperty::keep_typed(CUnitSetting_DataSource_Base* panel, int index) {
    CDataSourceBase* s = nullptr;
    if (index < 0 || m_working->get_at(index, &s) != 0 || !s) return;
    // The editor is picked by the source's own kind and not by the kind box, so source and editor
    // agree.
    const int kind = s->get_kind();
    CDataSourceEditor* e = panel->editor(kind);
    if (!e) return;
    // Screen data as typed: an empty text stays empty until OK stores it.
    if (kind == 0) s->set_value(text_of(e->value_edit));
    else store_editor(kind, panel, s);
}

void CDataSourceProperty::on_toggle_mode() {
    // What the shown panel's editor holds goes into its source first: the other panel shows it.
    if (m_advanced_mode) keep_typed(m_advanced, m_advanced->list->currentRow());
    else keep_typed(m_basic, 0);
    if (m_advanced_mode) {
        m_basic->show();
        m_advanced->hide();
        fill_kind_box(m_basic->kind_box);
        m_advanced_mode = false;
        m_mode_button->setText(pagectl::qtr("<<Advance"));
        load_basic_panel();
    } else {
        m_advanced->show();
        m_basic->hide();
        // A flag left from an earlier row change would make the next choice of a kind look like a
        // mere selection and be ignored.
        kind_follows_list = false;
        m_advanced->fill_source_box();
        m_mode_button->setText(pagectl::qtr("Basic>>"));
        m_advanced_mode = true;
        load_advanced_panel();
        // "Advance" is available with a single source, so there is no neighbour to change places
        // with yet.
        m_advanced->up_button->setEnabled(false);
        m_advanced->down_button->setEnabled(false);
        set_total();
    }
}

void CDataSourceProperty::set_total() {
    // Shows the joined text of the working list. It has to be called after each change to a
    // source, since nothing links the field to the sources.
    if (m_advanced) set_text_quiet(m_advanced->total, m_working->get_text());
}

void CDataSourceProperty::load_basic_panel() {
    CDataSourceBase* s = nullptr;
    m_working->get_at(0, &s);
    if (!s) {
        say("error happened when load base datasource dlg!");
        return;
    }
    // The kind is found by the translated display name, and the row found serves as kind number
    // for the editor; the basic list has no "Cancel" row to shift it.
    const int index = find_entry(m_basic->kind_box, CDataSourceBase::translate(s->get_display_name()));
    if (index < 0) return;
    m_basic->show_editor(index);
    m_basic->kind_box->setCurrentIndex(index);
    m_basic->current_kind = index;
    fill_editor(0, s);
}

void CDataSourceProperty::load_advanced_panel() {
    refresh_substring_list();
    if (m_working->get_count() > 1) {
        // Switching back would leave the further sources without a panel to edit them, so the mode
        // button stays off until one source remains.
        m_mode_button->setEnabled(false);
        m_advanced->up_button->setEnabled(false);
    }
    CDataSourceBase* s = nullptr;
    m_working->get_at(0, &s);
    if (!s) {
        say("error happened when load advance datasource dialog!");
        return;
    }
    // Selecting row 0 with signals on would run on_list_select in the middle of loading. The steps
    // it would do, index, kind, editor and filling, follow here by hand.
    const bool old = m_advanced->list->blockSignals(true);
    m_advanced->list->setCurrentRow(0);
    m_advanced->list->blockSignals(old);
    m_advanced->current_index = 0;
    const int index = m_advanced->find_kind(CDataSourceBase::translate(s->get_display_name()));
    m_advanced->kind_box->setCurrentIndex(index);
    show_advanced_editor(index);
    fill_editor(1, s);
    set_total();
}

void CDataSourceProperty::refresh_substring_list() {
    if (!m_advanced) return;
    QListWidget* list = m_advanced->list;
    // The row is kept when it still exists, otherwise row 0 is taken, or none in an empty list:
    // row 3 of a list that shrank to three rows becomes 0. An unfinished new row vanishes, as the
    // list is rebuilt from the working copy.
    const int keep = list->currentRow();
    const bool old = list->blockSignals(true);
    list->clear();
    for (int i = 0; i < m_working->get_count(); ++i) {
        CDataSourceBase* s = nullptr;
        m_working->get_at(i, &s);
        if (s->get_kind() == -1) say("list array has DatasourceBase error !!!");
        list->addItem(QString::fromStdString(s->get_text()));
    }
    list->setCurrentRow(keep >= 0 && keep < list->count() ? keep : (list->count() ? 0 : -1));
    list->blockSignals(old);
}

void CDataSourceProperty::show_advanced_editor(int kind) {
    if (kind < 0) {
        // Row 3 with "Cancel" in front means kind 2. "Cancel" itself gives -1 and leaves the
        // editor as it was.
        kind = m_advanced->kind_box->currentIndex();
        if (has_cancel(m_advanced->kind_box)) --kind;
    }
    if (kind < 0 || kind > 4) return;
    m_advanced->show_editor(kind);
}

int CDataSourceProperty::kind_from_name(const std::string& name) {
    // The whole translated name must match. "Cancel" and unknown texts give -1.
    for (std::size_t i = 0; i < data_source_kinds.size() && !data_source_kinds[i].name.empty(); ++i)
        if (data_source_kinds[i].name == name) return int(i);
    return -1;
}

void CDataSourceProperty::apply_basic_kind() {
    const std::string text = m_basic->kind_box->currentText().toStdString();
    CDataSourceBase* s = nullptr;
    m_working->get_at(0, &s);
    if (!s) return;
    // Choosing the kind that is already there keeps the source and its settings; another kind puts
    // a new source in its place.
    if (CDataSourceBase::translate(s->get_display_name()).find(text) == std::string::npos)
        m_working->replace_source(0, kind_from_name(text), &s);
    // The pointer is fetched again, as the former source may have been replaced.
    m_working->get_at(0, &s);
    if (!s) {
        say("pdatasource error");
        return;
    }
    fill_editor(0, s);
}

void CDataSourceProperty::apply_advanced_kind() {
    QComboBox* box = m_advanced->kind_box;
    QListWidget* list = m_advanced->list;
    // Done first, while current_index still names the right source: the inserting and replacing
    // below change what stands at that row.
    store_counter(m_advanced->current_index);
    const std::string text = box->currentText().toStdString();
    // "Cancel" in front means a new row is waiting for its kind. It becomes a source now, and the
    // method ends without touching the existing ones.
    if (has_cancel(box)) {
        box->removeItem(0);
        // The row of the empty entry made by on_new is where the source goes in, ahead of the one
        // that stood there.
        const int at = list->currentRow();
        CDataSourceBase* created = nullptr;
        const int kind = kind_from_name(text);
        if (kind >= 0) m_working->insert_source(kind, at, &created);
        if (created) {
            // The counter page still shows the former source. Loading the new one keeps a later
            // store_counter from copying the old settings into it.
            m_counter_page->load(created->sequence());
            refresh_substring_list();
            // A row outside the working copy becomes the last: row 5 with three sources gives 2.
            int row = at < 0 || at > m_working->get_count() - 1 ? m_working->get_count() - 1 : at;
            const bool old = list->blockSignals(true);
            list->setCurrentRow(row);
            list->blockSignals(old);
            m_advanced->current_index = row;
            fill_editor(1, created);
            // From two sources on, deleting is possible and the way back to the basic panel is
            // closed.
            if (list->count() > 1) {
                m_advanced->del_button->setEnabled(true);
                m_advanced->up_button->setEnabled(row != 0);
                m_advanced->down_button->setEnabled(true);
                m_mode_button->setEnabled(false);
            }
            set_total();
        }
        return;
    }
    const int sel = list->currentRow();
    // A kind picked by the user replaces the source at the row. After a mere change of row the
    // source stays and the editor is filled from it.
    if (!kind_follows_list) {
        CDataSourceBase* s = nullptr;
        if (m_working->get_at(sel, &s) == 0 && s) {
            m_working->replace_source(sel, kind_from_name(text), &s);
            m_working->get_at(sel, &s);
            if (QListWidgetItem* item = list->item(sel)) item->setText(QString::fromStdString(s->get_text()));
        }
    }
    // The flag holds for one call; left set, it would make the user's next choice ineffective.
    kind_follows_list = false;
    if (sel < 0) {
        say("index error!");
        return;
    }
    CDataSourceBase* s = nullptr;
    m_working->get_at(sel, &s);
    if (!s) {
        say("list array error!");
        return;
    }
    fill_editor(1, s);
    set_total();
}

int CDataSourceProperty::current_row() const {
    // The basic panel works on source 0 without a list. In the advanced one -1 means no row is
    // selected.
    if (!m_advanced_mode) return 0;
    return m_advanced ? m_advanced->list->currentRow() : -1;
}

void CDataSourceProperty::set_current_value(const std::string& value) {
    if (!m_advanced) return;
    const int sel = m_advanced->list->currentRow();
    CDataSourceBase* s = nullptr;
    if (sel >= 0) m_working->get_at(sel, &s);
    // The value goes into the source of the selected row. List and total are then rebuilt from the
    // working copy, so they must follow the write; without a selection they are just redrawn.
    if (s) s->set_value(value);
    refresh_substring_list();
    set_total();
}

void CDataSourceProperty::set_current_date_offset(int amount, int unit) {
    if (!m_advanced) return;
    const int sel = m_advanced->list->currentRow();
    CDataSourceBase* s = nullptr;
    if (sel >= 0) m_working->get_at(sel, &s);
    if (s) {
        auto* d = dynamic_cast<CDataSource_Date*>(s);
        // The selected source is not a date, so list and total are left alone and the code is
        // reported.
        if (!d) return fail(0xE40001D5u);
        d->set_offset(amount);
        d->set_offset_unit(unit);
    }
    refresh_substring_list();
    set_total();
}

void CDataSourceProperty::set_current_time_offset(int hours, int minutes) {
    if (!m_advanced) return;
    const int sel = m_advanced->list->currentRow();
    CDataSourceBase* s = nullptr;
    if (sel >= 0) m_working->get_at(sel, &s);
    if (s) {
        auto* t = dynamic_cast<CDataSource_Time*>(s);
        if (!t) return fail(0xE40001D6u);
        // Hours and minutes go in as one pair, then list and total are rebuilt with the shifted
        // time.
        t->set_offset_hours(hours);
        t->set_offset_minutes(minutes);
    }
    refresh_substring_list();
    set_total();
}

// ---- Editor binding --------------------------------------------------------------------------------

void CDataSourceProperty::fill_editor(int mode, CDataSourceBase* source) {
    if (!source) return;
    // Mode 0 is the basic panel, any other the advanced one. The editor comes from the source's
    // kind, so a source without an editor is skipped.
    CUnitSetting_DataSource_Base* panel = mode == 0 ? static_cast<CUnitSetting_DataSource_Base*>(m_basic) : m_advanced;
    CDataSourceEditor* e = panel->editor(source->get_kind());
    if (!e) return;
    switch (source->get_kind()) {
    case 0: set_text_quiet(e->value_edit, source->get_text()); break;
    case 1: {
        auto* db = dynamic_cast<CDataSource_DataBase*>(source);
        if (!db) platform::throw_code(0xE40001C6u);
        const std::string name = db->get_text();
        std::string sample = db->get_current_value();
        // The stored sample is preferred, then the field name, then "<NULL>".
        if (sample.empty()) sample = name.empty() ? "<NULL>" : name;
        const bool old = e->field_box->blockSignals(true);
        e->field_box->clear();
        for (const std::string& n : database_fields()) e->field_box->addItem(QString::fromStdString(n));
        const int found = pagectl::find_prefix(e->field_box, name);
        // An empty name is ruled out first, so a source without a field falls to the first field
        // below and is not matched by its empty prefix.
        if (!name.empty() && found >= 0) {
            e->field_box->setCurrentIndex(found);
            panel->remembered_field = e->field_box->itemText(found).toStdString();
            // The first record's value where the records can be read, else the stored sample.
            std::string value;
            set_text_quiet(e->sample_edit, first_record_value(panel->remembered_field, &value) ? value : sample);
        } else if (e->field_box->count() > 0) {
            e->field_box->setCurrentIndex(0);
            panel->remembered_field = e->field_box->itemText(0).toStdString();
            // With the stored field gone from the databases the first field takes its place, and
            // its sample is cut to 500 bytes for the edit.
            set_text_quiet(e->sample_edit, field_sample(panel->remembered_field).substr(0, 500));
        } else {
            set_text_quiet(e->sample_edit, "<NULL>");
        }
        e->field_box->blockSignals(old);
        if (mode == 1 && !panel->remembered_field.empty()) {
            // The sample is stored first, because set_current_value rebuilds the list and the
            // total. In the advanced panel showing a field thus writes it into the working copy at
            // once.
            db->set_current_value(text_of(e->sample_edit));
            set_current_value(panel->remembered_field);
        }
        break;
    }
    case 2: {
        auto* d = dynamic_cast<CDataSource_Date*>(source);
        if (!d) platform::throw_code(0xE40001C7u);
        e->fill_date_layouts(d);
        const bool on = d->offset_on != 0;
        e->date_offset_on->setChecked(on);
        // Not tested for null: these ids are set by the editor's constructor for this kind, and a
        // changed id there must be changed here.
        for (int id : {1283, 1271, 1252}) platform::resources::find_control(e, id)->setEnabled(on);
        set_text_quiet(e->date_amount, std::to_string(d->offset_amount));
        const bool old = e->date_unit->blockSignals(true);
        e->date_unit->clear();
        // The order gives the unit numbers 0, 1 and 2 of the source, the same as in the range
        // table.
        for (const char* u : {"Day", "Month", "Year"}) e->date_unit->addItem(pagectl::qtr(u));
        e->date_unit->setCurrentIndex(d->offset_unit);
        e->date_unit->blockSignals(old);
        // Set after the refill, which kept the row of the source shown before.
        e->date_layouts->setCurrentIndex(d->layout);
        e->date_printer->setChecked(d->option != 0);
        break;
    }
    case 3: {
        auto* t = dynamic_cast<CDataSource_Time*>(source);
        if (!t) platform::throw_code(0xE40001C8u);
        set_text_quiet(e->time_hours, std::to_string(t->offset_hours));
        set_text_quiet(e->time_minutes, std::to_string(t->offset_minutes));
        const bool on = t->offset_on != 0;
        e->time_offset_on->setChecked(on);
        for (int id : {1285, 1242, 1289, 1290, 1291}) platform::resources::find_control(e, id)->setEnabled(on);
        e->fill_time_layouts(t, false);
        e->time_layouts->setCurrentIndex(t->layout);
        e->time_printer->setChecked(t->option != 0);
        break;
    }
    case 4: {
        auto* l = dynamic_cast<CDataSource_Label*>(source);
        if (!l) platform::throw_code(0xE40001C9u);
        fill_object_choices(mode, l);
        // In the advanced panel the shown object's name becomes the value, so the list and total
        // have something to show for this source.
        if (mode == 1 && !e->object_box->currentText().isEmpty())
            set_current_value(e->object_box->currentText().toStdString());
        break;
    }
    default: break;
    }
}

// Follows label sources from object to object and gives 1 when the walk arrives at the target. If
// A takes its text from B and B from C, then A leads to C, and C must not take its text from A, or
// the three would wait for each other in a circle.
int CDataSourceProperty::leads_to_object(CDrawBase* object, CDrawBase* target) {
    std::set<CFollowedObject*> visited;
    std::vector<CFollowedObject*> todo{object};
    while (!todo.empty()) {
        CFollowedObject* o = todo.back();
        todo.pop_back();
        // An object reached twice is not followed again, so the walk ends even if the links
        // already form a circle.
        if (!visited.insert(o).second) continue;
        CDataSource_Manager& list = o->followed_sources();
        for (int i = 0; i < list.get_count(); ++i) {
            CDataSourceBase* s = nullptr;
            list.get_at(i, &s);
            auto* l = dynamic_cast<CDataSource_Label*>(s);
            // Other kinds, and label sources without an object yet, lead nowhere.
            if (!l || s->get_kind() != 4 || !l->get_source_object()) continue;
            if (l->get_source_object() == static_cast<CFollowedObject*>(target)) return 1;
            todo.push_back(l->get_source_object());
        }
    }
    return 0;
}

void CDataSourceProperty::fill_object_choices(int mode, CDataSource_Label* source) {
    CUnitSetting_DataSource_Base* panel = mode == 0 ? static_cast<CUnitSetting_DataSource_Base*>(m_basic) : m_advanced;
    QComboBox* box = panel->editor(4)->object_box;
    label_object_candidates.clear();
    const bool old = box->blockSignals(true);
    box->clear();
    CDrawBase* self = edited();
    if (CZelmarkDoc* doc = document()) {
        for (CDrawBase* o : doc->data_objects) {
            // The edited object and deleted ones are not offered. The walk does not compare its
            // starting object with the target, so this test has to exclude the object itself.
            if (o == self || o->followed_deleted()) continue;
            if (leads_to_object(o, self)) continue;
            // Candidates and entries are added in pairs: row i of the box is candidate i, which
            // the choice handler and store_editor count on.
            label_object_candidates.push_back(o);
            box->addItem(QString::fromStdString(o->followed_name()));
        }
    }
    if (box->count() > 0) {
        if (!source->get_source_object()) {
            box->setCurrentIndex(0);
            // The box cannot show a choice the source lacks, so the first candidate is put into
            // the source along with it.
            source->set_source_object(label_object_candidates.front());
        } else {
            box->setCurrentIndex(pagectl::find_exact(box, source->get_source_object()->followed_name()));
        }
    }
    box->blockSignals(old);
}

void CDataSourceProperty::store_editor(int kind, CUnitSetting_DataSource_Base* panel, CDataSourceBase* source) {
    // Each case reads controls of its own kind of editor and casts the source to match, so a
    // mismatch is reported before anything is read.
    if (source->get_kind() != kind) {
        say(pagectl::tr("Data type and page type are inconsistent."));
        return;
    }
    CDataSourceEditor* e = panel->editor(kind);
    switch (kind) {
    case 0: {
        std::string value = text_of(e->value_edit);
        // An empty text would leave the object with nothing to show, so the translated word for
        // empty in angle brackets is stored.
        if (value.empty()) value = "<" + pagectl::tr("Empty") + ">";
        source->set_value(value);
        break;
    }
    case 1: {
        // The name comes from the panel's remembered field, which is set wherever the field box is
        // filled or changed.
        source->set_value(panel->remembered_field);
        std::string sample = text_of(e->sample_edit);
        if (sample.empty()) sample = "<NULL>";
        auto* db = dynamic_cast<CDataSource_DataBase*>(source);
        if (!db) platform::throw_code(0xE40001D2u);
        db->set_current_value(sample);
        break;
    }
    case 2: {
        auto* d = dynamic_cast<CDataSource_Date*>(source);
        if (!d) platform::throw_code(0xE40001D3u);
        // A box without a row gives -1, which is stored as layout 0. Whether the offset is on is
        // not written here; the source got that when the box was toggled.
        d->set_layout(std::max(0, e->date_layouts->currentIndex()));
        d->set_offset(leading_int(text_of(e->date_amount)));
        // No unit chosen counts in days.
        d->set_offset_unit(std::max(0, e->date_unit->currentIndex()));
        d->set_option(e->date_printer->isChecked() ? 1 : 0);
        break;
    }
    case 3: {
        auto* t = dynamic_cast<CDataSource_Time*>(source);
        if (!t) platform::throw_code(0xE40001D4u);
        t->set_layout(std::max(0, e->time_layouts->currentIndex()));
        // Text without leading digits counts as 0, so an emptied edit means no shift.
        t->set_offset_hours(leading_int(text_of(e->time_hours)));
        t->set_offset_minutes(leading_int(text_of(e->time_minutes)));
        t->set_option(e->time_printer->isChecked() ? 1 : 0);
        break;
    }
    case 4: {
        const int sel = e->object_box->currentIndex();
        // Without a valid choice the source keeps the object it had.
        if (sel < 0 || std::size_t(sel) >= label_object_candidates.size()) break;
        auto* l = dynamic_cast<CDataSource_Label*>(source);
        if (!l) platform::throw_code(0xE40001D4u);
        l->set_source_object(label_object_candidates[std::size_t(sel)]);
        break;
    }
    default: break;
    }
}

int CDataSourceProperty::write_back(CUnitSetting_DataSource_Base* panel) {
    int result = 1;
    CGlobal::guard(0x2E5, [&] {
        const int kind = panel->kind_box->currentIndex();
        const int index = panel->advanced() ? m_advanced->list->currentRow() : 0;
        // Has to come before the copy below, or the counter settings still on the page would miss
        // the object.
        store_counter(index);
        // Tested before the object is touched, so its sources stay as they were when there is no
        // object to refer to.
        if (kind == 4 && panel->editor(4)->object_box->count() == 0) {
            say(pagectl::tr("NO Label Object String!"));
            return;
        }
        CDrawBase* object = edited();
        object->data_sources.remove_all();
        object->data_sources.copy_from(*m_working);
        CDataSourceBase* s = nullptr;
        // Fetched from the object's list after the copy, so the editor's content lands in the
        // object's own source and not in the working one.
        object->data_sources.get_at(index, &s);
        if (!s) {
            say("error happened when set base dialog value!");
            return;
        }
        store_editor(kind, panel, s);
        // The working copy takes the stored result back, for example the word for an empty text,
        // so the page can go on editing after an apply.
        m_working->copy_from(object->data_sources);
        result = 0;
    });
    return result;
}

int CDataSourceProperty::apply(CCommand* step) {
    (void)step;
    // A page that was not opened has no panels to read, and without an edited object there is
    // nowhere to write.
    if (!m_opened || !edited()) return 1;
    write_back(m_advanced_mode ? static_cast<CUnitSetting_DataSource_Base*>(m_advanced) : m_basic);
    return 0;
}

} // namespace zelmark
