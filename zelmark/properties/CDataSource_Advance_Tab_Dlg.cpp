/*
 * Hosts the controls of one data source kind at a time and writes what the user changes into the
 * page's current working-copy source. show_kind swaps in a kind's template and connects its
 * controls; the handlers then find controls by id and fetch the source afresh from the owner page.
 * Offset changes run in two stages: an apply method clamps the edits, updates the source and
 * refills the layout samples, then in advanced mode a notify method passes the numbers to the
 * page. attach has to supply the owner first, since without it no source is found.
 */
#include "zelmark/properties/CDataSource_Advance_Tab_Dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <functional>
#include <map>
#include <vector>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

// Indexed by kind code, so the order is fixed: show_kind relies on 2 being the date and 3 the time
// template.
const unsigned kKindTemplates[] = {IDD_KIND_SCREEN, IDD_KIND_DATABASE, IDD_KIND_DATE, IDD_KIND_TIME,
                                   IDD_KIND_LABEL_STRING};

// The controls each Alt+letter tries, in order.
const std::map<int, std::vector<int>> kMnemonics = {
    {Qt::Key_A, {1219}},
    {Qt::Key_D, {1220, 1367, 1360, 1284}},
    {Qt::Key_F, {1218}},
    {Qt::Key_H, {1285}},
    {Qt::Key_M, {1242}},
    {Qt::Key_N, {1367}},
    {Qt::Key_O, {1246, 1225, 1286}},
    {Qt::Key_P, {1250, 1219, 1287}},
    {Qt::Key_T, {1284, 1245}},
};

int leading_number(const QWidget* w) { return platform::text::to_int(pagectl::text_of(w)); }

// Runs `f` whenever the text of an edit control (single- or multi-line) changes.
void on_text_changed(QWidget* w, std::function<void()> f) {
    // The widget is also the context object, so Qt drops the connection when the widget is
    // destroyed, for instance when its template is replaced.
    if (auto* line = dynamic_cast<QLineEdit*>(w)) QObject::connect(line, &QLineEdit::textChanged, line, f);
    else if (auto* text = dynamic_cast<QPlainTextEdit*>(w))
        QObject::connect(text, &QPlainTextEdit::textChanged, text, f);
}

// A step started by a control: its failure shows the error box and ends the step.
template <class F> void step(std::uint32_t location, F f) { CGlobal::guard(location, f); }

// Turns a missing control into an error with the caller's code, so it belongs inside a step, which
// reports it.
QWidget* need(QWidget* page, int id, std::uint32_t code) {
    QWidget* w = res::find_control(page, id);
    if (!w) platform::throw_code(code);
    return w;
}

// A control of the wrong class raises the same code as a missing one.
template <class T> T* need_as(QWidget* page, int id, std::uint32_t code) {
    auto* w = dynamic_cast<T*>(need(page, id, code));
    if (!w) platform::throw_code(code);
    return w;
}

} // namespace

CDataSource_Advance_Tab_Dlg::CDataSource_Advance_Tab_Dlg(QWidget* parent) : CMultiDialog(parent) {}

CDataSource_Advance_Tab_Dlg::~CDataSource_Advance_Tab_Dlg() { chosen_field.clear(); }

// The page is kept as a plain pointer and not owned, so it must outlive its use here. The flag is
// a separate copy of the mode: the value edit tests it, while the other handlers ask the page
// through owner_advanced.
void CDataSource_Advance_Tab_Dlg::attach(int advanced_flag, CDataSourceProperty* owner_page) {
    advanced = advanced_flag;
    owner = owner_page;
}

bool CDataSource_Advance_Tab_Dlg::OnInitDialog() {
    res::DialogBuilder::build(this, zelmark_resources(), IDD);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

CZelmarkDoc* CDataSource_Advance_Tab_Dlg::get_active_document() const { return owner ? owner->document() : nullptr; }

bool CDataSource_Advance_Tab_Dlg::owner_advanced() const { return owner && owner->advanced_mode(); }

// Looked up on each call because the selected substring can change between events. Null without an
// owner, and also when get_at sets nothing, so callers test the result or its cast.
CDataSourceBase* CDataSource_Advance_Tab_Dlg::current_source() const {
    if (!owner) return nullptr;
    CDataSourceBase* s = nullptr;
    owner->working_copy().get_at(owner->current_row(), &s);
    return s;
}

// Kinds outside 0..4 leave the present controls alone. Each template holds only some of the ids
// below, so every lookup may give null and its connection is then skipped.
void CDataSource_Advance_Tab_Dlg::show_kind(int kind) {
    if (kind < 0 || kind > 4) return;
    PostNcDestroy();
    create_controls_from_template(kKindTemplates[kind], IDC_AREA, &zelmark_resources());
    auto edit = [this](int id) { return res::find_control(this, id); };
    auto box = [this](int id) { return dynamic_cast<QComboBox*>(res::find_control(this, id)); };
    auto button = [this](int id) { return dynamic_cast<QAbstractButton*>(res::find_control(this, id)); };
    if (QWidget* e = edit(1360))
        on_text_changed(e, [this, e] {
            if (advanced == 1 && owner) owner->set_current_value(pagectl::text_of(e));
        });
    if (auto* spin = dynamic_cast<QSpinBox*>(res::find_control(this, 1240))) {
        spin->setRange(-9999, 9999);
        // Writing the amount also fires its text handler, but that one returns early unless the
        // edit has focus. The offset is therefore applied here explicitly.
        connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
            if (QWidget* amount = res::find_control(this, 1283)) pagectl::set_text(amount, std::to_string(v));
            apply_date_offset();
            if (owner_advanced()) notify_date_offset();
        });
    }
    if (QAbstractButton* b = button(1246))
        connect(b, &QAbstractButton::clicked, this, [this] { on_date_offset_toggled(); });
    if (QAbstractButton* b = button(1286))
        connect(b, &QAbstractButton::clicked, this, [this] { on_time_offset_toggled(); });
    // The entries' positions are the unit codes: 0 day, 1 month, 2 year.
    if (QComboBox* unit = box(1252)) {
        unit->clear();
        for (const char* name : {"Day", "Month", "Year"}) unit->addItem(pagectl::qtr(name));
        connect(unit, &QComboBox::activated, this, [this] {
            apply_date_offset();
            if (owner_advanced()) notify_date_offset();
        });
    }
    if (QWidget* e = edit(1283))
        on_text_changed(e, [this, e] {
            // Reacts to typing only; text set by the program while the focus is elsewhere is
            // applied by whoever set it.
            if (!e->hasFocus()) return;
            apply_date_offset();
            if (owner_advanced()) notify_date_offset();
        });
    for (int id : {1285, 1242})
        if (QWidget* e = edit(id))
            on_text_changed(e, [this, e] {
                if (!e->hasFocus()) return;
                apply_time_offset();
                if (owner_advanced()) notify_time_offset();
            });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so refilling a
    // list and restoring its selection never writes a layout back into the source.
    for (int id : {1284, 1245})
        if (QComboBox* layouts = box(id))
            connect(layouts, &QComboBox::activated, this, [this, layouts, id](int i) {
                CDataSourceBase* s = current_source();
                if (auto* d = dynamic_cast<CDataSource_Date*>(s); d && id == 1284) d->set_layout(i);
                if (auto* t = dynamic_cast<CDataSource_Time*>(s); t && id == 1245) t->set_layout(i);
                // The substring's value becomes the whole entry text, that is the sample followed
                // by the layout's description.
                if (owner_advanced()) owner->set_current_value(layouts->currentText().toStdString());
            });
    if (QAbstractButton* b = button(1220)) connect(b, &QAbstractButton::clicked, this, [this] { on_database_setup(); });
    if (QComboBox* objects = box(1225)) connect(objects, &QComboBox::activated, this, [this] { on_object_chosen(); });
    if (kind == 2) fill_date_list(false);
    if (kind == 3) fill_time_list(true, false);
}

// Rebuilds the list so that each sample reflects the source's present state. Entry positions are
// layout numbers, so no entry may be skipped or sorted.
void CDataSource_Advance_Tab_Dlg::fill_date_list(bool keep_selection) {
    auto* list = need_as<QComboBox>(this, 1284, 0xE8000390u);
    auto* d = dynamic_cast<CDataSource_Date*>(current_source());
    const int keep = list->currentIndex();
    list->clear();
    // An empty name ends the loop, so the table needs one as its last entry.
    for (int i = 0; date_layout_names[i][0] != '\0'; ++i)
        list->addItem(
            QString::fromStdString((d ? d->format_date(i) : std::string()) + pagectl::tr(date_layout_names[i])));
    // Clearing loses the selection and adding entries selects the first one, so a caller passing
    // false has to select the layout itself if it wants another.
    if (keep_selection) list->setCurrentIndex(keep);
}

// With `now` the samples come from format_now, otherwise from format_time. Without a time source
// the entries show the descriptions alone.
void CDataSource_Advance_Tab_Dlg::fill_time_list(bool now, bool keep_selection) {
    auto* list = need_as<QComboBox>(this, 1245, 0xE8000391u);
    auto* t = dynamic_cast<CDataSource_Time*>(current_source());
    const int keep = list->currentIndex();
    list->clear();
    for (int i = 0; time_layout_names[i][0] != '\0'; ++i) {
        const std::string sample = t ? (now ? t->format_now(i) : t->format_time(i)) : std::string();
        list->addItem(QString::fromStdString(sample + pagectl::tr(time_layout_names[i])));
    }
    if (keep_selection) list->setCurrentIndex(keep);
}

void CDataSource_Advance_Tab_Dlg::apply_date_offset() {
    // The location repeats the low digits of the first control code used in the step; the other
    // steps follow the same pattern.
    step(0x392, [&] {
        auto* d = dynamic_cast<CDataSource_Date*>(current_source());
        if (!d) platform::throw_code(0xE40001D9u);
        QWidget* amount = need(this, 1283, 0xE8000392u);
        const int unit = need_as<QComboBox>(this, 1252, 0xE8000393u)->currentIndex();
        const int value = clamped_date_amount(amount, unit);
        // Only the moment goes into the source here; amount and unit reach it through the owner.
        SYSTEMTIME when{};
        // A missing selection gives unit -1, which counts in days like unit 0, matching the rule
        // of clamped_date_amount.
        CDataSource_Date::apply_offset(&when, value, unit < 0 || unit > 2 ? 0 : unit);
        d->offset_date = when;
        // The moment must be stored before the refill, or the samples would show the old date. The
        // refill resets the selection, so the layout is read back from the source.
        fill_date_list(false);
        int layout = 0;
        d->get_layout(&layout);
        need_as<QComboBox>(this, 1284, 0xE8000394u)->setCurrentIndex(layout);
    });
}

// Call it after apply_date_offset: the clamp has by then written any limit into the edit, so the
// number read here is the one that was applied.
void CDataSource_Advance_Tab_Dlg::notify_date_offset() {
    if (!owner) return;
    step(0x395, [&] {
        const int amount = leading_number(need(this, 1283, 0xE8000395u));
        const int unit = need_as<QComboBox>(this, 1252, 0xE8000396u)->currentIndex();
        owner->set_current_date_offset(amount, unit < 0 ? 0 : unit);
    });
}

// Unlike the date, hours and minutes go straight into the source. Typing 12000 hours stores 9999
// and rewrites the edit, so notify_time_offset then reads 9999 too.
void CDataSource_Advance_Tab_Dlg::apply_time_offset() {
    step(0x397, [&] {
        auto* t = dynamic_cast<CDataSource_Time*>(current_source());
        if (!t) platform::throw_code(0xE40001D7u);
        const int hours = clamped_time_offset(need(this, 1285, 0xE8000397u));
        const int minutes = clamped_time_offset(need(this, 1242, 0xE8000398u));
        t->set_offset_hours(hours);
        t->set_offset_minutes(minutes);
        fill_time_list(false, false);
        int layout = 0;
        t->get_layout(&layout);
        need_as<QComboBox>(this, 1245, 0xE8000399u)->setCurrentIndex(layout);
    });
}

void CDataSource_Advance_Tab_Dlg::notify_time_offset() {
    if (!owner) return;
    step(0x39A, [&] {
        owner->set_current_time_offset(leading_number(need(this, 1285, 0xE800039Au)),
                                       leading_number(need(this, 1242, 0xE800039Bu)));
    });
}

// The selection is remembered first because both branches refill the list, and it is put back
// last, over the layout that apply_date_offset selects.
void CDataSource_Advance_Tab_Dlg::on_date_offset_toggled() {
    step(0x39C, [&] {
        auto* d = dynamic_cast<CDataSource_Date*>(current_source());
        if (!d) platform::throw_code(0xE40001E0u);
        const bool on = need_as<QAbstractButton>(this, 1246, 0xE800039Cu)->isChecked();
        offset_checked = on ? 1 : 0;
        const int keep = need_as<QComboBox>(this, 1284, 0xE800039Du)->currentIndex();
        for (int id : {1240, 1252, 1283, 1271})
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
        // Set before the refill, so the samples are formatted with the new state of the switch.
        d->offset_on = on ? 1 : 0;
        if (on) {
            apply_date_offset();
            if (owner_advanced()) notify_date_offset();
        } else {
            fill_date_list(false);
        }
        need_as<QComboBox>(this, 1284, 0xE800039Eu)->setCurrentIndex(keep);
    });
}

// Works like the date switch, except that switching off fills the list with samples of the current
// time instead of the offset one.
void CDataSource_Advance_Tab_Dlg::on_time_offset_toggled() {
    step(0x39F, [&] {
        auto* t = dynamic_cast<CDataSource_Time*>(current_source());
        if (!t) platform::throw_code(0xE40001E2u);
        const bool on = need_as<QAbstractButton>(this, 1286, 0xE800039Fu)->isChecked();
        offset_checked = on ? 1 : 0;
        const int keep = need_as<QComboBox>(this, 1245, 0xE80003A0u)->currentIndex();
        for (int id : {1285, 1242, 1289, 1291, 1290})
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
        t->offset_on = on ? 1 : 0;
        if (on) {
            apply_time_offset();
            if (owner_advanced()) notify_time_offset();
        } else {
            fill_time_list(true, false);
        }
        need_as<QComboBox>(this, 1245, 0xE80003A1u)->setCurrentIndex(keep);
    });
}

// Cancelling the dialog leaves the field list, the sample and the chosen field as they were.
void CDataSource_Advance_Tab_Dlg::on_database_setup() {
    if (!owner || owner->run_database_setup(this) != platform::IDOK || !get_active_document()) return;
    step(0x3AA, [&] {
        auto* fields = need_as<QComboBox>(this, 1218, 0xE80003AAu);
        QWidget* sample = need(this, 1219, 0xE80003ACu);
        // The page caches the first record, so it has to be dropped before field_sample is called,
        // or the sample could come from the previous databases.
        owner->forget_first_record();
        fields->clear();
        pagectl::set_text(sample, "");
        chosen_field.clear();
        for (const std::string& name : owner->database_fields()) fields->addItem(QString::fromStdString(name));
        // The first field becomes the choice. With no fields, the sample and the chosen field stay
        // empty.
        if (fields->count() > 0) {
            fields->setCurrentIndex(0);
            chosen_field = fields->itemText(0).toStdString();
            pagectl::set_text(sample, owner->field_sample(chosen_field));
        }
    });
}

// Acts in advanced mode only. The object is found by name, and the first match wins if several
// share it; without a match the source keeps its object.
void CDataSource_Advance_Tab_Dlg::on_object_chosen() {
    if (!owner_advanced()) return;
    step(0x3AE, [&] {
        const std::string name = pagectl::text_of(need(this, 1225, 0xE80003AEu));
        auto* source = dynamic_cast<CDataSource_Label*>(current_source());
        CZelmarkDoc* doc = get_active_document();
        if (!source || !doc) return;
        for (CDrawBase* o : doc->all_objects)
            if (o && o->name == name) {
                source->set_source_object(o);
                owner->set_current_value(name);
                return;
            }
    });
}

// The first listed control that exists gets the focus, so one letter serves several kinds: Alt+T
// reaches 1284 if present, otherwise 1245. Returns false when the letter is unknown or none of its
// controls exist.
bool CDataSource_Advance_Tab_Dlg::focus_mnemonic(int key) {
    auto it = kMnemonics.find(key);
    if (it == kMnemonics.end()) return false;
    for (int id : it->second)
        if (QWidget* w = res::find_control(this, id)) {
            w->setFocus();
            return true;
        }
    return false;
}

// Qt may send a ShortcutOverride ahead of the KeyPress for the same stroke. Both reset key_flag,
// but the focus moves on the KeyPress only, so it moves once.
bool CDataSource_Advance_Tab_Dlg::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        key_flag = 0;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & Qt::AltModifier) {
            // Alt+S is left to the data page.
            if (k->key() == Qt::Key_S) return false;
            if (e->type() == QEvent::KeyPress) focus_mnemonic(k->key());
        }
    }
    return CMultiDialog::event(e);
}

} // namespace zelmark
