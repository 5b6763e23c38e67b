#pragma once
// A list box painted by hand: the field of CBitEdit with the item texts one under the other.
#include <QListWidget>

namespace zelmark {

class CBitList : public QListWidget {
public:
    explicit CBitList(QWidget* parent = nullptr);
    // The height of one item.
    int item_height() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace zelmark
