#pragma once
// The colour dialog of the colour pop-up's "More color" button, with translated texts.
#include <QColorDialog>

#include "platform/gdi/GdiDefs.h"

namespace zelmark {

class CZelColorDialog : public QColorDialog {
public:
    explicit CZelColorDialog(platform::COLORREF initial = 0, QWidget* parent = nullptr);

    // Translates the caption and every text of the dialog.
    bool OnInitDialog();
    // Runs the dialog: IDOK or IDCANCEL.
    int DoModal();
    platform::COLORREF GetColor() const;
};

} // namespace zelmark
