#pragma once
// The layout arithmetic of the two label size pages: the Layout page of the label setup sheet and
// the label size page of the new-label wizard. Each computes whichever of label size and gaps is
// not entered by hand and says what goes into the paper format and what the page shows.
namespace zelmark::labellayout {

// The paper format's values: paper for the current orientation, margins, gaps, rows and columns.
struct Values {
    double paper_width = 0, paper_height = 0;
    double margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    double gap_h = 0, gap_v = 0;
    int rows = 1, columns = 1;
};

// What a page holds (single precision, as its edits).
struct Page {
    float label_width = 0, label_height = 0;
    float gap_h = 0, gap_v = 0;
};

struct Outcome {
    bool label_set = false; // the label record's width and height are written
    double label_width = 0, label_height = 0;
    bool gaps_set = false; // the paper format's gaps are written
    double gap_h = 0, gap_v = 0;
    Page shown; // what the page shows afterwards
};

// A computed gap is acceptable when it is 0 or more, or its value truncated toward zero is -1 or 0.
bool gap_acceptable(double gap);

// The Layout page of the label setup sheet: label size from the gaps unless the size is typed,
// gaps from the size when only the size is typed; the page's gaps end rounded to one decimal.
Outcome setup_page_layout(const Values& v, bool size_by_hand, bool gaps_by_hand, const Page& page);

// The label size page of the wizard: the same computations, with the page's values written back
// in the end (what the page shows is what the paper format holds).
Outcome wizard_page_layout(const Values& v, bool size_by_hand, bool gaps_by_hand, const Page& page);

// The value printed with "%.1f" and read back.
float round_to_tenth(float value);
// A value truncated toward zero to hundredths.
float truncate_to_hundredths(double value);

} // namespace zelmark::labellayout
