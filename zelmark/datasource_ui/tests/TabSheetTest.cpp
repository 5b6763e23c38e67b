// The tab sheet of modeless pages: pages, tab sets, titles and the page shown.
#include <gtest/gtest.h>

#include <QWidget>

#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/datasource_ui/resource.h"

using namespace zelmark;

namespace {

// A page that counts its OnInitDialog calls. The tests use the counter to show that add_page
// initialises a page once when it takes it and not at all when it refuses it. It is a QWidget as
// well as a CSheetPage, so the tests can check its parent, visibility and geometry.
class Page : public QWidget, public CSheetPage {
public:
    bool OnInitDialog() override {
        ++initialised;
        return true;
    }
    int initialised = 0;
};

// A tab sheet with up to nine pages added in the order of titles, so titles[i] belongs to
// pages[i]. That index is fixed, whereas a page's tab position changes with the tab set installed.
struct Sheet {
    QWidget owner;
    CDatasource_TabSheet* sheet = new CDatasource_TabSheet(&owner);
    Page pages[9];
    const char* titles[9] = {
        "Multi-Database Joins", "Connection", "Search", "Table", "Sort", "SQL", "Option", "State", "Browse"};
    explicit Sheet(int n = 9) {
        owner.resize(700, 500);
        sheet->setGeometry(0, 0, 650, 450);
        for (int i = 0; i < n; ++i) sheet->add_page(titles[i], &pages[i], IDD_DS_PAGE_STATE);
    }
    // Qt deletes the children of a widget being destroyed, but these pages are array members and
    // not heap objects. Detaching them here, before any member is destroyed, keeps them out of
    // that.
    ~Sheet() {
        for (Page& p : pages) p.setParent(nullptr);
    }
    std::vector<std::string> tabs() const {
        std::vector<std::string> out;
        for (int i = 0; i < sheet->count(); ++i) out.push_back(sheet->get_page_title(i));
        return out;
    }
    // Returns indexes into pages, not tab positions. The owner is never shown, so isVisible()
    // would be false for every page; isVisibleTo asks whether the page would appear if the sheet
    // did.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int i = 0; i < 9; ++i)
            if (pages[i].isVisibleTo(sheet)) out.push_back(i);
        return out;
    }
};

} // namespace

TEST(DatasourceTabSheet, PagesAreBuiltOnceAndTheSeventeenthIsRefused) {
    Sheet s(0);
    std::vector<std::unique_ptr<Page>> more;
    for (int i = 0; i < 16; ++i) {
        more.push_back(std::make_unique<Page>());
        EXPECT_EQ(s.sheet->add_page("P" + std::to_string(i), more.back().get(), IDD_DS_PAGE_STATE), 1);
        EXPECT_EQ(more.back()->initialised, 1);
        EXPECT_EQ(more.back()->parentWidget(), s.sheet);
        EXPECT_FALSE(more.back()->isVisibleTo(s.sheet));
    }
    Page seventeenth;
    EXPECT_EQ(s.sheet->add_page("P16", &seventeenth, IDD_DS_PAGE_STATE), 0);
    EXPECT_EQ(seventeenth.initialised, 0);
    EXPECT_EQ(s.sheet->count(), 16);
    EXPECT_EQ(s.sheet->page_count(), 16);
    // The unique_ptrs own these pages, and ~Sheet detaches only its own nine.
    for (auto& p : more) p->setParent(nullptr);
}

TEST(DatasourceTabSheet, OnePageWithoutTabSetIsShownAtPositionZero) {
    Sheet s(1);
    s.sheet->set_cur_page(0);
    EXPECT_EQ(s.shown(), (std::vector<int>{0}));
    // The page fills the area below the tabs.
    EXPECT_EQ(s.pages[0].geometry().top(), s.sheet->tabRect(0).bottom() + 1);
}

TEST(DatasourceTabSheet, TheFiveTabSets) {
    Sheet s;
    struct Case {
        int (CDatasource_TabSheet::*install)();
        std::vector<std::string> tabs;
    };
    // All cases run on one sheet, so each set must also replace the tabs of the one before.
    const Case cases[] = {
        {&CDatasource_TabSheet::show_pages_state_browse, {"State", "Browse"}},
        {&CDatasource_TabSheet::show_pages_text_file, {"Search", "Option", "State", "Browse"}},
        {&CDatasource_TabSheet::show_pages_all_databases, {"Multi-Database Joins", "State", "Browse"}},
        {&CDatasource_TabSheet::show_pages_one_table, {"Search", "Table", "Sort", "SQL", "Option", "State", "Browse"}},
        {&CDatasource_TabSheet::show_pages_several_tables,
         {"Connection", "Search", "Table", "Sort", "SQL", "Option", "State", "Browse"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((s.sheet->*c.install)(), 0);
        EXPECT_EQ(s.tabs(), c.tabs);
        for (std::size_t i = 0; i < c.tabs.size(); ++i) {
            // Position i counts within the installed set: position 0 of the text file set is
            // "Search", which is pages[2], and titles[2] gives the tab's title back.
            s.sheet->set_cur_page(int(i));
            ASSERT_EQ(s.shown().size(), 1u);
            EXPECT_EQ(s.titles[s.shown().front()], c.tabs[i]);
        }
    }
    // has_page_titled compares the tabs shown.
    s.sheet->show_pages_text_file();
    EXPECT_TRUE(s.sheet->has_page_titled("Option"));
    EXPECT_FALSE(s.sheet->has_page_titled("Table"));
}

TEST(DatasourceTabSheet, TitlesAreRememberedWhetherOrNotATabIsSelected) {
    Sheet s;
    s.sheet->show_pages_several_tables();
    EXPECT_EQ(s.sheet->select_page_titled("Sort"), 0);
    EXPECT_EQ(s.sheet->get_cur_page_title(), "Sort");
    s.sheet->show_pages_state_browse();
    EXPECT_EQ(s.tabs(), (std::vector<std::string>{"State", "Browse"}));
    // "Sort" has no tab in this set, so the call returns -1, yet it still moves the current title
    // to previous_title and stores the requested one. Both therefore read "Sort".
    EXPECT_EQ(s.sheet->select_page_titled("Sort"), -1);
    EXPECT_EQ(s.sheet->current_title, "Sort");
    EXPECT_EQ(s.sheet->previous_title, "Sort");
    s.sheet->select_page_titled("Browse");
    EXPECT_EQ(s.sheet->current_title, "Browse");
    EXPECT_EQ(s.sheet->previous_title, "Sort");
    EXPECT_EQ(s.sheet->get_cur_page_title(), "Browse");
}

TEST(DatasourceTabSheet, HiddenTabsShowNothingAndAreNotSelected) {
    Sheet s;
    s.sheet->show_pages_one_table();
    s.sheet->set_cur_page(3);
    EXPECT_EQ(s.shown(), (std::vector<int>{5}));
    s.sheet->setCurrentIndex(1);
    // Both ends of the range are hidden, positions 0 to 2, with the current tab put at 1
    // beforehand.
    s.sheet->hide_tabs(0, 2);
    EXPECT_EQ(s.sheet->currentIndex(), 3); // moved off the hidden tabs
    s.sheet->set_cur_page(1);              // hidden: nothing changes
    EXPECT_EQ(s.shown(), (std::vector<int>{5}));
    EXPECT_EQ(s.sheet->select_page_titled("Table"), -1);
    // The hidden list survives a new tab set.
    s.sheet->show_pages_several_tables();
    // Hiding goes by position, not title: position 1 was "Table" and is "Search" in the new set,
    // still hidden.
    EXPECT_FALSE(s.sheet->is_tab_visible(1));
    s.sheet->show_all_tabs();
    s.sheet->set_cur_page(1);
    EXPECT_EQ(s.shown(), (std::vector<int>{2}));
}
