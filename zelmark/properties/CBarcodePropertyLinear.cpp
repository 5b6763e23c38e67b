// The option area of the barcode page for the linear and postal symbologies: the lists of each
// template, the fill from one barcode or a selection, the defaults of a newly chosen symbology and
// the write-back on OK.
#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

using properties_detail::as;

// Appends the entries in the order given; the fills and the write-back work with row numbers, so
// this order fixes what a row stands for. With translated set, an entry goes through pagectl::qtr,
// otherwise it is shown literally as UTF-8.
void add(QComboBox* list, std::initializer_list<const char*> entries, bool translated) {
    // A template without this control passes null, which is skipped here; the fills that need the
    // control throw later through their own lookup.
    if (!list) return;
    for (const char* e : entries) list->addItem(translated ? pagectl::qtr(e) : QString::fromUtf8(e));
}

// "k ×": the multiplication sign after the count of modules.
QString count_entry(int k) { return QString::number(k) + QStringLiteral(" ×"); }

// The count of narrow modules a bearer size in drawing units stands for: the smallest count whose
// size, truncated as the write-back stores it, reaches the stored size.
int module_count(int stored, double units) {
    // A missing narrow width or an empty size counts as zero modules, which also keeps the
    // division below away from zero.
    if (units <= 0 || stored <= 0) return 0;
    // Rounding up undoes the truncation of the write-back: two modules of 3.3 units are stored as
    // 6, 6 / 3.3 is about 1.82, and that gives 2 again. The small subtraction stops floating-point
    // noise from lifting an exact quotient such as 2.0 to 3. The count comes back exactly as long
    // as a module is at least one unit wide.
    return static_cast<int>(std::ceil(stored / units - 1e-9));
}

} // namespace

// Fills the lists of the template that build_options has just created, so it must run after it and
// before values are selected. Row numbers are stored in or compared with barcode fields by the
// fills and by write_options_to_object, so inserting or reordering an entry changes the meaning of
// stored values.
void CBarcodeProperty::fill_linear_lists(int type) {
    switch (option_template(type)) {
    case IDD_OPTIONS_AP4SCC:
        // The row is stored unchanged as the barcode's format, so the first entry is format 0 and
        // the last is format 3.
        add(option_list(IDC_OPT_FORMAT_CODE),
            {"Standard user barcode", "Standard user barcode 2", "Standard user barcode 3", "Reply paid Bar Code"},
            true);
        break;
    case IDD_OPTIONS_CODABAR:
        // Rows 0 to 3 map to the characters a to d by adding the row to 'a' on the write-back, so
        // the letters must stay consecutive and in this order.
        add(option_list(IDC_OPT_CODABAR_START), {"a", "b", "c", "d"}, false);
        add(option_list(IDC_OPT_CODABAR_STOP), {"a", "b", "c", "d"}, false);
        break;
    case IDD_OPTIONS_CODE39:
        // Start and stop use the same two rows: row 0 is the asterisk, row 1 is no character. The
        // asterisk is added untranslated and None translated, hence two calls for one list.
        for (int id : {IDC_OPT_CODE39_START, IDC_OPT_CODE39_STOP}) {
            add(option_list(id), {"*"}, false);
            add(option_list(id), {"None"}, true);
        }
        add(option_list(IDC_OPT_CODE39_CHECK_TYPE), {"MOD 43"}, false);
        break;
    case IDD_OPTIONS_CODE128:
        // The row is the code_set_mode of the barcode: A, B and C are 0 to 2, Auto is 3 and Auto A
        // is 4. The three calls differ only in whether the text is translated, but their order
        // matters because show_default_options selects row 3 by number.
        add(option_list(IDC_OPT_CODE_SET), {"A", "B", "C"}, false);
        add(option_list(IDC_OPT_CODE_SET), {"Auto"}, true);
        add(option_list(IDC_OPT_CODE_SET), {"Auto A"}, false);
        break;
    case IDD_OPTIONS_EAN_UPCA:
        // The row is the addon_kind of the barcode, where 0 means no add-on. The fill from one
        // barcode also recognises the first row by its translated text, so that row must stay the
        // translated "None".
        add(option_list(IDC_OPT_ADDON_LENGTH), {"None", "2-digit", "5-digit"}, true);
        add(option_list(IDC_OPT_ADDON_PATTERN), {"Pattern 1", "Pattern 2", "Pattern 3", "Pattern 4", "Pattern 5"},
            true);
        break;
    case IDD_OPTIONS_UPCE:
        add(option_list(IDC_OPT_UPCE_NUMBER_SYSTEM), {"0", "1"}, false);
        add(option_list(IDC_OPT_UPCE_FORMAT), {"6-digit UCC-12(UPC-E)", "11-digit UUC-12(UPC-E)"}, true);
        add(option_list(IDC_OPT_UPCE_ADDON_LENGTH), {"None", "2-digit", "5-digit"}, true);
        add(option_list(IDC_OPT_UPCE_ADDON_PATTERN), {"Pattern 1", "Pattern 2", "Pattern 3", "Pattern 4", "Pattern 5"},
            true);
        break;
    case IDD_OPTIONS_I2OF5:
        add(option_list(IDC_OPT_BEARER_TYPE), {"None", "Top/Bottom", "Rectangle"}, true);
        // The margin list starts with None, so its row equals the number of modules. The width
        // list has no such entry and starts at one module, which puts its rows one lower: three
        // modules are row 3 of the margin list but row 2 of the width list.
        add(option_list(IDC_OPT_BEARER_MARGIN), {"None"}, true);
        for (int k = 1; k <= 15; ++k) {
            if (QComboBox* l = option_list(IDC_OPT_BEARER_MARGIN)) l->addItem(count_entry(k));
            if (QComboBox* l = option_list(IDC_OPT_BEARER_WIDTH)) l->addItem(count_entry(k));
        }
        break;
    case IDD_OPTIONS_MSI: add(option_list(IDC_OPT_MSI_CHECK_TYPE), {"MOUDLE 10", "MOUDLE 11"}, false); break;
    case IDD_OPTIONS_TELEPEN:
        add(option_list(IDC_OPT_TELEPEN_TYPE), {"Alphanumeric", "Digital"}, true);
        // Row 0 is the start mark and row 1 is no character, as with the stop list below; the
        // write-back changes the character only for these two rows.
        add(option_list(IDC_OPT_TELEPEN_START), {"_"}, false);
        add(option_list(IDC_OPT_TELEPEN_START), {"None"}, true);
        add(option_list(IDC_OPT_TELEPEN_STOP), {"z"}, false);
        add(option_list(IDC_OPT_TELEPEN_STOP), {"None"}, true);
        break;
    default: break;
    }
    // Qt selects the first item added to an empty combo box by itself. Resetting the lists to -1
    // keeps that from looking like a real value: a list that the fill does not set afterwards
    // stays without a choice, and for many options the write-back takes that as "leave the
    // barcode's value alone".
    for (const auto& w : created().controls())
        if (auto* c = qobject_cast<QComboBox*>(w.data())) c->setCurrentIndex(-1);
}

// ---- Size group rules ---------------------------------------------------------------------------

void CBarcodeProperty::size_group_off(int) {
    // Empties and disables module size, density and ratio together with their spins and labels,
    // for the symbologies whose module width the write-back derives from the bar height. The
    // height box is not touched here; the callers settle it through the hold option. The argument
    // is not used.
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

// Locks the ratio for symbologies where it cannot be chosen. With entry_zero the list also moves
// to its first row; without it the current row stays visible but disabled.
void CBarcodeProperty::no_ratio(bool entry_zero) {
    if (entry_zero) m_ratio->setCurrentIndex(0);
    m_ratio->setEnabled(false);
    if (QWidget* w = res::find_control(this, IDC_RATIO_LABEL)) w->setEnabled(false);
}

// Ties the bar height to the hold option. A non-zero hold ticks the box, disables the height and
// its label, and shows the prescribed height; zero unticks the box and makes the height editable
// while its text stays as it was. A held postal barcode thus shows 5.1 or 3.2, whatever the box
// held before.
void CBarcodeProperty::hold_rule(int id, int hold, const char* held_height) {
    QAbstractButton* box = option_box(id);
    // The hold box is required, while the height label may be absent and is then skipped.
    if (!box) platform::throw_code(0xE800019Au);
    QWidget* label = res::find_control(this, IDC_HEIGHT_LABEL);
    pagectl::set_check(box, hold ? 1 : 0);
    m_height->setEnabled(hold == 0);
    if (label) label->setEnabled(hold == 0);
    if (hold) pagectl::set_text(m_height, held_height);
}

// The bearer controls of Interleaved 2 of 5 from the values of the barcode filled last.
void CBarcodeProperty::show_bearers(int check, bool check_same, int style, bool style_same, int gap, bool gap_same,
                                    int width, bool width_same, double units) {
    // All four controls are looked up before anything is changed, so a template lacking one of
    // them throws without leaving the group half filled.
    QAbstractButton* box = option_box(IDC_OPT_CHECK_DIGIT);
    QComboBox* type = option_list(IDC_OPT_BEARER_TYPE);
    QComboBox* gap_list = option_list(IDC_OPT_BEARER_MARGIN);
    QComboBox* width_list = option_list(IDC_OPT_BEARER_WIDTH);
    if (!box || !type || !gap_list || !width_list) platform::throw_code(0xE80001A0u);
    // The third state, 2, stands for barcodes that differ. The write-back skips that state, so
    // each barcode then keeps its own check digit setting.
    pagectl::set_check(box, check_same ? (check == 1 ? 1 : 0) : 2);
    // With differing styles there is no common answer to whether margin and width apply, so the
    // type shows no choice and the two other lists stay as fill_linear_lists left them, without a
    // selection.
    if (!style_same) {
        type->setCurrentIndex(-1);
        return;
    }
    pagectl::select_entry(type, style);
    // The list is read back after the selection, so the branch follows the row really shown. Rows
    // above 0 draw bearer bars; row 0 is None, where margin and width have no meaning.
    if (type->currentIndex() > 0) {
        // Entry k of the gap list is k modules, entry k of the thickness list k + 1 modules.
        pagectl::select_entry(gap_list, gap_same ? (gap != 0 ? module_count(gap, units) : 0) : -1);
        // The width rows start at one module, hence the minus one. A stored width of 6 units at
        // 3.3 units per module is two modules and selects row 1; a width of 0 gives -1, which is
        // no row.
        pagectl::select_entry(width_list, width_same ? module_count(width, units) - 1 : -1);
    } else if (type->currentIndex() == 0) {
        if (gap_same) gap_list->setEnabled(false);
        else gap_list->setCurrentIndex(-1);
        if (width_same) width_list->setEnabled(false);
        else width_list->setCurrentIndex(-1);
    }
}

// ---- Fill from one barcode ------------------------------------------------------------------------

void CBarcodeProperty::fill_options_from_object(CBarcodeBase* b) {
    // Shows the options of one barcode. The order is fixed: build_options creates the controls,
    // the list fill adds their entries, and then the values are selected and the size group is
    // limited as the symbology demands. A return in the lambda ends only the lambda, but since
    // that is the whole body, it ends the fill too.
    CGlobal::guard(0x8, [&] {
        if (!b) platform::throw_code(0xE400004Cu);
        const int type = b->type_index;
        build_options(option_template(type));
        // Two-dimensional symbologies have their own list fill and value fill, so none of the
        // linear cases below sees them.
        if (is_two_dimensional(type)) {
            fill_2d_lists(type);
            fill_2d_from_object(b);
            return;
        }
        fill_linear_lists(type);
        // The list and box lookups throw when a control is missing, because the values below
        // cannot be shown without it. The label lookup may return null, and its callers test for
        // that.
        auto list = [&](int id) {
            QComboBox* l = option_list(id);
            if (!l) platform::throw_code(0xE800019Bu);
            return l;
        };
        auto box = [&](int id) {
            QAbstractButton* c = option_box(id);
            if (!c) platform::throw_code(0xE800019Cu);
            return c;
        };
        auto label = [&](int id) { return option(id); };
        switch (type) {
        case symbology::kAP4SCC: {
            // The cast to the concrete class carries an error code of its own for this case, which
            // tells a failure here apart from one in another symbology.
            auto* o = as<CBarcode_AP4SCC>(b, 0xE400004Du);
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_AP4SCC_CORRECT), 1);
            box(IDC_OPT_AP4SCC_CORRECT)->setEnabled(false);
            hold_rule(IDC_OPT_AP4SCC_HOLD_SPEC, o->corner_lock, "5.1");
            // The format is kept apart from the list, so remembered_choice still gives the value
            // read from the barcode after the user has picked another row.
            m_remembered_choice = o->format;
            pagectl::select_entry(list(IDC_OPT_FORMAT_CODE), o->format);
            break;
        }
        case symbology::kCodabar: {
            auto* o = as<CBarcode_Codabar>(b, 0xE400004Eu);
            // Maps a to d onto rows 0 to 3, so 'c' gives 2; any other character gives -1 and
            // therefore no row.
            auto entry = [](char c) { return c >= 'a' && c <= 'd' ? c - 'a' : -1; };
            pagectl::select_entry(list(IDC_OPT_CODABAR_START), entry(o->codabar_start));
            pagectl::select_entry(list(IDC_OPT_CODABAR_STOP), entry(o->codabar_stop));
            break;
        }
        case symbology::kCode39Ascii:
        case symbology::kCode39: {
            auto* o = as<CBarcode_Code39>(b, 0xE400004Fu);
            pagectl::select_entry(list(IDC_OPT_CODE39_START), b->start_char == '*' ? 0 : 1);
            pagectl::select_entry(list(IDC_OPT_CODE39_STOP), b->stop_char == '*' ? 0 : 1);
            // The check type matters only while a check digit is on, so its list and label follow
            // the box. When it is off, no type is selected.
            const bool check = o->check_mode != 0;
            pagectl::set_check(box(IDC_OPT_CODE39_CHECK_DIGIT), check ? 1 : 0);
            list(IDC_OPT_CODE39_CHECK_TYPE)->setEnabled(check);
            if (QWidget* l = label(IDC_OPT_CODE39_CHECK_TYPE_LABEL)) l->setEnabled(check);
            if (check) pagectl::select_entry(list(IDC_OPT_CODE39_CHECK_TYPE), 0);
            break;
        }
        case symbology::kCode93:
        case symbology::kAddon2:
        case symbology::kAddon5:
            // Code 93 and the two stand-alone add-ons share this case and the same check digit
            // box. It is ticked without reading a field of the barcode, and the ratio is locked at
            // its first row.
            pagectl::set_check(box(IDC_OPT_CODE93_CHECK_DIGIT), 1);
            no_ratio(true);
            break;
        case symbology::kCode128: {
            auto* o = as<CBarcode_Code128>(b, 0xE4000050u);
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_CHECK_DIGIT), 1);
            // The mode is used directly as a row, which relies on the order in which
            // fill_linear_lists added the code sets.
            pagectl::select_entry(list(IDC_OPT_CODE_SET), o->code_set_mode);
            break;
        }
        case symbology::kEAN8:
        case symbology::kEAN13:
        case symbology::kUPCA: {
            auto* o = as<CBarcode_UPCA>(b, 0xE4000051u);
            no_ratio(false);
            pagectl::set_check(box(IDC_OPT_EAN_CHECK_DIGIT), 1);
            // The check digit is a fixed part of these symbologies, so the box is shown ticked but
            // cannot be changed, and the write-back does not read it.
            box(IDC_OPT_EAN_CHECK_DIGIT)->setEnabled(false);
            pagectl::set_text(option(IDC_OPT_GUARD_BARS), format("%.1f", b->guard_extension_mm));
            pagectl::select_entry(list(IDC_OPT_ADDON_LENGTH), o->addon_kind);
            // The pattern is remembered even when the barcode has no add-on. The pattern list
            // shows no choice in that case, so the stored layout could not be read back from the
            // list.
            m_remembered_choice = o->addon_layout;
            // The add-on length is judged by the text shown, compared with the translated "None".
            // This works because the entry was added through the translation as well. With no
            // add-on the pattern list is disabled and has no selection.
            const bool none = list(IDC_OPT_ADDON_LENGTH)->currentText().toStdString() == pagectl::tr("None");
            list(IDC_OPT_ADDON_PATTERN)->setEnabled(!none);
            pagectl::select_entry(list(IDC_OPT_ADDON_PATTERN), none ? -1 : o->addon_layout);
            break;
        }
        case symbology::kI2of5: {
            auto* o = as<CBarcode_I2of5>(b, 0xE4000052u);
            // One barcode cannot disagree with itself, so all "same" flags are true. The stored
            // sizes are in drawing units, and the barcode's own narrow width turns them back into
            // module counts.
            show_bearers(o->check_digit_on, true, o->bearer_style, true, o->bearer_margin, true, o->bearer_width, true,
                         o->narrow_width);
            break;
        }
        case symbology::kJP4SCC:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_JP4SCC_CHECK_DIGIT), 1);
            box(IDC_OPT_JP4SCC_CHECK_DIGIT)->setEnabled(false);
            // The Japanese, Dutch, British and PostNet codes all keep the hold flag in
            // CBarcode_PostNet, so the same cast serves these cases with different error codes.
            hold_rule(IDC_OPT_HOLD_SPEC, as<CBarcode_PostNet>(b, 0xE4000053u)->corner_lock, "5.1");
            break;
        case symbology::kKIX4SCC:
            size_group_off(0);
            hold_rule(IDC_OPT_HOLD_SPEC, as<CBarcode_PostNet>(b, 0xE4000054u)->corner_lock, "5.1");
            break;
        case symbology::kMSI: {
            auto* o = as<CBarcode_MSI>(b, 0xE4000055u);
            m_remembered_choice = o->msi_check_variant;
            // As with Code 39, the check type can be chosen only while the check digit is on. The
            // variant is remembered first, so it is not lost when the list shows nothing.
            const bool check = o->msi_check_on != 0;
            pagectl::set_check(box(IDC_OPT_MSI_CHECK_DIGIT), check ? 1 : 0);
            list(IDC_OPT_MSI_CHECK_TYPE)->setEnabled(check);
            if (QWidget* l = label(IDC_OPT_MSI_CHECK_TYPE_LABEL)) l->setEnabled(check);
            if (check) pagectl::select_entry(list(IDC_OPT_MSI_CHECK_TYPE), o->msi_check_variant);
            break;
        }
        case symbology::kRM4SCC:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_UPCE_CHECK_DIGIT), 1);
            box(IDC_OPT_UPCE_CHECK_DIGIT)->setEnabled(false);
            hold_rule(IDC_OPT_HOLD_SPEC, as<CBarcode_PostNet>(b, 0xE4000056u)->corner_lock, "5.1");
            break;
        case symbology::kTelepen: {
            auto* o = as<CBarcode_Telepen>(b, 0xE4000057u);
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_TELEPEN_CHECK_DIGIT), 1);
            pagectl::select_entry(list(IDC_OPT_TELEPEN_TYPE), o->numeric_mode == 0 ? 0 : 1);
            // Row 0 is the standard mark and a zero character is row 1. Any other character asks
            // for row 2, which lies past the two entries of the list.
            pagectl::select_entry(list(IDC_OPT_TELEPEN_START), b->start_char == '_' ? 0 : b->start_char == 0 ? 1 : 2);
            pagectl::select_entry(list(IDC_OPT_TELEPEN_STOP), b->stop_char == 'z' ? 0 : b->stop_char == 0 ? 1 : 2);
            break;
        }
        case symbology::kUPCE: {
            auto* o = as<CBarcode_UPCE>(b, 0xE4000058u);
            no_ratio(false);
            pagectl::set_check(box(IDC_OPT_UPCE_CHECK_DIGIT), 1);
            box(IDC_OPT_UPCE_CHECK_DIGIT)->setEnabled(false);
            pagectl::set_text(option(IDC_OPT_PROTECTION), format("%.1f", b->guard_extension_mm));
            pagectl::select_entry(list(IDC_OPT_UPCE_FORMAT), o->long_data_form == 0 ? 0 : 1);
            pagectl::select_entry(list(IDC_OPT_UPCE_NUMBER_SYSTEM), o->number_system);
            pagectl::select_entry(list(IDC_OPT_UPCE_ADDON_LENGTH), o->addon_kind);
            const bool none = list(IDC_OPT_UPCE_ADDON_LENGTH)->currentText().toStdString() == pagectl::tr("None");
            list(IDC_OPT_UPCE_ADDON_PATTERN)->setEnabled(!none);
            pagectl::select_entry(list(IDC_OPT_UPCE_ADDON_PATTERN), none ? -1 : o->addon_layout);
            break;
        }
        case symbology::kPostNet:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_POSTNET_CHECK_DIGIT), 1);
            box(IDC_OPT_POSTNET_CHECK_DIGIT)->setEnabled(false);
            // PostNet is held at 3.2 mm instead of the 5.1 mm of the other postal codes; its
            // write-back uses a divisor of its own to match.
            hold_rule(IDC_OPT_POSTNET_HOLD_SPEC, as<CBarcode_PostNet>(b, 0xE4000059u)->corner_lock, "3.2");
            break;
        default: break;
        }
    });
}

// ---- Fill from a selection --------------------------------------------------------------------

void CBarcodeProperty::fill_options_from_selection() {
    // Shows the options that the selected barcodes have in common. A value that differs appears as
    // an empty text, a list without a choice or a box in its third state. An empty selection
    // leaves the page as it is.
    CGlobal::guard(0x9, [&] {
        CCtrlBarcode* c = barcodes();
        if (!c || c->selection.empty()) return;
        std::vector<CBarcodeBase*> all;
        for (CDrawBase* o : c->selection) {
            // A selected object that is not a barcode stops the fill with an error rather than
            // being skipped, since the comparisons below read barcode fields from every entry.
            auto* b = dynamic_cast<CBarcodeBase*>(o);
            if (!b) platform::throw_code(0xE400000Cu);
            all.push_back(b);
        }
        CBarcodeBase* first = all.front();
        // Starts from the type of the first barcode and drops to -1 as soon as one differs. From
        // then on the remaining barcodes are compared with -1, and since a real type is never -1,
        // the mixed result stays.
        m_current_type = first->type_index;
        for (CBarcodeBase* b : all)
            if (b->type_index != m_current_type) m_current_type = -1;
        if (m_current_type == -1) {
            // With mixed symbologies there is no common option template. The page marks the
            // options as not shown, clears the symbology and the size texts, and disables the size
            // controls so that no single value can be typed for unlike barcodes.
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
        if (is_two_dimensional(type)) {
            fill_2d_lists(type);
            fill_2d_from_selection(all);
            return;
        }
        fill_linear_lists(type);
        // Whether a value is the same for every selected barcode.
        auto same = [&](auto value) {
            // Compares exactly against the first barcode, so a selection of one is the same by
            // definition. Doubles are not rounded first: guard extensions of 1.70 and 1.72 mm
            // count as different although both would print as 1.7.
            for (CBarcodeBase* b : all)
                if (value(b) != value(first)) return false;
            return true;
        };
        auto list = [&](int id) {
            QComboBox* l = option_list(id);
            if (!l) platform::throw_code(0xE800002Du);
            return l;
        };
        auto box = [&](int id) {
            QAbstractButton* b = option_box(id);
            if (!b) platform::throw_code(0xE800002Eu);
            return b;
        };
        QWidget* height_label = res::find_control(this, IDC_HEIGHT_LABEL);
        auto postal_hold = [&](int id, const char* held_height, std::uint32_t code) {
            // The flag is compared as stored, and only a common value goes through hold_rule. For
            // a mixed selection the box takes state 2, which the write-back skips, and the height
            // is emptied and locked because held and free barcodes have no common rule for it.
            const bool hold_same = same([&](CBarcodeBase* b) { return as<CBarcode_PostNet>(b, code)->corner_lock; });
            const int hold = as<CBarcode_PostNet>(first, code)->corner_lock;
            if (hold_same) {
                hold_rule(id, hold, held_height);
                return;
            }
            pagectl::set_check(box(id), 2);
            m_height->setEnabled(false);
            pagectl::set_text(m_height, std::string());
            if (height_label) height_label->setEnabled(false);
        };
        switch (type) {
        case symbology::kAP4SCC: {
            size_group_off(0);
            box(IDC_OPT_AP4SCC_CORRECT)->setEnabled(false);
            pagectl::set_check(box(IDC_OPT_AP4SCC_CORRECT), 1);
            const bool hold_same =
                same([&](CBarcodeBase* b) { return as<CBarcode_AP4SCC>(b, 0xE400000Du)->corner_lock; });
            const int hold = as<CBarcode_AP4SCC>(first, 0xE400000Du)->corner_lock;
            if (hold_same && hold) {
                if (height_label) height_label->setEnabled(false);
                m_height->setEnabled(false);
                pagectl::set_check(box(IDC_OPT_AP4SCC_HOLD_SPEC), 1);
            } else if (hold_same) {
                pagectl::set_check(box(IDC_OPT_AP4SCC_HOLD_SPEC), 0);
            } else {
                pagectl::set_check(box(IDC_OPT_AP4SCC_HOLD_SPEC), 2);
                if (height_label) height_label->setEnabled(false);
                m_height->setEnabled(false);
                pagectl::set_text(m_height, std::string());
            }
            // If the formats differ, the list keeps the -1 from fill_linear_lists, and the
            // write-back then leaves each barcode's format unchanged. The other lists below use
            // the same pattern.
            if (same([&](CBarcodeBase* b) { return as<CBarcode_AP4SCC>(b, 0xE400000Du)->format; }))
                pagectl::select_entry(list(IDC_OPT_FORMAT_CODE), as<CBarcode_AP4SCC>(first, 0xE400000Du)->format);
            break;
        }
        case symbology::kCodabar: {
            auto entry = [](char ch) { return ch >= 'a' && ch <= 'd' ? ch - 'a' : -1; };
            if (same([&](CBarcodeBase* b) { return as<CBarcode_Codabar>(b, 0xE400000Eu)->codabar_start; }))
                pagectl::select_entry(list(IDC_OPT_CODABAR_START),
                                      entry(as<CBarcode_Codabar>(first, 0xE400000Eu)->codabar_start));
            if (same([&](CBarcodeBase* b) { return as<CBarcode_Codabar>(b, 0xE400000Eu)->codabar_stop; }))
                pagectl::select_entry(list(IDC_OPT_CODABAR_STOP),
                                      entry(as<CBarcode_Codabar>(first, 0xE400000Eu)->codabar_stop));
            break;
        }
        case symbology::kCode39Ascii:
        case symbology::kCode39: {
            // Here a character other than the asterisk or zero gives row 2, past the two entries.
            // The write-back changes the character only for rows 0 and 1.
            auto entry = [](char ch) { return ch == '*' ? 0 : ch == 0 ? 1 : 2; };
            if (same([](CBarcodeBase* b) { return b->start_char; }))
                pagectl::select_entry(list(IDC_OPT_CODE39_START), entry(first->start_char));
            if (same([](CBarcodeBase* b) { return b->stop_char; }))
                pagectl::select_entry(list(IDC_OPT_CODE39_STOP), entry(first->stop_char));
            // The check mode is compared as on or off, not by its number, so two barcodes with
            // different non-zero modes still count as the same.
            const bool check_same =
                same([&](CBarcodeBase* b) { return as<CBarcode_Code39>(b, 0xE400000Fu)->check_mode != 0; });
            const bool check = as<CBarcode_Code39>(first, 0xE400000Fu)->check_mode != 0;
            QWidget* type_label = option(IDC_OPT_TELEPEN_TYPE);
            // Only a common "off" disables the check type. A common "on" ticks the box and a mixed
            // selection gives it the third state; both leave the type usable at its single entry,
            // MOD 43.
            if (check_same && !check) {
                pagectl::set_check(box(IDC_OPT_CODE39_CHECK_DIGIT), 0);
                list(IDC_OPT_CODE39_CHECK_TYPE)->setEnabled(false);
                if (type_label) type_label->setEnabled(false);
                list(IDC_OPT_CODE39_CHECK_TYPE)->setCurrentIndex(-1);
            } else {
                pagectl::set_check(box(IDC_OPT_CODE39_CHECK_DIGIT), check_same ? 1 : 2);
                list(IDC_OPT_CODE39_CHECK_TYPE)->setEnabled(true);
                if (type_label) type_label->setEnabled(true);
                pagectl::select_entry(list(IDC_OPT_CODE39_CHECK_TYPE), 0);
            }
            break;
        }
        case symbology::kCode93:
        case symbology::kAddon2:
        case symbology::kAddon5:
            pagectl::set_check(box(IDC_OPT_CODE93_CHECK_DIGIT), 1);
            no_ratio(true);
            break;
        case symbology::kCode128:
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_CHECK_DIGIT), 1);
            if (same([&](CBarcodeBase* b) { return as<CBarcode_Code128>(b, 0xE4000010u)->code_set_mode; }))
                pagectl::select_entry(list(IDC_OPT_CODE_SET), as<CBarcode_Code128>(first, 0xE4000010u)->code_set_mode);
            break;
        case symbology::kEAN8:
        case symbology::kEAN13:
        case symbology::kUPCA:
        case symbology::kUPCE: {
            // UPC-E has its own control ids but the same rules for guard bars and add-ons.
            // Choosing the ids once lets the code below serve both templates; only the data form
            // and number system are specific to UPC-E.
            const bool upce = type == symbology::kUPCE;
            const int length_id = upce ? IDC_OPT_UPCE_ADDON_LENGTH : IDC_OPT_ADDON_LENGTH,
                      pattern_id = upce ? IDC_OPT_UPCE_ADDON_PATTERN : IDC_OPT_ADDON_PATTERN,
                      guard_id = upce ? IDC_OPT_PROTECTION : IDC_OPT_GUARD_BARS;
            no_ratio(false);
            pagectl::set_check(box(upce ? IDC_OPT_UPCE_CHECK_DIGIT : IDC_OPT_EAN_CHECK_DIGIT), 1);
            box(upce ? IDC_OPT_UPCE_CHECK_DIGIT : IDC_OPT_EAN_CHECK_DIGIT)->setEnabled(false);
            // The common guard extension is shown with one decimal. If the barcodes differ, the
            // box is empty, and the write-back treats an empty text as "no change".
            pagectl::set_text(option(guard_id), same([](CBarcodeBase* b) { return b->guard_extension_mm; })
                                                    ? format("%.1f", first->guard_extension_mm)
                                                    : std::string());
            if (upce) {
                if (same([&](CBarcodeBase* b) { return as<CBarcode_UPCE>(b, 0xE4000011u)->long_data_form; }))
                    pagectl::select_entry(list(IDC_OPT_UPCE_FORMAT),
                                          as<CBarcode_UPCE>(first, 0xE4000011u)->long_data_form);
                if (same([&](CBarcodeBase* b) { return as<CBarcode_UPCE>(b, 0xE4000011u)->number_system; }))
                    pagectl::select_entry(list(IDC_OPT_UPCE_NUMBER_SYSTEM),
                                          as<CBarcode_UPCE>(first, 0xE4000011u)->number_system);
            }
            // The add-on fields are read through CBarcode_UPCA for UPC-E as well, so a UPC-E
            // barcode must pass that cast too.
            const bool addon_same =
                same([&](CBarcodeBase* b) { return as<CBarcode_UPCA>(b, 0xE4000012u)->addon_kind; });
            const bool pattern_same =
                same([&](CBarcodeBase* b) { return as<CBarcode_UPCA>(b, 0xE4000012u)->addon_layout; });
            auto* f = as<CBarcode_UPCA>(first, 0xE4000012u);
            // The length decides whether a pattern can be chosen. A common length of 0 disables
            // the pattern list and clears it; differing lengths disable it and clear the length
            // list as well.
            if (addon_same) {
                pagectl::select_entry(list(length_id), f->addon_kind);
                list(pattern_id)->setEnabled(f->addon_kind != 0);
                if (f->addon_kind == 0) list(pattern_id)->setCurrentIndex(-1);
            } else {
                list(pattern_id)->setEnabled(false);
                list(length_id)->setCurrentIndex(-1);
            }
            // A pattern is selected only if length and pattern agree and there is an add-on. For
            // two barcodes with 2-digit add-ons but layouts 0 and 3, the pattern list stays
            // enabled and has no choice. A common "None" needs nothing here, as it was cleared
            // above.
            if (addon_same && pattern_same && f->addon_kind != 0)
                pagectl::select_entry(list(pattern_id), f->addon_layout);
            else if (!(addon_same && pattern_same && f->addon_kind == 0)) list(pattern_id)->setCurrentIndex(-1);
            break;
        }
        case symbology::kI2of5: {
            auto v = [&](CBarcodeBase* b) { return as<CBarcode_I2of5>(b, 0xE4000013u); };
            // Values and narrow width must come from the same barcode, because the sizes are in
            // that barcode's units. Agreement is tested on module counts instead: two modules at
            // narrow widths of 3 and 4 units are stored as 6 and 8, yet they are the same choice
            // in the list.
            CBarcode_I2of5* last = v(all.back());
            show_bearers(last->check_digit_on, same([&](CBarcodeBase* b) { return v(b)->check_digit_on; }),
                         last->bearer_style, same([&](CBarcodeBase* b) { return v(b)->bearer_style; }),
                         last->bearer_margin, same([&](CBarcodeBase* b) { return v(b)->bearer_margin_modules; }),
                         last->bearer_width, same([&](CBarcodeBase* b) { return v(b)->bearer_width_modules; }),
                         last->narrow_width);
            break;
        }
        case symbology::kJP4SCC:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_JP4SCC_CHECK_DIGIT), 1);
            box(IDC_OPT_JP4SCC_CHECK_DIGIT)->setEnabled(false);
            // The size group is switched off first; postal_hold then sets the box and the height,
            // either by the common flag or as mixed.
            postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 0xE4000014u);
            break;
        case symbology::kKIX4SCC:
            size_group_off(0);
            postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 0xE4000015u);
            break;
        case symbology::kRM4SCC:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_UPCE_CHECK_DIGIT), 1);
            postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 0xE4000016u);
            break;
        case symbology::kPostNet:
            size_group_off(0);
            pagectl::set_check(box(IDC_OPT_POSTNET_CHECK_DIGIT), 1);
            postal_hold(IDC_OPT_POSTNET_HOLD_SPEC, "3.2", 0xE4000017u);
            break;
        case symbology::kMSI: {
            auto v = [&](CBarcodeBase* b) { return as<CBarcode_MSI>(b, 0xE4000018u); };
            QWidget* type_label = option(IDC_OPT_MSI_CHECK_TYPE_LABEL);
            if (same([&](CBarcodeBase* b) { return v(b)->msi_check_on != 0; })) {
                pagectl::set_check(box(IDC_OPT_MSI_CHECK_DIGIT), v(first)->msi_check_on != 0 ? 1 : 0);
                list(IDC_OPT_MSI_CHECK_TYPE)->setEnabled(true);
                if (type_label) type_label->setEnabled(true);
                if (same([&](CBarcodeBase* b) { return v(b)->msi_check_variant; }))
                    pagectl::select_entry(list(IDC_OPT_MSI_CHECK_TYPE), v(first)->msi_check_variant);
            } else {
                pagectl::set_check(box(IDC_OPT_MSI_CHECK_DIGIT), 2);
                list(IDC_OPT_MSI_CHECK_TYPE)->setEnabled(true);
                if (type_label) type_label->setEnabled(true);
                list(IDC_OPT_MSI_CHECK_TYPE)->setCurrentIndex(-1);
            }
            break;
        }
        case symbology::kTelepen: {
            auto v = [&](CBarcodeBase* b) { return as<CBarcode_Telepen>(b, 0xE4000019u); };
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_TELEPEN_CHECK_DIGIT), 1);
            if (same([&](CBarcodeBase* b) { return v(b)->numeric_mode; }))
                pagectl::select_entry(list(IDC_OPT_TELEPEN_TYPE), v(first)->numeric_mode);
            // The mark differs between the two ends, an underscore at the start and a z at the
            // stop, so it is passed in. A zero character is row 1, None.
            auto entry = [](char ch, char mark) { return ch == mark ? 0 : ch == 0 ? 1 : 2; };
            if (same([](CBarcodeBase* b) { return b->start_char; }))
                pagectl::select_entry(list(IDC_OPT_TELEPEN_START), entry(first->start_char, '_'));
            if (same([](CBarcodeBase* b) { return b->stop_char; }))
                pagectl::select_entry(list(IDC_OPT_TELEPEN_STOP), entry(first->stop_char, 'z'));
            break;
        }
        default: break;
        }
    });
}

// ---- Defaults of a newly chosen symbology ------------------------------------------------------

void CBarcodeProperty::show_default_options(int index) {
    // Sets the page for a symbology just picked in the list, without reading any barcode. It takes
    // the same steps as the fills: build the controls, add the entries, then select the starting
    // values.
    CGlobal::guard(0xA, [&] {
        // The row of the symbology list is the type number itself, so that list must keep the
        // order of the types.
        const int type = index;
        build_options(option_template(type));
        // With no symbology chosen, build_options has already been asked for template -1, and
        // there are no defaults to set.
        if (type < 0) return;
        if (is_two_dimensional(type)) {
            fill_2d_lists(type);
            show_2d_defaults(type);
            return;
        }
        fill_linear_lists(type);
        auto list = [&](int id) {
            QComboBox* l = option_list(id);
            if (!l) platform::throw_code(0xE8000200u);
            return l;
        };
        auto box = [&](int id) {
            QAbstractButton* b = option_box(id);
            if (!b) platform::throw_code(0xE8000201u);
            return b;
        };
        QWidget* height_label = res::find_control(this, IDC_HEIGHT_LABEL);
        // A newly chosen postal code starts in the held state: the size group is off and the
        // height is fixed at the prescribed value. The callers tick the hold box themselves,
        // because its id differs between templates.
        auto postal = [&](const char* height) {
            size_group_off(0);
            if (height_label) height_label->setEnabled(false);
            pagectl::set_text(m_height, height);
            m_height->setEnabled(false);
        };
        switch (type) {
        case symbology::kAP4SCC:
            postal("5.1");
            pagectl::set_check(box(IDC_OPT_AP4SCC_CORRECT), 1);
            box(IDC_OPT_AP4SCC_CORRECT)->setEnabled(false);
            pagectl::set_check(box(IDC_OPT_AP4SCC_HOLD_SPEC), 1);
            pagectl::select_entry(list(IDC_OPT_FORMAT_CODE), 0);
            break;
        case symbology::kCodabar:
            pagectl::select_entry(list(IDC_OPT_CODABAR_START), 0);
            pagectl::select_entry(list(IDC_OPT_CODABAR_STOP), 0);
            break;
        case symbology::kCode39Ascii:
        case symbology::kCode39:
            pagectl::select_entry(list(IDC_OPT_CODE39_START), 0);
            pagectl::select_entry(list(IDC_OPT_CODE39_STOP), 0);
            pagectl::set_check(box(IDC_OPT_CODE39_CHECK_DIGIT), 0);
            list(IDC_OPT_CODE39_CHECK_TYPE)->setEnabled(false);
            if (QWidget* l = option(IDC_OPT_TELEPEN_TYPE)) l->setEnabled(false);
            break;
        case symbology::kCode93:
        case symbology::kAddon2:
        case symbology::kAddon5:
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_CODE93_CHECK_DIGIT), 1);
            break;
        case symbology::kCode128:
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_CHECK_DIGIT), 1);
            // Row 3 is Auto, after A, B and C.
            pagectl::select_entry(list(IDC_OPT_CODE_SET), 3);
            break;
        case symbology::kEAN8:
        case symbology::kEAN13:
        case symbology::kUPCA:
            no_ratio(false);
            pagectl::set_check(box(IDC_OPT_EAN_CHECK_DIGIT), 1);
            box(IDC_OPT_EAN_CHECK_DIGIT)->setEnabled(false);
            // The guard extension starts at 1.7 mm. There is no add-on at first, so the pattern
            // list is locked and has no choice.
            pagectl::set_text(option(IDC_OPT_GUARD_BARS), "1.7");
            pagectl::select_entry(list(IDC_OPT_ADDON_LENGTH), 0);
            list(IDC_OPT_ADDON_PATTERN)->setEnabled(false);
            list(IDC_OPT_ADDON_PATTERN)->setCurrentIndex(-1);
            break;
        case symbology::kI2of5:
            pagectl::set_check(box(IDC_OPT_CHECK_DIGIT), 0);
            pagectl::select_entry(list(IDC_OPT_BEARER_TYPE), 0);
            // Without bearer bars there is neither margin nor width to choose, so both lists are
            // locked until a bearer type is selected.
            for (int id : {IDC_OPT_BEARER_MARGIN, IDC_OPT_BEARER_WIDTH}) {
                list(id)->setEnabled(false);
                list(id)->setCurrentIndex(-1);
            }
            break;
        case symbology::kJP4SCC:
        case symbology::kKIX4SCC:
            postal("5.1");
            pagectl::set_check(box(IDC_OPT_HOLD_SPEC), 1);
            break;
        case symbology::kMSI:
            pagectl::set_check(box(IDC_OPT_MSI_CHECK_DIGIT), 1);
            pagectl::select_entry(list(IDC_OPT_MSI_CHECK_TYPE), 0);
            list(IDC_OPT_MSI_CHECK_TYPE)->setEnabled(true);
            if (QWidget* l = option(IDC_OPT_MSI_CHECK_TYPE_LABEL)) l->setEnabled(false);
            break;
        case symbology::kRM4SCC:
            postal("5.1");
            pagectl::set_check(box(IDC_OPT_HOLD_SPEC), 1);
            pagectl::set_check(box(IDC_OPT_UPCE_CHECK_DIGIT), 1);
            break;
        case symbology::kTelepen:
            no_ratio(true);
            pagectl::set_check(box(IDC_OPT_TELEPEN_CHECK_DIGIT), 1);
            pagectl::select_entry(list(IDC_OPT_TELEPEN_TYPE), 0);
            pagectl::select_entry(list(IDC_OPT_TELEPEN_START), 0);
            pagectl::select_entry(list(IDC_OPT_TELEPEN_STOP), 0);
            break;
        case symbology::kUPCE:
            no_ratio(false);
            pagectl::set_check(box(IDC_OPT_UPCE_CHECK_DIGIT), 1);
            box(IDC_OPT_UPCE_CHECK_DIGIT)->setEnabled(false);
            pagectl::set_text(option(IDC_OPT_PROTECTION), "1.7");
            pagectl::select_entry(list(IDC_OPT_UPCE_NUMBER_SYSTEM), 0);
            pagectl::select_entry(list(IDC_OPT_UPCE_FORMAT), 0);
            pagectl::select_entry(list(IDC_OPT_UPCE_ADDON_LENGTH), 0);
            list(IDC_OPT_UPCE_ADDON_PATTERN)->setEnabled(false);
            list(IDC_OPT_UPCE_ADDON_PATTERN)->setCurrentIndex(-1);
            break;
        case symbology::kPostNet:
            // PostNet starts at its own held height of 3.2 mm, the value that the fill from a
            // barcode also shows while the hold is on.
            postal("3.2");
            pagectl::set_check(box(IDC_OPT_POSTNET_HOLD_SPEC), 1);
            pagectl::set_check(box(IDC_OPT_POSTNET_CHECK_DIGIT), 1);
            break;
        default: break;
        }
    });
}

// ---- Write-back ----------------------------------------------------------------------------------

void CBarcodeProperty::write_options_to_object(CBarcodeBase* b) {
    // Copies the option area into one barcode. The shown controls must belong to the barcode's own
    // type, because the case is chosen by its type_index and the lookups throw for a missing
    // control. For many options a list at -1, an empty text or a box in state 2 means that the
    // selection had no common value, so the barcode keeps its own.
    CGlobal::guard(0xB, [&] {
        if (!b) platform::throw_code(0xE4000021u);
        const int type = b->type_index;
        if (is_two_dimensional(type)) {
            write_2d_options(b);
            return;
        }
        auto list = [&](int id) {
            QComboBox* l = option_list(id);
            if (!l) platform::throw_code(0xE8000210u);
            return l;
        };
        auto box = [&](int id) {
            QAbstractButton* c = option_box(id);
            if (!c) platform::throw_code(0xE8000211u);
            return c;
        };
        auto entry = [&](int id) { return list(id)->currentIndex(); };
        // Writes the hold flag and derives the module width from the bar height, whether the box
        // is ticked or not. A height of 5.1 mm divided by 8.8 gives about 0.580 mm, and PostNet's
        // 3.2 mm divided by 6.3 about 0.508 mm. The height is taken from the barcode, not from the
        // edit box, so a new height must be stored in it first.
        auto hold = [&](int id, std::uint32_t code, double per_height) {
            const int state = pagectl::get_check(box(id));
            if (state == 2) return;
            as<CBarcode_PostNet>(b, code)->corner_lock = state;
            if (per_height > 0) b->narrow_width_mm = b->bar_height_mm / per_height;
        };
        switch (type) {
        case symbology::kAP4SCC: {
            auto* o = as<CBarcode_AP4SCC>(b, 0xE4000022u);
            const int state = pagectl::get_check(box(IDC_OPT_AP4SCC_HOLD_SPEC));
            // The same derivation as for the other postal codes, but only if the height box has a
            // text. It is empty when a selection had no common height, and then the barcode keeps
            // its module width.
            if (state != 2) {
                o->corner_lock = state;
                if (!pagectl::text_of(m_height).empty()) b->narrow_width_mm = b->bar_height_mm / 8.8;
            }
            if (entry(IDC_OPT_FORMAT_CODE) >= 0) o->format = entry(IDC_OPT_FORMAT_CODE);
            break;
        }
        case symbology::kCodabar: {
            auto* o = as<CBarcode_Codabar>(b, 0xE4000023u);
            // The row is added to 'a', so row 2 gives 'c'; without a choice the old character
            // stays.
            if (entry(IDC_OPT_CODABAR_START) >= 0) o->codabar_start = char('a' + entry(IDC_OPT_CODABAR_START));
            if (entry(IDC_OPT_CODABAR_STOP) >= 0) o->codabar_stop = char('a' + entry(IDC_OPT_CODABAR_STOP));
            break;
        }
        case symbology::kCode39Ascii:
        case symbology::kCode39: {
            auto* o = as<CBarcode_Code39>(b, 0xE4000024u);
            // Only rows 0 and 1 have a meaning here. With any other row, including none, the start
            // character is left as it was.
            if (entry(IDC_OPT_CODE39_START) == 0) b->start_char = '*';
            else if (entry(IDC_OPT_CODE39_START) == 1) b->start_char = 0;
            if (entry(IDC_OPT_CODE39_STOP) == 0) b->stop_char = '*';
            else if (entry(IDC_OPT_CODE39_STOP) == 1) b->stop_char = 0;
            const int state = pagectl::get_check(box(IDC_OPT_CODE39_CHECK_DIGIT));
            // The mode becomes 0 or 1 from the box; the check type list is not read, as it offers
            // a single entry.
            if (state != 2) o->check_mode = state;
            break;
        }
        case symbology::kCode128: {
            auto* o = as<CBarcode_Code128>(b, 0xE4000025u);
            if (entry(IDC_OPT_CODE_SET) >= 0) o->code_set_mode = entry(IDC_OPT_CODE_SET);
            break;
        }
        case symbology::kEAN8:
        case symbology::kEAN13:
        case symbology::kUPCA: {
            auto* o = as<CBarcode_UPCA>(b, 0xE4000026u);
            if (entry(IDC_OPT_ADDON_LENGTH) >= 0) o->addon_kind = entry(IDC_OPT_ADDON_LENGTH);
            // A pattern list without a choice leaves the stored layout alone, so switching the
            // add-on to None does not by itself erase the pattern.
            if (entry(IDC_OPT_ADDON_PATTERN) >= 0) o->addon_layout = entry(IDC_OPT_ADDON_PATTERN);
            const std::string guard = pagectl::text_of(option(IDC_OPT_GUARD_BARS));
            // An empty box comes from barcodes with different guard extensions and must not be
            // turned into a number.
            if (!guard.empty()) b->guard_extension_mm = pagectl::number_of(guard);
            break;
        }
        case symbology::kI2of5: {
            auto* o = as<CBarcode_I2of5>(b, 0xE4000027u);
            const int state = pagectl::get_check(box(IDC_OPT_CHECK_DIGIT));
            if (state != 2) o->check_digit_on = state;
            const int style = entry(IDC_OPT_BEARER_TYPE);
            // None clears the style, both sizes and both module counts, then leaves the case
            // before the margin and width lists are read, since they offer no usable choice
            // without bearer bars.
            if (style == 0) {
                o->set_bearer_style(0);
                o->set_bearer_margin(0);
                o->set_bearer_width(0);
                o->bearer_width_modules = 0;
                o->bearer_margin_modules = 0;
                break;
            }
            if (style > 0) o->set_bearer_style(style);
            // Takes the number before the blank of an entry: in "12 ×" the blank is at position 2,
            // so the text "12" is converted to 12. Without a blank the whole text is used.
            auto count = [](const std::string& text) {
                const std::size_t blank = text.find(' ');
                return static_cast<int>(pagectl::number_of(text.substr(0, blank)));
            };
            const std::string gap = list(IDC_OPT_BEARER_MARGIN)->currentIndex() >= 0
                                        ? list(IDC_OPT_BEARER_MARGIN)->currentText().toStdString()
                                        : "";
            if (gap == pagectl::tr("None")) {
                o->set_bearer_margin(0);
            } else {
                const int n = count(gap);
                // The module count is stored next to the size in drawing units. The count lets a
                // selection be compared independently of module width, while the size is what the
                // fill from one barcode turns back into a row.
                o->bearer_margin_modules = n;
                // The product is cut to whole units: three modules of 3.3 units give 9.9 and are
                // stored as 9, which module_count rounds back up to 3. The barcode's narrow width
                // is used as it stands, so a new module size must have been applied before.
                o->set_bearer_margin(static_cast<int>(n * o->narrow_width));
            }
            const std::string width = list(IDC_OPT_BEARER_WIDTH)->currentIndex() >= 0
                                          ? list(IDC_OPT_BEARER_WIDTH)->currentText().toStdString()
                                          : "";
            const int n = count(width);
            o->bearer_width_modules = n;
            // The width is cut in the same way as the margin; the fill then subtracts one from the
            // recovered count, because the width list begins at one module.
            o->set_bearer_width(static_cast<int>(n * o->narrow_width));
            break;
        }
        case symbology::kJP4SCC: hold(IDC_OPT_HOLD_SPEC, 0xE4000028u, 8.8); break;
        case symbology::kKIX4SCC: hold(IDC_OPT_HOLD_SPEC, 0xE4000029u, 8.8); break;
        case symbology::kRM4SCC: hold(IDC_OPT_HOLD_SPEC, 0xE400002Au, 8.8); break;
        case symbology::kMSI: {
            auto* o = as<CBarcode_MSI>(b, 0xE400002Bu);
            const int state = pagectl::get_check(box(IDC_OPT_MSI_CHECK_DIGIT));
            // In the mixed state neither the switch nor the variant is written, so each barcode
            // keeps its own pair.
            if (state == 2) break;
            o->msi_check_on = state;
            // A check digit without a chosen type is taken as modulo 10.
            o->msi_check_variant = std::max(0, entry(IDC_OPT_MSI_CHECK_TYPE));
            break;
        }
        case symbology::kTelepen: {
            auto* o = as<CBarcode_Telepen>(b, 0xE400002Cu);
            // The numeric mode is reduced to 0 or 1, matching the two rows of the list; without a
            // choice it stays unchanged.
            if (entry(IDC_OPT_TELEPEN_TYPE) >= 0) o->numeric_mode = entry(IDC_OPT_TELEPEN_TYPE) == 0 ? 0 : 1;
            if (entry(IDC_OPT_TELEPEN_START) == 0) b->start_char = '_';
            else if (entry(IDC_OPT_TELEPEN_START) == 1) b->start_char = 0;
            if (entry(IDC_OPT_TELEPEN_STOP) == 0) b->stop_char = 'z';
            else if (entry(IDC_OPT_TELEPEN_STOP) == 1) b->stop_char = 0;
            break;
        }
        case symbology::kUPCE: {
            auto* o = as<CBarcode_UPCE>(b, 0xE400002Du);
            // The guard extension, the add-on and the UPC-E settings are independent of each
            // other: each is written only if its own control has a value, so a selection that
            // differs in one of them can still take a change in another.
            const std::string guard = pagectl::text_of(option(IDC_OPT_PROTECTION));
            if (!guard.empty()) b->guard_extension_mm = pagectl::number_of(guard);
            if (entry(IDC_OPT_UPCE_ADDON_LENGTH) >= 0) o->addon_kind = entry(IDC_OPT_UPCE_ADDON_LENGTH);
            if (entry(IDC_OPT_UPCE_ADDON_PATTERN) >= 0) o->addon_layout = entry(IDC_OPT_UPCE_ADDON_PATTERN);
            if (entry(IDC_OPT_UPCE_NUMBER_SYSTEM) >= 0) o->number_system = entry(IDC_OPT_UPCE_NUMBER_SYSTEM);
            if (entry(IDC_OPT_UPCE_FORMAT) >= 0) o->long_data_form = entry(IDC_OPT_UPCE_FORMAT);
            break;
        }
        // PostNet divides its height by 6.3 instead of 8.8, in line with its lower held height of
        // 3.2 mm.
        case symbology::kPostNet: hold(IDC_OPT_POSTNET_HOLD_SPEC, 0xE400002Eu, 6.3); break;
        default: break;
        }
    });
}

} // namespace zelmark
