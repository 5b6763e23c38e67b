#pragma once
// The tool box: four page windows shown one at a time, a column of vertical tabs along the right
// edge to switch between them, and a caption strip with the vertical title "ToolBox" down the
// left edge. Pages: the object list, the component tree, the data-source tree and the symbology
// tree.
#include <QFont>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelmark/shell/toolbox/CDropList.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl1.h"

class QPainter;

namespace zelmark {

class CCoolTabCtrl : public QWidget {
public:
    // One page: its window (not owned by the record; null for the symbology page until that is
    // first shown), tab title and tab rectangle.
    struct tab_page_record {
        QWidget* page = nullptr;
        std::string title;
        std::string source_title; // the built-in title, which every translation starts from
        QRect rect;
    };

    // Control ids of the pages.
    static constexpr int kComponentTreeId = 1010;
    static constexpr int kObjectListId = 1019;
    static constexpr int kSymbologyTreeId = 1003;
    static constexpr int kDataTreeId = 1004;
    // Entries of the text tables: 0-5 the object kinds, 6 the component root, 7 the symbology root.
    static constexpr int kTextCount = 8;

    explicit CCoolTabCtrl(QWidget* parent = nullptr);
    ~CCoolTabCtrl() override;

    // Builds the pages once. `data_tree` is the data-source page (the side bar's data tree); the
    // tool box takes it as a child. Without one an empty tree stands in.
    void init_pages(QWidget* data_tree = nullptr);
    // Appends a page for an existing window, moved into the page area and hidden.
    tab_page_record* add_page(QWidget* page, const std::string& title);
    void set_active_page(int index);
    // Ctrl+Page Down / Ctrl+Tab (1) and Ctrl+Page Up / Ctrl+Shift+Tab (-1): the next or previous
    // page, with the focus.
    void show_page_by_key(int step);
    const tab_page_record* get_page(int index) const;
    int current_page() const { return m_nCurrentPage; }
    int page_count() const { return static_cast<int>(m_listPages.size()); }
    // Translates every shown text again; the data-source tree is told through `on_retranslate`.
    int retranslate();
    std::function<void()> on_retranslate;

    CDropList& object_list() { return *m_pObjectList; }
    CKWTreeCtrl& component_tree() { return *m_pComponentTree; }
    // The symbology page, built when first shown or asked for.
    CKWTreeCtrl1& symbology_tree();
    QWidget* data_tree() const { return m_pDataTree; }
    // The shown text of a table entry.
    const std::string& shown_text(int entry) const { return m_szShown[static_cast<std::size_t>(entry)]; }
    // The page area in client coordinates.
    QRect page_area() const;
    // The title fitted into a tab of `tab_height` pixels: while wider than that (at most ten
    // times) its last two bytes go; if anything went, two more go and "..." is appended.
    static std::string fit_title(std::string title, int tab_height,
                                 const std::function<int(const std::string&)>& width);

    QSize sizeHint() const override { return {180, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layout_pages();
    // The page's window, building the symbology tree when it is still missing.
    QWidget* page_window(tab_page_record& rec);
    void paint_caption(QPainter& p);
    void paint_tab(QPainter& p, const tab_page_record& rec, bool selected);

    CKWTreeCtrl* m_pComponentTree;
    CDropList* m_pObjectList;
    CKWTreeCtrl1* m_pSymbologyTree = nullptr;
    QWidget* m_pDataTree = nullptr;
    int m_bCaption = 1;
    QFont m_TabFont;
    int m_nCurrentPage = -1;
    std::vector<std::unique_ptr<tab_page_record>> m_listPages;
    std::string m_szSource[kTextCount];
    std::string m_szShown[kTextCount];
};

} // namespace zelmark
