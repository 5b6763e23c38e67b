#pragma once
// The component tree of the tool box: the component folder with its subfolders and component
// files, a small file manager for them (rename, delete, cut, copy, paste, new folder, new
// component file, refresh), file moves by dragging onto a folder, and drags of component files
// onto the label.
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdint>
#include <filesystem>
#include <string>

#include "zelmark/services/ComponentServices.h"

class QMenu;

namespace zelmark {

// For a tree whose header stays hidden: its columns are sized by the items alone. Otherwise Qt
// measures the never-shown column titles in a bold face, making a font engine for them.
void size_columns_by_items(QTreeWidget* tree);

class CKWTreeCtrl : public QTreeWidget, public CComponentTreeServices {
public:
    // One pending clipboard entry of the tree.
    struct NodeInfo {
        QTreeWidgetItem* item = nullptr;
        std::string path;
        std::string parent_path;
        std::string text;
        void clear() { *this = NodeInfo{}; }
    };

    // Command codes of the context menu.
    enum Command { kRename = 1, kDelete, kCopy, kCut, kPaste, kNewFolder, kNewGroupware, kFresh };

    explicit CKWTreeCtrl(QWidget* parent = nullptr);
    ~CKWTreeCtrl() override;

    // The root becomes `name` in the program's folder; the whole folder is read.
    void set_root_folder(const std::string& name);
    void set_root_text(const std::string& text);
    void set_drag_kind(int kind) { m_nDragKind = kind; }
    int drag_kind() const { return m_nDragKind; }
    QTreeWidgetItem* root_item() const { return m_hRoot; }
    const std::filesystem::path& root_path() const { return m_strRootPath; }

    // The full path of an item: the root path, the folders down to it, ".xxx" for a file.
    std::string get_item_path(const QTreeWidgetItem* item) const;
    static bool is_component_file(const QTreeWidgetItem* item);
    // The item's text before the edit in progress (the name on disk).
    static std::string committed_text(const QTreeWidgetItem* item);

    // A new component file with placeholder content in the selected folder (or the folder of the
    // selected file); its path, or an empty string when it was not created.
    std::string create_component_file() override;

    // Context menu: the item under `pos`, else the selected item, else the root becomes the
    // context item; `menu` gets the entries enabled by the context item and the clipboard.
    void build_context_menu(QMenu* menu, const QPoint& pos);
    void set_context_item(QTreeWidgetItem* item) { m_hContextItem = item; }
    QTreeWidgetItem* context_item() const { return m_hContextItem; }
    // Runs a command on the context item.
    void run_command(int code);
    bool on_command(unsigned id);
    // Removes items whose file or folder is gone and re-reads open folders whose entries changed.
    void refresh();
    // Moves the component file of `item` into the folder of `target` (a file stands for its
    // folder); false when nothing was moved.
    bool move_item_to(QTreeWidgetItem* item, QTreeWidgetItem* target);

    const std::string& last_created_path() const { return m_strLastCreated; }
    const NodeInfo& copy_record() const { return m_CopyInfo; }
    const NodeInfo& cut_record() const { return m_CutInfo; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // No incremental search: typed characters are swallowed.
    void keyboardSearch(const QString& search) override;

private:
    QTreeWidgetItem* add_item(QTreeWidgetItem* parent, const std::string& text, bool file);
    void populate_folder(QTreeWidgetItem* item);
    std::string unique_name(QTreeWidgetItem* folder, const std::string& base, bool file,
                            const QTreeWidgetItem* except = nullptr) const;
    QTreeWidgetItem* folder_of(QTreeWidgetItem* item) const;
    void on_item_changed(QTreeWidgetItem* item, int column);
    void delete_item();
    void paste();
    QTreeWidgetItem* new_folder();
    QTreeWidgetItem* new_groupware();
    QTreeWidgetItem* drop_target_at(const QPoint& pos) const;
    void set_text_quietly(QTreeWidgetItem* item, const std::string& text);

    QTreeWidgetItem* m_hRoot = nullptr;
    std::filesystem::path m_strRootPath;
    int m_nDragKind = 0;
    QElapsedTimer m_ButtonDown;
    std::string m_strLastCreated;
    int m_nNewFile = 1;
    QTreeWidgetItem* m_hContextItem = nullptr;
    NodeInfo m_CopyInfo;
    NodeInfo m_CutInfo;
    int m_nLastCommand = 0;
    bool m_bQuiet = false;
};

} // namespace zelmark
