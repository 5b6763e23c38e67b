// The tool box's tree of data-source kinds (its names, placeholders, configured and translated
// texts, the node operations through the program's services), the save question and the
// label-count notice.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDataTree.h"
#include "zelmark/datasource_ui/CDatasourceServices.h"
#include "zelmark/datasource_ui/CDialog_PrintLabelCntTip.h"
#include "zelmark/datasource_ui/CDialog_save_file.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;

namespace {

// Takes column 0 of the top-level items in display order, so comparing the result checks the order
// of the kinds as well as their texts; child items are left out.
std::vector<std::string> roots(const CDataTree& tree) {
    std::vector<std::string> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) out.push_back(tree.topLevelItem(i)->text(0).toStdString());
    return out;
}

// A language file in the program's folder, loaded; the built-in texts come back with the object.
struct Language {
    // The sections are appended after the [Language] heading, so they must bring their own section
    // names. Initialize has to return 2052, the number both files carry. A constructor cannot hold
    // a fatal ASSERT, so the outcome is kept in loaded for the test to assert.
    Language(Environment& env, const std::string& sections) {
        testsupport::write_file(env.home / "zelmark.ini", "[Main]\r\nLanguage=2052\r\n");
        testsupport::write_file(env.home / "Test.lng", "[Language]\r\nLanguage=2052\r\n" + sections);
        loaded = zelfeed::CLanguage::Initialize(nullptr, 30058) == 2052;
    }
    // The file name is static and outlives the test. Without this reset the next test in the same
    // process would still have this language file set.
    ~Language() { zelfeed::CLanguage::m_tzFileName[0] = 0; }
    bool loaded = false;
};

// The point is in viewport coordinates, as visualItemRect gives them. Only the press is sent, with
// no release, and sendEvent delivers it before returning, so the selection can be checked at once;
// the event may live on the stack for the same reason.
void right_click(CDataTree& tree, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &e);
}

} // namespace

TEST(KindTree, NodesPlaceholdersAndNames) {
    Environment env;
    CDataTree tree;
    // Before the kind nodes exist the node operations do nothing.
    tree.add_item(CDataTree::kLabelObjectNode, "Text1");
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    tree.fill_datasource_kinds();
    EXPECT_EQ(roots(tree),
              (std::vector<std::string>{"Date", "Time", "Screen data", "Database", "Label object string"}));
    EXPECT_EQ(children(tree.database_node), std::vector<std::string>{"Empty"});
    EXPECT_EQ(children(tree.label_object_node), std::vector<std::string>{"Empty"});

    // The first real name takes the place of the placeholder under its own node only; the other
    // node keeps "Empty".
    tree.add_item(CDataTree::kDatabaseNode, "All");
    EXPECT_EQ(children(tree.database_node), std::vector<std::string>{"All"});
    EXPECT_EQ(children(tree.label_object_node), std::vector<std::string>{"Empty"});
    tree.add_item(CDataTree::kLabelObjectNode, "Text1");
    tree.add_item(CDataTree::kLabelObjectNode, "Barcode1");
    // Kind 4 must not fall through to the label object node: the next check still finds just the
    // two names added before.
    tree.add_item(4, "Nowhere");
    EXPECT_EQ(children(tree.label_object_node), (std::vector<std::string>{"Text1", "Barcode1"}));

    // Names are matched case-sensitively; a missing name leaves the selection.
    tree.select_item(CDataTree::kLabelObjectNode, "Barcode1");
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0).toStdString(), "Barcode1");
    tree.select_item(CDataTree::kLabelObjectNode, "text1");
    // "All" does exist under the Database node, so this is not the missing-name case: the call
    // must still leave the selection on "Barcode1".
    tree.select_item(CDataTree::kDatabaseNode, "All");
    EXPECT_EQ(tree.currentItem()->text(0).toStdString(), "Barcode1");
    EXPECT_EQ(CDataTree::find_item(tree.label_object_node, "text1"), nullptr);

    tree.delete_item(CDataTree::kLabelObjectNode, "Text1");
    tree.delete_item(CDataTree::kLabelObjectNode, "Barcode1");
    EXPECT_EQ(tree.label_object_node->childCount(), 0); // the placeholder does not come back

    // The Database node nests its list: the first name becomes the child and the rest go below it,
    // so A, B, C gives A with B and C under it. The label object node keeps the same list flat.
    // Both calls replace what the node held.
    tree.set_items(CDataTree::kDatabaseNode, {"A", "B", "C"});
    EXPECT_EQ(children(tree.database_node), std::vector<std::string>{"A"});
    EXPECT_EQ(children(tree.database_node->child(0)), (std::vector<std::string>{"B", "C"}));
    tree.set_items(CDataTree::kLabelObjectNode, {"A", "B", "C"});
    EXPECT_EQ(children(tree.label_object_node), (std::vector<std::string>{"A", "B", "C"}));
    // Depth first below the node: the Database node's "B" lies under "A".
    EXPECT_EQ(CDataTree::find_item(tree.database_node, "B"), tree.database_node->child(0)->child(0));
    // Deleting "A" takes the nested "B" and "C" with it, since a tree item owns its children.
    tree.delete_item(CDataTree::kDatabaseNode, "A");
    EXPECT_EQ(tree.database_node->childCount(), 0);
    tree.clear_items(CDataTree::kLabelObjectNode);
    EXPECT_EQ(tree.label_object_node->childCount(), 0);
}

TEST(KindTree, ConfiguredAndTranslatedTexts) {
    Environment env;
    Language language(env, "[00000]\r\nPrint date=Druckdatum\r\nEmpty=(leer)\r\n");
    ASSERT_TRUE(language.loaded);
    // Replaces the settings after the language is loaded and before the tree is filled. "Date" is
    // first renamed to "Print date", and that text is then the key for "Druckdatum". The 40
    // letters for "Time" are cut to 31.
    testsupport::write_file(env.home / "zelmark.ini", "[Main]\r\nLanguage=2052\r\n[00000]\r\nDate=Print date\r\nTime=" +
                                                          std::string(40, 'T') + "\r\n");
    CDataTree tree;
    tree.fill_datasource_kinds();
    EXPECT_EQ(tree.translate_items(nullptr), 1);
    EXPECT_EQ(roots(tree), (std::vector<std::string>{"Druckdatum", std::string(31, 'T'), "Screen data", "Database",
                                                     "Label object string"}));
    EXPECT_EQ(children(tree.label_object_node), std::vector<std::string>{"(leer)"});
    // The translated placeholder is still known as the placeholder.
    tree.add_item(CDataTree::kLabelObjectNode, "Text1");
    EXPECT_EQ(children(tree.label_object_node), std::vector<std::string>{"Text1"});
    EXPECT_EQ(children(tree.database_node), std::vector<std::string>{"(leer)"});
    // Back to the built-in texts: the items start again from their first texts.
    zelfeed::CLanguage::m_tzFileName[0] = 0;
    tree.translate_items(nullptr);
    // The first text of an item is the configured one, so "Print date" comes back and not "Date";
    // the cut to 31 letters stays as well.
    EXPECT_EQ(roots(tree), (std::vector<std::string>{"Print date", std::string(31, 'T'), "Screen data", "Database",
                                                     "Label object string"}));
}

TEST(KindTree, RightClickSelectsWithoutAMenuOffTheDatabaseNode) {
    Environment env;
    CDataTree tree;
    tree.fill_datasource_kinds();
    // The clicks go by pixel, so the tree is sized and shown first: y = 290 of 300 must lie below
    // the last row.
    tree.resize(200, 300);
    tree.show();
    right_click(tree, QPoint(150, 290)); // empty space
    EXPECT_EQ(tree.currentItem(), nullptr);
    const QTreeWidgetItem* time = tree.topLevelItem(1);
    right_click(tree, tree.visualItemRect(time).center());
    EXPECT_EQ(tree.currentItem(), time);
}

TEST(KindTree, ServicesReachEveryKindTreeAndTheSaveQuestion) {
    Environment env;
    CDatasourceServices services(env.dialogs);
    // The caller owns the returned widgets, while the services go on reaching them for the node
    // operations below.
    std::unique_ptr<QWidget> first(services.create_data_tree());
    std::unique_ptr<QWidget> second(services.create_data_tree());
    auto* a = dynamic_cast<CDataTree*>(first.get());
    auto* b = dynamic_cast<CDataTree*>(second.get());
    ASSERT_TRUE(a && b);
    services.add_tree_item(CDataTree::kLabelObjectNode, "Text1");
    EXPECT_EQ(children(a->label_object_node), std::vector<std::string>{"Text1"});
    second.reset(); // a tree that is gone is left alone
    services.set_items(CDataTree::kDatabaseNode, {"All", "Items.Id"});
    services.select_item(CDataTree::kLabelObjectNode, "Text1");
    EXPECT_EQ(a->currentItem(), a->label_object_node->child(0));
    // Unlike set_items, this reaches both nodes although one is named: "All" gives way to "X"
    // under Database, where only the first name sits at the top level.
    services.set_all_items(CDataTree::kLabelObjectNode, {"X", "Y"});
    EXPECT_EQ(children(a->database_node), std::vector<std::string>{"X"});
    EXPECT_EQ(children(a->label_object_node), (std::vector<std::string>{"X", "Y"}));
    services.delete_item(CDataTree::kLabelObjectNode, "X");
    EXPECT_EQ(children(a->label_object_node), std::vector<std::string>{"Y"});

    // The save question: each answer as the document reads it.
    struct Case {
        const char* press;
        // Escape and the Cancel button are told apart: 2 for the one, 3 for the other.
        int answer;
    } cases[] = {{"OK", 1}, {"No", 4}, {"Cancel", 3}, {"Escape", 2}};
    for (const Case& c : cases) {
        std::string shown;
        // Set anew for each case, ahead of the question. The handler runs inside
        // ask_save_question, so the locals it captures by reference are still alive, and the value
        // it returns stands for the result of the dialog's run.
        env.messages.on_next<CDialog_save_file>("CDialog_save_file", [&](CDialog_save_file* d) -> int {
            shown = platform::resources::control<QLabel>(d, CDialog_save_file::IDC_QUESTION)->text().toStdString();
            const std::string press = c.press;
            if (press == "OK") d->ok_button->click();
            else if (press == "No") d->no_button->click();
            else if (press == "Cancel") d->cancel_button->click();
            else return platform::IDCANCEL; // what the dialog's run gives for Escape
            return d->result();
        });
        EXPECT_EQ(services.ask_save_question("Save label Stock.sav?"), c.answer) << c.press;
        EXPECT_EQ(shown, "Save label Stock.sav?");
    }
}

TEST(SaveQuestion, TheCallersQuestionOutlivesTheTranslation) {
    Environment env;
    // Entry 1441 is the question's own control, so the translation has a text ready that would
    // overwrite the caller's.
    Language language(env, "[354]\r\n1441=Etikett speichern?\r\n1694=Nein\r\n");
    ASSERT_TRUE(language.loaded);
    CDialog_save_file dlg("Save label A.sav?");
    dlg.OnInitDialog();
    EXPECT_EQ(platform::resources::control<QLabel>(&dlg, 1441)->text().toStdString(), "Save label A.sav?");
    // Shows that the translation did run; otherwise the check on the question would pass with no
    // language applied.
    EXPECT_EQ(dlg.no_button->text().toStdString(), "Nein");
    // Escape rejects the dialog: IDCANCEL, not the Cancel button's 3.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(LabelCountNotice, NumberAndAnswers) {
    Environment env;
    CDialog_PrintLabelCntTip tip;
    tip.OnInitDialog();
    // isHidden reads the button's own flag, which matters here because the dialog is never shown
    // and isVisible would be false in either case.
    EXPECT_TRUE(tip.continue_button->isHidden());
    tip.on_label_number(42);
    EXPECT_EQ(tip.number->text().toStdString(), "42");
    // click() needs the button enabled, not visible, so this checks the counting and says nothing
    // about whether the button is shown.
    tip.continue_button->click();
    EXPECT_EQ(tip.continued, 1);
    EXPECT_EQ(tip.cancelled, 0);
    tip.cancel_button->click();
    EXPECT_EQ(tip.cancelled, 1);
    EXPECT_EQ(tip.result(), platform::IDCANCEL);
}
