#pragma once
// The symbology tree of the tool box: a fixed tree of symbology names, each the name of a
// built-in component, dragged onto the label as one.
#include <QElapsedTimer>
#include <QTreeWidget>

#include <string>

namespace zelmark {

class CKWTreeCtrl1 : public QTreeWidget {
public:
    explicit CKWTreeCtrl1(QWidget* parent = nullptr);

    // Builds the fixed content under the root "Standard barcode" and expands the root.
    void fill_symbologies();
    void set_root_text(const std::string& text);
    QTreeWidgetItem* root_item() const { return m_hRoot; }
    // The symbology type index of an item, -1 for the root and the groups.
    static int item_type(const QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supported) override;
    void keyboardSearch(const QString& search) override;

private:
    QTreeWidgetItem* m_hRoot = nullptr;
    QElapsedTimer m_ButtonDown;
};

} // namespace zelmark
