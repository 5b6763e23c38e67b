// The option area of the barcode page for the two-dimensional symbologies: PDF417, QR Code,
// Micro QR Code, Data Matrix and MaxiCode, with the encoding check on OK.
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>

#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

// Entry texts for the fixed Data Matrix sizes, rows first, then columns. The two automatic entries
// come before them in the list, so "10 x 10" is entry 2. The text doubles as data: dm_entry finds
// an entry by it, and write_2d_options reads the numbers back out of it, so the "rows x columns"
// spacing must stay as it is.
constexpr const char* kDataMatrixSizes[] = {"10 x 10", "12 x 12",   "14 x 14",   "16 x 16",   "18 x 18",   "20 x 20",
                                            "22 x 22", "24 x 24",   "26 x 26",   "32 x 32",   "40 x 40",   "44 x 44",
                                            "48 x 48", "52 x 52",   "64 x 64",   "72 x 72",   "80 x 80",   "88 x 88",
                                            "96 x 96", "104 x 104", "120 x 120", "132 x 132", "144 x 144", "8 x 18",
                                            "8 x 32",  "12 x 26",   "12 x 36",   "16 x 36"};

// QR Code level codes by list entry (L, M, Q, H) and the entry of a code.
constexpr int kQrLevels[] = {1, 0, 3, 2};
// Searches kQrLevels backwards: code 3 gives entry 2 (Q), code 0 gives entry 1 (M). A code that is
// not in the table gives -1, which stands for no entry.
int qr_entry(int level) {
    for (int i = 0; i < 4; ++i)
        if (kQrLevels[i] == level) return i;
    return -1;
}

// MaxiCode modes by list entry: structured carrier 2 and 3, standard 4, reader programming 6.
constexpr int kMaxiModes[] = {2, 3, 4, 6};
// The barcode keeps its mode as text, so it is turned into a number before the search: "4" gives
// entry 2. A mode outside the table, such as 5, gives -1.
int maxi_entry(const std::string& mode) {
    const int m = static_cast<int>(pagectl::number_of(mode));
    for (int i = 0; i < 4; ++i)
        if (kMaxiModes[i] == m) return i;
    return -1;
}

// The shape is tested before the size, so an automatic barcode shows its Auto entry whatever rows
// and columns it holds. Only another shape is looked up by text, for example 16 rows and 36
// columns as "16 x 36".
int dm_entry(const QComboBox* list, const CBarcode_DataMatrix* d) {
    if (d->shape == CBarcode_DataMatrix::kAutoSquare) return 0;
    if (d->shape == CBarcode_DataMatrix::kAutoRectangle) return 1;
    return pagectl::find_prefix(list, platform::text::format("%d x %d", d->rows, d->columns));
}

using properties_detail::as;

} // namespace

// Fills the lists for one symbology and leaves them without a selection. The order of entries is a
// contract: the fill and write methods below turn values into entry numbers by arithmetic or by
// table, so adding or moving an entry means changing them too. A missing list raises an error.
void CBarcodeProperty::fill_2d_lists(int type) {
    auto list = [&](int id) {
        QComboBox* l = option_list(id);
        if (!l) platform::throw_code(0xE8000220u);
        return l;
    };
    switch (type) {
    case symbology::kPdf417: {
        // Auto takes entry 0, so security level n sits at entry n + 1: level 8 is entry 9.
        list(IDC_OPT_ECC_LEVEL)->addItem(pagectl::qtr("Auto"));
        for (int i = 0; i <= 8; ++i) list(IDC_OPT_ECC_LEVEL)->addItem(QString::number(i));
        // There is no Auto entry here, so a height of n X sits at entry n - 1.
        for (int i = 1; i <= 10; ++i) list(IDC_OPT_ROW_HEIGHT)->addItem(QString::number(i) + QStringLiteral(" X"));
        // With Auto at entry 0, the entry number equals the column count.
        list(IDC_OPT_COLUMNS)->addItem(pagectl::qtr("Auto"));
        for (int i = 1; i <= 30; ++i) list(IDC_OPT_COLUMNS)->addItem(QString::number(i));
        break;
    }
    case symbology::kQrCode:
    case symbology::kMicroQr: {
        const char* levels[] = {"L- resume 7%", "M- resume 15%", "Q- resume 25%", "H- resume 30%"};
        // Micro QR gets only the first two levels, L and M.
        for (int i = 0; i < (type == symbology::kQrCode ? 4 : 2); ++i)
            list(IDC_OPT_ECC_LEVEL)->addItem(pagectl::qtr(levels[i]));
        break;
    }
    case symbology::kDataMatrix:
        list(IDC_OPT_DATAMATRIX_SIZE)->addItem(pagectl::qtr("Auto - square"));
        list(IDC_OPT_DATAMATRIX_SIZE)->addItem(pagectl::qtr("Auto - rectangle"));
        for (const char* s : kDataMatrixSizes) list(IDC_OPT_DATAMATRIX_SIZE)->addItem(QString::fromUtf8(s));
        break;
    case symbology::kMaxiCode:
        // These must stay in the order of kMaxiModes, because the mode is taken from the entry
        // number and not from the digit in the text.
        for (const char* s : {"structured carrier information - 2", "structured carrier information - 3",
                              "standard symbol - 4", "reader programing - 6"})
            list(IDC_OPT_MAXICODE_MODE)->addItem(pagectl::qtr(s));
        break;
    default: break;
    }
    // Qt selects the first item added to an empty combo box. The reset to -1 makes an untouched
    // list mean "no value chosen", which write_2d_options relies on to leave a property alone.
    for (const auto& w : created().controls())
        if (auto* c = qobject_cast<QComboBox*>(w.data())) c->setCurrentIndex(-1);
}

// Switches off the size controls that do not apply to these symbologies. Density and height are
// also emptied, while the ratio keeps its text. The density spin control is switched off only for
// defaults or for MaxiCode.
void CBarcodeProperty::disable_2d_size_group(int type, bool defaults) {
    for (int id : {int(IDC_RATIO_LABEL), int(IDC_HEIGHT_LABEL), int(IDC_DENSITY_LABEL)})
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
    pagectl::set_text(m_density, std::string());
    m_density->setEnabled(false);
    m_ratio->setEnabled(false);
    pagectl::set_text(m_height, std::string());
    m_height->setEnabled(false);
    if (defaults) m_density_spin->setEnabled(false);
    // A MaxiCode symbol has a fixed physical size, so the size controls are switched off as well.
    if (type == symbology::kMaxiCode) {
        if (QWidget* w = res::find_control(this, IDC_SIZE_LABEL)) w->setEnabled(false);
        m_size->setEnabled(false);
        m_size_spin->setEnabled(false);
        m_density_spin->setEnabled(false);
    }
}

// Selects the starting options by entry number, so the lists must already be filled. For PDF417
// that is automatic level and columns with row height entry 1, which is 2 X; for MaxiCode, entry 2
// is mode 4.
void CBarcodeProperty::show_2d_defaults(int type) {
    disable_2d_size_group(type, true);
    switch (type) {
    case symbology::kPdf417:
        pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), 0);
        pagectl::select_entry(option_list(IDC_OPT_ROW_HEIGHT), 1);
        pagectl::select_entry(option_list(IDC_OPT_COLUMNS), 0);
        pagectl::set_check(option_box(IDC_OPT_TRUNCATE), 0);
        break;
    case symbology::kQrCode:
    case symbology::kMicroQr: pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), 0); break;
    case symbology::kDataMatrix: pagectl::select_entry(option_list(IDC_OPT_DATAMATRIX_SIZE), 0); break;
    case symbology::kMaxiCode: pagectl::select_entry(option_list(IDC_OPT_MAXICODE_MODE), 2); break;
    default: break;
    }
}

// Shows the options of a single barcode, using the reverse of the mapping in write_2d_options.
void CBarcodeProperty::fill_2d_from_object(CBarcodeBase* b) {
    disable_2d_size_group(b->type_index, false);
    switch (b->type_index) {
    case symbology::kPdf417: {
        auto* p = as<CBarcode_Pdf417>(b, 0xE400005Au);
        // A fixed level 3 selects entry 4, since Auto holds entry 0.
        pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), p->auto_level ? 0 : p->security_level + 1);
        pagectl::select_entry(option_list(IDC_OPT_ROW_HEIGHT), static_cast<int>(p->row_height) - 1);
        pagectl::select_entry(option_list(IDC_OPT_COLUMNS), p->auto_columns ? 0 : p->columns);
        pagectl::set_check(option_box(IDC_OPT_TRUNCATE), p->truncated ? 1 : 0);
        break;
    }
    case symbology::kQrCode:
    case symbology::kMicroQr:
        pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL),
                              qr_entry(as<CBarcode_QrCode>(b, 0xE400005Bu)->error_level));
        break;
    case symbology::kDataMatrix: {
        auto* d = as<CBarcode_DataMatrix>(b, 0xE400005Cu);
        pagectl::select_entry(option_list(IDC_OPT_DATAMATRIX_SIZE), dm_entry(option_list(IDC_OPT_DATAMATRIX_SIZE), d));
        break;
    }
    case symbology::kMaxiCode:
        pagectl::select_entry(option_list(IDC_OPT_MAXICODE_MODE),
                              maxi_entry(as<CBarcode_MaxiCode>(b, 0xE400005Du)->mode));
        break;
    default: break;
    }
}

// Shows an option only where the whole selection agrees on it; otherwise the list is left as it
// was. The selection must not be empty, and the first barcode's type decides the branch for all of
// them.
void CBarcodeProperty::fill_2d_from_selection(const std::vector<CBarcodeBase*>& all) {
    CBarcodeBase* first = all.front();
    disable_2d_size_group(first->type_index, false);
    // Compares every barcode with the first, so a selection of one always agrees.
    auto same = [&](auto value) {
        for (CBarcodeBase* b : all)
            if (value(b) != value(first)) return false;
        return true;
    };
    switch (first->type_index) {
    case symbology::kPdf417: {
        auto v = [](CBarcodeBase* b) { return as<CBarcode_Pdf417>(b, 0xE400001Au); };
        auto* f = v(first);
        // Automatic barcodes agree even if their stored security levels differ, say 2 and 5. The
        // second test therefore matches only when all are fixed at one level; a mix of automatic
        // and fixed selects nothing.
        if (same([&](CBarcodeBase* b) { return v(b)->auto_level != 0; }) && f->auto_level)
            pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), 0);
        else if (same([&](CBarcodeBase* b) { return std::make_pair(v(b)->auto_level != 0, v(b)->security_level); }))
            pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), f->security_level + 1);
        // Heights are compared as whole numbers, the same form in which the list shows them.
        if (same([&](CBarcodeBase* b) { return static_cast<int>(v(b)->row_height); }))
            pagectl::select_entry(option_list(IDC_OPT_ROW_HEIGHT), static_cast<int>(f->row_height) - 1);
        if (same([&](CBarcodeBase* b) { return v(b)->auto_columns != 0; }) && f->auto_columns)
            pagectl::select_entry(option_list(IDC_OPT_COLUMNS), 0);
        else if (same([&](CBarcodeBase* b) { return std::make_pair(v(b)->auto_columns != 0, v(b)->columns); }))
            pagectl::select_entry(option_list(IDC_OPT_COLUMNS), f->columns);
        // State 2 marks a mixed selection, and write_2d_options then leaves each barcode's own
        // setting.
        pagectl::set_check(option_box(IDC_OPT_TRUNCATE),
                           same([&](CBarcodeBase* b) { return v(b)->truncated != 0; }) ? (f->truncated ? 1 : 0) : 2);
        break;
    }
    case symbology::kQrCode:
    case symbology::kMicroQr: {
        auto v = [](CBarcodeBase* b) { return as<CBarcode_QrCode>(b, 0xE400001Bu)->error_level; };
        if (same(v)) pagectl::select_entry(option_list(IDC_OPT_ECC_LEVEL), qr_entry(v(first)));
        break;
    }
    case symbology::kDataMatrix: {
        auto v = [](CBarcodeBase* b) { return as<CBarcode_DataMatrix>(b, 0xE400001Cu); };
        // Fixed sizes compare by rows and columns. Automatic shapes compare by shape alone, so two
        // of them agree even when their current sizes differ. The shape is mapped below zero, for
        // example 1 to -2, to keep it apart from a real row count.
        auto key = [&](CBarcodeBase* b) {
            CBarcode_DataMatrix* d = v(b);
            return d->shape == CBarcode_DataMatrix::kFixed ? std::make_pair(d->rows, d->columns)
                                                           : std::make_pair(-1 - d->shape, 0);
        };
        if (same(key))
            pagectl::select_entry(option_list(IDC_OPT_DATAMATRIX_SIZE),
                                  dm_entry(option_list(IDC_OPT_DATAMATRIX_SIZE), v(first)));
        break;
    }
    case symbology::kMaxiCode: {
        auto v = [](CBarcodeBase* b) { return as<CBarcode_MaxiCode>(b, 0xE400001Du)->mode; };
        if (same(v)) pagectl::select_entry(option_list(IDC_OPT_MAXICODE_MODE), maxi_entry(v(first)));
        break;
    }
    default: break;
    }
}

// Stores the chosen options in the barcode and then encodes it. An entry of -1 means no choice. If
// encoding fails, a message appears, but options already stored are not rolled back.
void CBarcodeProperty::write_2d_options(CBarcodeBase* b) {
    auto list = [&](int id) {
        QComboBox* l = option_list(id);
        if (!l) platform::throw_code(0xE8000230u);
        return l;
    };
    auto failed = [](const std::string& text) { pagectl::show_message(text, 0); };
    switch (b->type_index) {
    case symbology::kPdf417: {
        auto* p = as<CBarcode_Pdf417>(b, 0xE4000045u);
        const int level = list(IDC_OPT_ECC_LEVEL)->currentIndex();
        // Choosing Auto leaves the stored security level untouched; entry 4 stores level 3.
        if (level == 0) p->auto_level = 1;
        else if (level > 0) p->auto_level = 0, p->security_level = level - 1;
        const int width = list(IDC_OPT_ROW_HEIGHT)->currentIndex();
        if (width >= 0) p->row_height = width + 1;
        const int columns = list(IDC_OPT_COLUMNS)->currentIndex();
        if (columns == 0) p->auto_columns = 1;
        else if (columns > 0) p->auto_columns = 0, p->columns = columns;
        const int truncate = pagectl::get_check(option_box(IDC_OPT_TRUNCATE));
        // The mixed state is not a value, so it is never stored.
        if (truncate != 2) p->truncated = truncate;
        if (p->encode()) {
            int w = 0, h = 0;
            p->get_pixel_size(1.0, &w, &h);
        } else {
            failed(p->error_text);
        }
        break;
    }
    case symbology::kQrCode:
    case symbology::kMicroQr: {
        auto* q = as<CBarcode_QrCode>(b, b->type_index == symbology::kQrCode ? 0xE4000046u : 0xE4000047u);
        // The result is dropped; the call is there only for its type check.
        if (b->type_index == symbology::kMicroQr) as<CBarcode_MicroQrCode>(b, 0xE4000047u);
        const int entry = list(IDC_OPT_ECC_LEVEL)->currentIndex();
        // Without a chosen level the barcode is neither changed nor encoded.
        if (entry < 0) break;
        // The list entry is translated to the level code first: entry 2 (Q) passes 3.
        if (q->encode(kQrLevels[entry])) {
            q->get_pixel_size(1.0);
        } else {
            if (b->type_index == symbology::kMicroQr) q->size = 0;
            failed(pagectl::tr("Largest data volume limit exceeded!"));
        }
        break;
    }
    case symbology::kDataMatrix: {
        auto* d = as<CBarcode_DataMatrix>(b, 0xE4000048u);
        // The module width is the first four characters of the size text, at single precision.
        const std::string size = pagectl::text_of(m_size);
        // A text of "0.508" is cut to "0.50" and gives 0.5. A text shorter than four characters is
        // used whole.
        d->narrow_width_mm = static_cast<float>(pagectl::number_of(size.substr(0, 4)));
        const int entry = list(IDC_OPT_DATAMATRIX_SIZE)->currentIndex();
        // Starts from the stored values, so whatever the list does not decide is passed to the
        // encoder unchanged.
        int shape = d->shape, columns = d->fixed_columns, rows = d->fixed_rows;
        if (entry == 0) shape = CBarcode_DataMatrix::kAutoSquare;
        else if (entry == 1) shape = CBarcode_DataMatrix::kAutoRectangle;
        else if (entry >= 2) {
            const std::string text = list(IDC_OPT_DATAMATRIX_SIZE)->itemText(entry).toStdString();
            shape = CBarcode_DataMatrix::kFixed;
            rows = static_cast<int>(pagectl::number_of(text));
            // Skips past "x " to reach the second number: in "8 x 18" it is found at position 2,
            // so reading starts at 4 and gives 18.
            columns = static_cast<int>(pagectl::number_of(text.substr(text.find("x ") + 2)));
        } else if (shape == CBarcode_DataMatrix::kFixed && (columns <= 0 || rows <= 0)) {
            // No size chosen: the barcode keeps its shape and size.
            columns = d->columns, rows = d->rows;
        }
        d->shape = shape;
        // The encoder takes columns before rows, the opposite of the order in the entry text.
        if (d->encode(shape, columns, rows)) {
            int w = 0, h = 0;
            d->get_pixel_size(1.0, &w, &h);
        } else {
            failed(d->error_text);
        }
        break;
    }
    case symbology::kMaxiCode: {
        auto* m = as<CBarcode_MaxiCode>(b, 0xE4000049u);
        const int entry = list(IDC_OPT_MAXICODE_MODE)->currentIndex();
        if (entry < 0) break;
        // The mode is stored as text, so entry 0 becomes "2", the form maxi_entry reads back.
        m->mode = std::to_string(kMaxiModes[entry]);
        if (!m->encode()) failed(m->error_text);
        break;
    }
    default: break;
    }
}

} // namespace zelmark
