#pragma once
// The "Ellipse" page: width, height, line width, circle form, outline and fill colour of the
// selected ellipses, or line width and colours of the default ellipse (apply mode 0, which also
// writes the selected ellipses). Sizes are shown in millimetres, kept in view units.
#include "zelmark/properties/CPropertyPage.h"

class QCheckBox;

namespace zelmark {

class CColorButton;
class CEllipse;
class CLineNumberEdit;

class CEllipseProperty : public CPropertyPage {
public:
    enum Control {
        IDC_WIDTH = 1145,
        IDC_HEIGHT = 1146,
        IDC_LINE_WIDTH = 1147,
        IDC_CIRCLE = 1148,
        IDC_LINE_COLOR = 1628,
        IDC_FILL_COLOR = 1641,
    };

    CEllipseProperty();

    int page_kind() const override { return kEllipse; }
    int controller_kind() const override { return 2; }
    int apply(CCommand* step) override;

    // The loaded flag: -1 until the window was first made.
    int loaded() const { return m_loaded; }

    void load_default();
    void load_single();
    void load_multiple();
    void on_circle();
    void on_width_update();
    void on_height_update();
    void on_line_width_update();

    CLineNumberEdit* width_edit() const { return m_width; }
    CLineNumberEdit* height_edit() const { return m_height; }
    CLineNumberEdit* line_width_edit() const { return m_line_width; }
    QCheckBox* circle_box() const { return m_circle; }
    CColorButton* line_colour() const { return m_line_colour; }
    CColorButton* fill_colour() const { return m_fill_colour; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    double zoom() const;
    // Writes line width, outline and fill into one ellipse.
    void write_common(CEllipse& e);
    // Range check of one box: "0.1" below 0, "1524.0" above 1524.
    static void check_range(CLineNumberEdit* box);

    int m_loaded = -1;
    int m_circle_state = 0;
    CLineNumberEdit* m_width = nullptr;
    CLineNumberEdit* m_height = nullptr;
    CLineNumberEdit* m_line_width = nullptr;
    QCheckBox* m_circle = nullptr;
    CColorButton* m_line_colour = nullptr;
    CColorButton* m_fill_colour = nullptr;
};

} // namespace zelmark
