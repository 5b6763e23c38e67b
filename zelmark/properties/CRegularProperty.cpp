/*
 * Edits the name, free text and print flags that objects of every kind have in common. Controllers
 * are kept in six slots by kind code, and the target's kind bit selects the one whose selection is
 * shown for a single object and written on apply. Several objects are compared across all slots
 * instead, with blank text or a third check state marking differences. apply resets the two name
 * results, and apply_names then records whether the name was missing or already taken while
 * writing the other values.
 */
#include "zelmark/properties/CRegularProperty.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/properties/CPropertySheetHost.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace {

// The kind codes of the slots by kind bit, in the order of the failure codes.
constexpr int kBitOrder[6][2] = {{0x100, 4}, {0x200, 0}, {0x400, 2}, {0x800, 1}, {0x1000, 3}, {0x2000, 5}};

// Gives UTF-8 text with line breaks as newline characters.
std::string text_of(const QPlainTextEdit* e) { return e->toPlainText().toStdString(); }

} // namespace

CRegularProperty::CRegularProperty() : CPropertyPage(IDD_REGULAR_PROPERTY) {}

void CRegularProperty::set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) {
    // Null entries and codes outside 0 to 5 are skipped. A later controller with the same code
    // replaces the earlier one, and slots not named in the list keep their previous pointer.
    for (CCtrlDrawBase* c : controllers)
        if (c && c->kind_code >= 0 && c->kind_code < 6) m_kinds[std::size_t(c->kind_code)] = c;
}

CCtrlDrawBase* CRegularProperty::kind_controller(int kind_code) const {
    return kind_code >= 0 && kind_code < 6 ? m_kinds[std::size_t(kind_code)] : nullptr;
}

// Counts across all slots, not just the target's kind; this total decides between the single and
// the several-object view and whether an empty name is refused.
int CRegularProperty::selection_count() const {
    int n = 0;
    for (const CCtrlDrawBase* c : m_kinds)
        if (c) n += int(c->selection.size());
    return n;
}

CCtrlDrawBase* CRegularProperty::target_controller(std::uint32_t code_base) const {
    for (int i = 0; i < 6; ++i) {
        // The bit must match exactly, so a combination of bits finds no row and ends in null. For
        // 0x800 the row is 3 and the slot is 1; if that slot is empty, a base of 0xE4000301 gives
        // the code 0xE4000304.
        if (kBitOrder[i][0] != m_target_kind) continue;
        CCtrlDrawBase* c = m_kinds[std::size_t(kBitOrder[i][1])];
        if (!c) platform::throw_code(code_base + std::uint32_t(i));
        return c;
    }
    return nullptr;
}

void CRegularProperty::DoDataExchange() {
    m_name = platform::resources::control<QLineEdit>(this, IDC_NAME);
    m_property = platform::resources::control<QPlainTextEdit>(this, IDC_PROPERTY_TEXT);
    m_non_print = platform::resources::control<QCheckBox>(this, IDC_NON_PRINT);
    m_no_preview = platform::resources::control<QCheckBox>(this, IDC_NO_PREVIEW);
    // textChanged also fires when code sets the text, so filling the page raises this flag too;
    // OnInitDialog clears it afterwards.
    QObject::connect(m_property, &QPlainTextEdit::textChanged, this, [this] { m_property_edited = true; });
    // clicked comes from the user and not from setting the state in code, so a mixed state shown
    // at start stays until the box is clicked.
    QObject::connect(m_non_print, &QCheckBox::clicked, this, [this] { pagectl::make_two_state(m_non_print); });
    QObject::connect(m_no_preview, &QCheckBox::clicked, this, [this] { pagectl::make_two_state(m_no_preview); });
}

bool CRegularProperty::OnInitDialog() {
    m_initialised = 0;
    m_property_mixed = false;
    if (m_apply_mode == 0) {
        // The default object takes part through its property text alone, so the name and both
        // flags are disabled. Controls that cannot be found are skipped.
        for (int id : {int(IDC_NAME), int(IDC_NAME_LABEL), int(IDC_NON_PRINT), int(IDC_NO_PREVIEW)})
            if (QWidget* w = platform::resources::find_control(this, id)) w->setEnabled(false);
        if (m_target) pagectl::set_text(m_property, m_target->property_text);
    } else if (selection_count() == 1) {
        CGlobal::guard(0x356, [&] {
            if (CCtrlDrawBase* c = target_controller(0xE4000301u)) show_objects(c);
        });
    } else {
        // An empty selection arrives here as well and leaves the name disabled and the values
        // unfilled.
        show_several_objects();
    }
    // Must follow the filling above, otherwise the page's own text would count as a user edit and
    // blank text could overwrite differing property texts.
    m_property_edited = false;
    pagectl::colour_group_captions(this, {1122});
    zelfeed::CLanguage::TranslateDialog(this, IDD_REGULAR_PROPERTY);
    return true;
}

void CRegularProperty::show_objects(CCtrlDrawBase* controller) {
    for (CDrawBase* o : controller->selection) {
        pagectl::set_text(m_name, o->name);
        pagectl::set_text(m_property, o->property_text);
        // The box has the opposite sense of the field: printable 0 ticks it. The preview flag
        // works the same way.
        pagectl::set_check(m_non_print, o->printable == 0 ? 1 : 0);
        pagectl::set_check(m_no_preview, o->preview == 0 ? 1 : 0);
    }
}

void CRegularProperty::show_several_objects() {
    if (QWidget* w = platform::resources::find_control(this, IDC_NAME_LABEL)) w->setEnabled(false);
    // The name stays out of reach because one name cannot be given to several objects; apply_names
    // relies on the field being empty then.
    m_name->setEnabled(false);
    // Every selected object counts: a value shared by all is shown, others stay blank (the text)
    // or indeterminate (the flags) and are left as they are by OK.
    const CDrawBase* first = nullptr;
    bool same_text = true, same_print = true, same_preview = true;
    for (int i = 0; i < 6; ++i) {
        const CCtrlDrawBase* c = m_kinds[std::size_t(kBitOrder[i][1])];
        if (!c) continue;
        for (const CDrawBase* o : c->selection) {
            // The reference is the first object met in the order of kBitOrder, so slot 4 is
            // searched before slot 0.
            if (!first) first = o;
            if (o->property_text != first->property_text) same_text = false;
            // Compares whether each value is zero, so printable 1 and 2 would count as equal.
            if ((o->printable == 0) != (first->printable == 0)) same_print = false;
            if ((o->preview == 0) != (first->preview == 0)) same_preview = false;
        }
    }
    if (!first) return;
    m_property_mixed = !same_text;
    pagectl::set_text(m_property, same_text ? first->property_text : std::string());
    // State 2 marks objects that disagree, and apply_names leaves the flag alone for it.
    pagectl::set_check(m_non_print, same_print ? (first->printable == 0 ? 1 : 0) : 2);
    pagectl::set_check(m_no_preview, same_preview ? (first->preview == 0 ? 1 : 0) : 2);
}

int CRegularProperty::apply(CCommand*) {
    if (m_initialised == -1 || !has_window()) return 1;
    // Each OK checks the names again: a name refused by an earlier OK keeps the sheet open only
    // while it is still refused.
    name_given = 1;
    name_unique = 1;
    return CGlobal::guard(0x357,
                          [&] {
                              if (m_apply_mode == 0) {
                                  if (m_target) m_target->property_text = text_of(m_property);
                                  // Leaves the lambda, not apply, so the default object skips the
                                  // name handling and the result still comes from the guard.
                                  return;
                              }
                              if (CCtrlDrawBase* c = target_controller(0xE4000307u)) apply_names(c);
                          })
               ? 0
               : 1;
}

void CRegularProperty::apply_names(CCtrlDrawBase* controller) {
    CPropertySheetHost* sheet = host();
    // Without a sheet, view or document, doc is null and the search for duplicates is skipped.
    CZelmarkDoc* doc = sheet && sheet->view() ? sheet->view()->GetDocument() : nullptr;
    const std::string s = pagectl::text_of(m_name);
    const int count = selection_count();
    const std::string property = text_of(m_property);
    // A single or shared text is written back even if untouched. A mixed one needs an edit first,
    // after which even an emptied field is written to the objects.
    const bool write_property = !m_property_mixed || m_property_edited;
    const int non_print = pagectl::get_check(m_non_print), no_preview = pagectl::get_check(m_no_preview);
    for (CDrawBase* o : controller->selection) {
        // An unchanged name skips the search, which would otherwise find the object itself in the
        // list and refuse its own name.
        if (!s.empty() && s != o->name && doc) {
            for (const CDrawBase* other : doc->all_objects) {
                if (other && other->name == s) {
                    name_unique = 0;
                    pagectl::show_message(pagectl::tr("Object name already exists, please enter another name!"),
                                          platform::MB_ICONERROR);
                    break;
                }
                // Each object with a different name sets the flag back to 1, and the break keeps
                // the 0 of a match from being overwritten.
                name_unique = 1;
            }
        }
        // An empty name is refused for a single object. With several, the disabled field is
        // expected to be empty and their names stay as they are.
        if (s.empty() && count == 1) {
            name_given = 0;
            pagectl::show_message(pagectl::tr("Object name already exists, please enter another name!"),
                                  platform::MB_ICONERROR);
        } else if (!s.empty()) {
            name_given = 1;
            // A refused name leaves the old one in place, while the property text and flags below
            // are still written.
            if (name_unique) o->name = s;
        }
        if (write_property) o->property_text = property;
        // A ticked box stores 0 and an unticked one stores 1; the indeterminate state 2 keeps each
        // object's own value.
        if (non_print != 2) o->printable = non_print ? 0 : 1;
        if (no_preview != 2) o->preview = no_preview ? 0 : 1;
    }
}

} // namespace zelmark
