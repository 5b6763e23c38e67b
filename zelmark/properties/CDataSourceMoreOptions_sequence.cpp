/*
 * Edits how a data source counts from label to label. The members hold the state: `load` fills
 * them from a CSequenceSetup and `store` writes them back, with or without a window. While m_bound
 * is set, take_controls copies lists and texts into the members, push_controls copies them out,
 * and update_state redraws checks and enabling from the members. A change that ends in
 * update_state therefore has to take the controls first, or the redraw would put older values over
 * what the user chose.
 */
#include "zelmark/properties/CDataSourceMoreOptions_sequence.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace {

QWidget* ctl(const QWidget* page, int id) { return platform::resources::find_control(page, id); }
QComboBox* box(const QWidget* page, int id) { return platform::resources::control<QComboBox>(page, id); }
QAbstractButton* button(const QWidget* page, int id) { return platform::resources::control<QAbstractButton>(page, id); }

// An id the page has no control for is skipped, so callers can run through long id lists.
void enable(const QWidget* page, int id, bool on) {
    if (QWidget* w = ctl(page, id)) w->setEnabled(on);
}

} // namespace

CDataSourceMoreOptions_sequence::CDataSourceMoreOptions_sequence() : CPropertyPage(IDD_COUNTER_PAGE) {}

std::string CDataSourceMoreOptions_sequence::alphabet_text(int type) {
    switch (type) {
    case 0: return pagectl::tr("Digits to Digits,Letters to Letters");
    case 1: return "0123456789";
    case 2: return "A-Z";
    case 3: return "0-9,A-Z";
    case 4: return "0123456789ABCDEF";
    case 5: return "0-9,A-H,J-N,P-Z";
    case 6: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    default: return {};
    }
}

void CDataSourceMoreOptions_sequence::DoDataExchange() {
    // One handler serves both boxes. The id is captured by value, as the loop variable is gone
    // when a click arrives.
    for (int id : {IDC_SERIALIZE, IDC_ROLLOVER})
        QObject::connect(button(this, id), &QAbstractButton::clicked, this, [this, id] {
            take_controls();
            int& flag = id == IDC_SERIALIZE ? serialize : rollover;
            flag = button(this, id)->isChecked() ? 1 : 0;
            update_state();
        });
    QObject::connect(button(this, IDC_COPIES), &QAbstractButton::clicked, this, [this] {
        take_controls();
        identical_copies = button(this, IDC_COPIES)->isChecked() ? 1 : 0;
        update_state();
    });
    // This box and the next change nothing else on the page, so they store their flag without a
    // redraw.
    QObject::connect(button(this, IDC_PRESERVE), &QAbstractButton::clicked, this,
                     [this](bool on) { preserve_length = on ? 1 : 0; });
    QObject::connect(button(this, IDC_UPDATE), &QAbstractButton::clicked, this,
                     [this](bool on) { update_after_print = on ? 1 : 0; });
    QObject::connect(button(this, IDC_INCREMENT), &QAbstractButton::clicked, this, [this] { direction = 0; });
    QObject::connect(button(this, IDC_DECREMENT), &QAbstractButton::clicked, this, [this] { direction = 1; });
    // `activated` comes from a choice by the user, not from a row set in code, so push_controls
    // and update_state do not run this.
    QObject::connect(box(this, IDC_TYPE), &QComboBox::activated, this, [this](int t) {
        type = t;
        pagectl::set_text(ctl(this, IDC_SEQUENCE), alphabet_text(t));
        enable(this, IDC_SEQUENCE, t == 6);
    });
    QObject::connect(static_cast<QLineEdit*>(ctl(this, IDC_SEQUENCE)), &QLineEdit::editingFinished, this, [this] {
        // The other types show a fixed text in the same box, which must not overwrite the custom
        // characters.
        if (type == 6) custom_alphabet = pagectl::text_of(ctl(this, IDC_SEQUENCE));
    });
}

bool CDataSourceMoreOptions_sequence::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, IDD_COUNTER_PAGE);
    QComboBox* unit = box(this, IDC_EVERY_UNIT);
    unit->clear();
    for (const char* e : {"Label", "Record"}) unit->addItem(pagectl::qtr(e));
    QComboBox* types = box(this, IDC_TYPE);
    types->clear();
    for (const char* e : {"Auto Alpha or Numeric", "Numeric(Base 10)", "Alpha(26 Letters)", "Alphanumeric(Base 36)",
                          "Hexadecimal(Base 16)", "Alphanumeri(Without I and O)", "Custom"})
        types->addItem(pagectl::qtr(e));
    // Set after both lists have entries and before push_controls, which picks rows in them and
    // ends in update_state, a method that returns at once while unbound.
    m_bound = true;
    push_controls();
    return true;
}

void CDataSourceMoreOptions_sequence::set_source_kind(int kind) {
    source_kind = kind;
    if (m_bound) {
        // Takes typed texts and the chosen unit into the members before the redraw for the new
        // kind.
        take_controls();
        update_state();
    }
}

int CDataSourceMoreOptions_sequence::load(const CSequenceSetup& s) {
    serialize = s.counter_on;
    type = s.alphabet_type;
    custom_alphabet = s.custom_chars;
    direction = s.direction;
    step_text = std::to_string(s.step);
    every_text = std::to_string(s.every);
    every_unit = s.every_unit;
    rollover = s.rollover;
    limit_text = s.limit;
    reset_text = s.reset_value;
    preserve_length = s.preserve_length;
    identical_copies = s.identical_copies;
    update_after_print = s.update_after_print;
    // Without a window the members simply wait; OnInitDialog pushes them when the page is made.
    if (m_bound) push_controls();
    return 0;
}

int CDataSourceMoreOptions_sequence::store(CSequenceSetup& s) {
    if (m_bound) take_controls();
    s.counter_on = serialize;
    s.alphabet_type = type;
    s.custom_chars = custom_alphabet;
    s.direction = direction;
    // Empty texts are stored as defaults: step 1, every 1, limit 10000000, reset value 1. An
    // interval of 0 becomes 1 as well.
    s.step = platform::text::to_int(step_text.empty() ? "1" : step_text);
    const int every = platform::text::to_int(every_text.empty() ? "1" : every_text);
    s.every = every == 0 ? 1 : every;
    s.every_unit = every_unit;
    s.rollover = rollover;
    s.limit = limit_text.empty() ? "10000000" : limit_text;
    s.reset_value = reset_text.empty() ? "1" : reset_text;
    s.preserve_length = preserve_length;
    s.identical_copies = identical_copies;
    s.update_after_print = update_after_print;
    return 0;
}

void CDataSourceMoreOptions_sequence::take_controls() {
    type = box(this, IDC_TYPE)->currentIndex();
    // update_state leaves the unit at -1 while identical copies is on. Skipping -1 keeps the
    // former unit, so turning the box off brings it back.
    if (const int unit = box(this, IDC_EVERY_UNIT)->currentIndex(); unit >= 0) every_unit = unit;
    step_text = pagectl::text_of(ctl(this, IDC_STEP));
    every_text = pagectl::text_of(ctl(this, IDC_EVERY));
    limit_text = pagectl::text_of(ctl(this, IDC_LIMIT));
    reset_text = pagectl::text_of(ctl(this, IDC_RESET));
}

void CDataSourceMoreOptions_sequence::push_controls() {
    pagectl::select_entry(box(this, IDC_TYPE), type);
    pagectl::select_entry(box(this, IDC_EVERY_UNIT), every_unit);
    pagectl::set_text(ctl(this, IDC_STEP), step_text);
    pagectl::set_text(ctl(this, IDC_EVERY), every_text);
    pagectl::set_text(ctl(this, IDC_LIMIT), limit_text);
    pagectl::set_text(ctl(this, IDC_RESET), reset_text);
    update_state();
}

void CDataSourceMoreOptions_sequence::update_state() {
    if (!m_bound) return;
    pagectl::set_text(ctl(this, IDC_SEQUENCE), alphabet_text(type));
    const bool on = serialize != 0;
    // First the counter switch decides for the whole group, then the block below narrows it. With
    // the counter off nothing further is enabled.
    for (int id : std::initializer_list<int>{IDC_TYPE, IDC_SEQUENCE, IDC_INCREMENT, IDC_DECREMENT, IDC_STEP, IDC_EVERY,
                                             IDC_EVERY_UNIT, IDC_ROLLOVER, IDC_LIMIT, IDC_RESET, IDC_PRESERVE,
                                             IDC_COPIES, IDC_UPDATE, 1659, 1660, 1661, 1662, 1664, 1665})
        enable(this, id, on);
    if (on) {
        enable(this, IDC_SEQUENCE, type == 6);
        // Identical copies fixes the interval at 1, and the unit list shows "Copy", which is a
        // placeholder and not an entry: Qt displays it while no row is chosen.
        if (identical_copies) {
            pagectl::set_text(ctl(this, IDC_EVERY), "1");
            enable(this, IDC_EVERY, false);
            QComboBox* unit = box(this, IDC_EVERY_UNIT);
            unit->setEditable(false);
            unit->setPlaceholderText(pagectl::qtr("Copy"));
            unit->setCurrentIndex(-1);
            enable(this, IDC_EVERY_UNIT, false);
        } else {
            pagectl::select_entry(box(this, IDC_EVERY_UNIT), every_unit);
        }
        // Comes after the copies rule and so has the last word on the unit list: row 0, greyed.
        if (source_kind == 1) {
            every_unit = 0;
            pagectl::select_entry(box(this, IDC_EVERY_UNIT), 0);
            enable(this, IDC_EVERY_UNIT, false);
        }
        enable(this, IDC_LIMIT, rollover != 0);
        enable(this, IDC_RESET, rollover != 0);
    }
    // Checks are set from the members at the end. The handlers listen to `clicked`, which Qt does
    // not send for a check set in code, so this starts no new round.
    pagectl::set_check(button(this, IDC_SERIALIZE), serialize);
    pagectl::set_check(button(this, IDC_ROLLOVER), rollover);
    pagectl::set_check(button(this, IDC_PRESERVE), preserve_length);
    pagectl::set_check(button(this, IDC_COPIES), identical_copies);
    pagectl::set_check(button(this, IDC_UPDATE), update_after_print);
    pagectl::set_check(button(this, IDC_INCREMENT), direction == 0);
    pagectl::set_check(button(this, IDC_DECREMENT), direction == 1);
}

} // namespace zelmark
