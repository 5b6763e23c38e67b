/*
 * Describes the option page and readable-text page of each symbology as constant data. kTable is
 * indexed by type number; its entries point to controls, whose callbacks turn a barcode's field
 * into a list entry or box state and back. Rule functions handle controls that depend on one
 * another, and write_rest functions store what several controls decide together or re-encode a
 * two-dimensional barcode and report failure. Callbacks downcast through as, so an entry must
 * stand at the number of a class it fits. symbology_options is the way in.
 */
#include "zelmark/barcode/SymbologyOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/errors/ErrorCode.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/model/Symbologies.h"

namespace zelmark::options {

namespace {

// The barcode as the class of its symbology.
template <class T> const T& as(const CBarcodeBase& b) {
    // The pointer form of the cast gives null on a mismatch, which is turned into the program's
    // own error code. This const overload and the one below raise different codes, so a failed
    // read can be told from a failed write.
    auto* t = dynamic_cast<const T*>(&b);
    if (!t) platform::throw_code(0xE400004Du);
    return *t;
}
template <class T> T& as(CBarcodeBase& b) {
    auto* t = dynamic_cast<T*>(&b);
    if (!t) platform::throw_code(0xE4000022u);
    return *t;
}

int ticked(const CBarcodeBase&) { return 1; }

// A box that always stands ticked and disabled.
constexpr Control fixed_box(int id, int fresh = 1) {
    // There is no write callback, so the box shows a state without storing one. fresh can be
    // overridden, as kJP4SCC does with -1.
    return {.id = id, .kind = Kind::kBox, .fresh = fresh, .read = ticked, .fixed = true};
}

// ---- Entries ----------------------------------------------------------------------------------------

constexpr Entry kAddonPatterns[] = {
    {"Pattern 1", true}, {"Pattern 2", true}, {"Pattern 3", true}, {"Pattern 4", true}, {"Pattern 5", true}};
// The position in this list is stored unchanged as addon_kind, and both add-on rules take 0 as no
// add-on, so None has to stay first.
constexpr Entry kAddonLengths[] = {{"None", true}, {"2-digit", true}, {"5-digit", true}};
// Entry k stands for the character 'a' + k in the Codabar callbacks, so the order is fixed.
constexpr Entry kABCD[] = {{"a"}, {"b"}, {"c"}, {"d"}};
constexpr Entry kCode39Marks[] = {{"*"}, {"None", true}};
constexpr Entry kBearerCounts[] = {{"1 ×"}, {"2 ×"},  {"3 ×"},  {"4 ×"},  {"5 ×"},  {"6 ×"},  {"7 ×"}, {"8 ×"},
                                   {"9 ×"}, {"10 ×"}, {"11 ×"}, {"12 ×"}, {"13 ×"}, {"14 ×"}, {"15 ×"}};
constexpr Entry kBearerGaps[] = {{"None", true}, {"1 ×"}, {"2 ×"},  {"3 ×"},  {"4 ×"},  {"5 ×"},  {"6 ×"},  {"7 ×"},
                                 {"8 ×"},        {"9 ×"}, {"10 ×"}, {"11 ×"}, {"12 ×"}, {"13 ×"}, {"14 ×"}, {"15 ×"}};
// The order has to match kQrLevels, which turns a position into the level code. Micro QR Code uses
// the first two entries, so L and M must stay in front.
constexpr Entry kQrLevelNames[] = {
    {"L- resume 7%", true}, {"M- resume 15%", true}, {"Q- resume 25%", true}, {"H- resume 30%", true}};
// Auto takes position 0 and shifts the levels by one: entry 3 is security level 2.
constexpr Entry kPdfLevels[] = {{"Auto", true}, {"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}};
constexpr Entry kPdfRowHeights[] = {{"1 X"}, {"2 X"}, {"3 X"}, {"4 X"}, {"5 X"},
                                    {"6 X"}, {"7 X"}, {"8 X"}, {"9 X"}, {"10 X"}};
// With Auto at position 0, the position of a number is the column count itself, and it is stored
// without conversion.
constexpr Entry kPdfColumns[] = {{"Auto", true}, {"1"},  {"2"},  {"3"},  {"4"},  {"5"},  {"6"},  {"7"},
                                 {"8"},          {"9"},  {"10"}, {"11"}, {"12"}, {"13"}, {"14"}, {"15"},
                                 {"16"},         {"17"}, {"18"}, {"19"}, {"20"}, {"21"}, {"22"}, {"23"},
                                 {"24"},         {"25"}, {"26"}, {"27"}, {"28"}, {"29"}, {"30"}};
// These texts are data as well as labels. datamatrix_write parses rows and columns out of them and
// dm_entry looks a size up by its text, so a size must keep the form "rows x columns" with single
// spaces. The two automatic shapes are known by their positions 0 and 1; the sizes after them are
// not tied to a position.
constexpr Entry kDataMatrixSizes[] = {{"Auto - square", true},
                                      {"Auto - rectangle", true},
                                      {"10 x 10"},
                                      {"12 x 12"},
                                      {"14 x 14"},
                                      {"16 x 16"},
                                      {"18 x 18"},
                                      {"20 x 20"},
                                      {"22 x 22"},
                                      {"24 x 24"},
                                      {"26 x 26"},
                                      {"32 x 32"},
                                      {"40 x 40"},
                                      {"44 x 44"},
                                      {"48 x 48"},
                                      {"52 x 52"},
                                      {"64 x 64"},
                                      {"72 x 72"},
                                      {"80 x 80"},
                                      {"88 x 88"},
                                      {"96 x 96"},
                                      {"104 x 104"},
                                      {"120 x 120"},
                                      {"132 x 132"},
                                      {"144 x 144"},
                                      {"8 x 18"},
                                      {"8 x 32"},
                                      {"12 x 26"},
                                      {"12 x 36"},
                                      {"16 x 36"}};
// Position k is the name of mode kMaxiModes[k]; the two arrays have to be changed together.
constexpr Entry kMaxiModeNames[] = {{"structured carrier information - 2", true},
                                    {"structured carrier information - 3", true},
                                    {"standard symbol - 4", true},
                                    {"reader programing - 6", true}};

// The position chosen here is stored unchanged as the format of the barcode, so reordering the
// entries would change what stored barcodes show.
constexpr Entry kFormatCodes[] = {{"Standard user barcode", true},
                                  {"Standard user barcode 2", true},
                                  {"Standard user barcode 3", true},
                                  {"Reply paid Bar Code", true}};
constexpr Entry kCode39CheckTypes[] = {{"MOD 43"}};
// The position is stored as code_set_mode. A new barcode starts at entry 3, Auto.
constexpr Entry kCodeSets[] = {{"A"}, {"B"}, {"C"}, {"Auto", true}, {"Auto A"}};
constexpr Entry kNumberSystems[] = {{"0"}, {"1"}};
constexpr Entry kUpcEFormats[] = {{"6-digit UCC-12(UPC-E)", true}, {"11-digit UUC-12(UPC-E)", true}};
// The position is the bearer_style of the barcode; bearer_type_rule, i2of5_rules and i2of5_write
// treat 0 as no bearer.
constexpr Entry kBearerTypes[] = {{"None", true}, {"Top/Bottom", true}, {"Rectangle", true}};
constexpr Entry kMsiCheckTypes[] = {{"MOUDLE 10"}, {"MOUDLE 11"}};
constexpr Entry kTelepenTypes[] = {{"Alphanumeric", true}, {"Digital", true}};
constexpr Entry kTelepenStarts[] = {{"_"}, {"None", true}};
constexpr Entry kTelepenStops[] = {{"z"}, {"None", true}};

// QR Code level codes by list entry (L, M, Q, H); MaxiCode modes by list entry.
constexpr int kQrLevels[] = {1, 0, 3, 2};
// The modes are not consecutive: entry 3 is mode 6, and a barcode in mode 5 matches no entry and
// shows as -1.
constexpr int kMaxiModes[] = {2, 3, 4, 6};

// ---- Postal ------------------------------------------------------------------------------------------

int corner_lock(const CBarcodeBase& b) { return as<CBarcode_PostNet>(b).corner_lock; }
// The cast reaches barcodes of the Australian, Japanese, KIX and Royal Mail types too, since their
// table entries use postal_hold. Their classes therefore have to derive from CBarcode_PostNet, or
// reading and writing the lock raises an error.
void set_corner_lock(CBarcodeBase& b, int v) { as<CBarcode_PostNet>(b).corner_lock = v; }

// The postal pages differ in the box, the height text, the height per module and whether the text
// is kept; the lock behind the box is the same field for them.
constexpr Hold postal_hold(int box, const char* height, double per_module, bool keeps_text = false) {
    return {.box = box,
            .height = height,
            .height_per_module = per_module,
            .keeps_height_text = keeps_text,
            .read = corner_lock,
            .write = set_corner_lock};
}

// The format list stores its position directly; the box after it is fixed and stores nothing.
constexpr Control kAP4SCC[] = {
    {.id = IDC_OPT_FORMAT_CODE,
     .kind = Kind::kList,
     .entries = kFormatCodes,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_AP4SCC>(b).format; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_AP4SCC>(b).format = v; },
     .remembered = true},
    fixed_box(IDC_OPT_AP4SCC_CORRECT),
};
constexpr Control kJP4SCC[] = {fixed_box(IDC_OPT_JP4SCC_CHECK_DIGIT, -1)};
constexpr Control kRM4SCC[] = {fixed_box(IDC_OPT_UPCE_CHECK_DIGIT)};
constexpr Control kPostNet[] = {fixed_box(IDC_OPT_POSTNET_CHECK_DIGIT)};

// ---- Linear ------------------------------------------------------------------------------------------

// The entry of a start or stop mark: the mark, none, or another character.
int mark_entry(char c, char mark) { return c == mark ? 0 : c == 0 ? 1 : 2; }

// The mark is held as a lower-case letter. Writing does not check the range, so v has to be an
// entry from 0 to 3.
constexpr Control kCodabar[] = {
    {.id = IDC_OPT_CODABAR_START,
     .entries = kABCD,
     .fresh = 0,
     .read =
         [](const CBarcodeBase& b) {
             // The letter 'c' gives entry 2. A character outside a to d, an upper-case 'A'
             // included, gives -1, so no entry is picked.
             const char c = as<CBarcode_Codabar>(b).codabar_start;
             return c >= 'a' && c <= 'd' ? c - 'a' : -1;
         },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Codabar>(b).codabar_start = char('a' + v); }},
    {.id = IDC_OPT_CODABAR_STOP,
     .entries = kABCD,
     .fresh = 0,
     .read =
         [](const CBarcodeBase& b) {
             const char c = as<CBarcode_Codabar>(b).codabar_stop;
             return c >= 'a' && c <= 'd' ? c - 'a' : -1;
         },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Codabar>(b).codabar_stop = char('a' + v); }},
};

// The check type of Code 39 stands with its check digit; it has the one entry.
void code39_check_rule(OptionArea& area) {
    // A box in the mixed state 2 counts as on here, so the check type opens for it as well. MSI
    // decides this differently and asks for exactly 1.
    const bool on = area.value(IDC_OPT_CODE39_CHECK_DIGIT) != 0;
    area.enable(IDC_OPT_CODE39_CHECK_TYPE, on);
    area.enable(IDC_OPT_CODE39_CHECK_TYPE_LABEL, on);
    // The list has one entry, so position 0 is the check type when it applies and -1 leaves the
    // list blank.
    area.show(IDC_OPT_CODE39_CHECK_TYPE, on ? 0 : -1);
}

// For the marks, read folds a foreign character into None, while read_many keeps it apart: a start
// character '+' reads as 1 for one barcode and as 2 in a selection. Writing stores '*' for entry 0
// and clears the mark for another value. The check type has neither read nor write;
// code39_check_rule alone decides what it shows.
constexpr Control kCode39[] = {
    {.id = IDC_OPT_CODE39_START,
     .entries = kCode39Marks,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return b.start_char == '*' ? 0 : 1; },
     .read_many = [](const CBarcodeBase& b) { return mark_entry(b.start_char, '*'); },
     .write = [](CBarcodeBase& b, int v) { b.start_char = v == 0 ? '*' : 0; }},
    {.id = IDC_OPT_CODE39_STOP,
     .entries = kCode39Marks,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return b.stop_char == '*' ? 0 : 1; },
     .read_many = [](const CBarcodeBase& b) { return mark_entry(b.stop_char, '*'); },
     .write = [](CBarcodeBase& b, int v) { b.stop_char = v == 0 ? '*' : 0; }},
    {.id = IDC_OPT_CODE39_CHECK_DIGIT,
     .kind = Kind::kBox,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_Code39>(b).check_mode != 0 ? 1 : 0; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Code39>(b).check_mode = v; },
     .changed = code39_check_rule},
    {.id = IDC_OPT_CODE39_CHECK_TYPE, .entries = kCode39CheckTypes},
};

// Filling the page applies the same rule as a change of the box. The rule looks at the box and not
// at the barcodes, so the box must already show its value when this runs.
void code39_rules(OptionArea& area, Fill, std::span<CBarcodeBase* const>) { code39_check_rule(area); }

// Code 93 and the add-ons: their check digit, always there.
constexpr Control kCheckDigitOnly[] = {
    {.id = IDC_OPT_CODE93_CHECK_DIGIT, .kind = Kind::kBox, .fresh = 1, .read = ticked}};

// The code set is stored by position. The check digit is a mandatory part of Code 128, so its box
// reads as ticked and has no write.
constexpr Control kCode128[] = {
    {.id = IDC_OPT_CODE_SET,
     .entries = kCodeSets,
     .fresh = 3,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_Code128>(b).code_set_mode; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Code128>(b).code_set_mode = v; }},
    {.id = IDC_OPT_CHECK_DIGIT, .kind = Kind::kBox, .fresh = 1, .read = ticked},
};

// ---- EAN and UPC -------------------------------------------------------------------------------------

double guard_extension(const CBarcodeBase& b) { return b.guard_extension_mm; }
void set_guard_extension(CBarcodeBase& b, double v) { b.guard_extension_mm = v; }
// EAN-8, EAN-13, UPC-A and UPC-E share these callbacks, so their classes have to be CBarcode_UPCA
// or derive from it; another class raises an error in as.
int addon_kind(const CBarcodeBase& b) { return as<CBarcode_UPCA>(b).addon_kind; }
void set_addon_kind(CBarcodeBase& b, int v) { as<CBarcode_UPCA>(b).addon_kind = v; }
int addon_layout(const CBarcodeBase& b) { return as<CBarcode_UPCA>(b).addon_layout; }
void set_addon_layout(CBarcodeBase& b, int v) { as<CBarcode_UPCA>(b).addon_layout = v; }

// The add-on pattern stands with an add-on: picked, it shows the pattern remembered from the
// barcode shown (UPC-E's, the first), else none.
void addon_length_rule(OptionArea& area, int length, int pattern, bool remembered) {
    // Only position 0 means no add-on. A list with nothing picked gives -1 and leaves the pattern
    // enabled. With a remembered pattern of 3 the pattern list shows entry 3; with -1 remembered
    // it falls back to entry 0.
    const bool none = area.value(length) == 0;
    area.enable(pattern, !none);
    area.show(pattern, none ? -1 : (remembered && area.remembered() >= 0 ? area.remembered() : 0));
}

// EAN-8, EAN-13 and UPC-A share this page. The length control's change rule sets the pattern
// control by its id, so the two ids in the rule must be those of the controls declared here;
// ean_upca_rules names the same pattern id when the page is filled.
constexpr Control kEanUpcA[] = {
    fixed_box(IDC_OPT_EAN_CHECK_DIGIT),
    {.id = IDC_OPT_GUARD_BARS,
     .kind = Kind::kText,
     .fresh_text = "1.7",
     .read_number = guard_extension,
     .write_number = set_guard_extension},
    {.id = IDC_OPT_ADDON_LENGTH,
     .entries = kAddonLengths,
     .fresh = 0,
     .read = addon_kind,
     .write = set_addon_kind,
     .changed = [](OptionArea& area) { addon_length_rule(area, IDC_OPT_ADDON_LENGTH, IDC_OPT_ADDON_PATTERN, true); }},
    {.id = IDC_OPT_ADDON_PATTERN,
     .entries = kAddonPatterns,
     .read = addon_layout,
     .write = set_addon_layout,
     .remembered = true},
};

// The page has its own control ids, though guard extension and add-on go to the same fields as in
// kEanUpcA. For the data form, read reduces the field to 0 or 1 and read_many passes it on as
// stored, so different nonzero values are not taken as equal in a selection.
constexpr Control kUpcE[] = {
    fixed_box(IDC_OPT_UPCE_CHECK_DIGIT),
    {.id = IDC_OPT_PROTECTION,
     .kind = Kind::kText,
     .fresh_text = "1.7",
     .read_number = guard_extension,
     .write_number = set_guard_extension},
    {.id = IDC_OPT_UPCE_NUMBER_SYSTEM,
     .entries = kNumberSystems,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_UPCE>(b).number_system; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_UPCE>(b).number_system = v; }},
    {.id = IDC_OPT_UPCE_FORMAT,
     .entries = kUpcEFormats,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_UPCE>(b).long_data_form == 0 ? 0 : 1; },
     .read_many = [](const CBarcodeBase& b) { return as<CBarcode_UPCE>(b).long_data_form; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_UPCE>(b).long_data_form = v; }},
    {.id = IDC_OPT_UPCE_ADDON_LENGTH,
     .entries = kAddonLengths,
     .fresh = 0,
     .read = addon_kind,
     .write = set_addon_kind,
     .changed =
         [](OptionArea& area) {
             // With false as the last argument, picking an add-on puts the pattern at entry 0 and
             // ignores the remembered one.
             addon_length_rule(area, IDC_OPT_UPCE_ADDON_LENGTH, IDC_OPT_UPCE_ADDON_PATTERN, false);
         }},
    {.id = IDC_OPT_UPCE_ADDON_PATTERN, .entries = kAddonPatterns, .read = addon_layout, .write = set_addon_layout},
};

// The add-on pattern stands with an add-on: it shows the pattern of add-ons alike, else none.
void addon_rules(OptionArea& area, int pattern, std::span<CBarcodeBase* const> barcodes) {
    // An empty span has no front element, so this case has to leave before the first barcode is
    // read below.
    if (barcodes.empty()) {
        area.enable(pattern, false);
        area.show(pattern, -1);
        return;
    }
    // The first barcode is the reference. Comparing the others with it is enough to tell whether
    // the whole selection agrees on kind and on pattern.
    const int kind = addon_kind(*barcodes.front()), layout = addon_layout(*barcodes.front());
    bool kind_same = true, layout_same = true;
    for (const CBarcodeBase* b : barcodes) {
        kind_same = kind_same && addon_kind(*b) == kind;
        layout_same = layout_same && addon_layout(*b) == layout;
    }
    // Enabling depends on the kind alone, showing on the pattern too: two barcodes with 2-digit
    // add-ons and patterns 0 and 3 leave the list enabled but blank, so one pattern can be picked
    // for both.
    area.enable(pattern, kind_same && kind != 0);
    area.show(pattern, kind_same && layout_same && kind != 0 ? layout : -1);
}

// ---- Interleaved 2 of 5 ------------------------------------------------------------------------------

// The bearer's gap and width stand with a bearer; a bearer newly picked starts at their first
// entries.
void bearer_type_rule(OptionArea& area) {
    // An unpicked type gives -1 and is not taken as none, so the gap and width stay enabled for
    // it.
    const bool none = area.value(IDC_OPT_BEARER_TYPE) == 0;
    for (int id : {IDC_OPT_BEARER_MARGIN, IDC_OPT_BEARER_WIDTH}) {
        area.enable(id, !none);
        if (none) area.show(id, -1);
    }
    // A blank width list is the sign that no bearer was shown before. Changing from Top/Bottom to
    // Rectangle finds a width already picked and keeps both values.
    if (!none && area.value(IDC_OPT_BEARER_WIDTH) < 0)
        for (int id : {IDC_OPT_BEARER_MARGIN, IDC_OPT_BEARER_WIDTH}) area.show(id, 0);
}

// The gap and width have no callbacks, and the type has no read or write: i2of5_rules fills them
// and i2of5_write stores them, because the sizes depend on the style and the narrow width. The
// check box is written here but read in i2of5_rules.
constexpr Control kI2of5[] = {
    {.id = IDC_OPT_CHECK_DIGIT,
     .kind = Kind::kBox,
     .fresh = 0,
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_I2of5>(b).check_digit_on = v; }},
    {.id = IDC_OPT_BEARER_TYPE, .entries = kBearerTypes, .fresh = 0, .changed = bearer_type_rule},
    {.id = IDC_OPT_BEARER_MARGIN, .entries = kBearerGaps},
    {.id = IDC_OPT_BEARER_WIDTH, .entries = kBearerCounts},
};

// The count of narrow modules a bearer size in drawing units stands for: the smallest count whose
// size, truncated as the write-back stores it, reaches the stored size.
int module_count(int stored, double units) {
    // The test for units also prevents a division by zero. A stored size of 0 gives 0 modules,
    // which the width list turns into -1, a blank list.
    if (units <= 0 || stored <= 0) return 0;
    // Rounding up undoes the truncation of the write-back: 4 modules of 3.3 are stored as 13, and
    // 13 / 3.3 = 3.94 goes back up to 4. The small amount taken off keeps a quotient that lands a
    // hair above a whole number from being counted as one module more.
    return static_cast<int>(std::ceil(stored / units - 1e-9));
}

// The bearers show the values of the barcode filled last; entry k of the gap list is k modules,
// entry k of the thickness list k + 1 modules.
void i2of5_rules(OptionArea& area, Fill fill, std::span<CBarcodeBase* const> barcodes) {
    // A new barcode starts without a bearer, so both size lists are disabled and blank. The return
    // has to come before back() below, which needs at least one barcode.
    if (fill == Fill::kNew) {
        for (int id : {IDC_OPT_BEARER_MARGIN, IDC_OPT_BEARER_WIDTH}) {
            area.enable(id, false);
            area.show(id, -1);
        }
        return;
    }
    const auto& last = as<CBarcode_I2of5>(*barcodes.back());
    // Takes a function that picks a field and tells whether the selection agrees on it, with the
    // last barcode as the reference. A single barcode agrees with itself.
    auto same = [&](auto value) {
        for (const CBarcodeBase* b : barcodes)
            if (value(as<CBarcode_I2of5>(*b)) != value(last)) return false;
        return true;
    };
    // The box gets 2, the mixed state, when the barcodes differ; otherwise a stored 1 ticks it and
    // another value clears it.
    area.show(IDC_OPT_CHECK_DIGIT,
              same([](const CBarcode_I2of5& o) { return o.check_digit_on; }) ? (last.check_digit_on == 1 ? 1 : 0) : 2);
    // Without a common style there is no single meaning for the gap and width, so their lists are
    // left as they are.
    if (!same([](const CBarcode_I2of5& o) { return o.bearer_style; })) {
        area.show(IDC_OPT_BEARER_TYPE, -1);
        return;
    }
    // One barcode compares its sizes, a selection its module counts.
    const bool one = fill == Fill::kOne;
    const bool gap_same = one || same([](const CBarcode_I2of5& o) { return o.bearer_margin_modules; });
    const bool width_same = one || same([](const CBarcode_I2of5& o) { return o.bearer_width_modules; });
    // The type is shown first and then read back, so the branches below follow what the list
    // holds.
    area.show(IDC_OPT_BEARER_TYPE, last.bearer_style);
    const int style = area.value(IDC_OPT_BEARER_TYPE);
    if (style > 0) {
        // A margin of 0 is entry 0, None, and does not need the narrow width. Other margins are
        // converted to modules, whose count is the position in the gap list.
        area.show(
            IDC_OPT_BEARER_MARGIN,
            gap_same
                ? (last.bearer_margin != 0 ? module_count(last.bearer_margin, last.layout.measures.narrow_width) : 0)
                : -1);
        // The width list begins at one module, hence the minus 1: a width of 4 modules is entry 3.
        area.show(IDC_OPT_BEARER_WIDTH,
                  width_same ? module_count(last.bearer_width, last.layout.measures.narrow_width) - 1 : -1);
    } else if (style == 0) {
        if (gap_same) area.enable(IDC_OPT_BEARER_MARGIN, false);
        else area.show(IDC_OPT_BEARER_MARGIN, -1);
        if (width_same) area.enable(IDC_OPT_BEARER_WIDTH, false);
        else area.show(IDC_OPT_BEARER_WIDTH, -1);
    }
}

// The sizes are computed from the narrow width, so the barcode must already hold its new narrow
// width when this runs; otherwise the bearers would be sized for the old one.
Failure i2of5_write(const OptionArea& area, CBarcodeBase& b) {
    auto& o = as<CBarcode_I2of5>(b);
    const int style = area.value(IDC_OPT_BEARER_TYPE);
    // Without a bearer both the sizes in drawing units and the module counts are cleared, so
    // nothing is left over that a later comparison of counts could find.
    if (style == 0) {
        o.set_bearer_style(0);
        o.set_bearer_margin(0);
        o.set_bearer_width(0);
        o.bearer_width_modules = 0;
        o.bearer_margin_modules = 0;
        return {};
    }
    // A type of -1 stands for a selection with different styles: the barcodes keep theirs, while
    // the gap and width below are still written.
    if (style > 0) o.set_bearer_style(style);
    const int gap = area.value(IDC_OPT_BEARER_MARGIN);
    if (gap == 0) {
        o.set_bearer_margin(0);
    } else {
        // An unpicked gap of -1 becomes 0 modules here instead of a negative size.
        const int n = std::max(gap, 0);
        o.bearer_margin_modules = n;
        // The cast cuts off the fraction: 4 modules of 3.3 are stored as 13. module_count relies
        // on this truncation to find the 4 again, so rounding here would need a change there.
        o.set_bearer_margin(static_cast<int>(n * o.layout.measures.narrow_width));
    }
    const int width = area.value(IDC_OPT_BEARER_WIDTH);
    // Entry k of the width list is k + 1 modules: entry 0 gives 1, and an unpicked list gives 0.
    const int n = width >= 0 ? width + 1 : 0;
    o.bearer_width_modules = n;
    o.set_bearer_width(static_cast<int>(n * o.layout.measures.narrow_width));
    return {};
}

// ---- MSI and Telepen ---------------------------------------------------------------------------------

constexpr Control kMSI[] = {
    {.id = IDC_OPT_MSI_CHECK_DIGIT,
     .kind = Kind::kBox,
     .fresh = 1,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_MSI>(b).msi_check_on != 0 ? 1 : 0; },
     // The check type gets its first entry when the check digit is switched on.
     .changed =
         [](OptionArea& area) {
             // A mixed box, state 2, closes the type and blanks it, because one type cannot be
             // shown for barcodes with and without a check digit.
             const bool on = area.value(IDC_OPT_MSI_CHECK_DIGIT) == 1;
             area.enable(IDC_OPT_MSI_CHECK_TYPE, on);
             area.enable(IDC_OPT_MSI_CHECK_TYPE_LABEL, on);
             area.show(IDC_OPT_MSI_CHECK_TYPE, on ? 0 : -1);
         }},
    {.id = IDC_OPT_MSI_CHECK_TYPE,
     .entries = kMsiCheckTypes,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_MSI>(b).msi_check_variant; },
     .remembered = true},
};

// The check type of MSI: chosen with a check digit of one barcode; open for a selection.
void msi_rules(OptionArea& area, Fill fill, std::span<CBarcodeBase* const>) {
    // There is no barcode to follow yet, so the controls get fixed states and the check box is not
    // consulted.
    if (fill == Fill::kNew) {
        area.enable(IDC_OPT_MSI_CHECK_TYPE, true);
        area.enable(IDC_OPT_MSI_CHECK_TYPE_LABEL, false);
        return;
    }
    const int check = area.value(IDC_OPT_MSI_CHECK_DIGIT);
    // A single barcode opens the type only with its box ticked. A selection keeps it open whatever
    // the box says.
    const bool open = fill == Fill::kSelection || check == 1;
    area.enable(IDC_OPT_MSI_CHECK_TYPE, open);
    area.enable(IDC_OPT_MSI_CHECK_TYPE_LABEL, open);
    // The type is blanked when it is closed and also for a mixed box, where a selection leaves it
    // open but no common value applies.
    if (!open || check == 2) area.show(IDC_OPT_MSI_CHECK_TYPE, -1);
}

// The box and the type are stored together because the type matters only with the state of the
// box; neither control has a write of its own.
Failure msi_write(const OptionArea& area, CBarcodeBase& b) {
    const int state = area.value(IDC_OPT_MSI_CHECK_DIGIT);
    // A mixed box means the user has not settled the question, so the barcodes keep both their
    // check state and their type.
    if (state == 2) return {};
    auto& o = as<CBarcode_MSI>(b);
    o.msi_check_on = state;
    // A check digit without a chosen type is taken as modulo 10.
    o.msi_check_variant = std::max(0, area.value(IDC_OPT_MSI_CHECK_TYPE));
    return {};
}

// Unlike on the Code 39 page, a single barcode with a foreign start or stop character reads as 2,
// past the end of the two-entry list. The type is stored as 0 or 1, and read_many passes the
// stored number on so that other values stay distinct in a selection.
constexpr Control kTelepen[] = {
    {.id = IDC_OPT_TELEPEN_CHECK_DIGIT, .kind = Kind::kBox, .fresh = 1, .read = ticked},
    {.id = IDC_OPT_TELEPEN_TYPE,
     .entries = kTelepenTypes,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_Telepen>(b).numeric_mode == 0 ? 0 : 1; },
     .read_many = [](const CBarcodeBase& b) { return as<CBarcode_Telepen>(b).numeric_mode; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Telepen>(b).numeric_mode = v == 0 ? 0 : 1; }},
    {.id = IDC_OPT_TELEPEN_START,
     .entries = kTelepenStarts,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return mark_entry(b.start_char, '_'); },
     .write = [](CBarcodeBase& b, int v) { b.start_char = v == 0 ? '_' : 0; }},
    {.id = IDC_OPT_TELEPEN_STOP,
     .entries = kTelepenStops,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return mark_entry(b.stop_char, 'z'); },
     .write = [](CBarcodeBase& b, int v) { b.stop_char = v == 0 ? 'z' : 0; }},
};

// ---- Two-dimensional ---------------------------------------------------------------------------------

constexpr long long kAuto = -1000000;

// For the level and the columns, read gives the list position and key a value for comparison.
// kAuto lies far outside real levels and column counts, so automatic is not confused with a stored
// number: a column count of 0 without the automatic flag also reads as position 0, but its key is
// 0 and not kAuto.
constexpr Control kPdf417[] = {
    {.id = IDC_OPT_ECC_LEVEL,
     .entries = kPdfLevels,
     .fresh = 0,
     .read =
         [](const CBarcodeBase& b) {
             const auto& p = as<CBarcode_Pdf417>(b);
             return p.auto_level ? 0 : p.security_level() + 1;
         },
     .key = [](const CBarcodeBase& b) -> long long {
         const auto& p = as<CBarcode_Pdf417>(b);
         return p.auto_level ? kAuto : p.security_level();
     },
     .write =
         [](CBarcodeBase& b, int v) {
             // Choosing Auto sets the flag and leaves the stored level alone. Entry 3 clears the
             // flag and stores level 2.
             auto& p = as<CBarcode_Pdf417>(b);
             if (v == 0) p.auto_level = 1;
             else p.auto_level = 0, p.security_level() = v - 1;
         }},
    {.id = IDC_OPT_ROW_HEIGHT,
     .entries = kPdfRowHeights,
     .fresh = 1,
     .read = [](const CBarcodeBase& b) { return static_cast<int>(as<CBarcode_Pdf417>(b).row_height) - 1; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Pdf417>(b).row_height = v + 1; }},
    {.id = IDC_OPT_COLUMNS,
     .entries = kPdfColumns,
     .fresh = 0,
     .read =
         [](const CBarcodeBase& b) {
             const auto& p = as<CBarcode_Pdf417>(b);
             return p.auto_columns ? 0 : p.columns();
         },
     .key = [](const CBarcodeBase& b) -> long long {
         const auto& p = as<CBarcode_Pdf417>(b);
         return p.auto_columns ? kAuto : p.columns();
     },
     .write =
         [](CBarcodeBase& b, int v) {
             // As for the level, Auto leaves the stored number alone, but here the entry is the
             // column count without a shift: entry 5 is 5 columns.
             auto& p = as<CBarcode_Pdf417>(b);
             if (v == 0) p.auto_columns = 1;
             else p.auto_columns = 0, p.columns() = v;
         }},
    {.id = IDC_OPT_TRUNCATE,
     .kind = Kind::kBox,
     .fresh = 0,
     .read = [](const CBarcodeBase& b) { return as<CBarcode_Pdf417>(b).truncated ? 1 : 0; },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Pdf417>(b).truncated = v; }},
};

// Encodes with the level, columns, row height and truncation the controls have stored, so their
// writes have to come first. A failure returns the encoder's message; the new settings stay in the
// barcode, as nothing is rolled back here.
Failure pdf417_write(const OptionArea&, CBarcodeBase& b) {
    auto& p = as<CBarcode_Pdf417>(b);
    if (!p.encode()) return {true, p.layout.error_text};
    int w = 0, h = 0;
    p.get_pixel_size(1.0, &w, &h);
    return {};
}

int qr_entry(const CBarcodeBase& b) {
    // Searches kQrLevels backwards from code to position: level 0 is found at position 1, M. A
    // code that is not in the table gives -1.
    const int level = as<CBarcode_QrCode>(b).error_level;
    for (int i = 0; i < 4; ++i)
        if (kQrLevels[i] == level) return i;
    return -1;
}

// There is no write: the level reaches the barcode through encode in qr_write.
constexpr Control kQrCode[] = {
    {.id = IDC_OPT_ECC_LEVEL,
     .entries = kQrLevelNames,
     .fresh = 0,
     .read = qr_entry,
     .key = [](const CBarcodeBase& b) -> long long { return as<CBarcode_QrCode>(b).error_level; }}};
// The list is cut to L and M, but the lookup still covers the four levels, so a stored Q or H
// gives position 2 or 3, outside this list.
constexpr Control kMicroQr[] = {
    {.id = IDC_OPT_ECC_LEVEL,
     .entries = std::span(kQrLevelNames).first(2),
     .fresh = 0,
     .read = qr_entry,
     .key = [](const CBarcodeBase& b) -> long long { return as<CBarcode_QrCode>(b).error_level; }}};

Failure qr_write(const OptionArea& area, CBarcodeBase& b) {
    auto& q = as<CBarcode_QrCode>(b);
    const bool micro = b.type_index == symbology::kMicroQr;
    // The result is dropped on purpose. The cast raises an error if the type number says Micro QR
    // Code but the object is of another class.
    if (micro) as<CBarcode_MicroQrCode>(b);
    const int entry = area.value(IDC_OPT_ECC_LEVEL);
    // With no level picked, as for a selection whose levels differ, the barcode is not encoded
    // again and this counts as success.
    if (entry < 0) return {};
    // encode takes the level code and not the position: entry 3, H, is passed as 2. The pixel size
    // is taken after it, because the symbol's size can change with the level.
    if (q.encode(kQrLevels[entry])) {
        q.get_pixel_size(1.0);
        return {};
    }
    // A failed Micro QR Code has its column count cleared; a failed QR Code keeps what encode left
    // in the layout.
    if (micro) q.layout.columns = 0;
    return {true, "Largest data volume limit exceeded!", true};
}

// The automatic shapes are answered from shape alone, whatever size the encoder picked. For a
// fixed shape the size is looked up as text: 12 rows and 26 columns give "12 x 26", which is entry
// 27. A layout without a listed size, such as 0 x 0, gives -1.
int dm_entry(const CBarcodeBase& b) {
    const auto& d = as<CBarcode_DataMatrix>(b);
    if (d.shape == CBarcode_DataMatrix::kAutoSquare) return 0;
    if (d.shape == CBarcode_DataMatrix::kAutoRectangle) return 1;
    const std::string prefix = platform::text::format("%d x %d", d.layout.rows, d.layout.columns);
    for (std::size_t i = 0; i < std::size(kDataMatrixSizes); ++i) {
        const std::string_view text = kDataMatrixSizes[i].text;
        // The length test keeps the comparison inside the entry's text. tolower needs an unsigned
        // value, as a negative char would be undefined behaviour.
        if (text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char c) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(c));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

// A fixed size is compared as one number, rows times 100000 plus columns, so 12 x 26 becomes
// 1200026 and differs from 26 x 12. For another shape the layout is left out, so two automatic
// barcodes of the same shape compare as equal even if their data led to different sizes.
constexpr Control kDataMatrix[] = {{.id = IDC_OPT_DATAMATRIX_SIZE,
                                    .entries = kDataMatrixSizes,
                                    .fresh = 0,
                                    .read = dm_entry,
                                    .key = [](const CBarcodeBase& b) -> long long {
                                        const auto& d = as<CBarcode_DataMatrix>(b);
                                        return d.shape == CBarcode_DataMatrix::kFixed
                                                   ? d.layout.rows * 100000LL + d.layout.columns
                                                   : (-1LL - d.shape) * 100000LL;
                                    }}};

Failure datamatrix_write(const OptionArea& area, CBarcodeBase& b) {
    auto& d = as<CBarcode_DataMatrix>(b);
    // The module width is the first four characters of the size text, at single precision.
    const std::string size = area.module_text();
    d.narrow_width_mm = static_cast<float>(platform::text::to_double(size.substr(0, 4)));
    const int entry = area.value(IDC_OPT_DATAMATRIX_SIZE);
    // Starting from the stored values means that an unpicked list, -1, encodes with the barcode's
    // own shape and size. An automatic shape also passes the stored fixed size on to encode.
    int shape = d.shape, columns = d.layout.fixed_columns, rows = d.layout.fixed_rows;
    if (entry == 0) {
        shape = CBarcode_DataMatrix::kAutoSquare;
    } else if (entry == 1) {
        shape = CBarcode_DataMatrix::kAutoRectangle;
    } else if (entry >= 2) {
        // The row count is the number at the start of the text and the column count the one after
        // "x ": "12 x 26" gives 12 and 26. This relies on the conversion stopping at the first
        // character that is not part of the number.
        const std::string text = kDataMatrixSizes[entry].text;
        shape = CBarcode_DataMatrix::kFixed;
        rows = static_cast<int>(platform::text::to_double(text));
        columns = static_cast<int>(platform::text::to_double(text.substr(text.find("x ") + 2)));
    } else if (shape == CBarcode_DataMatrix::kFixed && (columns <= 0 || rows <= 0)) {
        // No size chosen: the barcode keeps its shape and size.
        columns = d.layout.columns, rows = d.layout.rows;
    }
    // Shape and module width are already stored when encode is tried, so a failure reports the
    // encoder's message but leaves both changed.
    d.shape = shape;
    if (!d.encode(shape, columns, rows)) return {true, d.layout.error_text};
    int w = 0, h = 0;
    d.get_pixel_size(1.0, &w, &h);
    return {};
}

// The mode is held as text. A new barcode starts at entry 2, which is mode 4, and writing turns
// the entry back into the mode's number as text.
constexpr Control kMaxiCode[] = {
    {.id = IDC_OPT_MAXICODE_MODE,
     .entries = kMaxiModeNames,
     .fresh = 2,
     .read =
         [](const CBarcodeBase& b) {
             // The text is converted to a number before the search, so "4" gives entry 2. A mode
             // outside kMaxiModes gives -1.
             const int m = static_cast<int>(platform::text::to_double(as<CBarcode_MaxiCode>(b).mode));
             for (int i = 0; i < 4; ++i)
                 if (kMaxiModes[i] == m) return i;
             return -1;
         },
     .key = [](const CBarcodeBase& b) -> long long {
         // The key is made from the text itself: "4" and "04" show the same entry but count as
         // different in a selection. The hash is good for comparing barcodes in the running
         // program and must not be stored.
         return static_cast<long long>(std::hash<std::string>{}(as<CBarcode_MaxiCode>(b).mode));
     },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_MaxiCode>(b).mode = std::to_string(kMaxiModes[v]); }}};

Failure maxicode_write(const OptionArea& area, CBarcodeBase& b) {
    // Without a picked mode the barcode is left as it was, with no new encoding. Otherwise encode
    // works with the mode that the control's write has stored, so that write has to come first.
    if (area.value(IDC_OPT_MAXICODE_MODE) < 0) return {};
    auto& m = as<CBarcode_MaxiCode>(b);
    if (!m.encode()) return {true, m.layout.error_text};
    return {};
}

// ---- The readable page -------------------------------------------------------------------------------

bool hide_option(const CBarcodeBase& b) { return b.readable_option1 != 0; }
// draw_digits skips the check digit when this field is exactly 1, so the value written here
// decides both what is drawn and how far the digits reach.
void set_hide_option(CBarcodeBase& b, int v) { b.readable_option1 = v; }
bool start_stop_option(const CBarcodeBase& b) { return b.readable_option2 != 0; }
void set_start_stop_option(CBarcodeBase& b, int v) { b.readable_option2 = v; }
bool outer_digits_small(const CBarcodeBase& b) {
    // A plain dynamic_cast is used in place of as, so a barcode of another class shows the box
    // unticked instead of raising an error. Writing the field goes through as and does raise one.
    auto* u = dynamic_cast<const CBarcode_UPCA*>(&b);
    return u && u->outer_digits_small != 0;
}

// The pages have boxes with different ids for the same field, readable_option1. kReadCodabar uses
// it as well, so the field's meaning depends on the symbology.
constexpr ReadableControl hide_box(int id) { return {.id = id, .read = hide_option, .write = set_hide_option}; }

constexpr ReadableControl kReadAP4SCC[] = {hide_box(IDC_READ_AP4SCC_HIDE_ECC)};
constexpr ReadableControl kReadCodabar[] = {hide_box(IDC_READ_CODABAR_START_STOP)};
constexpr ReadableControl kReadCode39[] = {
    hide_box(IDC_READ_HIDE_CHECK),
    {.id = IDC_READ_START_STOP, .read = start_stop_option, .write = set_start_stop_option}};
// Adds a third box to those of plain Code 39, bound to code39_switching. It reads as unticked for
// a barcode of another class, while writing to one raises an error.
constexpr ReadableControl kReadCode39Ascii[] = {
    hide_box(IDC_READ_HIDE_CHECK),
    {.id = IDC_READ_START_STOP, .read = start_stop_option, .write = set_start_stop_option},
    {.id = IDC_OPT_CONTRACT_DIGITS,
     .read =
         [](const CBarcodeBase& b) {
             auto* c = dynamic_cast<const CBarcode_Code39*>(&b);
             return c && c->code39_switching != 0;
         },
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_Code39>(b).code39_switching = v; },
     .fresh = true}};
// The box has a fixed starting state and no callbacks, so it neither follows the barcode nor
// changes it.
constexpr ReadableControl kReadCode93[] = {{.id = IDC_READ_CODE93_HIDE_CHECK, .ticked = true}};
constexpr ReadableControl kReadCode128[] = {{.id = IDC_READ_CODE128_HIDE_CHECK, .ticked = true}};
constexpr ReadableControl kReadI2of5[] = {hide_box(IDC_READ_I2OF5_HIDE_CHECK)};
constexpr ReadableControl kReadRM4SCC[] = {hide_box(IDC_READ_RM4SCC_HIDE_CHECK)};
// EAN-8 and EAN-13 use the same dialog template, 245, so the split box exists for both. EAN-8
// hides it; EAN-13 shows it ticked and fixed.
constexpr ReadableControl kReadEAN8[] = {{.id = IDC_OPT_SPLIT_DIGITS, .hidden = true}, hide_box(IDC_READ_HIDE_CHECK)};
constexpr ReadableControl kReadEAN13[] = {{.id = IDC_OPT_SPLIT_DIGITS, .ticked = true, .fixed = true},
                                          hide_box(IDC_READ_HIDE_CHECK)};
// The first two boxes can be read but have no write, because the second depends on the first:
// upca_readable_write stores them together and upca_readable_rules keeps them in step on the page.
constexpr ReadableControl kReadUPCA[] = {{.id = IDC_OPT_SPLIT_DIGITS,
                                          .read =
                                              [](const CBarcodeBase& b) {
                                                  auto* u = dynamic_cast<const CBarcode_UPCA*>(&b);
                                                  return u && u->outer_digits_in_quiet_zone != 0;
                                              },
                                          .fresh = true},
                                         {.id = IDC_OPT_CONTRACT_DIGITS, .read = outer_digits_small},
                                         hide_box(IDC_READ_EAN_HIDE_CHECK)};
// The UPC-E layout has its outer digits outside the bars in any case, so the split box is fixed.
// That leaves the small-digit box without a dependency, and it can write its field itself.
constexpr ReadableControl kReadUPCE[] = {
    {.id = IDC_OPT_SPLIT_DIGITS, .ticked = true, .fixed = true},
    {.id = IDC_OPT_CONTRACT_DIGITS,
     .read = outer_digits_small,
     .write = [](CBarcodeBase& b, int v) { as<CBarcode_UPCA>(b).outer_digits_small = v; }},
    hide_box(IDC_READ_EAN_HIDE_CHECK)};

// UPC-A's small outer digits stand with outer digits in the quiet zone.
void upca_readable_rules(OptionArea& area) {
    const int split = area.value(IDC_OPT_SPLIT_DIGITS);
    // A mixed split box, state 2, disables the small-digit box but leaves its tick as it is; a
    // cleared one also takes the tick away.
    area.enable(IDC_OPT_CONTRACT_DIGITS, split == 1);
    if (split == 0) area.show(IDC_OPT_CONTRACT_DIGITS, 0);
}

void upca_readable_write(const OptionArea& area, CBarcodeBase& b) {
    auto& u = as<CBarcode_UPCA>(b);
    // A mixed split box matches neither branch, so the barcodes keep both fields.
    const int split = area.value(IDC_OPT_SPLIT_DIGITS);
    if (split == 0) {
        u.outer_digits_in_quiet_zone = 0;
        u.outer_digits_small = 0;
    } else if (split == 1) {
        u.outer_digits_in_quiet_zone = 1;
        // The small-digit box can be mixed on its own, and then the barcode keeps its value while
        // the split setting is still stored.
        if (const int small = area.value(IDC_OPT_CONTRACT_DIGITS); small != 2) u.outer_digits_small = small;
    }
}

constexpr ReadableOptions kReadableNone = {.template_id = 228};
constexpr ReadableOptions kReadableAddon = {.template_id = 228, .no_alignment = true};
constexpr ReadableOptions kReadableEAN13 = {
    .template_id = 245, .controls = kReadEAN13, .no_alignment = true, .one_from_new = true};
// Shared by the Royal Mail, Japanese Post and MSI entries, so a change here reaches all three
// pages.
constexpr ReadableOptions kReadableRM4SCC = {.template_id = 255, .controls = kReadRM4SCC};

// ---- The table ---------------------------------------------------------------------------------------

using symbology::kCount;

// Binds the pattern control of this page to addon_rules. The fill kind is not needed, as a new
// barcode is recognised by the empty span.
void ean_upca_rules(OptionArea& area, Fill, std::span<CBarcodeBase* const> barcodes) {
    addon_rules(area, IDC_OPT_ADDON_PATTERN, barcodes);
}
void upce_rules(OptionArea& area, Fill, std::span<CBarcodeBase* const> barcodes) {
    addon_rules(area, IDC_OPT_UPCE_ADDON_PATTERN, barcodes);
}

// The position of an entry is its type number, so a new symbology has to be inserted exactly where
// its number falls. The two Code 39 entries share controls and rules and differ in the readable
// page. Members not named take their defaults; the KIX entry, for one, has no controls.
constexpr SymbologyOptions kTable[] = {
    // Australia Post 4-State Customer Code
    {.template_id = IDD_OPTIONS_AP4SCC,
     .size = SizeGroup::kOff,
     .hold = postal_hold(IDC_OPT_AP4SCC_HOLD_SPEC, "5.1", 8.8, true),
     .controls = kAP4SCC,
     .readable = {.template_id = 279, .controls = kReadAP4SCC}},
    // Codabar
    {.template_id = IDD_OPTIONS_CODABAR,
     .density_a = 6,
     .density_b = 2,
     .controls = kCodabar,
     .readable = {.template_id = 207, .controls = kReadCodabar, .one_from_new = true}},
    // Code 39, all ASCII
    {.template_id = IDD_OPTIONS_CODE39,
     .density_a = 7,
     .density_b = 3,
     .controls = kCode39,
     .rules = code39_rules,
     .readable = {.template_id = 252, .controls = kReadCode39Ascii, .one_from_new = true, .several_from_new = true}},
    // Code 39
    {.template_id = IDD_OPTIONS_CODE39,
     .density_a = 7,
     .density_b = 3,
     .controls = kCode39,
     .rules = code39_rules,
     .readable = {.template_id = 206, .controls = kReadCode39}},
    // Code 93
    {.template_id = IDD_OPTIONS_CHECK_DIGIT,
     .size = SizeGroup::kNoRatio,
     .density_a = 10,
     .controls = kCheckDigitOnly,
     .readable = {.template_id = 205, .controls = kReadCode93}},
    // Code 128
    {.template_id = IDD_OPTIONS_CODE128,
     .size = SizeGroup::kNoRatio,
     .density_a = 11,
     .controls = kCode128,
     .readable = {.template_id = 133, .controls = kReadCode128}},
    // Data Matrix
    {.template_id = IDD_OPTIONS_DATAMATRIX,
     .size = SizeGroup::kMatrix,
     .controls = kDataMatrix,
     .write_rest = datamatrix_write,
     .readable = kReadableNone},
    // EAN-8
    {.template_id = IDD_OPTIONS_EAN_UPCA,
     .size = SizeGroup::kNoRatioKept,
     .density_a = 7,
     .controls = kEanUpcA,
     .rules = ean_upca_rules,
     .readable = {.template_id = 245, .controls = kReadEAN8, .no_alignment = true, .one_from_new = true}},
    // EAN-13
    {.template_id = IDD_OPTIONS_EAN_UPCA,
     .size = SizeGroup::kNoRatioKept,
     .density_a = 7,
     .controls = kEanUpcA,
     .rules = ean_upca_rules,
     .readable = kReadableEAN13},
    // 2-digit and 5-digit add-ons
    {.template_id = IDD_OPTIONS_CHECK_DIGIT,
     .size = SizeGroup::kNoRatio,
     .density_a = 7,
     .controls = kCheckDigitOnly,
     .readable = kReadableAddon},
    {.template_id = IDD_OPTIONS_CHECK_DIGIT,
     .size = SizeGroup::kNoRatio,
     .density_a = 7,
     .controls = kCheckDigitOnly,
     .readable = kReadableAddon},
    // Interleaved 2 of 5
    {.template_id = IDD_OPTIONS_I2OF5,
     .density_a = 3,
     .density_b = 2,
     .controls = kI2of5,
     .rules = i2of5_rules,
     .write_rest = i2of5_write,
     .readable = {.template_id = 135, .controls = kReadI2of5, .one_from_new = true}},
    // Japanese Post and KIX 4-State Customer Codes
    {.template_id = IDD_OPTIONS_JP4SCC,
     .size = SizeGroup::kOff,
     .hold = postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 8.8),
     .controls = kJP4SCC,
     .readable = kReadableRM4SCC},
    {.template_id = IDD_OPTIONS_KIX4SCC,
     .size = SizeGroup::kOff,
     .hold = postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 8.8),
     .readable = kReadableNone},
    // Micro QR Code
    {.template_id = IDD_OPTIONS_QR,
     .size = SizeGroup::kMatrix,
     .controls = kMicroQr,
     .write_rest = qr_write,
     .readable = kReadableNone},
    // MSI
    {.template_id = IDD_OPTIONS_MSI,
     .density_a = 12,
     .controls = kMSI,
     .rules = msi_rules,
     .write_rest = msi_write,
     .readable = kReadableRM4SCC},
    // PDF417
    {.template_id = IDD_OPTIONS_PDF417,
     .size = SizeGroup::kMatrix,
     .controls = kPdf417,
     .write_rest = pdf417_write,
     .readable = kReadableNone},
    // QR Code
    {.template_id = IDD_OPTIONS_QR,
     .size = SizeGroup::kMatrix,
     .controls = kQrCode,
     .write_rest = qr_write,
     .readable = kReadableNone},
    // Royal Mail 4-State Customer Code
    {.template_id = IDD_OPTIONS_RM4SCC,
     .size = SizeGroup::kOff,
     .hold = postal_hold(IDC_OPT_HOLD_SPEC, "5.1", 8.8),
     .controls = kRM4SCC,
     .readable = kReadableRM4SCC},
    // Telepen
    {.template_id = IDD_OPTIONS_TELEPEN,
     .size = SizeGroup::kNoRatio,
     .density_a = 16,
     .controls = kTelepen,
     .readable = {.template_id = 206, .controls = kReadCode39}},
    // UPC-A
    {.template_id = IDD_OPTIONS_EAN_UPCA,
     .size = SizeGroup::kNoRatioKept,
     .density_a = 7,
     .controls = kEanUpcA,
     .rules = ean_upca_rules,
     .readable = {.template_id = 244,
                  .controls = kReadUPCA,
                  .no_alignment = true,
                  .one_from_new = true,
                  .several_from_new = true,
                  .rules = upca_readable_rules,
                  .write_rest = upca_readable_write}},
    // UPC-E
    {.template_id = IDD_OPTIONS_UPCE,
     .size = SizeGroup::kNoRatioKept,
     .density_a = 7,
     .controls = kUpcE,
     .rules = upce_rules,
     .readable = {.template_id = 244,
                  .controls = kReadUPCE,
                  .no_alignment = true,
                  .one_from_new = true,
                  .several_from_new = true}},
    // POSTNET
    {.template_id = IDD_OPTIONS_POSTNET,
     .size = SizeGroup::kOff,
     .hold = postal_hold(IDC_OPT_POSTNET_HOLD_SPEC, "3.2", 6.3),
     .controls = kPostNet,
     .readable = kReadableNone},
    // MaxiCode
    {.template_id = IDD_OPTIONS_MAXICODE,
     .size = SizeGroup::kMatrixNone,
     .controls = kMaxiCode,
     .write_rest = maxicode_write,
     .readable = kReadableNone},
};
// This compares the number of entries, not their order: two swapped entries would still compile,
// and the callbacks of one class would then meet barcodes of another.
static_assert(std::size(kTable) == kCount, "options for every symbology");

} // namespace

// An unknown type gives null, which the caller has to test for. The validity test comes before the
// index, and the pointer refers to static data, so it stays good for the whole run and must not be
// freed.
const SymbologyOptions* symbology_options(int type) { return symbology::valid(type) ? &kTable[type] : nullptr; }

} // namespace zelmark::options
