#pragma once
// A tab strip that holds up to 16 modeless pages: each page is a child of the strip, laid out
// below the tabs; the row of tabs can be replaced by one of five fixed tab sets of the Database
// set dialog's pages while the pages stay. The titles of the page in view and of the one before
// are remembered for the hand-over of page values.
#include <array>
#include <string>

#include "zelmark/widgets/CTabCtrlEx.h"

namespace zelmark {

class CDatasource_TabSheet : public CTabCtrlEx {
public:
    static constexpr int kMaxPages = 16;
    // Page indices of the Database set dialog, which the tab sets name.
    enum { kMultJoin, kConnection, kSearch, kTable, kSort, kSql, kOption, kState, kBrowse };

    explicit CDatasource_TabSheet(QWidget* parent = nullptr);
    ~CDatasource_TabSheet() override;

    // Adds a page and its tab: the page is built from `template_id` as a hidden child of the
    // sheet. 1, or 0 when 16 pages are there already.
    int add_page(const std::string& title, QWidget* page, unsigned template_id);
    // Shows the page of tab `n` when that tab is there and switched on.
    void set_cur_page(int n);
    // Places every page in the area below the tabs and hides it.
    void layout_pages();
    // Selects tab `n` when it is a shown tab; the position selected before, or -1.
    int select_tab(int n);
    // Remembers the title (the current one becomes the previous one) and selects its tab.
    int select_page_titled(const std::string& title);
    bool has_page_titled(const std::string& title) const;
    std::string get_cur_page_title() const;
    std::string get_page_title(int n) const;

    // The five tab sets.
    int show_pages_state_browse();   // A: State, Browse
    int show_pages_text_file();      // B: Search, Option, State, Browse
    int show_pages_all_databases();  // C: Multi-Database Joins, State, Browse
    int show_pages_one_table();      // D: Search, Table, Sort, SQL, Option, State, Browse
    int show_pages_several_tables(); // E: Connection, Search, Table, Sort, SQL, Option, State, Browse

    // Switches the tabs first..last off; a selected one among them first gives the selection,
    // without a notification, to the next tab that stays on.
    void hide_tabs(int first, int last);

    int page_count() const { return m_nPageCount; }
    QWidget* page(int index) const {
        return index >= 0 && index < m_nPageCount ? m_pages[std::size_t(index)] : nullptr;
    }
    // The page tab `n` refers to; nullptr for none.
    QWidget* tab_page(int n) const;

    std::string current_title;
    std::string previous_title;

private:
    int install_set(std::initializer_list<int> pages);

    std::array<std::string, kMaxPages> m_titles;
    std::array<unsigned, kMaxPages> m_templates{};
    std::array<QWidget*, kMaxPages> m_pages{};
    int m_nPageCount = 0;
    std::array<int, kMaxPages> m_tabPages; // page index per tab position, -1 for none
};

} // namespace zelmark
