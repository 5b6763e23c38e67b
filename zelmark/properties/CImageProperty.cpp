/*
 * Shows and edits the size, mirroring, black and white threshold and file of the default picture
 * or of the selected ones. The handlers keep the millimetre and percent fields in step through
 * `m_picture`, the picture's own size, and `m_working`, the box size, both in tenths of a
 * millimetre at zoom 1. The three size mode buttons write into the pictures at once, so
 * OnInitDialog records the modes and on_sheet_closing restores them unless OK ran. The other
 * settings wait in the controls, `m_file` and `m_threshold` until apply writes them and places
 * each box again.
 */
#include "zelmark/properties/CImageProperty.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/image/CxImage.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

// The fields DoDataExchange turns into CLineNumberEdit, the type field() looks them up by.
constexpr int kNumeric[] = {CImageProperty::IDC_HEIGHT, CImageProperty::IDC_HEIGHT_PERCENT, CImageProperty::IDC_WIDTH,
                            CImageProperty::IDC_WIDTH_PERCENT};

// Raises `code` for a null object or one of another type. Each caller passes its own code, so a
// failure can be traced to the action that met it.
CImage* as_image(CDrawBase* object, std::uint32_t code) {
    auto* p = dynamic_cast<CImage*>(object);
    if (!p) platform::throw_code(code);
    return p;
}

using properties_detail::mm_text;

} // namespace

// Returns an empty string when the dialog is cancelled, which the caller takes as no choice.
std::string CImageFileDialog::choose(CShellDialogs& dialogs) {
    file_dialog_request r;
    r.open = true;
    r.filter = "(*.bmp)|*.*||";
    r.title = pagectl::tr("Open");
    if (!dialogs.run_file_dialog(r)) return {};
    return r.path;
}

// Only the address of `dialogs` is kept, so it must outlive the page.
CImageProperty::CImageProperty(CShellDialogs& dialogs) : CPropertyPage(IDD_IMAGE_PROPERTY), m_dialogs(&dialogs) {}

// Falls back to 1.0 without a controller, so that sizes can be divided by it in either case.
double CImageProperty::zoom() const { return m_controller ? m_controller->zoom : 1.0; }

QAbstractButton* CImageProperty::button(int id) const { return res::control<QAbstractButton>(this, id); }

CLineNumberEdit* CImageProperty::field(int id) const { return res::control<CLineNumberEdit>(this, id); }

// The pictures an action works on: the target alone in mode 0, otherwise the whole selection, or
// none without a controller. One object of another type raises the code before the caller has
// touched a picture.
std::vector<CImage*> CImageProperty::pictures(std::uint32_t code) const {
    std::vector<CImage*> out;
    if (m_apply_mode == 0) {
        out.push_back(as_image(m_target, code));
    } else if (m_controller) {
        for (CDrawBase* o : m_controller->selection) out.push_back(as_image(o, code));
    }
    return out;
}

void CImageProperty::DoDataExchange() {
    // The controls are replaced before anything is connected, because the connections below belong
    // to the new widgets.
    for (int id : kNumeric) pagectl::replace_control<CLineNumberEdit>(this, id);
    pagectl::replace_control<CMyButton>(this, IDC_SELECT);
    QObject::connect(button(IDC_SELECT), &QAbstractButton::clicked, this, [this] {
        const std::string path = CImageFileDialog::choose(*m_dialogs);
        if (!path.empty()) select_image(path);
    });
    QObject::connect(button(IDC_NATURAL), &QAbstractButton::clicked, this, [this] { on_natural_size(); });
    QObject::connect(button(IDC_PROPORTIONAL), &QAbstractButton::clicked, this, [this] { on_proportional_size(); });
    QObject::connect(button(IDC_FIT), &QAbstractButton::clicked, this, [this] { on_fit_frame(); });
    QObject::connect(button(IDC_KEEP), &QAbstractButton::clicked, this, [this] { on_keep_proportion(); });
    QObject::connect(button(IDC_BLACK_WHITE), &QAbstractButton::clicked, this, [this] { on_black_white(); });
    // textEdited reports typing but not setText, so a handler may fill the neighbouring fields
    // without setting off their handlers.
    QObject::connect(field(IDC_HEIGHT_PERCENT), &QLineEdit::textEdited, this, [this] { on_percent_update(true); });
    QObject::connect(field(IDC_WIDTH_PERCENT), &QLineEdit::textEdited, this, [this] { on_percent_update(false); });
    QObject::connect(field(IDC_HEIGHT), &QLineEdit::textEdited, this, [this] { on_mm_update(true); });
    QObject::connect(field(IDC_WIDTH), &QLineEdit::textEdited, this, [this] { on_mm_update(false); });
    // A typed name is only remembered here; the file is read in apply. The picture button goes
    // through select_image, which also shows the new size.
    if (auto* file = res::control<QLineEdit>(this, IDC_FILE))
        QObject::connect(file, &QLineEdit::textEdited, this, [this, file] { m_file = file->text().toStdString(); });
}

bool CImageProperty::OnInitDialog() {
    // apply refuses to run while this is -1.
    m_initialised = 0;
    field(IDC_WIDTH_PERCENT)->suffix->percent = 1;
    field(IDC_HEIGHT_PERCENT)->suffix->percent = 1;
    m_count = m_controller ? int(m_controller->selection.size()) : 0;
    // The size modes the buttons change at once, as they were.
    CGlobal::guard(0x291, [&] {
        // emplace keeps an entry that already exists, so filling the page a second time does not
        // replace the first recorded mode with one changed since.
        for (CImage* p : pictures(0xE400025Cu)) m_recorded_modes.emplace(p, p->size_mode);
    });
    if (m_apply_mode == 0) show_default();
    else if (m_count == 1) show_single();
    else if (m_count > 1) show_several();
    pagectl::colour_group_captions(this, {1172, 1173, 1174, 1175});
    zelfeed::CLanguage::TranslateDialog(this, IDD_IMAGE_PROPERTY);
    return true;
}

// Sets the buttons and the enabled fields for mode 0 (natural size), 1 (percentages) or 2 (frame
// in millimetres); another mode changes nothing. `keep_values` leaves the percent fields as they
// are, and mode 1 also leaves them when `p` is null.
void CImageProperty::set_mode_controls(int mode, const CImage* p, bool keep_values) {
    auto enable = [&](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
    };
    QAbstractButton* keep = button(IDC_KEEP);
    switch (mode) {
    case 0:
        // The natural size leaves nothing to choose, so the proportion box is shown ticked but
        // locked together with all size fields.
        keep->setChecked(true);
        enable(
            {IDC_KEEP, IDC_HEIGHT, IDC_WIDTH, IDC_HEIGHT_PERCENT, IDC_WIDTH_PERCENT, IDC_HEIGHT_LABEL, IDC_WIDTH_LABEL},
            false);
        button(IDC_NATURAL)->setChecked(true);
        if (!keep_values) {
            pagectl::set_text(field(IDC_HEIGHT_PERCENT), "100");
            pagectl::set_text(field(IDC_WIDTH_PERCENT), "100");
        }
        break;
    case 1:
        keep->setChecked(true);
        keep->setEnabled(true);
        enable({IDC_HEIGHT, IDC_WIDTH, IDC_HEIGHT_LABEL, IDC_WIDTH_LABEL}, false);
        enable({IDC_HEIGHT_PERCENT, IDC_WIDTH_PERCENT}, true);
        button(IDC_PROPORTIONAL)->setChecked(true);
        if (p && !keep_values) {
            // Whole-number division cuts the fraction: 150 shown of 400 gives 15000 / 400 = 37. A
            // source side of 0 yields 0 instead of a division by zero.
            const int h = p->source_size.y ? p->display_size.y * 100 / p->source_size.y : 0;
            const int w = p->source_size.x ? p->display_size.x * 100 / p->source_size.x : 0;
            pagectl::set_text(field(IDC_HEIGHT_PERCENT), std::to_string(h));
            pagectl::set_text(field(IDC_WIDTH_PERCENT), std::to_string(w));
        }
        break;
    case 2:
        keep->setChecked(true);
        keep->setEnabled(true);
        // Here the millimetre fields are the input and the percentages are locked, the reverse of
        // mode 1.
        enable({IDC_HEIGHT, IDC_WIDTH}, true);
        enable({IDC_HEIGHT_PERCENT, IDC_WIDTH_PERCENT, IDC_HEIGHT_LABEL, IDC_WIDTH_LABEL}, false);
        button(IDC_FIT)->setChecked(true);
        break;
    default: break;
    }
}

// Fills the page from the one selected picture, so the loop runs once. Sizes are divided by the
// zoom, as `display_size` is stored at the zoom of the view.
void CImageProperty::show_single() {
    CGlobal::guard(0x291, [&] {
        for (CDrawBase* o : m_controller->selection) {
            CImage* p = as_image(o, 0xE400025Cu);
            set_mode_controls(p->size_mode, p, false);
            button(IDC_MIRROR_H)->setChecked(p->mirror != 0);
            button(IDC_MIRROR_V)->setChecked(p->flip != 0);
            // Must follow set_mode_controls, which ticks this box in each of its modes; the
            // picture's stored flag has the last word.
            button(IDC_KEEP)->setChecked(p->keep_proportion != 0);
            button(IDC_BLACK_WHITE)->setChecked(p->black_white != 0);
            if (QWidget* t = res::find_control(this, IDC_THRESHOLD)) t->setEnabled(p->black_white != 0);
            m_threshold = p->threshold_level;
            m_file = p->path;
            p->get_picture_size(&m_picture);
            const double z = zoom();
            // Adding 0.5 before the cut rounds to the nearest unit: 333 at zoom 2 is 166.5, plus
            // 0.5 gives 167. The fields below get the unrounded value, 16.65 mm.
            m_working =
                platform::CSize(units::trunc(p->display_size.x / z + 0.5), units::trunc(p->display_size.y / z + 0.5));
            pagectl::set_text(field(IDC_WIDTH), mm_text(p->display_size.x / 10.0 / z));
            pagectl::set_text(field(IDC_HEIGHT), mm_text(p->display_size.y / 10.0 / z));
        }
        pagectl::set_text(res::find_control(this, IDC_FILE), m_file);
        pagectl::set_text(res::find_control(this, IDC_THRESHOLD), std::to_string(m_threshold));
    });
}

// Shows what several pictures share. The effect boxes are disabled, and apply takes a disabled box
// as a sign to leave each picture's own setting alone.
void CImageProperty::show_several() {
    CGlobal::guard(0x292, [&] {
        for (int id : {int(IDC_MIRROR_V), int(IDC_MIRROR_H), int(IDC_BLACK_WHITE), int(IDC_THRESHOLD)})
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
        const int mode = as_image(m_controller->selection.front(), 0xE400025Du)->size_mode;
        for (CDrawBase* o : m_controller->selection) {
            CImage* p = as_image(o, 0xE400025Du);
            // A mode that differs from the first picture's leaves no size button ticked and locks
            // the size fields.
            if (p->size_mode != mode) {
                for (int id : {int(IDC_NATURAL), int(IDC_PROPORTIONAL), int(IDC_FIT)}) {
                    // Qt does not let the ticked button of an exclusive group be cleared, so the
                    // exclusivity is lifted for the moment.
                    button(id)->setAutoExclusive(false);
                    button(id)->setChecked(false);
                    button(id)->setAutoExclusive(true);
                }
                for (int id : {int(IDC_KEEP), int(IDC_HEIGHT), int(IDC_WIDTH), int(IDC_WIDTH_PERCENT),
                               int(IDC_HEIGHT_PERCENT), int(IDC_HEIGHT_LABEL), int(IDC_WIDTH_LABEL)})
                    if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
            } else {
                set_mode_controls(mode, p, false);
            }
        }
        // An empty name keeps apply from loading one file into all the pictures.
        m_file.clear();
    });
}

// Fills the page from the default picture in `m_target`. In mode 1 the percent fields are left out
// of set_mode_controls and blanked instead, and the effects cannot be edited here.
void CImageProperty::show_default() {
    CGlobal::guard(0x290, [&] {
        CImage* p = as_image(m_target, 0xE400025Bu);
        set_mode_controls(p->size_mode, p, p->size_mode == 1);
        if (p->size_mode == 1) {
            pagectl::set_text(field(IDC_HEIGHT_PERCENT), std::string());
            pagectl::set_text(field(IDC_WIDTH_PERCENT), std::string());
        }
        for (int id : {int(IDC_MIRROR_H), int(IDC_MIRROR_V), int(IDC_BLACK_WHITE), int(IDC_THRESHOLD)})
            if (QWidget* w = res::find_control(this, id)) w->setEnabled(false);
        // apply reads a blank size field as "keep the present size", so OK without a typed size
        // leaves the default box as large as it was.
        pagectl::set_text(field(IDC_WIDTH), std::string());
        pagectl::set_text(field(IDC_HEIGHT), std::string());
        m_file = p->path;
        pagectl::set_text(res::find_control(this, IDC_FILE), m_file);
    });
}

// Reads the chosen file only to check it and to show its size; the picture objects stay as they
// are until apply loads the file into them.
void CImageProperty::select_image(const std::string& path) {
    CGlobal::guard(0x28F, [&] {
        // The last three characters, in lower case, name the image type: "PHOTO.BMP" gives "bmp".
        // A path of three characters or fewer is used whole.
        std::string extension = path.size() > 3 ? path.substr(path.size() - 3) : path;
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_file = path;
        pagectl::set_text(res::find_control(this, IDC_FILE), m_file);
        const platform::CxImage picture(path, platform::CxImage::GetTypeIdFromName(extension));
        if (!picture.IsValid()) {
            pagectl::show_message(pagectl::tr("Errors in image entering!"), 0);
            return;
        }
        // One pixel counts as a tenth of a millimetre, so a picture of 300 by 200 pixels is shown
        // as 30 by 20 mm. The working box starts out at the same size.
        m_picture = platform::CSize(int(picture.GetWidth()), int(picture.GetHeight()));
        m_working = m_picture;
        pagectl::set_text(field(IDC_HEIGHT), mm_text(m_picture.cy / 10.0));
        pagectl::set_text(field(IDC_WIDTH), mm_text(m_picture.cx / 10.0));
    });
}

// Changes the mode of the pictures at once, but their boxes only follow in apply through the size
// fields.
void CImageProperty::on_natural_size() {
    CGlobal::guard(0x297, [&] {
        for (CImage* p : pictures(0xE4000262u)) p->size_mode = 0;
        if (m_count == 1) {
            pagectl::set_text(field(IDC_HEIGHT), mm_text(m_picture.cy / 10.0));
            pagectl::set_text(field(IDC_WIDTH), mm_text(m_picture.cx / 10.0));
        } else {
            // Without exactly one selected picture there is no common size; blank fields make
            // apply keep the size of each.
            pagectl::set_text(field(IDC_HEIGHT), std::string());
            pagectl::set_text(field(IDC_WIDTH), std::string());
        }
        set_mode_controls(0, nullptr, false);
    });
}

// Works like on_natural_size but shows the working box instead of the picture's own size, as this
// mode starts from the present box. With several pictures the percentages come from the last one.
void CImageProperty::on_proportional_size() {
    CGlobal::guard(0x295, [&] {
        const CImage* last = nullptr;
        for (CImage* p : pictures(0xE4000260u)) {
            p->size_mode = 1;
            last = p;
        }
        if (m_count == 1) {
            pagectl::set_text(field(IDC_HEIGHT), mm_text(m_working.cy / 10.0));
            pagectl::set_text(field(IDC_WIDTH), mm_text(m_working.cx / 10.0));
        } else {
            pagectl::set_text(field(IDC_HEIGHT), std::string());
            pagectl::set_text(field(IDC_WIDTH), std::string());
        }
        set_mode_controls(1, last, false);
    });
}

// Starts from a square frame of 12.7 mm, which the user can then change in the millimetre fields.
void CImageProperty::on_fit_frame() {
    CGlobal::guard(0x296, [&] {
        for (CImage* p : pictures(0xE4000261u)) p->size_mode = 2;
        pagectl::set_text(field(IDC_HEIGHT), mm_text(12.7));
        pagectl::set_text(field(IDC_WIDTH), mm_text(12.7));
        // Runs before set_mode_controls ticks the proportion box, so the square is adjusted only
        // if the box was already ticked.
        if (m_apply_mode == 1) on_keep_proportion();
        pagectl::set_text(field(IDC_HEIGHT_PERCENT), std::string());
        pagectl::set_text(field(IDC_WIDTH_PERCENT), std::string());
        set_mode_controls(2, nullptr, true);
    });
}

// Fits the two millimetre fields to the proportions of the first selected picture. It runs when
// the box is clicked and from on_fit_frame, and does nothing when the box is not ticked.
void CImageProperty::on_keep_proportion() {
    if (!button(IDC_KEEP)->isChecked()) return;
    CGlobal::guard(0x294, [&] {
        if (!m_controller || m_controller->selection.empty()) return;
        CImage* p = as_image(m_controller->selection.front(), 0xE400025Fu);
        float w = float(pagectl::number_of(field(IDC_WIDTH))), h = float(pagectl::number_of(field(IDC_HEIGHT)));
        const double pw = p->source_size.x, ph = p->source_size.y;
        // Both sides serve as divisors below, so a picture without a size leaves the fields alone.
        if (pw <= 0 || ph <= 0) return;
        // The smaller field stays and the other is worked out from it. For a source of 400 by 200
        // and fields of 12.7 and 12.7, the width becomes 400 * 12.7 / 200 = 25.4.
        if (w >= h) w = float(pw * h / ph);
        else h = float(ph * w / pw);
        pagectl::set_text(field(IDC_WIDTH), mm_text(w));
        pagectl::set_text(field(IDC_HEIGHT), mm_text(h));
    });
}

// Turns the typed percentage into millimetres for its own side and, with the proportion box
// ticked, copies it to the other side as well.
void CImageProperty::on_percent_update(bool height) {
    CLineNumberEdit* own = field(height ? IDC_HEIGHT_PERCENT : IDC_WIDTH_PERCENT);
    CLineNumberEdit* other = field(height ? IDC_WIDTH_PERCENT : IDC_HEIGHT_PERCENT);
    own->setMaxLength(5);
    const int percent = platform::text::to_int(own->text().toStdString());
    // A percentage is of the picture's own size, as the fields show it (the box so far without a
    // picture): the percentage shown, typed again, keeps the box.
    const platform::CSize base = m_picture.cx > 0 && m_picture.cy > 0 ? m_picture : m_working;
    const int own_base = height ? base.cy : base.cx, other_base = height ? base.cx : base.cy;
    // Dividing by 1000 covers both the percent and the tenths of a millimetre: 300 at 50 percent
    // is 300 * 50 / 1000 = 15 mm.
    pagectl::set_text(field(height ? IDC_HEIGHT : IDC_WIDTH), mm_text(double(own_base) * percent / 1000.0));
    if (button(IDC_KEEP)->isChecked()) {
        pagectl::set_text(other, own->text().toStdString());
        pagectl::set_text(field(height ? IDC_WIDTH : IDC_HEIGHT), mm_text(double(other_base) * percent / 1000.0));
    }
}

// Checks the limits at each keystroke and replaces a value outside them: below 0 becomes 0.1,
// above 1517.7 becomes 1517.7. The other side and the percentages are not recalculated here.
void CImageProperty::on_mm_update(bool height) {
    CLineNumberEdit* own = field(height ? IDC_HEIGHT : IDC_WIDTH);
    const double v = pagectl::number_of(own);
    if (v < 0.0) {
        pagectl::show_range_message();
        pagectl::set_and_select(own, "0.1");
    }
    if (v > 1517.7) {
        pagectl::show_range_message();
        pagectl::set_and_select(own, "1517.7");
    }
}

// The threshold only has an effect on a black and white picture, so its field follows the box.
void CImageProperty::on_black_white() {
    if (QWidget* t = res::find_control(this, IDC_THRESHOLD)) t->setEnabled(button(IDC_BLACK_WHITE)->isChecked());
}

// A value outside 0 to 255 brings up the message and leaves `m_threshold` at its last accepted
// value, which apply then stores.
void CImageProperty::read_threshold() {
    const int v = platform::text::to_int(pagectl::text_of(res::find_control(this, IDC_THRESHOLD)));
    if (v < 0 || v > 255) {
        pagectl::show_message(pagectl::tr("Please enter an integer between 0 and 255."), 0);
        return;
    }
    m_threshold = v;
}

// Returns 0 when the guarded block succeeded and 1 when it failed or the page was not filled or
// has no window.
int CImageProperty::apply(CCommand*) {
    if (m_initialised == -1 || !has_window()) return 1;
    return CGlobal::guard(0x293,
                          [&] {
                              auto* images = dynamic_cast<CCtrlDrawImage*>(m_controller);
                              const double z = zoom();
                              // Read once before the loop, so that each picture gets the same
                              // typed size.
                              const std::string wt = pagectl::text_of(field(IDC_WIDTH)),
                                                ht = pagectl::text_of(field(IDC_HEIGHT));
                              for (CImage* p : pictures(0xE400025Eu)) {
                                  // An empty file name chooses no file.
                                  if (!m_file.empty() && m_file != p->path && images)
                                      images->load_image_file(p, m_file);
                                  // The size in tenths of a millimetre at zoom 1: 25 mm gives 250,
                                  // which becomes 500 units at zoom 2 below. A blank field takes
                                  // the picture's own size, read after a possible load above.
                                  const int width = !wt.empty() ? units::trunc(pagectl::number_of(wt) * 10)
                                                                : units::trunc(p->display_size.x / z);
                                  const int height = !ht.empty() ? units::trunc(pagectl::number_of(ht) * 10)
                                                                 : units::trunc(p->display_size.y / z);
                                  platform::CPoint corners[4];
                                  // Corner 0 is brought to the current zoom before the reference
                                  // scale and the size change; place_corners then starts from it,
                                  // so the resized box keeps that corner.
                                  p->get_corners(corners);
                                  platform::CPoint first;
                                  p->scale_point(&first, corners[0].x, corners[0].y, z);
                                  p->set_reference_scale(z);
                                  // Uses `reference_scale`, so it has to come after
                                  // set_reference_scale.
                                  p->display_size = platform::CPoint(units::trunc(width * p->reference_scale),
                                                                     units::trunc(height * p->reference_scale));
                                  p->place_corners(first.x, first.y);
                                  // Boxes a selection of several pictures disables are not written.
                                  auto write = [&](int id, int& flag) {
                                      QAbstractButton* b = button(id);
                                      if (b && b->isEnabled()) flag = b->isChecked() ? 1 : 0;
                                  };
                                  write(IDC_MIRROR_H, p->mirror);
                                  write(IDC_MIRROR_V, p->flip);
                                  write(IDC_KEEP, p->keep_proportion);
                                  if (QAbstractButton* bw = button(IDC_BLACK_WHITE); bw && bw->isEnabled()) {
                                      if (bw->isChecked()) {
                                          p->black_white = 1;
                                          read_threshold();
                                          p->threshold_level = m_threshold;
                                      } else {
                                          p->black_white = 0;
                                      }
                                  }
                                  // Comes last, once the file, the mirroring and the threshold it
                                  // works from are all stored.
                                  p->apply_effects();
                              }
                          })
               ? 0
               : 1;
}

// After OK the new modes stay; otherwise each picture gets back the mode recorded in OnInitDialog.
// The map holds plain pointers, so the pictures must still exist when the sheet closes.
void CImageProperty::on_sheet_closing(bool ok_ran) {
    if (ok_ran) return;
    for (auto& [picture, mode] : m_recorded_modes) picture->size_mode = mode;
}

} // namespace zelmark
