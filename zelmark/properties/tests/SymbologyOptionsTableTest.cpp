// The barcode page's option area for every symbology, as a table: what it shows for a newly
// chosen symbology, for one barcode, for a selection whose values agree and for one whose values
// differ, and what it writes back from each. The expected table is
// tests/data/symbology_options.txt; ZELMARK_UPDATE_TABLES=1 writes the table the page gives.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CReadableProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

using namespace zelmark;
using namespace proptest;
using platform::text::format;

namespace {

// The order here is the order of the lines in the table, so moving an entry changes the output for
// each symbology that has the control, and the expected file with it. A control whose id is not
// listed is not recorded.
constexpr int kOptionIds[] = {IDC_OPT_ADDON_LENGTH,
                              IDC_OPT_ADDON_PATTERN,
                              IDC_OPT_AP4SCC_CORRECT,
                              IDC_OPT_AP4SCC_HOLD_SPEC,
                              IDC_OPT_BEARER_MARGIN,
                              IDC_OPT_BEARER_TYPE,
                              IDC_OPT_BEARER_WIDTH,
                              IDC_OPT_CHECK_DIGIT,
                              IDC_OPT_CODABAR_START,
                              IDC_OPT_CODABAR_STOP,
                              IDC_OPT_CODE39_CHECK_DIGIT,
                              IDC_OPT_CODE39_CHECK_TYPE,
                              IDC_OPT_CODE39_CHECK_TYPE_LABEL,
                              IDC_OPT_CODE39_START,
                              IDC_OPT_CODE39_STOP,
                              IDC_OPT_CODE_SET,
                              IDC_OPT_COLUMNS,
                              IDC_OPT_DATAMATRIX_SIZE,
                              IDC_OPT_EAN_CHECK_DIGIT,
                              IDC_OPT_ECC_LEVEL,
                              IDC_OPT_FORMAT_CODE,
                              IDC_OPT_GUARD_BARS,
                              IDC_OPT_HOLD_SPEC,
                              IDC_OPT_MAXICODE_MODE,
                              IDC_OPT_MSI_CHECK_DIGIT,
                              IDC_OPT_MSI_CHECK_TYPE,
                              IDC_OPT_MSI_CHECK_TYPE_LABEL,
                              IDC_OPT_POSTNET_HOLD_SPEC,
                              IDC_OPT_PROTECTION,
                              IDC_OPT_ROW_HEIGHT,
                              IDC_OPT_TELEPEN_START,
                              IDC_OPT_TELEPEN_STOP,
                              IDC_OPT_TRUNCATE,
                              IDC_OPT_UPCE_ADDON_LENGTH,
                              IDC_OPT_UPCE_ADDON_PATTERN,
                              IDC_OPT_UPCE_CHECK_DIGIT,
                              IDC_OPT_UPCE_FORMAT,
                              IDC_OPT_UPCE_NUMBER_SYSTEM,
                              IDC_OPT_CODE93_CHECK_DIGIT,
                              IDC_OPT_JP4SCC_CHECK_DIGIT,
                              IDC_OPT_TELEPEN_CHECK_DIGIT,
                              IDC_OPT_POSTNET_CHECK_DIGIT};

// The option controls whose clicks and picks set others.
constexpr int kActedIds[] = {IDC_OPT_CHECK_DIGIT,       IDC_OPT_CODE39_CHECK_DIGIT, IDC_OPT_MSI_CHECK_DIGIT,
                             IDC_OPT_POSTNET_HOLD_SPEC, IDC_OPT_HOLD_SPEC,          IDC_OPT_AP4SCC_HOLD_SPEC,
                             IDC_OPT_TRUNCATE,          IDC_OPT_ADDON_LENGTH,       IDC_OPT_UPCE_ADDON_LENGTH,
                             IDC_OPT_BEARER_TYPE};

// One control as the user sees it: enabled ("+") or not ("-"), then its state.
std::string shown(QWidget* w) {
    // The class decides the form: a combo box gives its index and all its entries, a button its
    // check value, a label just its presence, and other controls their text. An enabled list with
    // its second entry chosen reads "+list 1 [A|B]".
    std::string s = w->isEnabled() ? "+" : "-";
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        s += "list " + std::to_string(list->currentIndex()) + " [";
        for (int i = 0; i < list->count(); ++i) s += (i ? "|" : "") + list->itemText(i).toStdString();
        return s + "]";
    }
    if (auto* box = qobject_cast<QAbstractButton*>(w)) return s + "box " + std::to_string(pagectl::get_check(box));
    if (qobject_cast<QLabel*>(w)) return s + "label";
    return s + "text '" + pagectl::text_of(w) + "'";
}

std::string page_state(CBarcodeProperty* page) {
    std::ostringstream out;
    // These lines begin with two spaces. The comparison at the end of the test relies on that to
    // tell them from the symbology and scenario headings, so new output has to be indented the
    // same way.
    out << "  template " << page->shown_template() << " symbology " << page->symbology_list()->currentIndex() << "\n";
    auto group = [&](const char* name, QWidget* w) { out << "  " << name << " " << shown(w) << "\n"; };
    group("size", page->size_edit());
    group("density", page->density_edit());
    group("ratio", page->ratio_list());
    group("height", page->height_edit());
    // The two enabled flags print as digits with nothing between them, followed by one sign per
    // label, for example "spins 11 labels++++".
    out << "  spins " << page->size_spin()->isEnabled() << page->density_spin()->isEnabled() << " labels";
    for (int id : {int(CBarcodeProperty::IDC_SIZE_LABEL), int(CBarcodeProperty::IDC_DENSITY_LABEL),
                   int(CBarcodeProperty::IDC_RATIO_LABEL), int(CBarcodeProperty::IDC_HEIGHT_LABEL)}) {
        QWidget* w = platform::resources::find_control(page, id);
        // A label that cannot be found gives "?", so a missing one differs in the table from a
        // disabled one.
        out << (w ? (w->isEnabled() ? "+" : "-") : "?");
    }
    out << "\n";
    // Controls the current template does not have are skipped, so an option that appears or
    // disappears shows up as an added or missing line.
    for (int id : kOptionIds)
        if (QWidget* w = page->option(id)) out << "  " << id << " " << shown(w) << "\n";
    return out.str();
}

constexpr int kReadableIds[] = {IDC_READ_AP4SCC_HIDE_ECC,   IDC_READ_CODABAR_START_STOP, IDC_READ_CODE128_HIDE_CHECK,
                                IDC_READ_CODE93_HIDE_CHECK, IDC_READ_EAN_HIDE_CHECK,     IDC_READ_HIDE_CHECK,
                                IDC_READ_I2OF5_HIDE_CHECK,  IDC_READ_RM4SCC_HIDE_CHECK,  IDC_READ_START_STOP,
                                IDC_OPT_SPLIT_DIGITS,       IDC_OPT_CONTRACT_DIGITS};

// The readable page's symbology options and the alignment they govern.
std::string readable_state(CReadableProperty* page) {
    std::ostringstream out;
    out << "  readable " << page->symbology() << " alignment " << shown(page->alignment_list()) << " offset "
        << shown(page->h_offset_edit()) << "\n";
    // isHidden tells whether the box itself was hidden, not whether it is on screen, so a box on a
    // page out of view is not reported as hidden by mistake.
    for (int id : kReadableIds)
        if (QAbstractButton* b = page->option_box(id))
            out << "  " << id << (b->isHidden() ? " hidden " : " ") << shown(b) << "\n";
    return out.str();
}

// The readable values of a barcode the readable page's options write.
std::string readable_values(CBarcodeBase* b) {
    std::ostringstream out;
    out << "  readable: " << b->readable_option1 << " " << b->readable_option2 << " align " << b->readable_align;
    // Each cast is tried on its own, without else, so a class derived from another one listed
    // would print both parts.
    if (auto* o = dynamic_cast<CBarcode_Code39*>(b)) out << " switching " << o->code39_switching;
    if (auto* o = dynamic_cast<CBarcode_UPCA*>(b))
        out << " outer " << o->outer_digits_in_quiet_zone << " small " << o->outer_digits_small;
    return out.str() + "\n";
}

// The values of a barcode the option area reads and writes.
std::string values(CBarcodeBase* b) {
    std::ostringstream out;
    // The characters are printed as numbers, because 0 stands for a value here and would otherwise
    // put a null byte in the table; '*' reads 42. The fixed number of decimals keeps the measures
    // the same from run to run.
    out << "  written: start " << int(b->start_char) << " stop " << int(b->stop_char)
        << format(" narrow %.4f height %.2f guard %.2f ratio %.2f", b->narrow_width_mm, b->bar_height_mm,
                  b->guard_extension_mm, b->ratio);
    if (auto* o = dynamic_cast<CBarcode_AP4SCC*>(b)) out << " format " << o->format;
    if (auto* o = dynamic_cast<CBarcode_PostNet*>(b)) out << " lock " << o->corner_lock;
    if (auto* o = dynamic_cast<CBarcode_Codabar*>(b))
        out << " codabar " << int(o->codabar_start) << "/" << int(o->codabar_stop);
    if (auto* o = dynamic_cast<CBarcode_Code39*>(b)) out << " check " << o->check_mode;
    if (auto* o = dynamic_cast<CBarcode_Code128*>(b)) out << " set " << o->code_set_mode;
    if (auto* o = dynamic_cast<CBarcode_UPCA*>(b)) out << " addon " << o->addon_kind << "/" << o->addon_layout;
    if (auto* o = dynamic_cast<CBarcode_UPCE*>(b))
        out << " system " << o->number_system << " long " << o->long_data_form;
    // The bearer margin and width are each printed twice, as the stored measure and as the count
    // of modules, so the table shows when one is written without the other.
    if (auto* o = dynamic_cast<CBarcode_I2of5*>(b))
        out << " check " << o->check_digit_on << " bearer " << o->bearer_style << " " << o->bearer_margin << "/"
            << o->bearer_margin_modules << " " << o->bearer_width << "/" << o->bearer_width_modules;
    if (auto* o = dynamic_cast<CBarcode_MSI*>(b)) out << " check " << o->msi_check_on << "/" << o->msi_check_variant;
    if (auto* o = dynamic_cast<CBarcode_Telepen*>(b)) out << " numeric " << o->numeric_mode;
    if (auto* o = dynamic_cast<CBarcode_Pdf417*>(b))
        out << " level " << o->auto_level << "/" << o->security_level() << " rows " << o->row_height << " columns "
            << o->auto_columns << "/" << o->columns() << " truncated " << o->truncated;
    if (auto* o = dynamic_cast<CBarcode_QrCode*>(b))
        out << " level " << o->error_level << " size " << o->layout.columns;
    if (auto* o = dynamic_cast<CBarcode_DataMatrix*>(b))
        out << " shape " << o->shape << " " << o->layout.rows << "x" << o->layout.columns;
    if (auto* o = dynamic_cast<CBarcode_MaxiCode*>(b)) out << " mode " << o->mode;
    return out.str() + "\n";
}

// Option values other than a new barcode's; `k` 1 and 2 give two different sets.
void vary(CBarcodeBase* b, int k) {
    // Many of the flags run in opposite directions so that the two sets differ in each: k 1 gives
    // 0 and 1 here, and k 2 gives 1 and 0. A selection of both then has no common value for the
    // page to show.
    b->readable_option1 = k - 1;
    b->readable_option2 = 2 - k;
    if (auto* o = dynamic_cast<CBarcode_Code39*>(b)) o->code39_switching = k - 1;
    if (auto* o = dynamic_cast<CBarcode_UPCA*>(b)) o->outer_digits_in_quiet_zone = k - 1, o->outer_digits_small = 2 - k;
    b->guard_extension_mm = 1.0 + k;
    // Set 1 has no start character and 'z' as stop, set 2 has '*' as start and no stop, so both
    // the present and the absent case occur for each.
    b->start_char = k == 1 ? 0 : '*';
    b->stop_char = k == 1 ? 'z' : 0;
    if (auto* o = dynamic_cast<CBarcode_AP4SCC*>(b)) o->format = k + 1;
    if (auto* o = dynamic_cast<CBarcode_PostNet*>(b)) o->corner_lock = k - 1;
    // Set 1 gives 'b' and 'c', set 2 gives 'c' and 'b'.
    if (auto* o = dynamic_cast<CBarcode_Codabar*>(b)) o->codabar_start = char('a' + k), o->codabar_stop = char('d' - k);
    if (auto* o = dynamic_cast<CBarcode_Code39*>(b)) o->check_mode = k - 1;
    if (auto* o = dynamic_cast<CBarcode_Code128*>(b)) o->code_set_mode = k;
    if (auto* o = dynamic_cast<CBarcode_UPCA*>(b)) o->addon_kind = k - 1, o->addon_layout = k + 2;
    if (auto* o = dynamic_cast<CBarcode_UPCE*>(b)) o->number_system = k - 1, o->long_data_form = 2 - k;
    // The modules and the measure derived from them are set together so that they agree. The
    // product is cut to a whole number: with a narrow width of 2.5, the margin of k 1 is 2 modules
    // and 5, that of k 2 is 3 modules and 7.
    if (auto* o = dynamic_cast<CBarcode_I2of5*>(b)) {
        o->check_digit_on = k - 1;
        o->bearer_style = k;
        o->bearer_margin_modules = k + 1;
        o->bearer_margin = static_cast<int>((k + 1) * o->layout.measures.narrow_width);
        o->bearer_width_modules = k;
        o->bearer_width = static_cast<int>(k * o->layout.measures.narrow_width);
    }
    if (auto* o = dynamic_cast<CBarcode_MSI*>(b)) o->msi_check_on = 2 - k, o->msi_check_variant = k - 1;
    if (auto* o = dynamic_cast<CBarcode_Telepen*>(b)) o->numeric_mode = 2 - k;
    // Set 1 has a chosen level of 3 with automatic columns, set 2 an automatic level with 5 chosen
    // columns. Each set therefore has one automatic and one chosen value, and the value behind the
    // automatic one is still filled in.
    if (auto* o = dynamic_cast<CBarcode_Pdf417*>(b)) {
        o->auto_level = k - 1;
        o->security_level() = k + 2;
        o->row_height = k + 2;
        o->auto_columns = 2 - k;
        o->columns() = k + 3;
        o->truncated = k - 1;
    }
    if (auto* o = dynamic_cast<CBarcode_QrCode*>(b)) o->error_level = k + 1;
    // The size is 16 by 16 in both sets, so the shape is what differs: fixed in set 1, automatic
    // rectangle in set 2.
    if (auto* o = dynamic_cast<CBarcode_DataMatrix*>(b)) {
        o->shape = k == 1 ? CBarcode_DataMatrix::kFixed : CBarcode_DataMatrix::kAutoRectangle;
        o->layout.rows = 16, o->layout.columns = 16;
    }
    if (auto* o = dynamic_cast<CBarcode_MaxiCode*>(b)) o->mode = k == 1 ? "3" : "6";
}

// Keeps one environment for the whole run and a label that can be replaced. Its helpers put
// barcodes on the label, open the sheet for them and turn what the page shows and writes into
// text.
class SymbologyOptionsTable : public ::testing::Test {
protected:
    // Comes before the label, whose initializer uses it, and outlives every label the test makes.
    Environment env;
    // A label of its own for each symbology keeps the canvas small.
    std::unique_ptr<Board> label = std::make_unique<Board>(env);
    // Looks the board up anew on each call, because the test replaces the label for each
    // symbology; a reference kept across that would dangle.
    Board& board() { return *label; }
    int x = 2700;

    // Each barcode is put 10 units to the right of the one before. x is not set back with a new
    // label, so it moves on by 100 for a symbology that makes ten barcodes; positions are not part
    // of the table.
    CBarcodeBase* make(int type) {
        x += 10;
        return dynamic_cast<CBarcodeBase*>(board().make_barcode(type, x, 2700, "12345"));
    }
    // The page for the selection `shown`, as it opens; then what it writes into a new barcode of
    // `type`.
    std::string open(int type, const std::vector<CDrawBase*>& selection,
                     const std::function<void(CBarcodeProperty*)>& script = {}, bool ok = false) {
        // The text is gathered while the sheet is open, from the barcode page first and then the
        // readable page, and closing comes last. OK or Cancel therefore has no effect on these
        // lines; it decides what the objects on the label hold afterwards.
        std::string out;
        board().select(selection);
        board().properties(selection.front(), [&](CDrawPropertySheet& sheet) {
            auto* page = show<CBarcodeProperty>(sheet, CPropertyPage::kBarcode);
            // Runs before the state is recorded, so the output describes the page after the
            // script's changes.
            if (script) script(page);
            out += page_state(page);
            // The page writes into a barcode that is not on the label and still has its starting
            // values. The lines thus show both what the page writes and what it leaves alone, as
            // with values on which the selection differs.
            CBarcodeBase* fresh = make_detached(type);
            page->write_size_to_object(fresh);
            page->write_options_to_object(fresh);
            out += values(fresh);
            // make_detached gave up its ownership, so the barcode has to be deleted here.
            delete fresh;
            // Not every selection has the readable page, so the state is added only if the page
            // exists and has a place in the sheet.
            if (auto* readable = show<CReadableProperty>(sheet, CPropertyPage::kReadable);
                readable && sheet.GetPageIndex(readable) >= 0)
                out += readable_state(readable);
            if (ok) sheet.OnOK();
            else sheet.OnCancel();
        });
        // The environment is shared by all openings, so the messages are added to this one's text
        // and then cleared; otherwise the next opening would report them again.
        for (const auto& m : env.messages.messages) out += "  message: " + m.text + "\n";
        env.messages.messages.clear();
        return out;
    }
    // Creates a barcode through the class factory without adding it to the document, with the same
    // data as those from make. The caller owns the result and deletes it.
    CBarcodeBase* make_detached(int type) {
        std::unique_ptr<CDrawBase> made = CClassFactory().create_object(CDrawBase::kBarcode, type);
        auto* b = dynamic_cast<CBarcodeBase*>(made.release());
        b->data_sources.set_value_at(0, "12345");
        return b;
    }
};

// Builds one long text for all symbologies and compares it with the expected file at the end. For
// each one it records the page after the symbology is newly chosen, after opening on one or two
// barcodes, and after each click and pick in the option area.
TEST_F(SymbologyOptionsTable, EverySymbologyShowsAndWritesItsOptions) {
    std::string table;
    for (int type = 0; type < symbology::kCount; ++type) {
        // The old label is destroyed first. Assigning the new one straight away would build it
        // while the old one still existed on the same environment.
        label.reset();
        label = std::make_unique<Board>(env);
        table += "symbology " + std::to_string(type) + "\n";
        // Newly chosen in the list (MaxiCode has no entry), then OK.
        if (type != symbology::kMaxiCode) {
            // Starts from a symbology other than the one to be chosen, so that picking it is a
            // real change: Code 128, or Code 39 when Code 128 is the one under test.
            CBarcodeBase* other = make(type == symbology::kCode128 ? symbology::kCode39 : symbology::kCode128);
            // The position is kept instead of the pointer, because OK on another symbology may put
            // a new object of another class in the old one's place, and the old pointer could not
            // be used then.
            const auto at = std::find(board().doc.all_objects.begin(), board().doc.all_objects.end(), other) -
                            board().doc.all_objects.begin();
            table += " chosen\n" + open(
                                       type, {other},
                                       [&](CBarcodeProperty* page) {
                                           page->symbology_list()->setCurrentIndex(type);
                                           // Changing the index from code does not emit activated
                                           // in Qt, so it is emitted here to make the page act as
                                           // on a user's pick.
                                           emit page->symbology_list()->activated(type);
                                       },
                                       true);
            auto* changed = dynamic_cast<CBarcodeBase*>(board().doc.all_objects.at(std::size_t(at)));
            ASSERT_NE(changed, nullptr);
            table += " chosen and OK (type " + std::to_string(changed->type_index) + ")\n" + values(changed) +
                     readable_values(changed);
        }
        // Each opened on barcodes of its own, then OK: what the readable page writes.
        auto opened = [&](const char* scenario, const std::vector<int>& kinds) {
            std::vector<CDrawBase*> selection;
            for (int k : kinds) {
                CBarcodeBase* b = make(type);
                vary(b, k);
                selection.push_back(b);
            }
            table += std::string(" ") + scenario + "\n" + open(type, selection, {}, true);
            // The symbology stays the same here, so the barcodes are read through their own
            // pointers after OK, unlike the newly chosen one above.
            for (CDrawBase* o : selection) table += readable_values(dynamic_cast<CBarcodeBase*>(o));
        };
        opened("one", {1});
        opened("one, other values", {2});
        opened("two alike", {1, 1});
        opened("two unlike", {1, 2});
        // The user's clicks and picks in the option area, one after another, each followed by
        // the page as it then shows.
        for (const std::vector<int>& kinds : {std::vector<int>{1}, std::vector<int>{1, 2}}) {
            std::vector<CDrawBase*> selection;
            for (int k : kinds) {
                CBarcodeBase* b = make(type);
                vary(b, k);
                selection.push_back(b);
            }
            // Filled by the script after each action, while open itself returns just the final
            // state; the two are joined below.
            std::string steps;
            const std::string end = open(type, selection, [&](CBarcodeProperty* page) {
                for (int id : kActedIds) {
                    QWidget* w = page->option(id);
                    // Asked again for each id, since an earlier click may have disabled this
                    // control or taken it away.
                    if (!w || !w->isEnabled()) continue;
                    if (auto* box = qobject_cast<QAbstractButton*>(w)) {
                        // Clicked twice, so that a box with two states is recorded in both and
                        // ends as it began.
                        for (int n = 0; n < 2; ++n) {
                            box->click();
                            steps += "  click " + std::to_string(id) + "\n" + page_state(page);
                        }
                    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                        // Runs from the last entry to the first, so a list of three is picked as
                        // 2, 1, 0 and is left on its first entry for the controls that follow. An
                        // empty list gives no picks.
                        for (int i = list->count() - 1; i >= 0; --i) {
                            list->setCurrentIndex(i);
                            emit list->activated(i);
                            steps += "  pick " + std::to_string(id) + " " + std::to_string(i) + "\n" + page_state(page);
                        }
                    }
                }
            });
            // A symbology with no enabled control among the acted ones adds no block to the table,
            // not even a heading.
            if (!steps.empty())
                table.append(" clicked and picked (" + std::to_string(kinds.size()) + ")\n")
                    .append(steps)
                    .append(" written\n")
                    .append(end);
        }
    }
    const std::filesystem::path expected_file = std::filesystem::path(ZM_TEST_DATA) / "symbology_options.txt";
    // The variable counts as set whatever its value, even if empty. The file is written in binary
    // mode, and read so below, so that line ends do not change with the platform.
    if (std::getenv("ZELMARK_UPDATE_TABLES")) {
        std::ofstream(expected_file, std::ios::binary) << table;
        // Leaves the test as skipped, so a run that has just written the file is not reported as a
        // comparison that passed.
        GTEST_SKIP() << "wrote " << expected_file;
    }
    std::ifstream in(expected_file, std::ios::binary);
    ASSERT_TRUE(in) << expected_file;
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Line by line, so that a difference names its symbology.
    std::istringstream a(table), e(expected);
    std::string la, le, symbology, scenario;
    int line = 0;
    // Goes on until both texts are used up, so lines that one has beyond the end of the other are
    // looked at as well.
    while (true) {
        const bool more_a = static_cast<bool>(std::getline(a, la)), more_e = static_cast<bool>(std::getline(e, le));
        ++line;
        if (!more_a && !more_e) break;
        // The headings are told apart by their indent: none for a symbology, one space for a
        // scenario, two for the details, which leave both names as they are. They are taken from
        // the new table, not from the expected one.
        if (la.starts_with("symbology")) symbology = la;
        else if (!la.starts_with("  ")) scenario = la;
        // Stops at the first difference, because one line added or missing would shift the rest
        // and make nearly all the later lines differ.
        ASSERT_EQ(la, le) << "line " << line << " (" << symbology << "," << scenario << ")";
    }
}

} // namespace
