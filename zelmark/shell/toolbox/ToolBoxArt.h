#pragma once
// The pictures of the tool box, drawn in code so they stay sharp at 1x and 2x: folder and
// component images of the trees, the six object kinds, and the drag image of the object list.
// Each picture is drawn when first asked for, at the size and ratio asked.
#include <QIcon>
#include <QPixmap>

namespace zelmark::toolbox_art {

// Component tree images: 0 folder, 1 open folder, 2 component file, 3 selected component file.
QIcon tree_icon(int image);
// A tree item's icon: `normal` as drawn normally, `selected` while the item is selected.
QIcon tree_item_icon(const QIcon& normal, const QIcon& selected);
// Symbology tree images: 0 root and groups, 1 open group, 2 symbology.
QIcon symbology_icon(int image);
// Object kinds 0-5 (barcode, text, line, rectangle, ellipse, picture), 16 and 32 pixels.
QIcon object_icon(int kind);
// The drag image of the object list, 32 x 32.
QPixmap drag_pixmap(qreal device_pixel_ratio);

} // namespace zelmark::toolbox_art
