/*
 * Shows and writes the human-readable text settings of linear barcodes: side, alignment, offsets,
 * template and the option boxes that depend on the symbology. OnInitDialog fills the page through
 * show_one for a single barcode or show_several for a selection, where differing values appear as
 * an empty field or a third check state. m_records carries values between the click handlers,
 * show_several and write_common, above all while the fields are cleared because the text is
 * hidden. set_symbology rebuilds the option boxes when the barcode page changes type. On apply,
 * write_common stores the shared fields and write_options the boxes, and both leave a barcode's
 * value alone where the page shows none.
 */
#include "zelmark/properties/CReadableProperty.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/SymbologyOptions.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/widgets/CBitComboBox.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

// The controls of the position group, enabled and disabled together by set_position_group_enabled.
constexpr int kPositionControls[] = {1058, 1051, 1059, 1392, 1060, 1052, 1061, 1053};
// Boxes that share on_option_clicked. The split digits box is left out because its own handler
// also governs the contract digits box.
constexpr int kOptionIds[] = {IDC_READ_HIDE_CHECK,      IDC_READ_START_STOP,         IDC_READ_RM4SCC_HIDE_CHECK,
                              IDC_READ_AP4SCC_HIDE_ECC, IDC_READ_CODABAR_START_STOP, IDC_OPT_CONTRACT_DIGITS,
                              IDC_READ_I2OF5_HIDE_CHECK};
// Shown in the template field when the barcodes' templates differ. write_common compares against
// it so that this text is not stored as a template.
const char* const kDifferingTemplates = "<differing templates>";

} // namespace

CReadableProperty::CReadableProperty() : CPropertyPage(IDD_READABLE_PROPERTY) {}

namespace {

const options::ReadableOptions* readable_options(int type) {
    // A type without symbology options gives null, which callers take as having no option boxes.
    const options::SymbologyOptions* symbology = options::symbology_options(type);
    return symbology ? &symbology->readable : nullptr;
}

// The readable page's boxes as a symbology's rules see them.
class ReadableArea final : public options::OptionArea {
public:
    explicit ReadableArea(const CReadableProperty& page) : page_(page) {}
    int value(int id) const override {
        QAbstractButton* box = page_.option_box(id);
        // -1 tells a rule that the symbology has no such box, as distinct from an unticked 0.
        return box ? pagectl::get_check(box) : -1;
    }
    void show(int id, int value) override {
        if (QAbstractButton* box = page_.option_box(id)) pagectl::set_check(box, value);
    }
    void enable(int id, bool on) override {
        if (QAbstractButton* box = page_.option_box(id)) box->setEnabled(on);
    }
    std::string module_text() const override { return {}; }

private:
    const CReadableProperty& page_;
};

} // namespace

int CReadableProperty::options_template(int type) {
    const options::ReadableOptions* readable = readable_options(type);
    // -1 makes build_options stop without creating any box.
    return readable ? readable->template_id : -1;
}

bool CReadableProperty::is_two_dimensional(int type) { return symbology::is_two_dimensional(type); }

bool CReadableProperty::is_ean_upc(int type) { return symbology::is_ean_upc(type); }

QAbstractButton* CReadableProperty::option_box(int id) const {
    // Searches the controls created from the option template, not the fixed ones of the page. An
    // entry may have become null, hence the test before its id is read.
    for (const auto& w : created().controls())
        if (w && res::control_id(w) == id) return qobject_cast<QAbstractButton*>(w.data());
    return nullptr;
}

CBarcodeBase* CReadableProperty::replacement() const {
    auto* sheet = host();
    // Null when the page is in no object sheet or the barcode slot is empty, so callers fall back
    // to the selected barcode.
    auto* barcode = sheet ? sheet->slot_page<CBarcodeProperty>(kBarcode) : nullptr;
    return barcode ? barcode->replacement() : nullptr;
}

void CReadableProperty::DoDataExchange() {
    m_template_box = res::control<QAbstractButton>(this, IDC_TEMPLATE_BOX);
    m_none = res::control<QAbstractButton>(this, IDC_NONE);
    m_completely = res::control<QAbstractButton>(this, IDC_COMPLETELY);
    m_alignment = pagectl::replace_control<CBitComboBox>(this, IDC_ALIGNMENT);
    m_side = pagectl::replace_control<CBitComboBox>(this, IDC_SIDE);
    m_h_offset = pagectl::replace_control<CLineNumberEdit>(this, IDC_H_OFFSET);
    m_v_offset = pagectl::replace_control<CLineNumberEdit>(this, IDC_V_OFFSET);
    m_template = res::control<QLineEdit>(this, IDC_TEMPLATE);
    // The handlers hang on clicked, which Qt does not emit for setChecked. Filling the page
    // therefore does not run them, and show_one and show_several call on_none_clicked themselves.
    QObject::connect(m_completely, &QAbstractButton::clicked, this, [this] { on_completely_clicked(); });
    QObject::connect(m_none, &QAbstractButton::clicked, this, [this] { on_none_clicked(); });
    QObject::connect(m_template_box, &QAbstractButton::clicked, this, [this] { on_template_clicked(); });
}

bool CReadableProperty::OnInitDialog() {
    pagectl::colour_group_captions(this, {1049, 1050, 1054});
    zelfeed::CLanguage::TranslateDialog(this, IDD_READABLE_PROPERTY);
    for (const char* t : {"Bar above", "Bar below"}) m_side->addItem(pagectl::qtr(t));
    for (const char* t : {"Left", "Right", "Center"}) m_alignment->addItem(pagectl::qtr(t));
    // From here on set_symbology rebuilds the option boxes at once; while the value is -1 it just
    // stores the type, and apply writes nothing.
    m_initialised = 0;
    // A combo box selects its first entry when it is added, so both are cleared in case no common
    // value gets shown below.
    m_side->setCurrentIndex(-1);
    m_alignment->setCurrentIndex(-1);
    // The symbology the barcode page shows, when the sheet has not told it yet.
    if (auto* sheet = host(); sheet && m_symbology == -1)
        if (auto* barcode = sheet->slot_page<CBarcodeProperty>(kBarcode)) {
            int type = -1;
            barcode->get_symbology(&type);
            // A two-dimensional type is not taken over: m_symbology stays -1, which show_several
            // treats as a selection without one common symbology.
            if (!is_two_dimensional(type)) m_symbology = type;
        }
    m_selected_count = m_controller ? int(m_controller->selection.size()) : 0;
    CGlobal::guard(0x13D, [&] {
        // Mode 0 edits the default object in m_target; otherwise the size of the selection decides
        // between the single and the comparing display. An object that is not a barcode ends the
        // filling with an error code.
        if (m_apply_mode == 0) {
            auto* b = dynamic_cast<CBarcodeBase*>(m_target);
            if (!b) platform::throw_code(0xE40002B0u);
            show_one(b);
        } else if (m_selected_count == 1) {
            set_position_group_enabled(true);
            auto* b = dynamic_cast<CBarcodeBase*>(m_controller->selection.front());
            if (!b) platform::throw_code(0xE40002B0u);
            show_one(b);
        } else if (m_selected_count > 1) {
            show_several();
        }
    });
    return true;
}

void CReadableProperty::OnDestroyWindow() {
    m_initialised = -1;
    PostNcDestroy();
}

void CReadableProperty::set_position_group_enabled(bool on) {
    for (int id : kPositionControls)
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
}

void CReadableProperty::disable_alignment_controls() {
    for (int id : {int(IDC_ALIGN_LABEL), int(IDC_H_LABEL)})
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
    m_alignment->setEnabled(false);
    // Index -1 and an empty offset are what write_common skips, so the barcodes keep their stored
    // alignment and horizontal offset.
    m_alignment->setCurrentIndex(-1);
    m_h_offset->setEnabled(false);
    pagectl::set_text(m_h_offset, std::string());
}

void CReadableProperty::build_options(int type) {
    // Done before the template is looked up, so it also runs for a type that has no option
    // template.
    PostNcDestroy();
    const int t = options_template(type);
    if (t < 0) return;
    create_controls_from_template(unsigned(t), IDC_OPTIONS, &zelmark_resources());
    // The template is parsed a second time for its item styles: an item with this style bit starts
    // out disabled.
    if (auto bytes = zelmark_resources().find(res::RT_DIALOG, res::ResId(unsigned(t))))
        if (auto tpl = res::DialogTemplate::parse(*bytes))
            for (const res::DialogItem& item : tpl->items)
                if (item.style & 0x08000000u)
                    if (QAbstractButton* b = option_box(item.id)) b->setEnabled(false);
    // The boxes are new after each build, so they have to be connected each time. option_box
    // returns null for the ids this symbology does not have.
    for (int id : kOptionIds)
        if (QAbstractButton* b = option_box(id))
            QObject::connect(b, &QAbstractButton::clicked, this, [this, id] { on_option_clicked(id); });
    if (QAbstractButton* split = option_box(IDC_OPT_SPLIT_DIGITS))
        QObject::connect(split, &QAbstractButton::clicked, this, [this] { on_split_digits_clicked(); });
}

void CReadableProperty::show_one(CBarcodeBase* b) {
    // The list runs opposite to the stored value: position 0 is entry 1 (Bar below), and any other
    // value is entry 0 (Bar above). write_common turns it back.
    m_side->setCurrentIndex(b->readable_position == 0 ? 1 : 0);
    // Entries 0 to 2 match the stored alignment; a value outside that range is shown as Center.
    m_alignment->setCurrentIndex(b->readable_align >= 0 && b->readable_align <= 2 ? b->readable_align : 2);
    pagectl::set_text(m_v_offset, format("%.1f", b->readable_v_offset_mm));
    pagectl::set_text(m_h_offset, format("%.1f", b->readable_h_offset_mm));
    // Kept so that apply_symbology_defaults can put the offset back after a symbology without
    // alignment has emptied the field.
    m_shown_h_offset = b->readable_h_offset_mm;
    if (b->readable_hidden == 0) {
        m_completely->setChecked(true);
    } else {
        m_none->setChecked(true);
        // Has to follow the filling of the side, alignment and offsets, since it saves them in
        // m_records before it clears them.
        on_none_clicked();
    }
    if (b->template_on == 1) {
        m_template_ticked = 1;
        m_template->setEnabled(true);
        pagectl::set_text(m_template, b->readable_template);
        pagectl::set_check(m_template_box, 1);
    } else {
        m_template_ticked = 0;
        pagectl::set_text(m_template, std::string());
        m_template->setEnabled(false);
    }
    CGlobal::guard(0x13E, [&] {
        // The boxes follow the symbology told by the barcode page, not the type_index of b.
        const int type = m_symbology;
        build_options(type);
        const options::ReadableOptions* readable = readable_options(type);
        if (!readable) return;
        // Some symbologies read their boxes from the barcode page's replacement when there is one.
        CBarcodeBase* source = readable->one_from_new && replacement() ? replacement() : b;
        if (readable->no_alignment) disable_alignment_controls();
        ReadableArea area(*this);
        for (const options::ReadableControl& c : readable->controls) {
            QAbstractButton* box = option_box(c.id);
            if (!box) platform::throw_code(0xE80004B5u);
            show_fixed(c);
            if (c.read) pagectl::set_check(box, c.read(*source) ? 1 : 0);
        }
        // Run last, because the rules may read the check states set in the loop.
        if (readable->rules) readable->rules(area);
    });
}

// What a box shows whatever the barcodes: always ticked, disabled, hidden.
void CReadableProperty::show_fixed(const options::ReadableControl& c) {
    QAbstractButton* box = option_box(c.id);
    if (!box) return;
    if (c.ticked) pagectl::set_check(box, 1);
    if (c.fixed) box->setEnabled(false);
    if (c.hidden) box->hide();
}

void CReadableProperty::show_several() {
    // Without a common symbology only the linear barcodes are compared, and any_ean notes whether
    // one of them is EAN or UPC.
    std::vector<CBarcodeBase*> compared;
    bool any_ean = false;
    for (CDrawBase* o : m_controller->selection) {
        auto* b = dynamic_cast<CBarcodeBase*>(o);
        if (!b || is_two_dimensional(b->type_index)) continue;
        if (is_ean_upc(b->type_index)) any_ean = true;
        compared.push_back(b);
    }
    // With a known symbology every barcode of the selection takes part, whatever its current type.
    if (m_symbology != -1) {
        compared.clear();
        for (CDrawBase* o : m_controller->selection)
            if (auto* b = dynamic_cast<CBarcodeBase*>(o)) compared.push_back(b);
    }
    // Nothing to compare: the lists stay without a choice.
    if (compared.empty()) return;
    CBarcodeBase* first = compared.front();
    auto same_int = [&](auto value) {
        for (CBarcodeBase* b : compared)
            if (value(b) != value(first)) return false;
        return true;
    };
    auto same_offset = [&](auto value) {
        const float f = static_cast<float>(value(first));
        for (CBarcodeBase* b : compared) {
            // Exact comparison for mixed symbologies, a tolerance of 0.0001 for a known one: 2.0
            // and 2.00005 then count as the same offset, while in a mixed selection they differ.
            if (m_symbology == -1 ? value(b) != value(first) : std::fabs(value(b) - double(f)) > 0.0001) return false;
        }
        return true;
    };
    auto& pos = m_records[kPosition];
    auto& align = m_records[kAlignment];
    auto& vis = m_records[kVisibility];
    auto& h = m_records[kHOffset];
    auto& v = m_records[kVOffset];
    auto& tpl = m_records[kTemplate];
    pos.int_value = first->readable_position,
    pos.all_same = same_int([](CBarcodeBase* b) { return b->readable_position; });
    align.int_value = first->readable_align,
    align.all_same = same_int([](CBarcodeBase* b) { return b->readable_align; });
    // Here int_value is the stored hidden flag, so 0 means visible. After a click it means the
    // opposite: on_none_clicked sets 0 and on_completely_clicked sets 1. hide_choice tells
    // write_common that None was chosen.
    vis.int_value = first->readable_hidden, vis.all_same = same_int([](CBarcodeBase* b) { return b->readable_hidden; });
    h.first_offset = float(first->readable_h_offset_mm);
    h.all_same = same_offset([](CBarcodeBase* b) { return b->readable_h_offset_mm; });
    v.first_offset = float(first->readable_v_offset_mm);
    v.all_same = same_offset([](CBarcodeBase* b) { return b->readable_v_offset_mm; });
    // Counts the barcodes with a template in use. Of three barcodes, none gives state 0, all three
    // give 1, and two give the mixed state 2. The saved text survives only if every user has the
    // same template as the first barcode.
    int users = 0;
    tpl.saved_text = first->readable_template;
    for (CBarcodeBase* b : compared) {
        if (b->template_on != 1) continue;
        ++users;
        if (b->readable_template != first->readable_template) tpl.saved_text.clear();
    }
    tpl.int_value = users == 0 ? 0 : users == int(compared.size()) ? 1 : 2;
    if (tpl.int_value == 2) tpl.saved_text.clear();

    m_side->setCurrentIndex(pos.all_same ? (pos.int_value == 1 ? 0 : 1) : -1);
    pagectl::select_entry(m_alignment, align.all_same ? align.int_value : -1);
    // Offsets that differ leave their field empty, and write_common then keeps each barcode's own
    // value.
    if (v.all_same) pagectl::set_text(m_v_offset, format("%.1f", first->readable_v_offset_mm));
    if (h.all_same) {
        pagectl::set_text(m_h_offset, format("%.1f", first->readable_h_offset_mm));
        m_shown_h_offset = first->readable_h_offset_mm;
    }
    if (tpl.int_value == 0) {
        pagectl::set_check(m_template_box, 0);
        m_template->setEnabled(false);
        // What on_template_clicked puts in the field if the user ticks the box.
        tpl.saved_text = "(?->?-]?-]?]-?000111222333";
    } else if (tpl.int_value == 1) {
        m_template->setEnabled(true);
        pagectl::set_check(m_template_box, 1);
        pagectl::set_text(m_template, tpl.saved_text.empty() ? std::string(kDifferingTemplates) : tpl.saved_text);
    } else {
        m_template->setEnabled(false);
        pagectl::set_check(m_template_box, 2);
    }
    if (vis.all_same && vis.int_value == 0) {
        m_completely->setChecked(true);
    } else if (vis.all_same && vis.int_value == 1) {
        m_none->setChecked(true);
        // Saves what the fields show, including the empty ones for differing values, so it has to
        // come after they are filled.
        on_none_clicked();
    }
    CGlobal::guard(0x13C, [&] {
        if (m_symbology == -1) {
            // Options of different symbologies cannot share one set of boxes, so none is built and
            // apply skips write_options.
            m_options_apply = 0;
            if (any_ean) disable_alignment_controls();
            return;
        }
        const int type = m_symbology;
        build_options(type);
        const options::ReadableOptions* readable = readable_options(type);
        if (!readable) return;
        // The values compared against come from the replacement if the symbology asks for that,
        // otherwise from the first barcode.
        CBarcodeBase* reference = readable->several_from_new && replacement() ? replacement() : first;
        if (readable->no_alignment) disable_alignment_controls();
        ReadableArea area(*this);
        for (const options::ReadableControl& c : readable->controls) {
            QAbstractButton* box = option_box(c.id);
            if (!box) platform::throw_code(0xE8000479u);
            show_fixed(c);
            if (!c.read) continue;
            bool same = true;
            for (CDrawBase* o : m_controller->selection)
                if (auto* b = dynamic_cast<CBarcodeBase*>(o); b && c.read(*b) != c.read(*reference)) same = false;
            // A box whose value differs anywhere in the selection gets state 2, which
            // write_options does not write.
            pagectl::set_check(box, same ? (c.read(*reference) ? 1 : 0) : 2);
        }
        if (readable->rules) readable->rules(area);
    });
}

void CReadableProperty::set_symbology(int type) {
    const int old = m_symbology;
    m_symbology = type;
    // The type is stored even without a window, so OnInitDialog finds it later. Being told the
    // same type again changes nothing, which keeps the boxes the user has already set.
    if (type == old || m_initialised != 0) return;
    CGlobal::guard(0x145, [&] {
        build_options(type);
        apply_symbology_defaults(type);
    });
}

void CReadableProperty::apply_symbology_defaults(int type) {
    // While None is chosen the position group stays disabled; on_completely_clicked enables it
    // again.
    if (!m_none->isChecked()) {
        m_alignment->setEnabled(true);
        m_h_offset->setEnabled(true);
        for (int id : {int(IDC_ALIGN_LABEL), int(IDC_H_LABEL)})
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(true);
    }
    m_alignment->setCurrentIndex(2);
    pagectl::set_text(m_h_offset, format("%0.1f", m_shown_h_offset));
    const options::ReadableOptions* readable = readable_options(type);
    if (!readable) return;
    for (const options::ReadableControl& c : readable->controls) {
        // Boxes marked fresh start ticked for a newly chosen symbology, since the selected
        // barcodes hold no choice of the user for it.
        if (c.fresh)
            if (QAbstractButton* b = option_box(c.id)) pagectl::set_check(b, 1);
        show_fixed(c);
    }
    // Has to come last, because the lines above enable the alignment and fill in its offset again.
    if (readable->no_alignment) disable_alignment_controls();
}

void CReadableProperty::on_none_clicked() {
    auto& vis = m_records[kVisibility];
    vis.hide_choice = 1;
    vis.int_value = 0;
    // Stored as the barcode's own position value, not the list index: entry 0 becomes 1, entry 1
    // becomes 0, and no choice becomes -1. The fields are emptied only after all four values are
    // saved.
    m_records[kPosition].int_value = m_side->currentIndex() == 0 ? 1 : m_side->currentIndex() == 1 ? 0 : -1;
    m_records[kAlignment].int_value = m_alignment->currentIndex();
    m_records[kHOffset].saved_text = pagectl::text_of(m_h_offset);
    m_records[kVOffset].saved_text = pagectl::text_of(m_v_offset);
    m_side->setCurrentIndex(-1);
    m_alignment->setCurrentIndex(-1);
    pagectl::set_text(m_h_offset, std::string());
    pagectl::set_text(m_v_offset, std::string());
    set_position_group_enabled(false);
}

void CReadableProperty::on_completely_clicked() {
    auto& vis = m_records[kVisibility];
    // With hide_choice back at 0, write_common reads the fields again instead of the records.
    vis.hide_choice = 0;
    vis.int_value = 1;
    // A saved -1 matches neither case, so a side that differed between the barcodes stays without
    // a choice.
    const int side = m_records[kPosition].int_value;
    if (side == 0) m_side->setCurrentIndex(1);
    else if (side == 1) m_side->setCurrentIndex(0);
    if (m_records[kAlignment].int_value != -1) pagectl::select_entry(m_alignment, m_records[kAlignment].int_value);
    pagectl::set_text(m_h_offset, m_records[kHOffset].saved_text);
    pagectl::set_text(m_v_offset, m_records[kVOffset].saved_text);
    // With no common symbology, one EAN or UPC barcode in the selection is enough to keep the
    // alignment disabled.
    bool ean = false;
    if (m_symbology != -1) {
        ean = is_ean_upc(m_symbology);
    } else if (m_controller) {
        for (CDrawBase* o : m_controller->selection)
            if (auto* b = dynamic_cast<CBarcodeBase*>(o); b && is_ean_upc(b->type_index)) ean = true;
    }
    // The whole group is enabled first and the alignment part disabled after it; the other way
    // round the alignment would end up enabled.
    set_position_group_enabled(true);
    if (ean) disable_alignment_controls();
}

void CReadableProperty::on_template_clicked() {
    pagectl::make_two_state(m_template_box);
    m_template_ticked = pagectl::get_check(m_template_box);
    auto& tpl = m_records[kTemplate];
    if (!m_template_ticked) {
        // Remembered so that ticking the box again brings the text back. The click is recorded
        // twice: write_common reads m_template_ticked for one barcode and int_value for several.
        tpl.saved_text = pagectl::text_of(m_template);
        tpl.int_value = 0;
        pagectl::set_text(m_template, std::string());
        m_template->setEnabled(false);
    } else {
        tpl.int_value = 1;
        m_template->setEnabled(true);
        pagectl::set_text(m_template, std::string());
        pagectl::set_check(m_template_box, 1);
        if (!tpl.saved_text.empty()) pagectl::set_text(m_template, tpl.saved_text);
    }
}

void CReadableProperty::on_option_clicked(int id) {
    if (QAbstractButton* b = option_box(id)) pagectl::make_two_state(b);
}

void CReadableProperty::on_split_digits_clicked() {
    QAbstractButton* split = option_box(IDC_OPT_SPLIT_DIGITS);
    QAbstractButton* contract = option_box(IDC_OPT_CONTRACT_DIGITS);
    if (!split || !contract) return;
    pagectl::make_two_state(split);
    if (pagectl::get_check(split) == 1) {
        contract->setEnabled(true);
    } else {
        contract->setEnabled(false);
        // Contract digits depends on split digits, so it is cleared along with it and not left
        // ticked while disabled.
        pagectl::set_check(contract, 0);
    }
}

// ---- OK -------------------------------------------------------------------------------------------

void CReadableProperty::write_common(CBarcodeBase& b, int n) {
    // n is the size of the selection, or 0 for the default object. Values below 2 use the rules
    // for one barcode.
    const auto& vis = m_records[kVisibility];
    // After a click on None int_value is 0, so readable_hidden becomes 1.
    if (vis.hide_choice) b.readable_hidden = vis.int_value == 0 ? 1 : 0;
    const bool none_in_force = vis.hide_choice == 1 && vis.int_value == 0;
    auto write_template = [&] {
        const std::string text = pagectl::text_of(m_template);
        if (n < 2) {
            if (m_template_ticked == 0) {
                b.template_on = 0;
            } else {
                b.template_on = 1;
                // An emptied field still switches the template on but leaves the stored text as it
                // was.
                if (!text.empty()) b.readable_template = text;
            }
            return;
        }
        // The mixed state 2 matches neither branch, so each barcode keeps its own template
        // setting.
        const int state = m_records[kTemplate].int_value;
        if (state == 0) {
            b.template_on = 0;
        } else if (state == 1) {
            b.template_on = 1;
            if (!text.empty() && text != kDifferingTemplates) b.readable_template = text;
        }
    };
    // With None chosen the fields are blank, so for several barcodes the position values come from
    // the records saved before the clearing. A single barcode goes on to the code below, where the
    // blank fields leave its stored values unchanged.
    if (none_in_force && n > 1) {
        if (m_completely->isChecked()) b.readable_hidden = 0;
        else if (m_none->isChecked()) b.readable_hidden = 1;
        const int side = m_records[kPosition].int_value;
        if (side == 1 || side == 0) b.readable_position = side;
        if (m_records[kAlignment].int_value != -1) b.readable_align = m_records[kAlignment].int_value;
        // An offset that was not common was remembered as an empty text: it stays as it is.
        const std::string vt = m_records[kVOffset].saved_text, ht = m_records[kHOffset].saved_text;
        if (!vt.empty()) b.readable_v_offset_mm = pagectl::number_of(vt);
        if (!ht.empty()) b.readable_h_offset_mm = pagectl::number_of(ht);
        write_template();
        return;
    }
    if (m_completely->isChecked()) b.readable_hidden = 0;
    else if (m_none->isChecked()) b.readable_hidden = 1;
    // The reverse of the mapping in show_one: Bar above is stored as 1 and Bar below as 0. No
    // choice writes nothing.
    if (m_side->currentIndex() == 0) b.readable_position = 1;
    else if (m_side->currentIndex() == 1) b.readable_position = 0;
    if (m_alignment->currentIndex() >= 0) b.readable_align = m_alignment->currentIndex();
    const std::string vt = pagectl::text_of(m_v_offset), ht = pagectl::text_of(m_h_offset);
    if (!vt.empty()) b.readable_v_offset_mm = pagectl::number_of(vt);
    if (!ht.empty()) b.readable_h_offset_mm = pagectl::number_of(ht);
    write_template();
}

void CReadableProperty::write_options(CBarcodeBase& b) {
    CGlobal::guard(0x140, [&] {
        auto box = [&](int id) {
            QAbstractButton* c = option_box(id);
            if (!c) platform::throw_code(0xE8000500u);
            return c;
        };
        // Goes by the barcode's own type, while the boxes on the page were built for m_symbology.
        // A box with a writer that is not on the page raises the error and ends the writing for
        // this barcode.
        const options::ReadableOptions* readable = readable_options(b.type_index);
        if (!readable) return;
        for (const options::ReadableControl& c : readable->controls) {
            if (!c.write) continue;
            const int state = pagectl::get_check(box(c.id));
            if (state != 2) c.write(b, state);
        }
        // Comes after the single boxes, for settings that depend on the area as a whole.
        if (readable->write_rest) readable->write_rest(ReadableArea(*this), b);
    });
}

int CReadableProperty::apply(CCommand*) {
    if (m_initialised == -1 || !has_window()) return 1;
    return CGlobal::guard(0x34F,
                          [&] {
                              if (m_apply_mode == 0) {
                                  auto* b = dynamic_cast<CBarcodeBase*>(m_target);
                                  if (!b) platform::throw_code(0xE40002F5u);
                                  CGlobal::guard(0x13F, [&] { write_common(*b, 0); });
                                  write_options(*b);
                                  return;
                              }
                              if (!m_controller) return;
                              // Counts two-dimensional barcodes too, although the loop skips them,
                              // just as OnInitDialog does when it picks show_several. One linear
                              // and one two-dimensional barcode therefore count as 2 and are
                              // written by the rules for several.
                              const int count = int(m_controller->selection.size());
                              for (CDrawBase* o : m_controller->selection) {
                                  auto* b = dynamic_cast<CBarcodeBase*>(o);
                                  if (!b) platform::throw_code(0xE40002F6u);
                                  if (is_two_dimensional(b->type_index)) continue;
                                  CGlobal::guard(0x13F, [&] { write_common(*b, count); });
                                  if (m_options_apply == 1) write_options(*b);
                              }
                          })
               ? 0
               : 1;
}

} // namespace zelmark
