// OK on the font page: the face, size, style, effects, colours and script into the selected
// texts and barcodes or into the default object, and the text geometry brought up to date.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <cmath>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CFontProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark {

namespace {

// `given` stays false for a blank style entry, which tells the callers to leave the object's own
// weight and slant alone. `weight` only takes the values 400 and 700.
struct Style {
    bool given = false;
    int weight = 400;
    int italic = 0;
};

// The weight and slant a style name stands for. A name the font database knows for the face
// (its own style names, such as "Book" or "Oblique") is taken as the database reads it.
Style style_of(const std::string& text, const std::string& face) {
    Style s;
    if (text.empty()) return s;
    s.given = true;
    if (text == "Regular") return s;
    if (text == "Bold") {
        s.weight = 700;
        return s;
    }
    if (text == "Bold Italic") {
        s.weight = 700, s.italic = 1;
        return s;
    }
    const QString family = QString::fromStdString(face), style = QString::fromStdString(text);
    // The four-way choice of the font info is coarser than the database's weights, so they are
    // split at 600: a DemiBold style (600) is stored as 700, a Medium one (500) as 400.
    if (!face.empty() && QFontDatabase::styles(family).contains(style)) {
        s.weight = QFontDatabase::weight(family, style) >= 600 ? 700 : 400;
        s.italic = QFontDatabase::italic(family, style) ? 1 : 0;
        return s;
    }
    // "Italic" arrives here, and so does a name the face does not list: both give weight 400 with
    // a slant.
    s.italic = 1;
    return s;
}

} // namespace

// Writes only into `readable_font` and the two colour flags and measures nothing, unlike
// write_text. In selected mode the check boxes are read directly and may be undetermined; the
// default object takes the page's flag members instead.
void CFontProperty::write_barcode(CBarcodeBase& b, bool selected_mode) {
    CFontInfo& f = b.readable_font;
    const std::string face = face_to_store();
    if (!face.empty()) f.face_name = face;
    const std::string size = m_size->currentText().toStdString();
    if (!size.empty()) f.size = static_cast<int>(pagectl::number_of(size));
    // State 0 clears the flag but keeps the stored colour, state 2 leaves both as they are, and
    // another state stores the colour and sets the flag. The text colour below and both colours in
    // write_text follow the same scheme.
    switch (m_back_button->get_color_state()) {
    case 0: b.fill = 0; break;
    case 2: break;
    default: f.back_color = m_back_button->GetColor(), b.fill = 1;
    }
    switch (m_text_button->get_color_state()) {
    case 0: b.outline = 0; break;
    case 2: break;
    default: f.fore_color = m_text_button->GetColor(), b.outline = 1;
    }
    // With a blank face entry the style name is looked up in the barcode's own face, since a name
    // such as "Book" only has a meaning within a family.
    const Style st = style_of(m_style->currentText().toStdString(), face.empty() ? f.face_name : face);
    if (st.given) f.italic = st.italic, f.bold = st.weight == 700 ? 1 : 0;
    if (selected_mode) {
        // A check value of 2 leaves the object's setting alone, so a mixed selection keeps its
        // differences.
        if (int v = pagectl::get_check(m_underline); v != 2) f.underline = v;
        if (int v = pagectl::get_check(m_strike_out); v != 2) f.strike_out = v;
        if (int v = pagectl::get_check(m_white_on_black); v != 2) f.white_on_black = v;
        // The character set of a barcode's readable line is held in `spare`; with an empty script
        // list it stays unchanged.
        if (m_script->count() > 0) f.spare = std::uint8_t(m_charset);
    } else {
        f.underline = m_underline_flag, f.strike_out = m_strike_out_flag, f.white_on_black = m_white_on_black_flag;
    }
}

// Fills the text's font and colours first and calls refit_text last, because the refit measures
// with the face, weight and slant stored here.
void CFontProperty::write_text(CText& t, bool selected_mode) {
    switch (m_back_button->get_color_state()) {
    case 0: t.fill = 0; break;
    case 2: break;
    default: t.background_color = m_back_button->GetColor(), t.fill = 1;
    }
    switch (m_text_button->get_color_state()) {
    case 0: t.outline = 0; break;
    case 2: break;
    default: t.color = m_text_button->GetColor(), t.outline = 1;
    }
    // The face.
    std::string face = face_to_store();
    // A blank entry falls back to the text's own face, so that `font_info`, the device flag and
    // the style lookup all refer to one face.
    if (face.empty()) face = t.font.lfFaceName;
    t.font_info.face_name = face;
    if (CZelmarkDoc* doc = document()) {
        int device = 0;
        get_font_flag(doc, face, &device);
        if (device == 1) {
            // A device font starts again from 100 percent; an entry chosen in the scale list can
            // still replace this in refit_text.
            t.width_scale = 100.0;
            t.font_info.device_font = 1;
        } else {
            t.font_info.device_font = 0;
        }
    }
    if (!face.empty()) platform::set_face_name(t.font, face);
    const std::string size = m_size->currentText().toStdString();
    if (!size.empty()) t.font_info.size = static_cast<int>(pagectl::number_of(size));
    const Style st = style_of(m_style->currentText().toStdString(), face);
    if (st.given) t.font.lfWeight = st.weight, t.font.lfItalic = platform::BYTE(st.italic);
    if (selected_mode) {
        if (int v = pagectl::get_check(m_underline); v != 2) t.font.lfUnderline = platform::BYTE(v);
        if (int v = pagectl::get_check(m_strike_out); v != 2) t.font.lfStrikeOut = platform::BYTE(v);
        if (int v = pagectl::get_check(m_white_on_black); v != 2) t.font_info.white_on_black = v;
        // Here the GDI default character set (1) is replaced by 134, the simplified Chinese one,
        // while the default object below stores `m_charset` unchanged.
        t.font.lfCharSet = platform::BYTE(m_charset == 1 ? 134 : m_charset);
    } else {
        t.font.lfUnderline = platform::BYTE(m_underline_flag);
        t.font.lfStrikeOut = platform::BYTE(m_strike_out_flag);
        // Must follow the colour switches above, as it overrides whatever the colour buttons chose
        // with white text on black.
        if (m_white_on_black_flag) t.color = 0xFFFFFF, t.background_color = 0;
        t.font.lfCharSet = platform::BYTE(m_charset);
    }
    refit_text(t, selected_mode);
}

// Turns size and width scale into a font height and width at the current zoom, measures the text
// with that font and lays the box out again around its anchor.
void CFontProperty::refit_text(CText& t, bool selected_mode) {
    const bool chosen = m_scale->currentIndex() >= 0;
    // A device font goes on even without a chosen scale entry, because its size still has to be
    // snapped to the list.
    if (!chosen && t.font_info.device_font != 1) return;
    const double zoom = m_texts ? m_texts->zoom : 1.0;
    if (chosen) {
        std::string entry = m_scale->itemText(m_scale->currentIndex()).toStdString();
        // The last character of the entry is cut off before the number is read, so "80%" gives 80.
        m_scale_text = entry.empty() ? entry : entry.substr(0, entry.size() - 1);
        if (!m_scale_text.empty()) t.width_scale = pagectl::number_of(m_scale_text);
    }
    if (t.font_info.device_font == 1) {
        std::vector<int> sizes;
        for (int i = 0; i < m_size->count(); ++i)
            sizes.push_back(static_cast<int>(pagectl::number_of(m_size->itemText(i).toStdString())));
        t.font_info.size = snap_size(t.font_info.size, sizes);
    }
    const int size = t.font_info.size;
    // Negative, because GDI reads a negative height as the character height and a positive one as
    // the cell height.
    const int height = units::trunc(-units::trunc(units::points_to_tenths(size)) * zoom);
    platform::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    platform::LOGFONT lf = t.font;
    lf.lfHeight = height;
    // Width 0 asks for the face's natural width. Measuring with the stored width would apply the
    // earlier scale a second time.
    lf.lfWidth = 0;
    int average = 0;
    {
        platform::CFont f;
        f.CreateFontIndirect(&lf);
        platform::CFont* old = dc.SelectObject(&f);
        platform::TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        average = tm.tmAveCharWidth;
        // The old font goes back before `f` is destroyed at the end of the block, since GDI fonts
        // must not be deleted while selected.
        dc.SelectObject(old);
    }
    // The factor is 72/254, points per tenth of a millimetre. With scale 50, average width 20 and
    // zoom 1 this is 10 * 0.283 = 2.83, cut to 2 points.
    const int points = units::trunc(t.width_scale * average / 100 * 0.2834645669291339 / zoom);
    t.font_info.char_width = points;
    t.font.lfHeight = height;
    t.font.lfWidth = t.font_width(units::trunc(units::trunc(units::points_to_tenths(points)) * zoom));
    {
        platform::CDC measure;
        measure.CreateCompatibleDC(nullptr);
        platform::CFont f;
        f.CreateFontIndirect(&t.font);
        platform::CFont* old = measure.SelectObject(&f);
        // Measured only now, with both the new height and the new width in `t.font`.
        t.extent() = measure.GetTextExtent(t.data_sources.get_text());
        measure.SelectObject(old);
    }
    // The anchor is the middle between corners 0 and 1 at the current zoom, taken before
    // update_corners runs. `reference_scale` changes last because the default object still passes
    // its old value to update_corners.
    t.anchor() = units::middle(t.scaled(t.corners[0], zoom), t.scaled(t.corners[1], zoom));
    t.update_corners(selected_mode ? zoom : t.reference_scale);
    t.reference_scale = zoom;
}

// Returns 0 when the values were written or nothing was changed, and 1 when the page was never
// opened, has no window or the guarded block failed.
int CFontProperty::apply(CCommand*) {
    if (m_opened == -1 || !has_window()) return 1;
    // Writing the page builds the font and its metrics afresh: an untouched page writes nothing.
    if (!controls_changed()) return 0;
    return CGlobal::guard(0x24D,
                          [&] {
                              // Mode 0 edits a single default object, and an object of the wrong
                              // type raises a code. The barcode branch fetches it and makes it
                              // `m_target`; the text branch relies on `m_target` being set
                              // already.
                              if (m_apply_mode == 0) {
                                  if (m_barcodes) {
                                      auto* b = dynamic_cast<CBarcodeBase*>(default_object());
                                      if (!b) platform::throw_code(0xE400024Du);
                                      m_target = b;
                                      write_barcode(*b, false);
                                  }
                                  if (m_texts) {
                                      auto* t = dynamic_cast<CText*>(m_target);
                                      if (!t) platform::throw_code(0xE400024Eu);
                                      write_text(*t, false);
                                  }
                                  return;
                              }
                              if (m_barcodes)
                                  for (CDrawBase* o : m_barcodes->selection) {
                                      auto* b = dynamic_cast<CBarcodeBase*>(o);
                                      // In a selection, other objects and barcodes without a
                                      // readable line are passed over without an error.
                                      if (!b || lacks_readable_text(b)) continue;
                                      write_barcode(*b, true);
                                  }
                              if (m_texts)
                                  for (CDrawBase* o : m_texts->selection)
                                      if (auto* t = dynamic_cast<CText*>(o)) write_text(*t, true);
                          })
               ? 0
               : 1;
}

} // namespace zelmark
