/*
 * Switches three groups of controls on one page with a tab bar: the tab chosen shows its group and
 * hides the other two. DoDataExchange finds the bar and connects it, OnInitDialog fills it, and
 * OnSelchangeTab does the switching.
 */
#include "zelmark/properties/CTextProperty.h"

#include <QTabBar>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/properties/resource.h"

namespace zelmark {

namespace {

constexpr int kTab0[] = {1150, 1163, 1164, 1152, 1165, 1393, 1166, 1167,
                         1153, 1168, 1398, 1169, 1061, 1154, 1170, 1411};
constexpr int kTab1[] = {1151, 1160, 1155, 1161, 1156, 1096, 1157, 1158, 1159};
constexpr int kTab2[] = {1162, 1366};

// An id without a control on the page is skipped.
template <std::size_t N> void show_all(QWidget* page, const int (&ids)[N], bool show) {
    for (int id : ids)
        if (QWidget* w = platform::resources::find_control(page, id)) w->setVisible(show);
}

} // namespace

CTextProperty::CTextProperty() : CPropertyPage(IDD_TEXT_PROPERTY) { m_initialised = 0; }

int CTextProperty::apply(CCommand*) { return m_initialised == -1 ? 1 : 0; }

void CTextProperty::DoDataExchange() {
    m_tab = platform::resources::control<QTabBar>(this, 1149);
    if (m_tab) QObject::connect(m_tab, &QTabBar::currentChanged, this, [this] { OnSelchangeTab(); });
}

bool CTextProperty::OnInitDialog() {
    m_initialised = 0;
    // On a bar that is already connected, the first addTab makes tab 0 current and so runs
    // OnSelchangeTab.
    if (m_tab) {
        m_tab->addTab(QStringLiteral("Auto adjust size"));
        m_tab->addTab(QStringLiteral("Tab"));
        m_tab->addTab(QStringLiteral("Effect"));
    }
    // Only tab 0's group may be visible at the start, also when the page has no tab bar.
    show_all(this, kTab1, false);
    show_all(this, kTab2, false);
    return true;
}

void CTextProperty::OnSelchangeTab() {
    // A missing bar or an empty one gives -1, which leaves the controls as they are.
    switch (m_tab ? m_tab->currentIndex() : -1) {
    case 0:
        show_all(this, kTab1, false);
        show_all(this, kTab2, false);
        show_all(this, kTab0, true);
        break;
    case 1:
        show_all(this, kTab1, true);
        show_all(this, kTab2, false);
        show_all(this, kTab0, false);
        break;
    case 2:
        show_all(this, kTab1, false);
        show_all(this, kTab2, true);
        show_all(this, kTab0, false);
        break;
    default: break;
    }
}

} // namespace zelmark
