/*
 * Builds and wires the widgets that the database dialogs have in common. Pages are built from
 * resource templates and get an event filter that decides where their Enter and Escape end up;
 * template controls are swapped for custom widgets that take over their id and place. The grid
 * helpers keep row 0 and column 0 for headings, so data starts at row 1, column 1, and the join
 * grid is an ordinary grid set up with six fixed headings. The functions hold no state of their
 * own.
 */
#include "zelmark/datasource_ui/DatasourceUi.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidgetItem>
#include <QWidget>
#include <vector>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CGridCtrl.h"

namespace zelmark::dsui {

namespace res = platform::resources;

namespace {

// Keeps Enter and Escape that reach a page from its dialog's default and cancel buttons, or
// hands them on to the page's window.
class EnterEscapeFilter : public QObject {
public:
    // The page is the filter's QObject parent, so the filter is deleted with it and page_ needs no
    // check.
    EnterEscapeFilter(QWidget* page, PageKeys keys) : QObject(page), page_(page), keys_(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter, escape = k == Qt::Key_Escape;
            const bool to_window = (escape && keys_ != PageKeys::kept) || (enter && keys_ == PageKeys::to_window);
            // A page that is its own window must not be sent the key: the event would come back
            // through this filter without end. Such a page falls through and the key stops below.
            if (to_window && page_->window() != page_) {
                // The dialog's own Enter and Escape: a page never closes, the dialog does.
                QCoreApplication::sendEvent(page_->window(), e);
                return true;
            }
            if (enter || escape) {
                // Accepting the key marks it as handled, so Qt does not offer it to the page's
                // parent, where it would reach the dialog's buttons.
                e->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* page_;
    PageKeys keys_;
};

} // namespace

const res::ResourceModule& resources() { return zelmark_resources(); }

std::string tr(const std::string& text, std::size_t size) {
    std::vector<char> buffer(size, 0);
    // At most size - 1 bytes are copied into the zeroed buffer, so the last byte stays as
    // terminator: the default 500 takes 499 bytes of text. The size must be at least 1. The
    // translation then overwrites the text in place.
    text.copy(buffer.data(), size - 1);
    zelfeed::CLanguage::TranslateTab(buffer.data(), size);
    return buffer.data();
}

void message(const std::string& text) { platform::message_box(tr(text), tr("Error"), platform::MB_OK); }

void message(const std::string& text, const std::string& reason) {
    platform::message_box(reason.empty() ? tr(text) : tr(text) + "\n" + reason, tr("Error"), platform::MB_OK);
}

void app_message(const std::string& text) { platform::message_box(tr(text), "Zelmark", platform::MB_OK); }

void app_message(const std::string& text, const std::string& reason) {
    platform::message_box(reason.empty() ? tr(text) : tr(text) + "\n" + reason, "Zelmark", platform::MB_OK);
}

QWidget* replace_control_with(QWidget* dialog, int id, QWidget* made) {
    QWidget* old = res::find_control(dialog, id);
    // On this return `made` has no new parent and still belongs to the caller, which has to delete
    // it; after a successful swap the parent widget owns it.
    if (!old) return nullptr;
    QWidget* parent = old->parentWidget();
    made->setParent(parent);
    made->setGeometry(old->geometry());
    res::set_control_id(made, id);
    made->setEnabled(old->isEnabled());
    // Visibility is asked relative to the parent, because isVisible() is false for every control
    // while the dialog itself is not yet shown.
    made->setVisible(old->isVisibleTo(parent));
    // The new widget is put right behind the old one in the tab order, so it holds that place once
    // the old one is deleted. This and the hand-over both need the old control alive.
    QWidget::setTabOrder(old, made);
    res::hand_over(old, made);
    delete old;
    return made;
}

void on_clicked(QAbstractButton* button, QObject* context, std::uint32_t where, std::function<void()> handler) {
    if (!button) return;
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [where, handler = std::move(handler)] { CGlobal::guard(where, handler); });
}

void swallow_enter_escape(QWidget* w, PageKeys keys) { w->installEventFilter(new EnterEscapeFilter(w, keys)); }

bool create_page(QWidget* page, unsigned template_id, QWidget* parent, PageKeys keys) {
    // Qt::Widget drops any window flags, so the page is embedded in the parent instead of opening
    // as a window of its own.
    page->setParent(parent, Qt::Widget);
    page->hide();
    const bool built = res::DialogBuilder::build(page, resources(), template_id);
    // A page is as large as its sheet makes it.
    page->setMinimumSize(0, 0);
    page->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    swallow_enter_escape(page, keys);
    return built;
}

std::pair<std::string, std::string> split_domain(const std::string& text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return {std::string(), text};
    // Only the first dot separates: "a.b.c" gives ("a", "b.c").
    return {text.substr(0, dot), text.substr(dot + 1)};
}

void grid_setup(CGridCtrl& grid, const std::vector<std::string>& headings, const std::string& first_row) {
    grid.SetRowCount(1);
    // One extra column holds the row headings: six headings give seven columns, with the texts in
    // columns 1 to 6.
    grid.SetColumnCount(int(headings.size()) + 1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (std::size_t c = 0; c < headings.size(); ++c) {
        GV_ITEM item;
        item.row = 0;
        item.col = int(c) + 1;
        item.mask = GVIF_TEXT | GVIF_FORMAT;
        item.nFormat = DT_CENTER;
        item.strText = headings[c];
        // The qualified call uses CGridCtrl's own SetItem even when the grid is of a derived class
        // that overrides it.
        grid.CGridCtrl::SetItem(&item);
    }
    grid.InsertRow(first_row);
    grid_autosize(grid);
}

void grid_delete_data_rows(CGridCtrl& grid) {
    // Going downwards keeps the remaining indexes valid, since a deletion moves up only the rows
    // below it.
    for (int r = grid.GetRowCount() - 1; r >= 1; --r) grid.DeleteRow(r);
}

int grid_append_row(CGridCtrl& grid, const std::string& heading) { return grid.InsertRow(heading); }

void grid_autosize(CGridCtrl& grid) {
    grid.resizeColumnsToContents();
    grid.resizeRowsToContents();
}

void grid_reset(CGridCtrl& grid) {
    grid_delete_data_rows(grid);
    grid_append_row(grid);
    grid.Redraw();
}

void join_grid_setup(CComboGridCtrl& grid, const std::string& first_row) {
    grid_setup(grid,
               {tr("Left table"), tr("Left field"), tr("Operator"), tr("Right table"), tr("Right field"),
                tr("Connection type")},
               first_row);
    grid.SetColumnCombo(3, {"=", ">", "<", "<>", ">=", "<="});
}

void complete_join_row(CComboGridCtrl& grid, int row, bool with_operator) {
    // Any required cell that is empty ends the call with the grid unchanged. Column 3 is the
    // operator and is passed over when it does not count.
    for (int c = 5; c >= 1; --c)
        if ((c != 3 || with_operator) && grid.GetItemText(row, c).empty()) return;
    grid.SetItemText(row, 6, "Inner Join");
    grid_append_row(grid);
}

int node_depth(const QTreeWidgetItem* item) {
    // A null item also gives 0, so a caller cannot tell it from a root by the depth alone.
    int depth = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++depth;
    return depth;
}

std::string node_text(const QTreeWidgetItem* item) { return item ? item->text(0).toStdString() : std::string(); }

} // namespace zelmark::dsui
