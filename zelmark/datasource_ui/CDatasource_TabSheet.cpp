#include "zelmark/datasource_ui/CDatasource_TabSheet.h"

#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"

namespace zelmark {

namespace {
using dsui::qs;
} // namespace

CDatasource_TabSheet::CDatasource_TabSheet(QWidget* parent) : CTabCtrlEx(parent) {
    m_tabPages.fill(-1);
    setDrawBase(false);
    setExpanding(false);
}

CDatasource_TabSheet::~CDatasource_TabSheet() = default;

int CDatasource_TabSheet::add_page(const std::string& title, QWidget* page, unsigned template_id) {
    if (m_nPageCount >= kMaxPages) return 0;
    const auto i = std::size_t(m_nPageCount);
    m_titles[i] = title;
    m_templates[i] = template_id;
    m_pages[i] = page;
    ++m_nPageCount;
    dsui::create_page(page, template_id, this, dsui::PageKeys::escape_to_window);
    if (auto* p = dynamic_cast<CSheetPage*>(page)) p->OnInitDialog();
    const int at = m_nPageCount - 1;
    insertTab(at, qs(title));
    if (at < kMaxPages) m_tabPages[std::size_t(at)] = int(i);
    return 1;
}

QWidget* CDatasource_TabSheet::tab_page(int n) const {
    if (n < 0 || n >= kMaxPages) return nullptr;
    return page(m_tabPages[std::size_t(n)]);
}

void CDatasource_TabSheet::set_cur_page(int n) {
    if (!is_tab_visible(n)) return;
    layout_pages();
    if (QWidget* p = tab_page(n)) p->show();
}

void CDatasource_TabSheet::layout_pages() {
    const QRect client = rect();
    const QRect tab0 = count() > 0 ? tabRect(0) : QRect(0, 0, 0, 0);
    const int x = tab0.left();
    const int y = tab0.bottom() + 1;
    const QRect area(x, y, client.right() - x - 2, client.bottom() - y - 2);
    for (int i = 0; i < m_nPageCount; ++i) {
        QWidget* p = m_pages[std::size_t(i)];
        p->setGeometry(area);
        p->raise();
        p->hide();
    }
}

int CDatasource_TabSheet::select_tab(int n) {
    if (n >= m_nPageCount || !is_tab_visible(n)) return -1;
    const int before = currentIndex();
    // Selecting in code raises no selection-change notification.
    setCurrentIndex(n);
    return before;
}

int CDatasource_TabSheet::select_page_titled(const std::string& title) {
    previous_title = current_title;
    current_title = title;
    int n = 0;
    for (; n < m_nPageCount; ++n) {
        const int index = m_tabPages[std::size_t(n)];
        if (index >= 0 && m_titles[std::size_t(index)] == title) break;
    }
    return select_tab(n);
}

bool CDatasource_TabSheet::has_page_titled(const std::string& title) const {
    for (int n = count() - 1; n >= 0; --n)
        if (tabText(n).toStdString() == title) return true;
    return false;
}

std::string CDatasource_TabSheet::get_page_title(int n) const { return tabText(n).toStdString().substr(0, 255); }

std::string CDatasource_TabSheet::get_cur_page_title() const { return get_page_title(currentIndex()); }

void CDatasource_TabSheet::hide_tabs(int first, int last) {
    const int cur = currentIndex();
    if (cur >= first && cur <= last) {
        for (int i = last + 1; i < count(); ++i) {
            if (is_tab_visible(i)) {
                setCurrentIndex(i);
                break;
            }
        }
    }
    for (int i = first; i <= last; ++i) show_tab(i, false);
}

int CDatasource_TabSheet::install_set(std::initializer_list<int> pages) {
    const QSignalBlocker quiet(this);
    while (count() > 0) removeTab(count() - 1);
    int at = 0;
    for (int index : pages) {
        insertTab(at, qs(index < m_nPageCount ? m_titles[std::size_t(index)] : std::string()));
        m_tabPages[std::size_t(at)] = index < m_nPageCount ? index : -1;
        ++at;
    }
    update();
    return 0;
}

int CDatasource_TabSheet::show_pages_state_browse() { return install_set({kState, kBrowse}); }
int CDatasource_TabSheet::show_pages_text_file() { return install_set({kSearch, kOption, kState, kBrowse}); }
int CDatasource_TabSheet::show_pages_all_databases() { return install_set({kMultJoin, kState, kBrowse}); }
int CDatasource_TabSheet::show_pages_one_table() {
    return install_set({kSearch, kTable, kSort, kSql, kOption, kState, kBrowse});
}
int CDatasource_TabSheet::show_pages_several_tables() {
    return install_set({kConnection, kSearch, kTable, kSort, kSql, kOption, kState, kBrowse});
}

} // namespace zelmark
