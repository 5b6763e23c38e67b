/*
 * Builds the controls of a dialog template inside a host widget, placed relative to a placeholder
 * control. Each template item is sorted into a kind by its window class and style, made by the
 * maker registered for that kind or as a standard widget, and then given its id, font, place, text
 * and visibility. The makers are shared by all instances, so they must be set before the controls
 * are built. m_bPages selects the page kinds and failure codes over the dialog ones, and release
 * frees what was built.
 */
#include "zelmark/widgets/CMultiControls.h"

#include <QFont>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/ResourceModule.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

// Starts with null entries; a null maker means the standard widget.
std::array<MultiControlMaker, std::size_t(MultiControlKind::Count)> g_makers{};

// The standard widget of a kind: a push button for the owner-drawn button, else the template
// item as the resource builder makes it.
QWidget* standard_control(MultiControlKind kind, const res::DialogItem& item, QWidget* parent) {
    if (kind == MultiControlKind::MyButton) return new QPushButton(parent);
    // The rectangle is left empty because build places the control afterwards.
    return res::DialogBuilder::create_control(item, parent, QRect());
}

// Failure codes: dialog flavour, page flavour.
struct Codes {
    std::uint32_t dialog, page;
};

Codes code_of(MultiControlKind k) {
    switch (k) {
    case MultiControlKind::Button: return {0xE8000445u, 0xE8000439u};
    case MultiControlKind::MyButton: return {0xE8000446u, 0xE800043Au};
    // Both codes are the same, since build uses this kind only for pages.
    case MultiControlKind::BitEdit: return {0xE800043Bu, 0xE800043Bu};
    case MultiControlKind::Edit: return {0xE8000447u, 0xE800043Cu};
    case MultiControlKind::Static: return {0xE8000448u, 0xE800043Du};
    case MultiControlKind::ListBox:
    case MultiControlKind::BitList: return {0xE8000449u, 0xE800043Eu};
    case MultiControlKind::ScrollBar: return {0xE800044Au, 0xE800043Fu};
    case MultiControlKind::ComboBox:
    case MultiControlKind::BitComboBox: return {0xE800044Bu, 0xE8000440u};
    case MultiControlKind::TabCtrl:
    case MultiControlKind::DrawTabCtrl: return {0xE800044Cu, 0xE8000441u};
    case MultiControlKind::SpinButton:
    case MultiControlKind::BitSpin: return {0xE800044Du, 0xE8000442u};
    case MultiControlKind::Count: break;
    }
    return {0, 0};
}

} // namespace

CMultiControls::~CMultiControls() { release(); }

void CMultiControls::set_maker(MultiControlKind kind, MultiControlMaker maker) {
    // Count is the size of the table and not a kind, so it would index past the end. Passing a
    // null maker brings back the standard widget.
    if (kind != MultiControlKind::Count) g_makers[std::size_t(kind)] = maker;
}

void CMultiControls::release() {
    for (auto& c : m_listControls) delete c.data(); // those not yet destroyed with their host
    m_listControls.clear();
    m_listFonts.clear();
    // Points into m_listFonts without owning anything, so it must be cleared along with that list.
    m_pTemplateFont = nullptr;
}

QWidget* CMultiControls::make(MultiControlKind kind, const res::DialogItem& item, QWidget* host,
                              std::uint32_t failure_code) {
    MultiControlMaker maker = g_makers[std::size_t(kind)];
    QWidget* w = maker ? maker(item, host) : standard_control(kind, item, host);
    // Controls made before a failure are already in m_listControls, so release still deletes them.
    if (!w) platform::throw_code(failure_code);
    return w;
}

void CMultiControls::create_controls_from_template(QWidget* host, const res::ResourceModule* module,
                                                   unsigned template_id, int placeholder_id) {
    CGlobal::guard(0, [&] {
        if (!host || !module) return;
        // build uses the placeholder without testing it, so its absence must be caught here. A
        // missing or unreadable template likewise ends the call with nothing built.
        if (!res::find_control(host, placeholder_id)) return;
        auto bytes = module->find(res::RT_DIALOG, template_id);
        if (!bytes) return;
        auto t = res::DialogTemplate::parse(*bytes);
        if (!t) return;
        build(host, *t, placeholder_id);
    });
}

void CMultiControls::build(QWidget* host, const res::DialogTemplate& t, int placeholder_id) {
    QWidget* placeholder = res::find_control(host, placeholder_id);
    // Mapped through the widgets in between, so the placeholder may sit deeper than a direct child
    // of the host.
    const QPoint origin = placeholder->mapTo(host, QPoint(0, 0));
    if (auto f = res::DialogBuilder::template_font(t)) {
        // A point font of the template's size and face; the controls get the host's font.
        auto font = std::make_unique<QFont>(*f);
        m_pTemplateFont = font.get();
        m_listFonts.push_back(std::move(font));
    }
    const QFont host_font = host->font();
    // Measured with the host's font because the controls are shown in it; the template's font
    // would give sizes that do not fit the text.
    const res::DialogUnits du = res::DialogUnits::of_font(host_font);
    std::vector<QWidget*> made;
    for (const res::DialogItem& source : t.items) {
        // A copy, as the style, class name and title are changed below while the template is
        // const. In the rectangle, an item at x 10 with width 40 ends at unit 55 instead of 50.
        res::DialogItem item = source;
        // Five dialog units wider than the template says.
        QRect rect = du.rect(item.x, item.y, item.x + item.cx + 5, item.y + item.cy).translated(origin);
        // Stays empty for a class number outside 0x80 to 0x85, and such an item is skipped.
        std::optional<MultiControlKind> kind;
        bool with_text = true;
        if (item.window_class.is_number) {
            switch (item.window_class.number) {
            // Only the two low style bits decide: a plain push button has 0 there and becomes
            // MyButton, an automatic check box has 3 and becomes Button.
            case 0x80: kind = (item.style & 3) == 0 ? MultiControlKind::MyButton : MultiControlKind::Button; break;
            case 0x81:
                with_text = false;
                // On pages this one item keeps its template style and stays a plain Edit; the
                // other edit items become multi-line.
                if (m_bPages && item.id == 1360) {
                    kind = MultiControlKind::Edit;
                } else {
                    item.style |= 0x4; // ES_MULTILINE
                    kind = m_bPages ? MultiControlKind::BitEdit : MultiControlKind::Edit;
                }
                break;
            case 0x82: kind = MultiControlKind::Static; break;
            case 0x83:
                kind = m_bPages ? MultiControlKind::BitList : MultiControlKind::ListBox;
                with_text = false;
                break;
            case 0x84:
                kind = MultiControlKind::ScrollBar;
                with_text = false;
                break;
            case 0x85:
                // Setting both low bits turns the other combo box types, 1 and 2, into 3 as well.
                item.style = (item.style | 0x3) | 0x200; // drop-down list with strings
                kind = m_bPages ? MultiControlKind::BitComboBox : MultiControlKind::ComboBox;
                with_text = false;
                break;
            default: break;
            }
        } else if (item.style & 0x2000) {
            // For a class given by name, style bit 0x2000 alone chooses between tab and spin
            // control. The name is then overwritten so that it agrees with the chosen kind.
            kind = m_bPages ? MultiControlKind::DrawTabCtrl : MultiControlKind::TabCtrl;
            item.window_class.text = "SysTabControl32";
        } else {
            kind = m_bPages ? MultiControlKind::BitSpin : MultiControlKind::SpinButton;
            item.window_class.text = "msctls_updown32";
        }
        if (!kind) continue;
        // Cleared before the control is made, so that the maker does not receive the template's
        // text either.
        if (!with_text) item.title = {};
        const Codes codes = code_of(*kind);
        QWidget* w = make(*kind, item, host, m_bPages ? codes.page : codes.dialog);
        res::set_control_id(w, item.id);
        m_listControls.emplace_back(w);
        made.push_back(w);
        w->setFont(host_font);
        res::DialogBuilder::place_control(w, rect, item.style);
        if (with_text && !item.title.is_number) res::set_window_text(w, item.title.text);
        // Comes after the template's text is set, which would otherwise overwrite the translation,
        // and after the id is assigned.
        zelfeed::CLanguage::TranslateDialog(w, std::uint32_t(item.id));
        // Qt keeps a child added to a visible parent hidden until it is shown. The control is
        // hidden again when the template lacks the visible style bit, 0x10000000.
        w->show();
        if (!(item.style & 0x10000000)) w->hide();
    }
    // Needs all controls of this build in template order, so it runs last and uses made, as
    // m_listControls may also hold those of earlier builds.
    res::DialogBuilder::link_mnemonics(made);
}

} // namespace zelmark
