// The component tree over a real component folder: reading, new entries, renames (refused ones
// included), clipboard commands, moves and the context menu's states.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/resources/MenuBuilder.h"
#include "tests/common/TestSupport.h"
#include "zelmark/components/CGraph.h"
#include "zelmark/services/ComponentServices.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl1.h"
#include "zelmark/shell/toolbox/resource.h"

namespace {

namespace fs = std::filesystem;
using zelmark::CKWTreeCtrl;

// A component folder with: a.xxx, notes.txt, sub/b.xxx, sub/deeper/.
struct TreeFixture {
    testsupport::TempHome home;
    fs::path root = home / "Components";
    CKWTreeCtrl tree;
    TreeFixture() {
        fs::create_directories(root / "sub" / "deeper");
        testsupport::write_file(root / "a.xxx", "A");
        testsupport::write_file(root / "notes.txt", "N");
        testsupport::write_file(root / "sub" / "b.xxx", "B");
        tree.set_root_folder("Components");
        tree.set_root_text("Components");
    }
    QTreeWidgetItem* find(const std::string& text, QTreeWidgetItem* under = nullptr) const {
        if (!under) under = tree.root_item();
        for (int i = 0; i < under->childCount(); ++i) {
            QTreeWidgetItem* c = under->child(i);
            if (c->text(0).toStdString() == text) return c;
            if (QTreeWidgetItem* d = find(text, c)) return d;
        }
        return nullptr;
    }
    std::vector<std::string> children(QTreeWidgetItem* item) const {
        std::vector<std::string> out;
        for (int i = 0; i < item->childCount(); ++i) out.push_back(item->child(i)->text(0).toStdString());
        return out;
    }
    void run(QTreeWidgetItem* item, int code) {
        tree.set_context_item(item);
        tree.run_command(code);
    }
};

TEST(ComponentTree, ReadsTheFolderWithFilesAndSubfolders) {
    TreeFixture f;
    QTreeWidgetItem* root = f.tree.root_item();
    EXPECT_EQ(f.tree.get_item_path(root), f.root.string());
    EXPECT_EQ(f.children(root), (std::vector<std::string>{"a", "sub"}));
    QTreeWidgetItem* sub = f.find("sub");
    EXPECT_EQ(f.children(sub), (std::vector<std::string>{"b", "deeper"}));
    EXPECT_TRUE(CKWTreeCtrl::is_component_file(f.find("a")));
    EXPECT_FALSE(CKWTreeCtrl::is_component_file(sub));
    EXPECT_EQ(f.tree.get_item_path(f.find("b")), (f.root / "sub" / "b.xxx").string());
    EXPECT_EQ(f.tree.get_item_path(f.find("deeper")), (f.root / "sub" / "deeper").string());
}

TEST(ComponentTree, NewFoldersAndComponentFilesGetUniqueNames) {
    TreeFixture f;
    QTreeWidgetItem* sub = f.find("sub");
    f.run(sub, CKWTreeCtrl::kNewFolder);
    f.run(sub, CKWTreeCtrl::kNewFolder);
    f.run(f.find("b"), CKWTreeCtrl::kNewFolder); // a file stands for its folder
    EXPECT_TRUE(fs::is_directory(f.root / "sub" / "New folder"));
    EXPECT_TRUE(fs::is_directory(f.root / "sub" / "New folder-1"));
    EXPECT_TRUE(fs::is_directory(f.root / "sub" / "New folder-2"));

    // "Create module" asks for a file in the selected folder; the placeholder is written.
    f.tree.setCurrentItem(sub);
    zelmark::CComponentTreeServices& service = f.tree;
    const std::string first = service.create_component_file();
    const std::string second = service.create_component_file();
    EXPECT_EQ(first, (f.root / "sub" / "Components.xxx").string());
    EXPECT_EQ(second, (f.root / "sub" / "Components-1.xxx").string());
    EXPECT_EQ(testsupport::read_file(first), zelmark::CGraph::placeholder_bytes());
    ASSERT_NE(f.find("Components-1"), nullptr);
    EXPECT_TRUE(CKWTreeCtrl::is_component_file(f.find("Components-1")));
    // A folder and a file may share a name: names are unique within one kind.
    f.run(sub, CKWTreeCtrl::kNewFolder);
    EXPECT_TRUE(fs::is_directory(f.root / "sub" / "New folder-3"));

    // A missing component folder is made when the first file is created in the root.
    fs::remove_all(f.root);
    f.tree.set_root_folder("Components");
    EXPECT_EQ(f.tree.root_item()->childCount(), 0);
    f.tree.setCurrentItem(f.tree.root_item());
    EXPECT_EQ(service.create_component_file(), (f.root / "Components.xxx").string());
}

TEST(ComponentTree, RenamesTakeOneNameAndRefusePaths) {
    TreeFixture f;
    testsupport::write_file(f.home / "outside.xxx", "O");
    QTreeWidgetItem* a = f.find("a");
    struct Case {
        const char* typed;
        bool taken;
    };
    for (const Case& c :
         {Case{"..", false}, Case{".", false}, Case{"../../escaped", false}, Case{"sub/b2", false},
          Case{"/tmp/abs", false}, Case{"back\\slash", false}, Case{"", false}, Case{"line\nbreak", false}}) {
        SCOPED_TRACE(c.typed);
        a->setText(0, QString::fromStdString(c.typed)); // what the end of an edit does
        EXPECT_EQ(a->text(0).toStdString(), "a");
        EXPECT_TRUE(fs::exists(f.root / "a.xxx"));
    }
    EXPECT_EQ(testsupport::read_file(f.home / "outside.xxx"), "O");
    EXPECT_FALSE(fs::exists(f.home / "escaped.xxx"));
    EXPECT_FALSE(fs::exists(f.root / "sub" / "b2.xxx"));

    // A plain name renames the file; a sibling's name gets "-1".
    a->setText(0, QStringLiteral("shelf"));
    EXPECT_EQ(a->text(0).toStdString(), "shelf");
    EXPECT_TRUE(fs::exists(f.root / "shelf.xxx"));
    EXPECT_FALSE(fs::exists(f.root / "a.xxx"));
    QTreeWidgetItem* b = f.find("b");
    f.run(f.find("sub"), CKWTreeCtrl::kNewGroupware);
    QTreeWidgetItem* created = f.find("Components");
    ASSERT_NE(created, nullptr);
    created->setText(0, QStringLiteral("b"));
    EXPECT_EQ(created->text(0).toStdString(), "b-1");
    EXPECT_TRUE(fs::exists(f.root / "sub" / "b-1.xxx"));
    EXPECT_EQ(testsupport::read_file(f.root / "sub" / "b.xxx"), "B");
    // A folder renamed keeps its files.
    f.find("sub")->setText(0, QStringLiteral("shelves"));
    EXPECT_TRUE(fs::exists(f.root / "shelves" / "b.xxx"));
    EXPECT_EQ(f.tree.get_item_path(b), (f.root / "shelves" / "b.xxx").string());
    // The root keeps its text.
    f.tree.root_item()->setText(0, QStringLiteral("Other"));
    EXPECT_EQ(f.tree.root_item()->text(0).toStdString(), "Components");
    // A name that would land on an entry of the other kind is refused, not replaced.
    fs::create_directory(f.root / "taken.xxx");
    f.find("shelf")->setText(0, QStringLiteral("taken"));
    EXPECT_EQ(f.find("shelf")->text(0).toStdString(), "shelf");
    EXPECT_TRUE(fs::exists(f.root / "shelf.xxx"));
}

TEST(ComponentTree, CopyCutPasteAndDelete) {
    TreeFixture f;
    // A copy pasted into its own folder gets a new name and stays pending.
    f.run(f.find("a"), CKWTreeCtrl::kCopy);
    f.run(f.tree.root_item(), CKWTreeCtrl::kPaste);
    EXPECT_EQ(testsupport::read_file(f.root / "a-1.xxx"), "A");
    EXPECT_FALSE(f.tree.copy_record().path.empty());
    ASSERT_NE(f.find("a-1"), nullptr);
    // Elsewhere it keeps its name.
    f.run(f.find("sub"), CKWTreeCtrl::kPaste);
    EXPECT_EQ(testsupport::read_file(f.root / "sub" / "a.xxx"), "A");
    EXPECT_EQ(f.children(f.find("sub")), (std::vector<std::string>{"a", "b", "deeper"}));

    // A cut pasted into its own folder does nothing and is no longer pending.
    f.run(f.find("a-1"), CKWTreeCtrl::kCut);
    EXPECT_TRUE(f.tree.copy_record().path.empty());
    f.run(f.find("a-1"), CKWTreeCtrl::kPaste);
    EXPECT_TRUE(fs::exists(f.root / "a-1.xxx"));
    EXPECT_TRUE(f.tree.cut_record().path.empty());
    // A cut pasted elsewhere moves the file.
    f.run(f.find("a-1"), CKWTreeCtrl::kCut);
    f.run(f.find("deeper"), CKWTreeCtrl::kPaste);
    EXPECT_FALSE(fs::exists(f.root / "a-1.xxx"));
    EXPECT_TRUE(fs::exists(f.root / "sub" / "deeper" / "a-1.xxx"));
    EXPECT_EQ(f.children(f.find("deeper")), (std::vector<std::string>{"a-1"}));
    // A paste never replaces a file of the same name.
    f.run(f.find("a"), CKWTreeCtrl::kCut);
    f.run(f.find("sub"), CKWTreeCtrl::kPaste);
    EXPECT_EQ(testsupport::read_file(f.root / "a.xxx"), "A");

    // Delete removes the folder with its contents and clears the clipboard.
    f.run(f.find("a"), CKWTreeCtrl::kCopy);
    f.run(f.find("sub"), CKWTreeCtrl::kDelete);
    EXPECT_FALSE(fs::exists(f.root / "sub"));
    EXPECT_EQ(f.find("sub"), nullptr);
    EXPECT_TRUE(f.tree.copy_record().path.empty());
    // The root cannot be deleted.
    f.run(f.tree.root_item(), CKWTreeCtrl::kDelete);
    EXPECT_TRUE(fs::exists(f.root));
}

TEST(ComponentTree, FreshFollowsTheDisk) {
    TreeFixture f;
    fs::remove(f.root / "a.xxx");
    testsupport::write_file(f.root / "sub" / "c.xxx", "C");
    f.run(f.tree.root_item(), CKWTreeCtrl::kFresh);
    EXPECT_EQ(f.find("a"), nullptr);
    EXPECT_EQ(f.children(f.find("sub")), (std::vector<std::string>{"b", "c", "deeper"}));
}

TEST(ComponentTree, FilesMoveOntoFoldersAndOntoOtherFilesFolders) {
    TreeFixture f;
    EXPECT_FALSE(f.tree.move_item_to(f.find("a"), f.tree.root_item())); // its own folder
    ASSERT_TRUE(f.tree.move_item_to(f.find("a"), f.find("b")));         // b's folder
    EXPECT_TRUE(fs::exists(f.root / "sub" / "a.xxx"));
    EXPECT_EQ(f.tree.currentItem(), f.find("a"));
    EXPECT_EQ(f.tree.currentItem()->parent(), f.find("sub"));
    EXPECT_FALSE(f.tree.move_item_to(f.find("sub"), f.tree.root_item())); // folders are not dragged
    testsupport::write_file(f.root / "a.xxx", "other");
    f.run(f.tree.root_item(), CKWTreeCtrl::kFresh);
    EXPECT_FALSE(f.tree.move_item_to(f.find("a", f.find("sub")), f.tree.root_item())); // never replaces
    EXPECT_EQ(testsupport::read_file(f.root / "a.xxx"), "other");
}

TEST(ComponentTree, ContextMenuStates) {
    TreeFixture f;
    auto states = [&](QTreeWidgetItem* item) {
        f.tree.setCurrentItem(item);
        QMenu menu;
        f.tree.build_context_menu(&menu, QPoint(-100, -100)); // no item under the point
        std::string s;
        for (unsigned id : {ID_TOOLBOX_TREE_RENAME, ID_TOOLBOX_TREE_DELETE, ID_TOOLBOX_TREE_CUT, ID_TOOLBOX_TREE_COPY,
                            ID_TOOLBOX_TREE_PASTE, ID_TOOLBOX_TREE_NEW_GROUPWARE, ID_TOOLBOX_TREE_NEW_FOLDER,
                            ID_TOOLBOX_TREE_FRESH}) {
            QAction* a = platform::resources::find_command(&menu, id);
            s += a ? (a->isEnabled() ? '1' : '0') : '?';
        }
        EXPECT_EQ(f.tree.context_item(), item);
        return s;
    };
    //                                     Ren Del Cut Copy Paste New-gw New-folder Fresh
    EXPECT_EQ(states(f.tree.root_item()), "00000011");
    EXPECT_EQ(states(f.find("a")), "11110011");
    EXPECT_EQ(states(f.find("sub")), "11000011");
    f.run(f.find("a"), CKWTreeCtrl::kCopy);
    EXPECT_EQ(states(f.tree.root_item()), "00000011");
    EXPECT_EQ(states(f.find("a")), "11111011");
    EXPECT_EQ(states(f.find("sub")), "11001011");
}

// The tool box trees keep their header hidden: their column is as wide as Qt's own header makes it
// for the same items (none, short, long, nested), the title never being measured.
TEST(ComponentTree, ColumnAsWideAsQtsOwnHeaderMakesIt) {
    const std::vector<std::vector<QString>> cases = {
        {}, {"a"}, {"a", "a component name much longer than the tree is wide", "sub"}};
    for (const auto& texts : cases) {
        SCOPED_TRACE(texts.size());
        zelmark::CKWTreeCtrl1 ours;
        QTreeWidget plain;
        plain.setHeaderHidden(true);
        plain.setColumnCount(1);
        plain.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        plain.header()->setStretchLastSection(false);
        plain.setIconSize(QSize(16, 16));
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(&ours), &plain}) {
            for (const QString& text : texts) {
                auto* item = new QTreeWidgetItem(tree, QStringList{text});
                new QTreeWidgetItem(item, QStringList{text + text});
                item->setExpanded(true);
            }
            tree->resize(120, 200);
            tree->show();
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(ours.header()->isHidden());
        EXPECT_EQ(ours.header()->sectionSize(0), plain.header()->sectionSize(0));
    }
    // The component tree, against a plain tree holding the same items with their pictures.
    TreeFixture f;
    QTreeWidget plain;
    plain.setHeaderHidden(true);
    plain.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    plain.header()->setStretchLastSection(false);
    plain.setIconSize(f.tree.iconSize());
    std::function<void(QTreeWidgetItem*, QTreeWidgetItem*)> copy = [&](QTreeWidgetItem* from, QTreeWidgetItem* to) {
        to->setText(0, from->text(0));
        to->setIcon(0, from->icon(0));
        for (int i = 0; i < from->childCount(); ++i) copy(from->child(i), new QTreeWidgetItem(to));
        to->setExpanded(from->isExpanded());
    };
    f.tree.expandAll();
    copy(f.tree.root_item(), new QTreeWidgetItem(&plain));
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(&f.tree), &plain}) {
        tree->resize(120, 200);
        tree->show();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tree.header()->sectionSize(0), plain.header()->sectionSize(0));
}

} // namespace
