#pragma once
// The "Rectangle" page: width, height, line width, corner radius, line and fill colour of the
// selected rectangles, or line width, radius and colours of the default rectangle (apply mode 0,
// which also gives them to the selected rectangles). Nothing changes before OK.
#include "zelmark/properties/CPropertyPage.h"

namespace zelmark {

class CColorButton;
class CLineNumberEdit;
class CRectangle;

class CRectangleProperty : public CPropertyPage {
public:
    enum Control {
        IDC_WIDTH = 1141,
        IDC_HEIGHT = 1142,
        IDC_LINE_WIDTH = 1143,
        IDC_RADIUS = 1144,
        IDC_LINE_COLOR = 1628,
        IDC_FILL_COLOR = 1641,
    };

    CRectangleProperty();

    int page_kind() const override { return kRectangle; }
    int controller_kind() const override { return 1; }
    int apply(CCommand* step) override;

    void show_single_rectangle();
    void show_multiple_rectangles();
    void show_default_rectangle();
    // The range check of a field: "0.1" below 0, "1524" above 1524.
    static void check_range(CLineNumberEdit* field);

    CLineNumberEdit* width_edit() const { return m_width; }
    CLineNumberEdit* height_edit() const { return m_height; }
    CLineNumberEdit* line_width_edit() const { return m_line_width; }
    CLineNumberEdit* radius_edit() const { return m_radius; }
    CColorButton* line_colour() const { return m_line_colour; }
    CColorButton* fill_colour() const { return m_fill_colour; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    double zoom() const;
    void write_common(CRectangle& r);

    int m_initialised = -1;
    CLineNumberEdit* m_width = nullptr;
    CLineNumberEdit* m_height = nullptr;
    CLineNumberEdit* m_line_width = nullptr;
    CLineNumberEdit* m_radius = nullptr;
    CColorButton* m_line_colour = nullptr;
    CColorButton* m_fill_colour = nullptr;
};

} // namespace zelmark
