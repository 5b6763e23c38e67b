/*
 * Shows and edits the font, style, size, script, scale and colours shared by the selected texts
 * and the readable text of the selected barcodes, with a live sample. On opening, the face list is
 * filled from the document, and then the controls are loaded from one object or from a comparison
 * of the whole selection. on_face_changed rebuilds the size, style and script lists for the
 * current face, so loaders have to set size and style after calling it. User actions end in
 * update_preview, which reads the controls back, stores the result in m_font and repaints the
 * sample. The style list carries weight and italic packed in its item data, or 0 for the styles a
 * family names itself.
 */
#include "zelmark/properties/CFontProperty.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cstring>

#include "platform/gdi/FontFamilies.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CBitComboBox.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

// A style name with the weight and slant it stands for. show_style uses the table to find a style
// by name, and add_synthetic_styles uses it to offer styles the family does not list.
struct StyleRow {
    const char* name;
    int weight;
    bool italic;
};
constexpr StyleRow kStyles[] = {
    {"Regular", 400, false}, {"Bold", 700, false}, {"Italic", 400, true}, {"Bold Italic", 700, true}};
// Offered when the chosen face is not in the document's list or its family names no sizes of its
// own.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr const char* kScales[] = {"200%", "150%", "100%", "90%", "80%", "66%", "50%", "33%"};

// A COLORREF keeps red in its lowest byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor qcolor(platform::COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Adds an entry at its place in a list that keeps its entries sorted (ignoring case).
void add_sorted(QComboBox* list, const QString& text, const QVariant& data = {}) {
    // Moves past entries that are equal as well as smaller, so a duplicate lands behind the one
    // already there. The list must already be in order for the place to be right.
    int i = 0;
    while (i < list->count() && list->itemText(i).compare(text, Qt::CaseInsensitive) <= 0) ++i;
    list->insertItem(i, text, data);
}

std::string current_text(const QComboBox* list) { return list ? list->currentText().toStdString() : std::string(); }

// The entry whose item data equals `data`, or -1.
int find_data(const QComboBox* list, int data) {
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == data) return i;
    return -1;
}

} // namespace

CFontProperty::CFontProperty() : CPropertyPage(IDD_FONT_PROPERTY) {}

// Assigns just the kinds found in the list: a kind that does not occur keeps its former
// controller, and of several with the same kind the last one wins. Null entries are skipped.
void CFontProperty::set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) {
    for (CCtrlDrawBase* c : controllers) {
        if (!c) continue;
        if (c->kind_code == CDrawBase::kBarcode) m_barcodes = c;
        else if (c->kind_code == CDrawBase::kText) m_texts = c;
    }
}

bool CFontProperty::serves_kind(int kind_code) const {
    return (kind_code == CDrawBase::kText && m_texts) || (kind_code == CDrawBase::kBarcode && m_barcodes);
}

// Null when the page has no sheet or the sheet has no view, so callers test the result before
// reading the font list.
CZelmarkDoc* CFontProperty::document() const {
    auto* sheet = host();
    return sheet && sheet->view() ? sheet->view()->GetDocument() : nullptr;
}

// With a barcode controller the sheet's default barcode takes precedence; without either of them
// the page's own target is used.
CDrawBase* CFontProperty::default_object() const {
    if (m_barcodes) {
        auto* sheet = host();
        if (sheet && sheet->default_barcode()) return sheet->default_barcode();
    }
    return m_target;
}

// Anything that is not a barcode, null included, also counts as having no readable text. The loops
// that skip on this test therefore go on with real barcodes.
bool CFontProperty::lacks_readable_text(const CDrawBase* object) {
    const auto* b = dynamic_cast<const CBarcodeBase*>(object);
    if (!b) return true;
    return symbology::is_two_dimensional(b->type_index);
}

int CFontProperty::count_readable_barcodes() const {
    int n = 0;
    if (m_barcodes)
        for (const CDrawBase* o : m_barcodes->selection)
            if (!lacks_readable_text(o)) ++n;
    return n;
}

// Rounds down to the nearest listed size and expects the list in ascending order. With 8, 10, 12 a
// size of 11 gives 10, 7 is raised to 8 and 20 is cut to 12. An empty list returns the size
// unchanged.
int CFontProperty::snap_size(int s, const std::vector<int>& sizes) {
    const std::size_t n = sizes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (s < sizes[0]) return sizes[0];
        if (n == 1) return sizes[0];
        if (i + 1 < n && sizes[i] <= s && s < sizes[i + 1]) return sizes[i];
        if (i + 1 == n - 1) return s >= sizes[n - 1] ? sizes[n - 1] : s;
    }
    return s;
}

// The handlers use activated and textEdited, which Qt emits for user input and not for
// setCurrentIndex or setEditText, so loading the page does not set them off.
void CFontProperty::DoDataExchange() {
    m_face = res::control<QComboBox>(this, IDC_FACE);
    m_style = res::control<QComboBox>(this, IDC_STYLE);
    m_size = res::control<QComboBox>(this, IDC_SIZE);
    m_script = res::control<QComboBox>(this, IDC_SCRIPT);
    m_scale = pagectl::replace_control<CBitComboBox>(this, IDC_SCALE);
    // Has to come before the connections below, because a combo box that is not editable has no
    // line edit to connect to.
    m_scale->setEditable(true);
    m_strike_out = res::control<QAbstractButton>(this, IDC_STRIKE_OUT);
    m_underline = res::control<QAbstractButton>(this, IDC_UNDERLINE);
    m_white_on_black = res::control<QAbstractButton>(this, IDC_WHITE_ON_BLACK);
    m_text_button = pagectl::replace_control<CColorButton>(this, IDC_TEXT_COLOR);
    m_back_button = pagectl::replace_control<CColorButton>(this, IDC_BACK_COLOR);
    m_sample = pagectl::replace_control<CPreviewButton>(this, IDC_SAMPLE);
    for (CColorButton* b : {m_text_button, m_back_button}) b->SetDefaultText(pagectl::tr("None"));
    for (const char* s : kScales) m_scale->addItem(QString::fromUtf8(s));
    // Qt makes the first entry added to an empty combo box the current one; this takes that choice
    // back so no scale appears chosen.
    m_scale->setCurrentIndex(-1);
    m_text_button->SetColor(m_fore);
    m_back_button->SetColor(m_back);

    QObject::connect(m_face, &QComboBox::activated, this, [this] { on_face_changed(); });
    QObject::connect(m_face->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { on_face_edited(t); });
    QObject::connect(m_style, &QComboBox::activated, this, [this] { update_preview(); });
    QObject::connect(m_style->lineEdit(), &QLineEdit::textEdited, this,
                     [this](const QString& t) { on_style_edited(t); });
    QObject::connect(m_size, &QComboBox::activated, this, [this] { on_size_selected(); });
    QObject::connect(m_size->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { on_size_edited(t); });
    QObject::connect(m_script, &QComboBox::activated, this, [this] { update_preview(); });
    // The flag is flipped on its own rather than read from the button. A mixed selection loads it
    // as false, so the first click turns it on.
    QObject::connect(m_strike_out, &QAbstractButton::clicked, this, [this] {
        pagectl::make_two_state(m_strike_out);
        m_strike_out_flag = !m_strike_out_flag;
        update_preview();
    });
    QObject::connect(m_underline, &QAbstractButton::clicked, this, [this] {
        pagectl::make_two_state(m_underline);
        m_underline_flag = !m_underline_flag;
        update_preview();
    });
    QObject::connect(m_white_on_black, &QAbstractButton::clicked, this, [this] { on_white_on_black(); });
    QObject::connect(m_scale, &QComboBox::activated, this, [this] { on_scale_selected(); });
    QObject::connect(m_scale->lineEdit(), &QLineEdit::textEdited, this, [this] { on_scale_edited(); });
    for (CColorButton* b : {m_text_button, m_back_button})
        QObject::connect(b, &CColorButton::notify, this, [this](unsigned message, platform::COLORREF, int) {
            // The colour button sends other notifications too; just a confirmed choice changes the
            // sample.
            if (message == CPN_SELENDOK) on_colour_chosen();
        });
}

// The face list must be filled before either loader runs, since both look up their face in it. The
// final update_preview then draws the sample from whatever they loaded.
bool CFontProperty::OnInitDialog() {
    return CGlobal::guard(0x244, [&] {
        CPropertySheetHost* sheet = property_sheet(0xE4000244u);
        m_opened = 0;
        // Done on the first opening alone; later openings start from the font the last preview
        // left in m_font.
        if (!m_font_made) {
            const QFont f = font();
            platform::set_face_name(m_font, f.family().toStdString());
            m_font.lfCharSet = 1;
            m_font_made = true;
        }
        fill_font_lists();
        // In apply mode 0 the page shows the default object it edits.
        CDrawBase* target = m_apply_mode == 0 ? default_object() : nullptr;
        m_count = 0;
        if (m_apply_mode != 0) {
            // The count runs over both kinds, and a target is used just when the total is 1. One
            // barcode plus one text sets a target here, but the total of 2 sends the page to
            // fill_from_selection.
            if (m_barcodes) {
                m_count += int(m_barcodes->selection.size());
                if (m_count == 1) target = m_barcodes->selection.front();
            }
            if (m_texts) {
                m_count += int(m_texts->selection.size());
                if (m_count == 1 && !m_texts->selection.empty()) target = m_texts->selection.front();
            }
        }
        if ((m_count == 1 || m_apply_mode == 0) && target) fill_from_object(target);
        else fill_from_selection();
        // Placed after the loaders because on_face_changed, which they call, can enable the scale
        // box again.
        if (sheet->page_in_slot(kBarcode)) {
            m_scale->setEnabled(false);
            if (QWidget* l = res::find_control(this, IDC_SCALE_LABEL)) l->setEnabled(false);
        }
        update_preview();
        pagectl::colour_group_captions(this, {5010, 1123, 5011});
        zelfeed::CLanguage::TranslateDialog(this, IDD_FONT_PROPERTY);
    });
}

void CFontProperty::OnDestroyWindow() { m_opened = -1; }

// Signals are blocked while the list is rebuilt, and the index is reset afterwards because the
// first entry added would otherwise become the chosen face.
void CFontProperty::fill_font_lists() {
    const QSignalBlocker block(m_face);
    m_face->clear();
    if (CZelmarkDoc* doc = document())
        for (const auto& f : doc->font_list) add_sorted(m_face, QString::fromStdString(f->name));
    m_face->setCurrentIndex(-1);
    m_face->update();
}

// Rebuilds the size, style and script lists for the current face while trying to keep the former
// size and style. It serves the user's choice as well as both loaders.
void CFontProperty::on_face_changed() {
    int sel = m_face->currentIndex();
    bool forced = false;
    if (sel < 0) {
        // The second entry, or the only one of a shorter list.
        sel = m_face->count() > 1 ? 1 : 0;
        if (m_face->count() == 0) sel = -1;
        m_face->setCurrentIndex(sel);
        // Marks a face picked by this method rather than by the user or a loader, so that the
        // scale box below is left as it is.
        forced = true;
    }
    m_script->setUpdatesEnabled(false);
    // Size and style are read before the lists are cleared, as clearing loses them. A typed size
    // counts, whereas a style counts just when it is an entry of the list.
    std::string size_text = m_size->currentIndex() >= 0 ? m_size->itemText(m_size->currentIndex()).toStdString()
                                                        : m_size->currentText().toStdString();
    std::string style_text =
        m_style->currentIndex() >= 0 ? m_style->itemText(m_style->currentIndex()).toStdString() : std::string();
    m_size->clear();
    m_style->clear();
    m_script->clear();
    const std::string face = sel >= 0 ? m_face->itemText(sel).toStdString() : std::string();
    m_face->setEditText(QString::fromStdString(face));
    // Stays null for a face the document does not list; the page then falls back to the standard
    // sizes and to the styles Qt can produce.
    const CFontPropertyData* family = nullptr;
    if (CZelmarkDoc* doc = document())
        for (const auto& f : doc->font_list)
            if (f->name == face) {
                family = f.get();
                break;
            }
    if (family) {
        for (const std::string& s : family->styles) add_sorted(m_style, QString::fromStdString(s), 0);
        // Stops at the shorter of the two lists, so a script without a charset is left out. The
        // charset travels as item data and is read back in update_preview.
        for (std::size_t i = 0; i < family->scripts.size() && i < family->charsets.size(); ++i)
            add_sorted(m_script, QString::fromStdString(family->scripts[i]), family->charsets[i]);
        if (!family->sizes.empty())
            for (int s : family->sizes) m_size->addItem(QString::number(s), s);
        if (!forced) {
            // A family with device set to 1 has its scale field put at 100% and locked; choosing
            // another family unlocks it.
            if (family->device == 1) {
                m_scale->setEditText(QStringLiteral("100%"));
                m_scale->setEnabled(false);
            } else {
                m_scale->setEnabled(true);
            }
        }
    }
    if (!family || family->sizes.empty())
        for (int s : kStandardSizes) m_size->addItem(QString::number(s), s);
    // Follows the family's own styles, so that just those not yet in the list are added.
    add_synthetic_styles(face);
    // The last size is remembered across faces. If 13 is not offered by the new face the field
    // goes blank, and at the next change of face the empty text is replaced by the remembered 13.
    // The style below works the same way.
    if (size_text.empty()) size_text = m_last_size;
    else m_last_size = size_text;
    if (int i = pagectl::find_prefix(m_size, size_text); i >= 0) m_size->setCurrentIndex(i);
    else m_size->setCurrentIndex(-1);
    m_size->setEditText(m_size->currentIndex() >= 0 ? m_size->currentText() : QString());
    if (style_text.empty()) style_text = m_last_style;
    else m_last_style = style_text;
    m_style->setCurrentIndex(pagectl::find_prefix(m_style, style_text));
    // m_font still holds the charset from before the change, so the script is kept when the new
    // family offers it.
    for (int i = 0; i < m_script->count(); ++i) {
        m_charset = m_script->itemData(i).toInt();
        if (m_charset == m_font.lfCharSet) {
            m_script->setCurrentIndex(i);
            break;
        }
    }
    m_script->setUpdatesEnabled(true);
    m_script->update();
    m_sample->setText(QStringLiteral("AABBCC"));
    update_preview();
}

// Selects the entry for a stored face name. If the list does not have that name, it tries the
// family the platform really draws, then an entry found by prefix, and remembers the pair of names
// for face_to_store. An empty name selects nothing.
void CFontProperty::show_face(const platform::LOGFONT& font) {
    // The name may fill the whole array without a terminator, so its length is bounded by the
    // array size.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    m_stored_face.clear();
    m_shown_for_stored.clear();
    int i = pagectl::find_exact(m_face, face);
    if (i < 0 && !face.empty()) {
        i = pagectl::find_exact(m_face, platform::drawn_family(font));
        if (i < 0) i = pagectl::find_prefix(m_face, face);
        if (i >= 0) m_stored_face = face, m_shown_for_stored = m_face->itemText(i);
    }
    m_face->setCurrentIndex(i);
}

// While the combo still shows the substitute that show_face chose, the original name is returned,
// so a font that is not in the list keeps its name unless the user picks another.
std::string CFontProperty::face_to_store() const {
    const QString shown = m_face->currentText();
    if (!m_stored_face.empty() && shown == m_shown_for_stored) return m_stored_face;
    return shown.toStdString();
}

// Reduces the weight to two steps, so 650 with italic is looked up as 700 plus the italic bit.
// Entries with packed data are tried first, then the style's name, because a family's own styles
// carry 0. Without a match the combo is left unchanged.
void CFontProperty::show_style(int weight, bool italic) {
    const int data = (weight >= 600 ? 700 : 400) | (italic ? kItalicBit : 0);
    int i = find_data(m_style, data);
    for (const StyleRow& row : kStyles)
        if (i < 0 && row.weight == (data & ~kItalicBit) && row.italic == italic)
            i = pagectl::find_exact(m_style, row.name);
    if (i >= 0) m_style->setCurrentIndex(i);
}

void CFontProperty::add_synthetic_styles(const std::string& face) {
    for (const StyleRow& row : kStyles) {
        QFont f(QString::fromStdString(face));
        f.setWeight(QFont::Weight(row.weight));
        f.setItalic(row.italic);
        // QFontInfo describes the font Qt really matched, not the one requested. A style is
        // offered just when both weight and slant come out as asked.
        const QFontInfo realised(f);
        if (realised.weight() != row.weight || realised.italic() != row.italic) continue;
        if (pagectl::find_prefix(m_style, row.name) >= 0) continue;
        add_sorted(m_style, QString::fromUtf8(row.name), row.weight | (row.italic ? kItalicBit : 0));
    }
}

void CFontProperty::show_colours(int text_state, platform::COLORREF text, int back_state, platform::COLORREF back) {
    m_text_button->set_color_state(text_state);
    m_text_button->SetColor(text);
    m_back_button->set_color_state(back_state);
    m_back_button->SetColor(back);
}

// Loads the page from one object. A barcode supplies the font of its readable text and a text its
// own LOGFONT, while the on and off states of both colours come from the object's outline and fill
// flags.
void CFontProperty::fill_from_object(CDrawBase* object) {
    CGlobal::guard(0x245, [&] {
        if (!has_window()) return;
        // Starts from the current font because a barcode sets just the name, weight and effects;
        // the remaining fields, such as the charset, carry over.
        platform::LOGFONT lf = m_font;
        int size = -1;
        int white_on_black = 0;
        int colour_on = 0, back_on = 0;
        if (object->get_type() == CDrawBase::kBarcode) {
            auto* b = dynamic_cast<CBarcodeBase*>(object);
            if (!m_barcodes || !b) platform::throw_code(0xE4000245u);
            platform::set_face_name(lf, b->readable_font.face_name);
            lf.lfUnderline = platform::BYTE(b->readable_font.underline);
            lf.lfStrikeOut = platform::BYTE(b->readable_font.strike_out);
            lf.lfItalic = platform::BYTE(b->readable_font.italic);
            lf.lfWeight = b->readable_font.bold ? 700 : 400;
            size = b->readable_font.size;
            white_on_black = b->readable_font.white_on_black;
            m_fore = b->readable_font.fore_color;
            m_back = b->readable_font.back_color;
        } else if (object->get_type() == CDrawBase::kText) {
            auto* t = dynamic_cast<CText*>(object);
            if (!m_texts || !t) platform::throw_code(0xE4000246u);
            lf = t->font;
            size = t->font_info.size;
            // One decimal and a percent sign, so a scale of 66.67 becomes "66.7%". update_preview
            // relies on the sign being the last character and cuts it off.
            m_scale_text = format("%.1f%%", t->width_scale);
            m_scale->setEditText(QString::fromStdString(m_scale_text));
            white_on_black = t->font_info.white_on_black;
            m_fore = t->color;
            m_back = t->background_color;
        } else {
            return;
        }
        colour_on = object->outline;
        back_on = object->fill;
        if (white_on_black) {
            pagectl::set_check(m_white_on_black, 1);
            m_text_button->setEnabled(false);
            m_back_button->setEnabled(false);
            m_white_on_black_flag = 1;
        }
        show_colours(colour_on, m_fore, back_on, m_back);
        // A colour that is switched off is previewed as black text or a white background; the
        // buttons still receive the stored colours.
        m_sample_text = colour_on ? m_fore : 0;
        m_sample_back = back_on ? m_back : 0xFFFFFF;
        // The order matters: the face must be current before its lists are built, and size and
        // style are set further down because building the lists resets them.
        show_face(lf);
        on_face_changed();
        if (lf.lfUnderline) {
            pagectl::set_check(m_underline, 1);
            m_underline_flag = 1;
        }
        if (lf.lfStrikeOut) {
            pagectl::set_check(m_strike_out, 1);
            m_strike_out_flag = 1;
        }
        m_size->setEditText(QString::number(size));
        show_style(int(lf.lfWeight), lf.lfItalic != 0);
        // A negative size is not shown; the field falls back to 12.
        if (pagectl::number_of(m_size->currentText().toStdString()) < 0) m_size->setEditText(QStringLiteral("12"));
        m_font.lfCharSet = lf.lfCharSet;
    });
}

// Takes the first readable barcode, or else the first text, as reference and compares the whole
// selection with it. Properties that agree are shown; the others become blank or mixed.
void CFontProperty::fill_from_selection() {
    CGlobal::guard(0x246, [&] {
        if (!has_window()) return;
        const int dpi = logicalDpiY();
        // Sizes are compared as pixel heights with the fraction dropped: at 96 dpi a size of 12
        // gives 16, and 10 gives 13.
        auto height_of = [dpi](int size) { return static_cast<int>(size / 72.0 * dpi); };
        // These starting values are what the page shows when the selection has neither a readable
        // barcode nor a text.
        std::string face = "songti";
        int underline = 0, strike = 0, bold = 0, italic = 0, white = 0, back_on = 0, colour_on = 1, size = 12;
        platform::COLORREF fore = 0, back = 0xFFFFFF;
        double scale = 100.0;
        const int readable = count_readable_barcodes();
        const CText* first_text = nullptr;
        if (m_texts)
            for (CDrawBase* o : m_texts->selection) {
                first_text = dynamic_cast<CText*>(o);
                if (!first_text) platform::throw_code(0xE4000250u);
                break;
            }
        // Barcodes take precedence over texts as the reference. The scale then stays at 100, since
        // a barcode supplies none, and the texts are compared with that.
        if (m_barcodes && readable > 0) {
            for (CDrawBase* o : m_barcodes->selection) {
                if (lacks_readable_text(o)) continue;
                auto* b = dynamic_cast<CBarcodeBase*>(o);
                if (!b) platform::throw_code(0xE4000251u);
                const CFontInfo& f = b->readable_font;
                face = f.face_name, underline = f.underline, strike = f.strike_out, bold = f.bold;
                italic = f.italic, white = f.white_on_black, back_on = b->fill, colour_on = b->outline;
                fore = f.fore_color, back = f.back_color, size = f.size;
                break;
            }
        } else if (first_text && (!m_barcodes || readable == 0) && m_texts) {
            const CText* t = first_text;
            face = t->font.lfFaceName, underline = t->font.lfUnderline, strike = t->font.lfStrikeOut;
            italic = t->font.lfItalic, bold = t->font.lfWeight == 700, white = t->font_info.white_on_black;
            back_on = t->fill, colour_on = t->outline, fore = t->color, back = t->background_color;
            size = t->font_info.size, scale = t->width_scale;
        }
        const int height = height_of(size);
        bool same_face = true, same_underline = true, same_strike = true, same_white = true, same_height = true;
        bool same_bold = true, same_italic = true, same_fore = true, same_fore_on = true, same_back = true;
        bool same_back_on = true, same_scale = true, device = false;
        // Flags are compared as on or off, so any two non-zero values agree, whereas names,
        // heights and colours must match exactly.
        auto compare = [&](const std::string& f, int u, int s, int w, int h, int bo, int it, platform::COLORREF fc,
                           int fon, platform::COLORREF bc, int bon) {
            same_face &= f == face, same_underline &= (u != 0) == (underline != 0);
            same_strike &= (s != 0) == (strike != 0), same_white &= (w != 0) == (white != 0);
            same_height &= h == height, same_bold &= (bo != 0) == (bold != 0),
                same_italic &= (it != 0) == (italic != 0);
            same_fore &= fc == fore, same_fore_on &= (fon != 0) == (colour_on != 0), same_back &= bc == back;
            same_back_on &= (bon != 0) == (back_on != 0);
        };
        if (m_barcodes)
            for (CDrawBase* o : m_barcodes->selection) {
                if (lacks_readable_text(o)) continue;
                auto* b = dynamic_cast<CBarcodeBase*>(o);
                if (!b) platform::throw_code(0xE4000251u);
                const CFontInfo& f = b->readable_font;
                compare(f.face_name, f.underline, f.strike_out, f.white_on_black, height_of(f.size), f.bold, f.italic,
                        f.fore_color, b->outline, f.back_color, b->fill);
            }
        if (m_texts)
            for (CDrawBase* o : m_texts->selection) {
                auto* t = dynamic_cast<CText*>(o);
                if (!t) platform::throw_code(0xE4000252u);
                compare(t->font.lfFaceName, t->font.lfUnderline, t->font.lfStrikeOut, t->font_info.white_on_black,
                        height_of(t->font_info.size), t->font.lfWeight == 700, t->font.lfItalic, t->color, t->outline,
                        t->background_color, t->fill);
                if (std::fabs(t->width_scale - scale) > 0.000001) same_scale = false;
                if (t->font_info.device_font == 1) device = true;
            }
        if (device) m_scale->setEnabled(false);
        if (same_scale && first_text) {
            m_scale_text = format("%.1f%%", scale);
            m_scale->setEditText(QString::fromStdString(m_scale_text));
        }
        m_fore = fore;
        m_back = back;
        // State 1 means the fill is on everywhere with one colour, 0 that it is off everywhere,
        // and 2 covers different flags or different colours. The text colour follows the same
        // rule.
        const int back_state = same_back_on && same_back && back_on ? 1 : same_back_on && !back_on ? 0 : 2;
        const int fore_state = same_fore_on && same_fore && colour_on ? 1 : same_fore_on && !colour_on ? 0 : 2;
        show_colours(fore_state, fore, back_state, back);
        m_sample_text = colour_on ? fore : 0;
        m_sample_back = back_on ? back : 0xFFFFFF;
        if (same_white) {
            pagectl::set_check(m_white_on_black, white ? 1 : 0);
            m_white_on_black_flag = white ? 1 : 0;
            if (white) {
                m_text_button->setEnabled(false);
                m_back_button->setEnabled(false);
            }
        } else {
            // When the objects disagree the colour buttons are locked too, until a click on the
            // box settles the state and on_white_on_black sets them again.
            pagectl::set_check(m_white_on_black, 2);
            m_text_button->setEnabled(false);
            m_back_button->setEnabled(false);
        }
        // With no face chosen yet, this selects one itself and fills the lists, so that sizes and
        // styles are on offer even when the objects' faces differ and the name is cleared below.
        on_face_changed();
        if (same_face) {
            platform::LOGFONT lf = m_font;
            platform::set_face_name(lf, face);
            lf.lfWeight = bold ? 700 : 400;
            lf.lfItalic = platform::BYTE(italic);
            show_face(lf);
            // Runs a second time for the shared face, whose lists replace those built just before.
            if (m_face->currentIndex() >= 0) on_face_changed();
        } else {
            m_face->setCurrentIndex(-1);
        }
        if (m_face->currentIndex() < 0) m_face->setEditText(QString());
        pagectl::set_check(m_underline, same_underline ? (underline ? 1 : 0) : 2);
        m_underline_flag = same_underline && underline;
        pagectl::set_check(m_strike_out, same_strike ? (strike ? 1 : 0) : 2);
        m_strike_out_flag = same_strike && strike;
        if (same_height) {
            m_size->setEditText(QString::number(size));
        } else {
            m_size->setCurrentIndex(-1);
            m_size->setEditText(QString());
        }
        if (same_bold && same_italic) {
            // show_style leaves the combo as it is when nothing matches, so the old choice is
            // cleared first.
            m_style->setCurrentIndex(-1);
            show_style(bold ? 700 : 400, italic != 0);
        } else {
            m_style->setCurrentIndex(-1);
        }
    });
}

// Builds a font from what the controls show, keeps it in m_font and draws the sample with it. Does
// nothing before the window exists, as the controls are needed.
void CFontProperty::update_preview() {
    if (!has_window()) return;
    platform::LOGFONT lf;
    platform::set_face_name(lf, m_face->currentText().toStdString());
    const int size = static_cast<int>(pagectl::number_of(m_size->currentText().toStdString()));
    // A negative height asks for the character height rather than the cell height: 12 points at 96
    // dpi give -16.
    lf.lfHeight = -platform::text::MulDiv(size, logicalDpiY(), 72);
    lf.lfUnderline = pagectl::get_check(m_underline) == 1;
    lf.lfStrikeOut = pagectl::get_check(m_strike_out) == 1;
    if (m_style->currentIndex() >= 0) {
        const int data = m_style->itemData(m_style->currentIndex()).toInt();
        // Unpacks the item data written by add_synthetic_styles. A family's own style carries 0,
        // which gives weight 0, and the weight test further down then leaves the QFont at its
        // default.
        lf.lfWeight = data & 0x07FFFFFF;
        lf.lfItalic = (data & kItalicBit) != 0;
    }
    if (m_script->currentIndex() >= 0) {
        lf.lfCharSet = platform::BYTE(m_script->itemData(m_script->currentIndex()).toInt() & 0xFF);
        m_charset = lf.lfCharSet;
    } else {
        // With no script chosen, the entry with charset 0 is preferred, then the first one in the
        // list.
        const int ansi = find_data(m_script, 0);
        if (ansi >= 0) m_script->setCurrentIndex(ansi);
        else if (m_script->count() > 0) m_script->setCurrentIndex(0);
        if (m_script->currentIndex() >= 0) lf.lfCharSet = platform::BYTE(m_script->currentData().toInt() & 0xFF);
    }
    // Drops the percent sign, so "150.0%" is read as 150. An empty text is passed on as it is,
    // because taking one from its length would wrap round.
    const std::string scale = m_scale_text.empty() ? std::string() : m_scale_text.substr(0, m_scale_text.size() - 1);
    const double percent = pagectl::number_of(scale);
    m_font = lf;
    QFont f(QString::fromUtf8(lf.lfFaceName));
    // Qt refuses a pixel size of 0 or less, so an empty or zero size is drawn at 1 pixel. The
    // weight and stretch below are likewise held within fixed ranges.
    f.setPixelSize(std::max(1, std::abs(int(lf.lfHeight))));
    if (lf.lfWeight > 0) f.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 100, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (percent > 0) f.setStretch(std::clamp(int(percent), 1, 4000));
    platform::COLORREF text = m_sample_text, back = m_sample_back;
    const int ts = m_text_button->get_color_state(), bs = m_back_button->get_color_state();
    // White on black overrides both colours. A button in state 2 has no single colour to show, so
    // its part is drawn white, and with both in state 2 the text blends into the background.
    if (pagectl::get_check(m_white_on_black) == 1) text = 0xFFFFFF, back = 0;
    else if (ts == 2 && bs == 2) text = back = 0xFFFFFF;
    else if (ts == 2) text = 0xFFFFFF;
    else if (bs == 2) back = 0xFFFFFF;
    m_sample->set_colors(text, back);
    m_sample->setFont(f);
    m_sample->update();
}

// Paints the whole button itself without calling the base class, so it has no button look. The
// frame comes last because the fill covers the full rectangle.
void CFontProperty::CPreviewButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, qcolor(m_background));
    p.setPen(qcolor(m_text));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = r;
    frame.lineWidth = 2;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

// ---- The user's actions --------------------------------------------------------------------------

void CFontProperty::on_face_edited(const QString& text) {
    // A typed name that matches an entry acts like choosing it. Partly typed names just refresh
    // the sample, so the lists are not rebuilt at each keystroke.
    const int i = pagectl::find_exact(m_face, text.toStdString());
    if (i >= 0) {
        m_face->setCurrentIndex(i);
        on_face_changed();
    } else {
        update_preview();
    }
}

void CFontProperty::on_style_edited(const QString& text) {
    // The list index moves on an exact match alone, and update_preview takes weight and slant from
    // that index rather than from the typed text.
    const int i = pagectl::find_exact(m_style, text.toStdString());
    if (i >= 0) m_style->setCurrentIndex(i);
    update_preview();
}

void CFontProperty::on_size_selected() {
    if (m_size->currentIndex() >= 0) m_size->setEditText(m_size->itemText(m_size->currentIndex()));
    update_preview();
}

void CFontProperty::on_size_edited(const QString& text) {
    // Works like the face field: a listed size is selected, and any other number is still
    // previewed from the typed text.
    const int i = pagectl::find_exact(m_size, text.toStdString());
    if (i >= 0) {
        m_size->setCurrentIndex(i);
        on_size_selected();
    } else {
        update_preview();
    }
}

void CFontProperty::on_scale_selected() {
    // This copy is what the preview reads and what on_scale_edited puts back after typing.
    m_scale_text = current_text(m_scale);
    update_preview();
}

void CFontProperty::on_scale_edited() {
    // A typed scale does not stay: the field goes back to the chosen scale.
    m_scale->setEditText(QString::fromStdString(m_scale_text));
}

void CFontProperty::on_white_on_black() {
    // Comes first so that the mixed state is gone before the state is read; the colour buttons are
    // then usable just while the box is off.
    pagectl::make_two_state(m_white_on_black);
    m_white_on_black_flag = pagectl::get_check(m_white_on_black) == 1;
    m_text_button->setEnabled(!m_white_on_black_flag);
    m_back_button->setEnabled(!m_white_on_black_flag);
    update_preview();
}

void CFontProperty::on_colour_chosen() {
    m_back = m_back_button->get_color_state() != 0 ? m_back_button->GetColor() : 0xFFFFFF;
    m_sample_back = m_back;
    // With the text colour off, the sample text takes the background colour and so disappears from
    // the sample.
    m_sample_text = m_text_button->get_color_state() != 0 ? m_text_button->GetColor() : m_sample_back;
    update_preview();
}

} // namespace zelmark
