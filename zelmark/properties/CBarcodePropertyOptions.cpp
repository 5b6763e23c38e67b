// The option area of the barcode page: the lists of the chosen symbology's template, the fill from
// one barcode or a selection, the defaults of a newly chosen symbology and the write-back on OK,
// each by the symbology's options (zelmark/barcode/SymbologyOptions.h).
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>

#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/SymbologyOptions.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace res = platform::resources;
using options::Fill;
using platform::text::format;

namespace {

// The option area's controls as the symbologies' rules see them.
class PageArea final : public options::OptionArea {
public:
    explicit PageArea(const CBarcodeProperty& page) : page_(page) {}
    // A list gives its row, -1 with nothing chosen, and a box its check state, where 2 is mixed. A
    // control the template lacks also gives -1, because qobject_cast of null is null and both
    // tests fail.
    int value(int id) const override {
        QWidget* w = page_.option(id);
        if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentIndex();
        if (auto* box = qobject_cast<QAbstractButton*>(w)) return pagectl::get_check(box);
        return -1;
    }
    void show(int id, int value) override {
        QWidget* w = page_.option(id);
        if (auto* list = qobject_cast<QComboBox*>(w)) pagectl::select_entry(list, value);
        else if (auto* box = qobject_cast<QAbstractButton*>(w)) pagectl::set_check(box, value);
    }
    void enable(int id, bool on) override {
        if (QWidget* w = page_.option(id)) w->setEnabled(on);
    }
    std::string module_text() const override { return pagectl::text_of(page_.size_edit()); }
    int remembered() const override { return page_.remembered_choice(); }

private:
    // The page is borrowed, not owned. Areas are made on the stack for the length of one fill,
    // write or rule call, so the reference cannot outlive the page.
    const CBarcodeProperty& page_;
};

} // namespace

// Looks the control up by id in the table of the symbology last filled and runs its change rule
// over the live controls. Before the first fill there is no such table and the call does nothing.
void CBarcodeProperty::run_change_rule(int id) {
    if (!m_options_of_shown) return;
    for (const options::Control& c : m_options_of_shown->controls)
        if (c.id == id && c.changed) {
            PageArea area(*this);
            c.changed(area);
        }
}

// Entries are appended without clearing the lists, so this belongs right after build_options and
// before values are shown, as showing a value picks a row that must already exist.
void CBarcodeProperty::fill_option_lists(const options::SymbologyOptions& symbology) {
    for (const options::Control& c : symbology.controls)
        if (QComboBox* list = option_list(c.id))
            for (const options::Entry& e : c.entries)
                list->addItem(e.translated ? pagectl::qtr(e.text) : QString::fromUtf8(e.text));
    // Qt selects row 0 by itself when the first entry is added to an empty list. Setting -1 keeps
    // an option that gets no value from looking chosen, and write_options_to_object skips a list
    // at -1.
    for (const auto& w : created().controls())
        if (auto* c = qobject_cast<QComboBox*>(w.data())) c->setCurrentIndex(-1);
}

// ---- Size group rules ---------------------------------------------------------------------------

void CBarcodeProperty::size_group_off(int) {
    // Clears and greys module width, density and ratio with their spins and labels. The height is
    // left alone here, as show_size_rule and the hold rules decide about it.
    pagectl::set_text(m_density, std::string());
    m_density->setEnabled(false);
    m_ratio->setCurrentIndex(0);
    m_ratio->setEnabled(false);
    m_size->setEnabled(false);
    pagectl::set_text(m_size, std::string());
    m_size_spin->setEnabled(false);
    m_density_spin->setEnabled(false);
    for (int id : {int(IDC_SIZE_LABEL), int(IDC_DENSITY_LABEL), int(IDC_RATIO_LABEL)})
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
}

// With entry_zero the list also goes back to row 0. Without it the ratio chosen before stays
// readable in the greyed list.
void CBarcodeProperty::no_ratio(bool entry_zero) {
    if (entry_zero) m_ratio->setCurrentIndex(0);
    m_ratio->setEnabled(false);
    if (QWidget* w = res::find_control(this, IDC_RATIO_LABEL)) w->setEnabled(false);
}

// Height, density and ratio are switched off in any case, while the module width stays open unless
// module_too is set. The ratio keeps its row; the density and height texts are emptied.
void CBarcodeProperty::disable_2d_size_group(bool module_too, bool defaults) {
    for (int id : {int(IDC_RATIO_LABEL), int(IDC_HEIGHT_LABEL), int(IDC_DENSITY_LABEL)})
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
    pagectl::set_text(m_density, std::string());
    m_density->setEnabled(false);
    m_ratio->setEnabled(false);
    pagectl::set_text(m_height, std::string());
    m_height->setEnabled(false);
    if (defaults) m_density_spin->setEnabled(false);
    if (module_too) {
        if (QWidget* w = res::find_control(this, IDC_SIZE_LABEL)) w->setEnabled(false);
        m_size->setEnabled(false);
        m_size_spin->setEnabled(false);
        m_density_spin->setEnabled(false);
    }
}

void CBarcodeProperty::show_size_rule(const options::SymbologyOptions& symbology, Fill fill) {
    using options::SizeGroup;
    // The cases only switch parts off, and nothing here enables them again, so the size group has
    // to be enabled before this runs. kFull therefore needs no work.
    switch (symbology.size) {
    case SizeGroup::kFull: break;
    case SizeGroup::kNoRatio: no_ratio(true); break;
    case SizeGroup::kNoRatioKept: no_ratio(false); break;
    case SizeGroup::kOff:
        size_group_off(0);
        // A new symbology starts held, so its height is fixed at the hold's height right here. In
        // the other two fills hold_rule or hold_rule_of settles the height from the barcodes, if
        // the symbology has a hold box.
        if (fill == Fill::kNew) {
            if (QWidget* label = res::find_control(this, IDC_HEIGHT_LABEL)) label->setEnabled(false);
            pagectl::set_text(m_height, symbology.hold.height);
            m_height->setEnabled(false);
        }
        break;
    case SizeGroup::kMatrix:
    case SizeGroup::kMatrixNone:
        // Both matrix groups share one routine: kMatrixNone adds the module width to what is
        // greyed, and a new symbology adds the density spin.
        disable_2d_size_group(symbology.size == SizeGroup::kMatrixNone, fill == Fill::kNew);
        break;
    }
}

void CBarcodeProperty::hold_rule(int id, int hold, const char* held_height) {
    QAbstractButton* box = option_box(id);
    // A hold rule without its box in the template is a broken table. The throw ends the fill
    // inside the guard of the calling method.
    if (!box) platform::throw_code(0xE800019Au);
    QWidget* label = res::find_control(this, IDC_HEIGHT_LABEL);
    pagectl::set_check(box, hold ? 1 : 0);
    m_height->setEnabled(hold == 0);
    if (label) label->setEnabled(hold == 0);
    // The text is replaced only when held. Without hold the height already in the box stays and
    // becomes editable.
    if (hold) pagectl::set_text(m_height, held_height);
}

// The hold box of a selection: the rule of its one state, or mixed with the height open to none.
void CBarcodeProperty::hold_rule_of(const options::Hold& h, const std::vector<CBarcodeBase*>& all) {
    bool same = true;
    // The list must not be empty, as its first barcode is read before the loop.
    // fill_options_from_selection returns early on an empty selection.
    const int hold = h.read(*all.front());
    for (CBarcodeBase* b : all) same = same && h.read(*b) == hold;
    QAbstractButton* box = option_box(h.box);
    if (!box) platform::throw_code(0xE800002Eu);
    QWidget* height_label = res::find_control(this, IDC_HEIGHT_LABEL);
    auto height_off = [&] {
        if (height_label) height_label->setEnabled(false);
        m_height->setEnabled(false);
    };
    // With keeps_height_text the held height is not written into the box: a common hold then
    // changes just the check and greys the height, leaving its text as it was.
    if (same && !h.keeps_height_text) {
        hold_rule(h.box, hold, h.height);
    } else if (same && hold) {
        height_off();
        pagectl::set_check(box, 1);
    } else if (same) {
        pagectl::set_check(box, 0);
    } else {
        // State 2 shows as mixed, and write_options_to_object leaves the hold of the barcodes
        // untouched for it. The emptied height likewise gives no common value.
        pagectl::set_check(box, 2);
        height_off();
        pagectl::set_text(m_height, std::string());
    }
}

// ---- Fill from one barcode ------------------------------------------------------------------------

void CBarcodeProperty::fill_options_from_object(CBarcodeBase* b) {
    // The order counts: the template's controls are made first, then the lists get entries, the
    // size and hold rules run, the values are shown, and the symbology's own rules come last
    // because they judge by the values on the page.
    CGlobal::guard(0x8, [&] {
        if (!b) platform::throw_code(0xE400004Cu);
        const int type = b->type_index;
        build_options(option_template(type));
        const options::SymbologyOptions* symbology = options::symbology_options(type);
        if (!symbology) return;
        // From here on run_change_rule finds the change rules of this symbology.
        m_options_of_shown = symbology;
        fill_option_lists(*symbology);
        show_size_rule(*symbology, Fill::kOne);
        if (symbology->hold.box) hold_rule(symbology->hold.box, symbology->hold.read(*b), symbology->hold.height);
        PageArea area(*this);
        for (const options::Control& c : symbology->controls) {
            if (c.read) {
                const int value = c.read(*b);
                area.show(c.id, value);
                if (c.remembered) m_remembered_choice = value;
            }
            // One decimal is shown, so 2.54 appears as "2.5".
            if (c.read_number) pagectl::set_text(option(c.id), format("%.1f", c.read_number(*b)));
            if (c.fixed) area.enable(c.id, false);
        }
        // The single barcode is wrapped as a list of one, so a symbology's rules take the same
        // arguments here as for a selection.
        CBarcodeBase* const one[] = {b};
        if (symbology->rules) symbology->rules(area, Fill::kOne, std::span<CBarcodeBase* const>(one, 1));
    });
}

// ---- Fill from a selection --------------------------------------------------------------------

void CBarcodeProperty::fill_options_from_selection() {
    CGlobal::guard(0x9, [&] {
        CCtrlBarcode* c = barcodes();
        if (!c || c->selection.empty()) return;
        // The selection is checked as a whole before the page is touched: one object that is not a
        // barcode ends the fill with the controls as they were.
        std::vector<CBarcodeBase*> all;
        for (CDrawBase* o : c->selection) {
            auto* b = dynamic_cast<CBarcodeBase*>(o);
            if (!b) platform::throw_code(0xE400000Cu);
            all.push_back(b);
        }
        CBarcodeBase* first = all.front();
        // -1 marks a selection of different symbologies: types 3, 3 and 5 give -1, while 3, 3, 3
        // give 3.
        m_current_type = first->type_index;
        for (CBarcodeBase* b : all)
            if (b->type_index != m_current_type) m_current_type = -1;
        // No single template fits different symbologies, so the size texts are emptied, the four
        // size controls greyed, and the fill ends before build_options.
        if (m_current_type == -1) {
            m_options_shown = 0;
            m_symbology->setCurrentIndex(-1);
            pagectl::set_text(m_density, std::string());
            pagectl::set_text(m_size, std::string());
            pagectl::set_text(m_height, std::string());
            m_ratio->setCurrentIndex(0);
            for (QWidget* w : {static_cast<QWidget*>(m_height), m_density, static_cast<QWidget*>(m_ratio), m_size})
                w->setEnabled(false);
            return;
        }
        const int type = m_current_type;
        build_options(option_template(type));
        const options::SymbologyOptions* symbology = options::symbology_options(type);
        if (!symbology) return;
        m_options_of_shown = symbology;
        fill_option_lists(*symbology);
        show_size_rule(*symbology, Fill::kSelection);
        if (symbology->hold.box) hold_rule_of(symbology->hold, all);
        PageArea area(*this);
        for (const options::Control& ctl : symbology->controls) {
            if (ctl.read_number) {
                bool same = true;
                // The stored numbers are compared, not their texts: 2.51 and 2.54 would both print
                // as "2.5", yet they differ and leave the text empty, which the write-back skips.
                for (CBarcodeBase* b : all) same = same && ctl.read_number(*b) == ctl.read_number(*first);
                pagectl::set_text(option(ctl.id), same ? format("%.1f", ctl.read_number(*first)) : std::string());
            } else if (ctl.read) {
                // Values agree when their keys do; a box of values that differ shows mixed.
                auto shown = [&](const CBarcodeBase& b) { return ctl.read_many ? ctl.read_many(b) : ctl.read(b); };
                // Without a key of its own a control is compared by the value it shows; with one,
                // values that look different can still count as equal.
                auto key = [&](const CBarcodeBase& b) { return ctl.key ? ctl.key(b) : shown(b); };
                bool same = true;
                for (CBarcodeBase* b : all) same = same && key(*b) == key(*first);
                // A list whose values differ gets no call and stays at the -1 set by
                // fill_option_lists. A box cannot stay blank, so it gets state 2. Both are skipped
                // on writing.
                if (same) area.show(ctl.id, shown(*first));
                else if (ctl.kind == options::Kind::kBox) area.show(ctl.id, 2);
            }
            if (ctl.fixed) area.enable(ctl.id, false);
        }
        if (symbology->rules) symbology->rules(area, Fill::kSelection, all);
    });
}

// ---- Defaults of a newly chosen symbology ------------------------------------------------------

void CBarcodeProperty::show_default_options(int index) {
    CGlobal::guard(0xA, [&] {
        // The row of the symbology list is used directly as the type index, the same equality
        // find_type_row rests on.
        const int type = index;
        build_options(option_template(type));
        const options::SymbologyOptions* symbology = options::symbology_options(type);
        if (!symbology) return;
        m_options_of_shown = symbology;
        fill_option_lists(*symbology);
        show_size_rule(*symbology, Fill::kNew);
        if (symbology->hold.box) pagectl::set_check(option_box(symbology->hold.box), 1);
        PageArea area(*this);
        for (const options::Control& c : symbology->controls) {
            // A negative default means the table has none for this control, which then stays as
            // built, a list without a choice.
            if (c.fresh >= 0) area.show(c.id, c.fresh);
            if (c.fresh_text) pagectl::set_text(option(c.id), c.fresh_text);
            if (c.fixed) area.enable(c.id, false);
        }
        // There is no barcode to read yet, so the rules get an empty span and must not take its
        // first element.
        if (symbology->rules) symbology->rules(area, Fill::kNew, {});
    });
}

// ---- Write-back ----------------------------------------------------------------------------------

void CBarcodeProperty::write_options_to_object(CBarcodeBase* b) {
    CGlobal::guard(0xB, [&] {
        if (!b) platform::throw_code(0xE4000021u);
        // The table comes from the barcode's own type while the values come from the page, so the
        // page should show that type's options when this is called.
        const options::SymbologyOptions* symbology = options::symbology_options(b->type_index);
        if (!symbology) return;
        if (const options::Hold& h = symbology->hold; h.box) {
            QAbstractButton* box = option_box(h.box);
            if (!box) platform::throw_code(0xE8000211u);
            const int state = pagectl::get_check(box);
            // Mixed leaves both the hold and the module width of this barcode alone.
            if (state != 2) {
                h.write(*b, state);
                // The module width follows from the bar height: with height_per_module 20, a 10 mm
                // bar gives 0.5 mm. The height is the barcode's stored one, not the page's text,
                // so it must be up to date before this point. Where the height text is kept, an
                // empty one means no common height and the width stays.
                if (!h.keeps_height_text || !pagectl::text_of(m_height).empty())
                    b->narrow_width_mm = b->bar_height_mm / h.height_per_module;
            }
        }
        for (const options::Control& c : symbology->controls) {
            QWidget* w = option(c.id);
            if (!w) continue;
            if (c.write_number) {
                const std::string text = pagectl::text_of(w);
                // An empty text stands for numbers that differ over the selection, so the barcode
                // keeps its own.
                if (!text.empty()) c.write_number(*b, pagectl::number_of(text));
            } else if (c.write) {
                const int value = PageArea(*this).value(c.id);
                // Each kind has its own mark for no common value: 2 for a box, a negative row for
                // a list. Row 0 of a list is a real choice and is written.
                if (c.kind == options::Kind::kBox ? value != 2 : value >= 0) c.write(*b, value);
            }
        }
        if (!symbology->write_rest) return;
        // Runs after the single controls, so it sees a barcode that already holds their values. A
        // failure is reported, but what was written before it stays written.
        const options::Failure failure = symbology->write_rest(PageArea(*this), *b);
        if (failure.failed)
            pagectl::show_message(failure.translated ? pagectl::tr(failure.text.c_str()) : failure.text, 0);
    });
}

} // namespace zelmark
