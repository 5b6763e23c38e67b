/*
 * Gives a property page its window and controls on demand and takes them away again while the page
 * object stays alive. create_window builds the controls, runs the hooks of the derived page and
 * records what the controls then show; controls_changed compares against that record.
 */
#include "zelmark/properties/CPropertyPage.h"

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/DialogTemplate.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

namespace res = platform::resources;

CPropertyPage::CPropertyPage(unsigned template_id) : m_template(template_id) { hide(); }

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::set_label_bounds(int width, int height, int margin_x, int margin_y) {
    m_label_width = width;
    m_label_height = height;
    m_margin_x = margin_x;
    m_margin_y = margin_y;
}

bool CPropertyPage::create_window() {
    if (m_window) return true;
    if (!res::DialogBuilder::build(this, zelmark_resources(), res::ResId(m_template))) return false;
    // Set before the hooks run, because item() throws while m_window is 0.
    m_window = 1;
    DoDataExchange();
    OnInitDialog();
    // Taken after OnInitDialog, so filling the fields does not count as a change.
    remember_controls();
    return true;
}

void CPropertyPage::remember_controls() { m_shown_controls = pagectl::controls_state(this); }

bool CPropertyPage::controls_changed() const { return m_window && pagectl::controls_state(this) != m_shown_controls; }

void CPropertyPage::destroy_window() {
    if (!m_window) return;
    OnDestroyWindow();
    PostNcDestroy();
    // Deleting a widget deletes its own children too, so the direct ones are enough.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) delete w;
    m_window = 0;
}

QWidget* CPropertyPage::item(int id, std::uint32_t code) const {
    QWidget* w = m_window ? res::find_control(this, id) : nullptr;
    if (!w) throw_missing(code);
    return w;
}

QSize CPropertyPage::template_size() const {
    if (m_window) return size();
    auto bytes = zelmark_resources().find(res::RT_DIALOG, res::ResId(m_template));
    if (!bytes) return QSize();
    auto t = res::DialogTemplate::parse(*bytes);
    if (!t) return QSize();
    // Dialog units scale with the font, so the template's own font is preferred to the page's.
    const QFont f = res::DialogBuilder::template_font(*t).value_or(font());
    const res::DialogUnits du = res::DialogUnits::of_font(f);
    return QSize(du.x(t->cx), du.y(t->cy));
}

CPropertySheetHost* CPropertyPage::property_sheet(std::uint32_t code) const {
    if (!m_host) platform::throw_code(code);
    return m_host;
}

void CPropertyPage::throw_missing(std::uint32_t code) { platform::throw_code(code); }

} // namespace zelmark
