#pragma once
// A symbology's options on the barcode and readable pages, as data: the option area's template, how
// the size group behaves, the controls with their list entries, the value a new barcode shows, and
// how each is read from and written to the barcode object. The pages iterate these; no widgets
// here: the few rules between controls work on an `OptionArea` the page provides.
#include <span>
#include <string>

#include "zelmark/barcode/OptionAreaIds.h"

namespace zelmark {

class CBarcodeBase;

namespace options {

class OptionArea;

// A list entry: its text, translated when shown or as it stands.
struct Entry {
    const char* text;
    bool translated = false;
};

enum class Kind { kList, kBox, kText };

// One control of an option area. A list shows an entry (-1: none), a box a state (0, 1, 2 for
// mixed), a text a number "%.1f".
struct Control {
    int id = 0;
    Kind kind = Kind::kList;
    std::span<const Entry> entries = {};
    // What a newly chosen symbology shows: an entry or state (-1: left as the template has it), or
    // a text.
    int fresh = -1;
    const char* fresh_text = nullptr;
    // The entry or state one barcode shows; for a text, its number.
    int (*read)(const CBarcodeBase&) = nullptr;
    double (*read_number)(const CBarcodeBase&) = nullptr;
    // What a selection whose keys agree shows (the read value when null), and what it compares
    // (the value it shows when null).
    int (*read_many)(const CBarcodeBase&) = nullptr;
    long long (*key)(const CBarcodeBase&) = nullptr;
    // Stores a chosen entry (>= 0), a box state other than mixed or a text's number.
    void (*write)(CBarcodeBase&, int) = nullptr;
    void (*write_number)(CBarcodeBase&, double) = nullptr;
    // A box that always stands ticked: disabled once filled from a barcode.
    bool fixed = false;
    // The value read from one barcode is remembered for the add-on pattern the user picks next.
    bool remembered = false;
    // What the user's click or pick of this control sets in the others.
    void (*changed)(OptionArea&) = nullptr;
};

// How the size group follows the symbology.
enum class SizeGroup {
    kFull,        // module, density, ratio and height
    kNoRatio,     // no ratio (its list at "Auto")
    kNoRatioKept, // no ratio, its list as it was
    kOff,         // postal: no module, density or ratio; the height follows the hold box
    kMatrix,      // 2-D: the module width only
    kMatrixNone,  // MaxiCode: nothing
};

// Hold to specification: the box that fixes the height, the height it holds, and the bar height
// per module width written with it.
struct Hold {
    int box = 0;
    const char* height = nullptr;
    double height_per_module = 0;
    // The selection's held state keeps the height text, and only a given height sets the module.
    bool keeps_height_text = false;
    int (*read)(const CBarcodeBase&) = nullptr;
    void (*write)(CBarcodeBase&, int) = nullptr;
};

// The option area as the rules between its controls see it.
class OptionArea {
public:
    virtual ~OptionArea() = default;
    // The entry or box state shown (-1: none or no such control).
    virtual int value(int id) const = 0;
    virtual void show(int id, int value) = 0;
    virtual void enable(int id, bool on) = 0;
    // The module width text of the size group.
    virtual std::string module_text() const = 0;
    // The entry remembered from the barcode shown for a control marked `remembered`; -1 for none.
    virtual int remembered() const { return -1; }
};

// What the page is showing.
enum class Fill { kNew, kOne, kSelection };

// The outcome of a write-back: a failed encoding, with the message the page shows.
struct Failure {
    bool failed = false;
    std::string text;
    bool translated = false;
};

// One box of the readable page's option area.
struct ReadableControl {
    int id = 0;
    // Ticked by the barcode's value, and the value a state other than mixed writes.
    bool (*read)(const CBarcodeBase&) = nullptr;
    void (*write)(CBarcodeBase&, int) = nullptr;
    bool ticked = false; // always shown ticked
    bool fresh = false;  // ticked for a newly chosen symbology
    bool fixed = false;  // disabled
    bool hidden = false;
};

// The readable page's options of a symbology.
struct ReadableOptions {
    int template_id = -1;
    std::span<const ReadableControl> controls = {};
    // EAN and UPC place their digits themselves: no alignment or horizontal offset.
    bool no_alignment = false;
    // The values shown come from the barcode made for a newly chosen symbology, when there is one:
    // for one barcode, and for a selection.
    bool one_from_new = false;
    bool several_from_new = false;
    // Rules between the boxes once shown, and the rest of the write-back.
    void (*rules)(OptionArea&) = nullptr;
    void (*write_rest)(const OptionArea&, CBarcodeBase&) = nullptr;
};

struct SymbologyOptions {
    int template_id = -1;
    SizeGroup size = SizeGroup::kFull;
    // The density of module width x and ratio r: 1 / (a x + b x r); none for a = 0.
    double density_a = 0, density_b = 0;
    Hold hold = {};
    std::span<const Control> controls = {};
    // Rules between controls, after the controls are shown: `barcodes` are those shown (none for a
    // new symbology).
    void (*rules)(OptionArea&, Fill, std::span<CBarcodeBase* const> barcodes) = nullptr;
    // The rest of the write-back, after the controls: the encoding of a 2-D symbol.
    Failure (*write_rest)(const OptionArea&, CBarcodeBase&) = nullptr;
    ReadableOptions readable = {};
};

// The options of a symbology type index; null outside 0-23.
const SymbologyOptions* symbology_options(int type);

} // namespace options
} // namespace zelmark
