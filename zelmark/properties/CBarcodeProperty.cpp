/*
 * Drives the property page for a barcode's symbology, module width, density, ratio, height and
 * symbology-specific options. DoDataExchange sets up the controls and their signals, and
 * OnInitDialog fills them from one target object or from the canvas selection, depending on
 * m_apply_mode. The user's edits then change only the controls, the sheet's tabs and a spare
 * barcode, until apply writes to the real objects. The size and density spins mirror each other,
 * and the density text is recomputed from size, ratio and m_current_type. The option controls come
 * from a separate template that is rebuilt as needed.
 */
#include "zelmark/properties/CBarcodeProperty.h"

#include <cmath>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/SymbologyOptions.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/CSkinnedSheet.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/widgets/CBitComboBox.h"
#include "zelmark/widgets/CBitSpin.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

// Entry 0 is only a placeholder: OnInitDialog overwrites it with the translated "Auto". The other
// entries are read back as text through parse_ratio, so they must stay plain numbers.
constexpr const char* kRatioEntries[] = {"自动", "2.0", "2.1", "2.2", "2.3", "2.4",
                                         "2.5",  "2.6", "2.7", "2.8", "2.9", "3.0"};

// Ids of the option controls whose clicks, selections and edits the page handles.
constexpr int kClickIds[] = {IDC_OPT_CHECK_DIGIT,       IDC_OPT_CODE39_CHECK_DIGIT, IDC_OPT_MSI_CHECK_DIGIT,
                             IDC_OPT_POSTNET_HOLD_SPEC, IDC_OPT_HOLD_SPEC,          IDC_OPT_AP4SCC_HOLD_SPEC,
                             IDC_OPT_TRUNCATE};
constexpr int kSelectIds[] = {IDC_OPT_ADDON_LENGTH, IDC_OPT_UPCE_ADDON_LENGTH, IDC_OPT_BEARER_TYPE};
constexpr int kEditIds[] = {IDC_OPT_GUARD_BARS, IDC_OPT_PROTECTION};

} // namespace

CBarcodeProperty::CBarcodeProperty() : CPropertyPage(IDD_BARCODE_PROPERTY) { fill_module_sizes(0.125); }

// m_replacement is a raw pointer owned by the page: choose_symbology makes it and deletes it
// before making the next one, and the last one is freed here.
CBarcodeProperty::~CBarcodeProperty() { delete m_replacement; }

// Null when the page's controller is not a CCtrlBarcode, so callers test the result before using
// it.
CCtrlBarcode* CBarcodeProperty::barcodes() const { return dynamic_cast<CCtrlBarcode*>(m_controller); }

std::string CBarcodeProperty::mm() const { return pagectl::tr("mm"); }

int CBarcodeProperty::fill_module_sizes(double dot_mm) {
    // Entry k is (k + 1) steps of dot_mm, without a unit. With the constructor's 0.125 the list
    // starts "0.125", "0.250", "0.375". The fixed three decimals matter because OnInitDialog finds
    // the current size by comparing text.
    for (int k = 0; k < kModuleSizes; ++k) m_module_sizes[std::size_t(k)] = format("%.3f", (k + 1) * dot_mm);
    return 0;
}

bool CBarcodeProperty::is_two_dimensional(int type) { return symbology::is_two_dimensional(type); }

void CBarcodeProperty::DoDataExchange() {
    m_height = pagectl::replace_control<CLineNumberEdit>(this, IDC_HEIGHT);
    m_size_spin = pagectl::replace_control<CSpinButtonEX>(this, IDC_SIZE_SPIN);
    m_density_spin = pagectl::replace_control<CSpinButtonEX>(this, IDC_DENSITY_SPIN);
    m_symbology = pagectl::replace_control<CBitComboBox>(this, IDC_SYMBOLOGY);
    m_size = res::find_control(this, IDC_SIZE);
    // The size box takes a module width typed, and steps through the module sizes by the arrow
    // keys as its spin does.
    if (auto* size = qobject_cast<QLineEdit*>(m_size)) {
        size->setReadOnly(false);
        size->installEventFilter(this);
        QObject::connect(size, &QLineEdit::textEdited, this, [this] { on_size_typed(); });
    }
    m_ratio = pagectl::replace_control<CBitComboBox>(this, IDC_RATIO);
    m_density = res::find_control(this, IDC_DENSITY);
    // The symbology list: entry n is type index n.
    for (int type = 0; type < symbology::listed_count(); ++type)
        m_symbology->addItem(QString::fromUtf8(symbology::kRows[type].list_name));
    for (const char* entry : kRatioEntries) m_ratio->addItem(QString::fromUtf8(entry));
    // No entry is selected until the page is filled. The combo boxes are connected through
    // activated and the edits through textEdited, which fire only for the user, so code may set
    // them freely. The spins use valueChanged, which also fires for setValue, hence the signal
    // blockers around such calls elsewhere.
    m_symbology->setCurrentIndex(-1);
    m_ratio->setCurrentIndex(-1);
    QObject::connect(m_symbology, &QComboBox::activated, this, [this](int index) { choose_symbology(index); });
    QObject::connect(m_ratio, &QComboBox::activated, this, [this] { on_ratio_changed(); });
    QObject::connect(m_height, &QLineEdit::textEdited, this, [this] { on_height_update(); });
    QObject::connect(m_size_spin, &QSpinBox::valueChanged, this, [this](int p) { on_size_spin(p); });
    QObject::connect(m_density_spin, &QSpinBox::valueChanged, this, [this](int p) { on_density_spin(p); });
}

bool CBarcodeProperty::OnInitDialog() {
    m_current_type = -1;
    {
        // Without the blockers, setting the range or value could run the spin handlers, which
        // write the size and density boxes before the page has been filled.
        const QSignalBlocker a(m_size_spin), b(m_density_spin);
        m_size_spin->setRange(0, kModuleSizes - 1);
        m_density_spin->setRange(0, kModuleSizes - 1);
        m_size_spin->setValue(0);
    }
    CGlobal::guard(0x1, [&] {
        // Mode 0 edits the single object in m_target, which must be a barcode. Otherwise the
        // canvas selection decides: one object is read directly, several go through the selection
        // versions, and an empty selection fills nothing.
        if (m_apply_mode == 0) {
            auto* b = dynamic_cast<CBarcodeBase*>(m_target);
            if (!b) platform::throw_code(0xE4000001u);
            fill_size_from_object(b);
            fill_options_from_object(b);
            return;
        }
        CCtrlBarcode* c = barcodes();
        const std::size_t n = c ? c->selection.size() : 0;
        if (n == 1) {
            auto* b = dynamic_cast<CBarcodeBase*>(c->selection.front());
            if (!b) platform::throw_code(0xE4000002u);
            fill_size_from_object(b);
            fill_options_from_object(b);
        } else if (n > 1) {
            fill_size_from_selection();
            fill_options_from_selection();
        }
    });
    if (m_apply_mode != 0) {
        const std::string size = pagectl::text_of(m_size);
        // Puts the spins on the list entry whose text, with the unit, equals the size box: "0.250
        // mm" gives k = 1 when the step is 0.125. A size that is not in the list matches nothing
        // and leaves the spins where they are.
        for (int k = 0; k < kModuleSizes; ++k) {
            if (m_module_sizes[std::size_t(k)] + " " + mm() != size) continue;
            const QSignalBlocker a(m_size_spin), b(m_density_spin);
            m_size_spin->setValue(k);
            m_density_spin->setValue(kModuleSizes - 1 - k);
            break;
        }
    }
    pagectl::colour_group_captions(this, {1028, 1029});
    zelfeed::CLanguage::TranslateDialog(this, IDD_BARCODE_PROPERTY);
    // The first ratio entry is the translated "Auto"; as the system's list does when its selected
    // first entry is replaced, the selection is then cleared.
    const bool auto_selected = m_ratio->currentIndex() == 0;
    m_ratio->setItemText(0, pagectl::qtr("Auto"));
    if (auto_selected) m_ratio->setCurrentIndex(-1);
    return true;
}

void CBarcodeProperty::OnDestroyWindow() {
    // The pointers are cleared because the controls go with the window while the page object
    // stays. A later window gets new ones from DoDataExchange, and tests such as the one on
    // m_size_spin in eventFilter rely on null meaning no control.
    PostNcDestroy();
    m_template_shown = -1;
    m_options_of_shown = nullptr;
    m_symbology = m_ratio = nullptr;
    m_size = m_density = nullptr;
    m_height = nullptr;
    m_size_spin = m_density_spin = nullptr;
}

// Searches only the controls made from the option template, not the page's own. Null is a normal
// answer, since each symbology's template holds just some of the option ids, so callers must test
// for it.
QWidget* CBarcodeProperty::option(int id) const {
    for (const auto& w : created().controls())
        if (w && res::control_id(w) == id) return w;
    return nullptr;
}

QComboBox* CBarcodeProperty::option_list(int id) const { return qobject_cast<QComboBox*>(option(id)); }

QAbstractButton* CBarcodeProperty::option_box(int id) const { return qobject_cast<QAbstractButton*>(option(id)); }

void CBarcodeProperty::build_options(int template_id) {
    // The old option controls and both records of what is shown are dropped first, so a negative
    // template_id simply leaves the page without options. m_options_of_shown stays null here, and
    // until it is set on_option_clicked does no more than handle the box's state. The signals are
    // connected last, because connecting looks the new controls up by id.
    PostNcDestroy();
    m_template_shown = -1;
    m_options_of_shown = nullptr;
    if (template_id < 0) return;
    create_controls_from_template(unsigned(template_id), IDC_OPTIONS, &zelmark_resources());
    m_template_shown = template_id;
    // A control the template creates disabled starts disabled.
    if (auto bytes = zelmark_resources().find(res::RT_DIALOG, res::ResId(unsigned(template_id))))
        if (auto t = res::DialogTemplate::parse(*bytes))
            for (const res::DialogItem& item : t->items)
                if (item.style & 0x08000000u)
                    if (QWidget* w = option(item.id)) w->setEnabled(false);
    connect_options();
}

void CBarcodeProperty::connect_options() {
    for (int id : kClickIds)
        if (QAbstractButton* b = option_box(id))
            QObject::connect(b, &QAbstractButton::clicked, this, [this, id] { on_option_clicked(id); });
    for (int id : kSelectIds)
        if (QComboBox* c = option_list(id))
            QObject::connect(c, &QComboBox::activated, this, [this, id] { on_option_selected(id); });
    // A plain text edit has no textEdited signal, so textChanged is used, which also fires when
    // check_height corrects the text. That ends by itself, as the corrected "0.0" or "1524.0" is
    // within the range and is not changed again.
    for (int id : kEditIds) {
        QWidget* w = option(id);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            QObject::connect(e, &QLineEdit::textEdited, this, [this, id] { on_option_edited(id); });
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(p, &QPlainTextEdit::textChanged, this, [this, id] { on_option_edited(id); });
    }
}

// ---- The user's actions ------------------------------------------------------------------------------

void CBarcodeProperty::choose_symbology(int index) {
    // An index outside the list becomes type -1, meaning no symbology. The old type is read before
    // m_current_type is overwritten, because the tabs change only when the choice crosses between
    // linear and two-dimensional. m_current_type has to be set before the density is computed at
    // the end, as on_ratio_changed reads it.
    CGlobal::guard(0x2, [&] {
        CPropertySheetHost* sheet = property_sheet(0xE4000003u);
        // The tabs of the sheet the page is in.
        CSkinnedSheet* tabs = this->sheet();
        const int old = m_current_type;
        const int type = index >= 0 && index < symbology::listed_count() ? index : -1;
        m_current_type = type;
        const bool old_2d = is_two_dimensional(old);
        CPropertyPage* data = sheet->page_in_slot(kDatasource);
        CPropertyPage* readable = sheet->page_in_slot(kReadable);
        CPropertyPage* font = sheet->page_in_slot(kFont);
        CPropertyPage* position = sheet->page_in_slot(kPosition);
        CPropertyPage* regular = sheet->page_in_slot(kRegular);
        // The data page is moved along with the others only if it serves barcodes or texts;
        // otherwise its tab is left alone.
        const bool data_serves = data && (data->property_target_kind() & (kBarcodeBit | kTextBit));
        // The font page stays in the sheet when it serves texts too.
        const bool font_for_texts = font && font->serves_kind(CDrawBase::kText);
        auto readable_reset = [&] {
            if (readable) readable->destroy_window();
        };
        // Going from two-dimensional to linear brings back the Readable and Font pages. The pages
        // that belong after them are taken out and added again behind them, giving Readable, Font,
        // data, position, regular. Font is added only if it is not in the sheet already, as it may
        // have stayed there for texts.
        if (!is_two_dimensional(type) && old_2d) {
            if (data_serves) tabs->RemovePage(data);
            tabs->RemovePage(position);
            tabs->RemovePage(regular);
            tabs->AddPage(readable);
            if (font && tabs->GetPageIndex(font) < 0) tabs->AddPage(font);
            if (data_serves) tabs->AddPage(data);
            tabs->AddPage(position);
            tabs->AddPage(regular);
            m_keep_pages = 0;
            readable_reset();
            sheet->name_tabs();
        } else if (is_two_dimensional(type) && !old_2d) {
            // Going to a two-dimensional type only takes pages out, so the remaining tabs keep
            // their order. The index tests skip pages that are not in the sheet.
            if (readable && tabs->GetPageIndex(readable) >= 0) tabs->RemovePage(readable);
            if (font && !font_for_texts && tabs->GetPageIndex(font) >= 0) tabs->RemovePage(font);
            sheet->name_tabs();
        }
        // Also covers a change from one two-dimensional type to another, which neither branch
        // above handles.
        if (is_two_dimensional(type)) readable_reset();
        if (type >= 0) {
            for (int id : {int(IDC_SIZE), int(IDC_DENSITY), int(IDC_RATIO), int(IDC_HEIGHT), int(IDC_SIZE_SPIN),
                           int(IDC_DENSITY_SPIN), int(IDC_SIZE_LABEL), int(IDC_DENSITY_LABEL), int(IDC_RATIO_LABEL),
                           int(IDC_HEIGHT_LABEL)})
                if (QWidget* w = res::find_control(this, id)) w->setEnabled(true);
            pagectl::set_text(m_size, "0.25 " + mm());
            {
                // Both spins are blocked so that their handlers do not overwrite the size text set
                // just above.
                const QSignalBlocker a(m_size_spin), b(m_density_spin);
                m_size_spin->setValue(2);
                m_density_spin->setValue(47);
            }
            double ratio = 0, density = 0;
            parse_ratio(&ratio, pagectl::text_of(m_ratio));
            compute_density(&density, 0.25, ratio, type);
            show_density(density);
            pagectl::set_text(m_height, "6.7");
        }
        // A fresh barcode of the new symbology: the Readable page shows its options from it.
        delete m_replacement;
        m_replacement = nullptr;
        if (type >= 0) {
            // The unique_ptr keeps ownership until the cast has succeeded. If it fails,
            // m_replacement is null and the object is freed at the end of the block; if it
            // succeeds, release hands the object to the page.
            std::unique_ptr<CDrawBase> made = m_factory.create_object(CDrawBase::kBarcode, type);
            m_replacement = dynamic_cast<CBarcodeBase*>(made.get());
            if (m_replacement) {
                made.release();
                if (CCtrlBarcode* c = barcodes()) c->init_barcode_defaults(sheet->view(), type, m_replacement);
            }
        }
        // These calls come after the replacement exists, so pages told of the new symbology can
        // read its defaults from it. The density is computed last, from the texts now in the
        // boxes.
        show_default_options(type);
        sheet->symbology_changed(type);
        on_ratio_changed();
    });
}

void CBarcodeProperty::on_size_spin(int position) {
    if (position < 0 || position >= kModuleSizes) return;
    {
        // Only the other spin is blocked, otherwise its handler would run in turn and do the same
        // update again. The two positions add up to kModuleSizes - 1, so a wider module goes with
        // a lower density position.
        const QSignalBlocker b(m_density_spin);
        m_density_spin->setValue(kModuleSizes - 1 - position);
    }
    update_density_from(m_module_sizes[std::size_t(position)]);
}

void CBarcodeProperty::on_size_typed() {
    CGlobal::guard(0xC, [&] {
        // The spins go to the module size nearest the typed width, so the arrows go on from there.
        const double typed = pagectl::number_of(m_size);
        int nearest = 0;
        for (int k = 1; k < kModuleSizes; ++k)
            if (std::abs(pagectl::number_of(m_module_sizes[std::size_t(k)]) - typed) <
                std::abs(pagectl::number_of(m_module_sizes[std::size_t(nearest)]) - typed))
                nearest = k;
        {
            const QSignalBlocker a(m_size_spin), b(m_density_spin);
            m_size_spin->setValue(nearest);
            m_density_spin->setValue(kModuleSizes - 1 - nearest);
        }
        // Recomputes the density from the typed width itself, not from the nearest list entry, and
        // leaves the size text alone so the user can go on typing.
        on_ratio_changed();
    });
}

bool CBarcodeProperty::eventFilter(QObject* watched, QEvent* e) {
    // The arrows step the size spin with its signals on, so on_size_spin updates the texts and the
    // density spin. Returning true keeps the key from the edit box. While the spin is disabled the
    // key takes its usual way through the base class.
    if (watched == m_size && e->type() == QEvent::KeyPress && m_size_spin && m_size_spin->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (key == Qt::Key_Up) m_size_spin->stepUp();
            else m_size_spin->stepDown();
            return true;
        }
    }
    return CPropertyPage::eventFilter(watched, e);
}

void CBarcodeProperty::on_density_spin(int position) {
    if (position < 0 || position >= kModuleSizes) return;
    {
        const QSignalBlocker b(m_size_spin);
        m_size_spin->setValue(kModuleSizes - 1 - position);
    }
    // The density spin runs against the list: position 0 picks the widest module and the last
    // position the narrowest, entry 0.
    update_density_from(m_module_sizes[std::size_t(kModuleSizes - 1 - position)]);
}

// Takes a bare list entry such as "0.250" and adds the unit for display. It rewrites the size box,
// so it serves the spins; on_ratio_changed is the counterpart that reads the box and leaves it as
// it is.
void CBarcodeProperty::update_density_from(const std::string& size_text) {
    double ratio = 0, density = 0;
    parse_ratio(&ratio, pagectl::text_of(m_ratio));
    compute_density(&density, pagectl::number_of(size_text), ratio, m_current_type);
    pagectl::set_text(m_size, size_text + " " + mm());
    show_density(density);
}

void CBarcodeProperty::show_density(double density) {
    pagectl::set_text(m_density, format("%.3f", density) + " " + pagectl::tr("char/mm"));
}

void CBarcodeProperty::on_ratio_changed() {
    double ratio = 0, density = 0;
    parse_ratio(&ratio, pagectl::text_of(m_ratio));
    compute_density(&density, pagectl::number_of(m_size), ratio, m_current_type);
    // A density that would be next to nothing, strictly between -0.01 and 0.01, is shown as an
    // empty box instead of a number.
    if (density > -0.01 && density < 0.01) pagectl::set_text(m_density, std::string());
    else show_density(density);
}

namespace {

// The range check of a height, guard-bar or protection field.
void check_height(QWidget* edit, const char* low_text) {
    // Values from 0.0 to 1524.0 inclusive pass untouched. A negative one is replaced by low_text,
    // which differs by field: -1 becomes "0.1" in the height box and "0.0" in an option field. A
    // larger one, such as 2000, becomes "1524.0".
    const double v = pagectl::number_of(edit);
    if (v < 0.0) {
        pagectl::show_range_message();
        pagectl::set_and_select(edit, low_text);
    } else if (v > 1524.0) {
        pagectl::show_range_message();
        pagectl::set_and_select(edit, "1524.0");
    }
}

} // namespace

void CBarcodeProperty::on_height_update() { check_height(m_height, "0.1"); }

void CBarcodeProperty::on_option_edited(int id) {
    if (QWidget* w = option(id)) check_height(w, "0.0");
}

void CBarcodeProperty::on_option_clicked(int id) {
    CGlobal::guard(0x3, [&] {
        QAbstractButton* box = option_box(id);
        if (!box) platform::throw_code(0xE8000010u);
        pagectl::make_two_state(box);
        if (!m_options_of_shown) return;
        // The hold box holds the height to the symbology's specification while it is ticked.
        if (const options::Hold& hold = m_options_of_shown->hold; hold.box && id == hold.box) {
            const bool checked = pagectl::get_check(box) == 1;
            pagectl::set_text(m_height, hold.height);
            m_height->setEnabled(!checked);
            if (QWidget* label = res::find_control(this, IDC_HEIGHT_LABEL)) label->setEnabled(!checked);
            return;
        }
        run_change_rule(id);
    });
}

void CBarcodeProperty::on_option_selected(int id) {
    CGlobal::guard(0x4, [&] {
        if (!option_list(id)) platform::throw_code(0xE8000013u);
        run_change_rule(id);
    });
}

// ---- OK ---------------------------------------------------------------------------------------------

void CBarcodeProperty::write_size_to_object(CBarcodeBase* b) {
    // The width the size box starts with, shown with its unit or typed without it.
    double module = 0;
    // The width is written only if it can be read and is above zero; otherwise the barcode keeps
    // its own.
    if (auto* size = qobject_cast<QLineEdit*>(m_size); size && res::numedit::read_value(size, module) && module > 0)
        b->narrow_width_mm = module;
    // An empty height or ratio box leaves the object's value unchanged. With several barcodes
    // selected, each then keeps its own.
    const std::string height = pagectl::text_of(m_height);
    if (!height.empty()) b->bar_height_mm = pagectl::number_of(height);
    const std::string ratio = pagectl::text_of(m_ratio);
    if (!ratio.empty()) parse_ratio(&b->ratio, ratio);
}

// Returns 0 when the page is done and 1 when it has no window or the guarded work fails. An
// unchanged page counts as done.
int CBarcodeProperty::apply(CCommand*) {
    if (!has_window()) return 1;
    // The page writes back its sizes as it shows them, rounded: an untouched page writes nothing.
    if (!controls_changed()) return 0;
    return CGlobal::guard(
               0x5,
               [&] {
                   CPropertySheetHost* sheet = property_sheet(0xE4000004u);
                   if (m_apply_mode == 0) {
                       auto* old = dynamic_cast<CBarcodeBase*>(m_target);
                       if (!old) platform::throw_code(0xE4000005u);
                       CBarcodeBase* target = old;
                       const int sel = m_symbology->currentIndex();
                       CZelmarkDoc* doc = sheet->view() ? sheet->view()->GetDocument() : nullptr;
                       // A new object is made only when a different symbology is selected and the
                       // target is the document's default barcode. Any other target in this mode
                       // keeps its object and type and takes just the sizes and options.
                       if (sel >= 0 && sel != old->type_index && doc && doc->prototype_barcode.get() == old) {
                           std::unique_ptr<CDrawBase> made = m_factory.create_object(CDrawBase::kBarcode, sel);
                           auto* b = dynamic_cast<CBarcodeBase*>(made.get());
                           if (!b) platform::throw_code(0xE4000006u);
                           if (CCtrlBarcode* c = barcodes()) c->init_barcode_defaults(sheet->view(), sel, b);
                           // The order matters: copy_from runs after the defaults, so what it
                           // copies from the old barcode wins over them. type_index is set after
                           // it, so the new symbology stands whatever was copied.
                           b->copy_from(old);
                           if (symbology::is_ean_upc(sel)) b->readable_align = 0;
                           b->type_index = sel;
                           b->data_sources.copy_from(old->data_sources);
                           // The sheet, its pages and the canvas follow the new default barcode before the
                           // old one is freed.
                           std::unique_ptr<CDrawBase> previous = std::move(doc->prototype_barcode);
                           doc->prototype_barcode = std::move(made);
                           sheet->replace_default_barcode(old, b);
                           // m_target has to point at the new barcode before previous is reset,
                           // because the old object is freed there and the page goes on using its
                           // target.
                           m_target = b;
                           target = b;
                           previous.reset();
                       }
                       write_size_to_object(target);
                       if (m_options_shown == 1) write_options_to_object(target);
                       return;
                   }
                   // With no symbology selected, nothing is written to the selected objects, sizes
                   // included.
                   m_current_type = m_symbology->currentIndex();
                   if (m_current_type == -1) return;
                   CCtrlBarcode* c = barcodes();
                   if (!c) return;
                   // The symbology is changed first and the selection is read afterwards, so sizes
                   // and options go to the objects as the change leaves them. Selected objects
                   // that are not barcodes are skipped.
                   c->change_symbology(sheet->view(), m_current_type);
                   for (CDrawBase* o : c->selection) {
                       auto* b = dynamic_cast<CBarcodeBase*>(o);
                       if (!b) continue;
                       write_size_to_object(b);
                       write_options_to_object(b);
                   }
               })
               ? 0
               : 1;
}

} // namespace zelmark
