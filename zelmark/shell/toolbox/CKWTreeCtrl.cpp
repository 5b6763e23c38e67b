/*
 * Shows a folder on disk as a tree and carries out file operations on it, changing the disk before
 * the tree's committed names. Each item below the root keeps its name on disk in a data role, and
 * get_item_path joins these names from the root down. Menu commands run through run_command on the
 * context item, drags inside the tree end in move_item_to, and in-place edits arrive in
 * on_item_changed. Item changes made by the code itself run under m_bQuiet, so that they are not
 * taken for a user's rename. set_root_folder has to run first, because it makes the root the other
 * operations start from.
 */
#include "zelmark/shell/toolbox/CKWTreeCtrl.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/paths/Paths.h"
#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/components/CGraph.h"
#include "zelmark/components/ComponentNames.h"
#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/shell/toolbox/CKWDataSource.h"
#include "zelmark/shell/toolbox/QtText.h"
#include "zelmark/shell/toolbox/ToolBoxArt.h"
#include "zelmark/shell/toolbox/resource.h"

namespace zelmark {

namespace fs = std::filesystem;

namespace {

constexpr int kImageRole = Qt::UserRole;         // 0/1 folder, 2/3 component file
constexpr int kCommittedRole = Qt::UserRole + 1; // the name on disk

using toolbox::qs;

// The name must be longer than the extension: a file called just ".xxx" is left out, since its
// item would have an empty text.
bool has_extension(const std::string& name) {
    const std::string_view ext = CComShapes::kExtension;
    return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// Renames without replacing anything already at `to`.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
    // The kernel checks and renames in one step, so nothing can appear at `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean that the flag or the call is not supported. Any other, such as
    // EEXIST for a taken name, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: check first.
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link that points nowhere counts as a
    // taken name.
    return !fs::exists(fs::symlink_status(to, ec)) && ::rename(from.c_str(), to.c_str()) == 0;
}

// A translated default name, as the tree's 500-byte buffers hold it.
std::string translated(const char* text) {
    char buffer[500];
    std::strncpy(buffer, text, sizeof buffer - 1);
    // strncpy writes no terminator when the text fills all 499 bytes it may use. TranslateTab then
    // works in place on this buffer, which is why the constant text is copied first.
    buffer[sizeof buffer - 1] = 0;
    zelfeed::CLanguage::TranslateTab(buffer);
    return buffer;
}

// The component-file and folder entries of a folder (links to folders are not followed).
struct Entry {
    std::string name;
    bool file;
};
std::vector<Entry> list_folder(const fs::path& folder) {
    std::vector<Entry> out;
    std::error_code ec;
    // With the error_code forms nothing is thrown: a folder that cannot be opened gives an empty
    // list, and an error on the way ends the list at that point.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e2;
        // Links are tested first because is_directory would follow them. A link to a component
        // file is listed, one to a folder is not, so the recursion in populate_folder cannot run
        // in circles through links.
        if (it->is_symlink(e2)) {
            if (it->is_regular_file(e2) && has_extension(name)) out.push_back({name, true});
            continue;
        }
        if (it->is_directory(e2)) out.push_back({name, false});
        else if (it->is_regular_file(e2) && has_extension(name)) out.push_back({name, true});
    }
    // Directory order is unspecified, so the names are sorted by their bytes, files and folders
    // mixed: "B" comes before "a".
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

} // namespace

void size_columns_by_items(QTreeWidget* tree) {
    // A title's own size hint stands in for its measured size (the minimum section size applies).
    for (int column = 0; column < tree->columnCount(); ++column) tree->headerItem()->setSizeHint(column, QSize(0, 0));
}

CKWTreeCtrl::CKWTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    size_columns_by_items(this);
    // Long names scroll sideways instead of being cut, as in a plain tree control.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would override ResizeToContents for this single column.
    header()->setStretchLastSection(false);
    setRootIsDecorated(true);
    // Clicks and keys open no editor; editing starts from the editItem calls in run_command.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoScroll(true);
    setAutoExpandDelay(800);
    setIconSize(QSize(16, 16));
    // The signal comes for every change of an item's data, icons and roles included, not only for
    // typed text.
    connect(this, &QTreeWidget::itemChanged, this, &CKWTreeCtrl::on_item_changed);
}

CKWTreeCtrl::~CKWTreeCtrl() = default;

// Sets the shown text and the committed name together. Unguarded, setText alone would reach
// on_item_changed with a text that differs from the committed name and start a rename on disk. The
// previous flag value is put back instead of false, so a call inside a quiet section does not end
// that section.
void CKWTreeCtrl::set_text_quietly(QTreeWidgetItem* item, const std::string& text) {
    const bool was = std::exchange(m_bQuiet, true);
    item->setText(0, qs(text));
    item->setData(0, kCommittedRole, qs(text));
    m_bQuiet = was;
}

// Appends an item at the end of `parent`, without sorting it in. `text` is the name without the
// extension; get_item_path adds that again for files. The item belongs to the tree from its
// construction on, so the settings that follow must already be quiet.
QTreeWidgetItem* CKWTreeCtrl::add_item(QTreeWidgetItem* parent, const std::string& text, bool file) {
    const bool was = std::exchange(m_bQuiet, true);
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, qs(text));
    item->setData(0, kCommittedRole, qs(text));
    // This role alone decides between file and folder in is_component_file.
    item->setData(0, kImageRole, file ? 2 : 0);
    // The icons are built at the first call and shared by all later items.
    static const QIcon folder_icon = toolbox_art::tree_item_icon(toolbox_art::tree_icon(0), toolbox_art::tree_icon(1));
    static const QIcon file_icon = toolbox_art::tree_item_icon(toolbox_art::tree_icon(2), toolbox_art::tree_icon(3));
    item->setIcon(0, file ? file_icon : folder_icon);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    m_bQuiet = was;
    return item;
}

void CKWTreeCtrl::set_root_folder(const std::string& name) {
    m_strRootPath = platform::paths::program_folder() / name;
    const bool was = std::exchange(m_bQuiet, true);
    // clear() deletes every item, so the clipboard records, the root and the context item that may
    // point to them are all reset below.
    clear();
    m_CopyInfo.clear();
    m_CutInfo.clear();
    m_hRoot = new QTreeWidgetItem(this);
    m_hRoot->setData(0, kImageRole, 0);
    m_hRoot->setIcon(0, toolbox_art::tree_item_icon(toolbox_art::tree_icon(0), toolbox_art::tree_icon(1)));
    // The root takes drops but cannot be renamed.
    m_hRoot->setFlags((m_hRoot->flags() | Qt::ItemIsDropEnabled) & ~Qt::ItemIsEditable);
    m_bQuiet = was;
    m_hContextItem = m_hRoot;
    // The reading goes through get_item_path, which needs both m_strRootPath and m_hRoot in place.
    populate_folder(m_hRoot);
    m_hRoot->setExpanded(true);
    m_nNewFile = 0;
}

void CKWTreeCtrl::set_root_text(const std::string& text) {
    if (m_hRoot) set_text_quietly(m_hRoot, text);
}

// A null item is no file, so callers may pass currentItem() unchecked.
bool CKWTreeCtrl::is_component_file(const QTreeWidgetItem* item) {
    if (!item) return false;
    const int image = item->data(0, kImageRole).toInt();
    return image == 2 || image == 3;
}

std::string CKWTreeCtrl::committed_text(const QTreeWidgetItem* item) {
    return item ? item->data(0, kCommittedRole).toString().toStdString() : std::string();
}

// Uses committed names and not the shown text, so the path stays that of the existing file while
// an edit is open. For file "b" in folder "A" the chain is b, A; read backwards it gives root/A/b,
// and then the extension is added.
std::string CKWTreeCtrl::get_item_path(const QTreeWidgetItem* item) const {
    if (!item) return {};
    if (item == m_hRoot) return m_strRootPath.string();
    const std::string text = committed_text(item);
    const std::string ext = is_component_file(item) ? CComShapes::kExtension : "";
    // Without this, an unnamed folder would resolve to its parent's path with a slash at the end.
    if (text.empty()) return text + ext;
    std::vector<std::string> chain;
    for (const QTreeWidgetItem* i = item; i && i != m_hRoot; i = i->parent()) chain.push_back(committed_text(i));
    std::string path = m_strRootPath.string();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + *it;
    return path + ext;
}

void CKWTreeCtrl::populate_folder(QTreeWidgetItem* item) {
    for (const Entry& e : list_folder(get_item_path(item))) {
        if (e.file) {
            // has_extension let only longer names through, so at least one character remains.
            add_item(item, e.name.substr(0, e.name.size() - std::strlen(CComShapes::kExtension)), true);
        } else {
            QTreeWidgetItem* sub = add_item(item, e.name, false);
            // `sub` already hangs below `item` with its name, which get_item_path needs for the
            // next level.
            populate_folder(sub);
        }
    }
}

// Files and folders are compared separately, because folder "a" and file "a.xxx" can share a
// directory. `except` leaves out the item being renamed, so its own name does not count as taken.
// Only the tree is searched; a name taken on disk since the last refresh is caught by the file
// operations, which refuse to replace anything.
std::string CKWTreeCtrl::unique_name(QTreeWidgetItem* folder, const std::string& base, bool file,
                                     const QTreeWidgetItem* except) const {
    std::vector<std::string> siblings;
    for (int i = 0; folder && i < folder->childCount(); ++i) {
        const QTreeWidgetItem* c = folder->child(i);
        if (c != except && is_component_file(c) == file) siblings.push_back(committed_text(c));
    }
    return make_unique_name(siblings, base);
}

// No item stands for the root, and a file for the folder that holds it.
QTreeWidgetItem* CKWTreeCtrl::folder_of(QTreeWidgetItem* item) const {
    if (!item) return m_hRoot;
    return is_component_file(item) ? item->parent() : item;
}

void CKWTreeCtrl::build_context_menu(QMenu* menu, const QPoint& pos) {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) item = currentItem();
    if (!item) item = m_hRoot;
    m_hContextItem = item;
    if (item) setCurrentItem(item);
    platform::resources::MenuBuilder::build(menu, zelmark_resources(), IDR_TOOLBOX_TREE_MENU);
    zelfeed::CLanguage::TranslateMenu(menu, IDR_TOOLBOX_TREE_MENU);
    const bool root = item == m_hRoot;
    const bool file = is_component_file(item);
    // At most one of the two records is filled, and either one makes a paste possible.
    const bool pending = !m_CopyInfo.path.empty() || !m_CutInfo.path.empty();
    auto enable = [menu](unsigned id, bool on) {
        if (QAction* a = platform::resources::find_command(menu, id)) a->setEnabled(on);
    };
    enable(ID_TOOLBOX_TREE_RENAME, !root);
    enable(ID_TOOLBOX_TREE_DELETE, !root);
    enable(ID_TOOLBOX_TREE_CUT, !root && file);
    enable(ID_TOOLBOX_TREE_COPY, !root && file);
    enable(ID_TOOLBOX_TREE_PASTE, !root && pending);
    // m_nNewFile is 0 once set_root_folder has run, which leaves this entry disabled.
    // create_component_file reaches the same command without the menu.
    enable(ID_TOOLBOX_TREE_NEW_GROUPWARE, m_nNewFile != 0);
    enable(ID_TOOLBOX_TREE_NEW_FOLDER, true);
    enable(ID_TOOLBOX_TREE_FRESH, true);
}

void CKWTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QPoint pos = event->pos(), at = event->globalPos();
    // The keys' menu (the Menu key, Shift+F10) is the current item's, shown at that item.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (QTreeWidgetItem* item = currentItem() ? currentItem() : m_hRoot) {
            // The rectangle depends on the scroll position, so scrolling has to come first.
            scrollToItem(item);
            pos = visualItemRect(item).center();
            at = viewport()->mapToGlobal(pos);
        }
    }
    QMenu menu(this);
    build_context_menu(&menu, pos);
    QMenu* shown = &menu;
    // When the menu's first entry is a submenu, that submenu is the one popped up. Dismissing it
    // gives a null action and no command.
    if (!menu.actions().isEmpty() && menu.actions().first()->menu()) shown = menu.actions().first()->menu();
    if (QAction* chosen = shown->exec(at)) on_command(platform::resources::command_id(chosen));
}

bool CKWTreeCtrl::on_command(unsigned id) {
    static const struct {
        unsigned id;
        int code;
    } table[] = {{ID_TOOLBOX_TREE_RENAME, kRename},
                 {ID_TOOLBOX_TREE_DELETE, kDelete},
                 {ID_TOOLBOX_TREE_COPY, kCopy},
                 {ID_TOOLBOX_TREE_CUT, kCut},
                 {ID_TOOLBOX_TREE_PASTE, kPaste},
                 {ID_TOOLBOX_TREE_NEW_FOLDER, kNewFolder},
                 {ID_TOOLBOX_TREE_NEW_GROUPWARE, kNewGroupware},
                 {ID_TOOLBOX_TREE_FRESH, kFresh}};
    for (const auto& e : table)
        if (e.id == id) {
            // True says that the id is known, even if the command then finds nothing to do.
            run_command(e.code);
            return true;
        }
    return false;
}

void CKWTreeCtrl::run_command(int code) {
    m_nLastCommand = code;
    if (!m_hContextItem) m_hContextItem = m_hRoot;
    QTreeWidgetItem* item = m_hContextItem;
    const bool root = item == m_hRoot;
    switch (code) {
    case kRename:
        if (item && !root) editItem(item, 0);
        break;
    case kDelete:
        if (item && !root) delete_item();
        break;
    case kCopy:
    case kCut:
        if (item && !root) {
            // Path, parent path and name are taken as they are now; paste works from these strings
            // and not from the item pointer.
            NodeInfo info{item, get_item_path(item), get_item_path(item->parent()), committed_text(item)};
            if (code == kCopy) {
                m_CopyInfo = info;
                m_CutInfo.clear();
            } else {
                m_CutInfo = info;
                m_CopyInfo.clear();
            }
        }
        break;
    case kPaste: paste(); break;
    case kNewFolder:
        // The folder already exists on disk under its default name when the editor opens. Leaving
        // the editor keeps it, and a typed name goes through on_item_changed as an ordinary
        // rename.
        if (QTreeWidgetItem* f = new_folder()) editItem(f, 0);
        break;
    case kNewGroupware:
        if (QTreeWidgetItem* f = new_groupware()) editItem(f, 0);
        break;
    case kFresh: refresh(); break;
    default: break;
    }
}

void CKWTreeCtrl::delete_item() {
    QTreeWidgetItem* item = m_hContextItem;
    std::error_code ec;
    // For a folder this removes everything below it as well.
    fs::remove_all(get_item_path(item), ec);
    // The records go even if the removal fails, since part of a folder, with the recorded file in
    // it, may already be gone.
    m_CopyInfo.clear();
    m_CutInfo.clear();
    if (ec) return;
    // The context moves to the parent before the item is freed, so the pointer does not dangle.
    m_hContextItem = item->parent();
    delete item;
}

void CKWTreeCtrl::paste() {
    QTreeWidgetItem* target = folder_of(m_hContextItem);
    if (!target) return;
    const std::string target_path = get_item_path(target);
    if (!m_CutInfo.path.empty()) {
        // Copied before the record is cleared. A cut is used up by one paste, whether or not the
        // move succeeds, while a copy record stays for further pastes.
        const NodeInfo cut = m_CutInfo;
        m_CutInfo.clear();
        m_CopyInfo.clear();
        if (cut.parent_path == target_path) return;
        // The file keeps its name; if the target folder already has that name, nothing is moved.
        if (rename_no_replace(cut.path, fs::path(target_path) / fs::path(cut.path).filename())) refresh();
        return;
    }
    if (m_CopyInfo.path.empty()) return;
    std::string name = fs::path(m_CopyInfo.path).filename().string();
    // Pasting into the file's own folder needs a new name. In another folder the name is kept, and
    // copy_options::none makes the copy fail if it is taken.
    if (m_CopyInfo.parent_path == target_path)
        name = unique_name(target, m_CopyInfo.text, true) + CComShapes::kExtension;
    std::error_code ec;
    if (fs::copy_file(m_CopyInfo.path, fs::path(target_path) / name, fs::copy_options::none, ec) && !ec) refresh();
}

QTreeWidgetItem* CKWTreeCtrl::new_folder() {
    QTreeWidgetItem* folder = folder_of(m_hContextItem);
    if (!folder) return nullptr;
    folder->setExpanded(true);
    const std::string name = unique_name(folder, translated("New folder"), false);
    // The default name comes from a translation, so it is checked like a typed one.
    if (!is_valid_entry_name(name)) return nullptr;
    std::error_code ec;
    // An existing directory gives false without an error, so both results are tested.
    if (!fs::create_directory(fs::path(get_item_path(folder)) / name, ec) || ec) return nullptr;
    return add_item(folder, name, false);
}

QTreeWidgetItem* CKWTreeCtrl::new_groupware() {
    QTreeWidgetItem* folder = folder_of(m_hContextItem);
    if (!folder) return nullptr;
    const std::string name = unique_name(folder, translated("Components"), true);
    if (!is_valid_entry_name(name)) return nullptr;
    const fs::path dir = get_item_path(folder);
    std::error_code ec;
    // Makes the folder if it is missing on disk; a failure here shows up in the open below.
    fs::create_directories(dir, ec);
    const fs::path path = dir / (name + CComShapes::kExtension);
    // O_EXCL makes the call fail if the name exists, so no file is overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    const std::string bytes = CGraph::placeholder_bytes();
    // A short write counts as a failure too.
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // close stands first in the condition so that it runs even after a failed write. A file that
    // is not complete is removed again.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return nullptr;
    }
    folder->setExpanded(true);
    m_strLastCreated = path.string();
    return add_item(folder, name, true);
}

std::string CKWTreeCtrl::create_component_file() {
    if (QTreeWidgetItem* selected = currentItem()) m_hContextItem = selected;
    // Cleared first, so an empty result means that no file was made. The editor opens on the new
    // item, but the path returned is the one before any rename typed there.
    m_strLastCreated.clear();
    run_command(kNewGroupware);
    return m_strLastCreated;
}

// Works in two passes: items whose entry is gone are deleted first, then folders that still differ
// from the disk are rebuilt. Items in unchanged folders survive, and with them their expanded
// state.
void CKWTreeCtrl::refresh() {
    if (!m_hRoot) return;
    std::vector<QTreeWidgetItem*> all;
    std::vector<QTreeWidgetItem*> stack{m_hRoot};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        all.push_back(i);
        // Pushed in reverse so that children come off the stack in order; in `all` every parent
        // stands before its children.
        for (int c = i->childCount() - 1; c >= 0; --c) stack.push_back(i->child(c));
    }
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItem* i : all) {
        std::error_code ec;
        if (i != m_hRoot && !fs::exists(get_item_path(i), ec)) gone.push_back(i);
    }
    // Backwards, so children are deleted before their parents. The other way round, deleting a
    // folder would free items still waiting in the list.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        QTreeWidgetItem* i = *it;
        // If the context item is in the branch about to go, the pointer is dropped here and falls
        // back to the root after the loop.
        for (QTreeWidgetItem* p = m_hContextItem; p; p = p->parent())
            if (p == i) m_hContextItem = nullptr;
        delete i;
    }
    if (!m_hContextItem) m_hContextItem = m_hRoot;
    // Folders whose entries on disk differ from their children are read again.
    std::vector<QTreeWidgetItem*> folders{m_hRoot};
    while (!folders.empty()) {
        QTreeWidgetItem* f = folders.back();
        folders.pop_back();
        const std::vector<Entry> entries = list_folder(get_item_path(f));
        // Equal counts and a match for every child mean equal content, whatever the order. With
        // children a, b and files a.xxx, c.xxx the counts agree at 2, but b has no match, so the
        // folder is read again.
        bool same = static_cast<int>(entries.size()) == f->childCount();
        for (int c = 0; same && c < f->childCount(); ++c) {
            const QTreeWidgetItem* child = f->child(c);
            same = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
                return e.file == is_component_file(child) &&
                       e.name == committed_text(child) + (e.file ? CComShapes::kExtension : "");
            });
        }
        if (!same) {
            // If the context item lies anywhere below `f`, it becomes `f` before those items are
            // deleted.
            for (QTreeWidgetItem* p = m_hContextItem; p; p = p->parent())
                if (p->parent() == f) m_hContextItem = f;
            const bool was = std::exchange(m_bQuiet, true);
            qDeleteAll(f->takeChildren());
            m_bQuiet = was;
            populate_folder(f);
            // populate_folder has read the whole branch, so there is nothing left to compare below
            // it.
            continue;
        }
        for (int c = 0; c < f->childCount(); ++c)
            if (!is_component_file(f->child(c))) folders.push_back(f->child(c));
    }
}

// The editor has already put the new text into the item, while the committed role still holds the
// old name. A refusal or a failed rename restores the old text; success commits the new one.
void CKWTreeCtrl::on_item_changed(QTreeWidgetItem* item, int column) {
    if (m_bQuiet || column != 0) return;
    const std::string old_text = committed_text(item);
    const std::string typed = item->text(0).toStdString();
    if (typed == old_text) return;
    // The root keeps its text; a typed text that is not one name of the folder (a path, "..",
    // a separator) is refused and the old text comes back.
    if (item == m_hRoot || !is_valid_entry_name(typed)) {
        set_text_quietly(item, old_text);
        return;
    }
    const bool file = is_component_file(item);
    // A taken name is not refused but made unique, so the item can end up with a text other than
    // the one typed.
    const std::string name = unique_name(item->parent(), typed, file, item);
    const std::string ext = file ? CComShapes::kExtension : "";
    // Has to be worked out before the new name is committed, since the path is built from the
    // committed name.
    const fs::path from = get_item_path(item);
    const fs::path to = fs::path(get_item_path(item->parent())) / (name + ext);
    if (!rename_no_replace(from, to)) {
        set_text_quietly(item, old_text);
        return;
    }
    set_text_quietly(item, name);
}

void CKWTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_ButtonDown.start();
    QTreeWidget::mousePressEvent(event);
}

void CKWTreeCtrl::keyboardSearch(const QString&) {}

void CKWTreeCtrl::startDrag(Qt::DropActions) {
    // A drag that starts less than 60 ms after the button went down is ignored.
    if (m_ButtonDown.isValid() && m_ButtonDown.elapsed() < 60) return;
    QTreeWidgetItem* item = currentItem();
    if (!is_component_file(item)) return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and the payload name is the file's full path.
    drag->setMimeData(new CKWDataSource(m_nDragKind, get_item_path(item)));
    drag->setPixmap(item->icon(0).pixmap(QSize(16, 16), devicePixelRatioF()));
    drag->setHotSpot(QPoint(8, 8));
    // The result is not needed: for a drop inside the tree, dropEvent has already moved the file.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

QTreeWidgetItem* CKWTreeCtrl::drop_target_at(const QPoint& pos) const {
    // The leftmost 20 pixels are no target even where a row is under them: x = 19 is refused, x =
    // 20 is looked up.
    if (pos.x() < 20) return nullptr;
    return itemAt(pos);
}

void CKWTreeCtrl::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags from this tree are let in.
    if (event->source() == this && event->mimeData()->hasFormat(QLatin1String(kObjectDragMimeType)))
        event->acceptProposedAction();
    else event->ignore();
}

void CKWTreeCtrl::dragMoveEvent(QDragMoveEvent* event) {
    // Called first because it also sets the accepted state, which the lines below then decide
    // anew.
    QTreeWidget::dragMoveEvent(event); // auto-scroll and hover expansion
    if (event->source() == this && drop_target_at(event->position().toPoint())) event->acceptProposedAction();
    else event->ignore();
}

void CKWTreeCtrl::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = drop_target_at(event->position().toPoint());
    // startDrag took the current item, so that is the one being dragged.
    QTreeWidgetItem* dragged = currentItem();
    if (event->source() != this || !target || !is_component_file(dragged)) {
        event->ignore();
        return;
    }
    // Only this tree's own payload naming the dragged file is taken.
    const QByteArray bytes = event->mimeData()->data(QLatin1String(kObjectDragMimeType));
    const auto payload =
        decode_drag_payload(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), m_strRootPath);
    std::error_code ec;
    // equivalent compares the files themselves, so two spellings of one path match. If it fails it
    // returns false, and the drop is refused.
    if (!payload || payload->kind != object_drag_payload::kComponentFile ||
        !fs::equivalent(payload->name, get_item_path(dragged), ec)) {
        event->ignore();
        return;
    }
    move_item_to(dragged, target);
    // The move is complete by now, so the source is told of a copy and has nothing left to remove.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// The file is renamed on disk first; if that fails, for instance on a taken name, the tree stays
// as it was. Dropping a file onto its own folder, or onto a file beside it, returns false.
bool CKWTreeCtrl::move_item_to(QTreeWidgetItem* item, QTreeWidgetItem* target) {
    if (!is_component_file(item) || !target) return false;
    QTreeWidgetItem* folder = folder_of(target);
    if (!folder || folder == item->parent()) return false;
    const fs::path from = get_item_path(item);
    if (!rename_no_replace(from, fs::path(get_item_path(folder)) / from.filename())) return false;
    setCurrentItem(folder);
    folder->setExpanded(true);
    QTreeWidgetItem* moved = add_item(folder, committed_text(item), true);
    // The context must leave the old item before that is deleted.
    for (QTreeWidgetItem* p = m_hContextItem; p; p = p->parent())
        if (p == item) m_hContextItem = folder;
    // Comes after the last use of `item`, whose name the new item was made from.
    delete item;
    setCurrentItem(moved);
    return true;
}

} // namespace zelmark
