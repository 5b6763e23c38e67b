#pragma once
// How labels sit on the paper: paper size, margins, gaps, rows and columns, the order in which the
// label cells are filled and the chosen paper, with the label picture, the printer setting and the
// label setting that travel with it.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "zelmark/model/CLabelDynamicFieldFormatArray.h"
#include "zelmark/model/CLabelImage.h"
#include "zelmark/model/CLabelInitSetting.h"
#include "zelmark/model/CLabelStaticFieldFormatArray.h"
#include "zelmark/model/CPrinter_setting.h"

namespace zelmark {

class CPaperFormat : public platform::CObject {
    DECLARE_SERIAL(CPaperFormat)
public:
    CPaperFormat();
    ~CPaperFormat() override;
    CPaperFormat(const CPaperFormat&) = delete;

    // Copies the layout, the label setting and the printer setting (not the label picture) and
    // recomputes the label size from the copied paper.
    CPaperFormat& operator=(const CPaperFormat& other);
    // Loading keeps the printer the format had before when the file names another one.
    void Serialize(platform::CArchive& ar) override;

    // i x (label width + horizontal gap) + left margin.
    int get_column_x(int i, double* out) const;
    // i x (label height + vertical gap) + top margin.
    int get_row_y(int i, double* out) const;

    std::uint32_t version = 1;
    double paper_width = 0.0; // millimetres
    double paper_height = 0.0;
    double margin_left = 3.2;
    double margin_right = 3.2;
    double margin_top = 12.7;
    double margin_bottom = 12.7;
    double gap_h = 0.0;
    double gap_v = 0.0;
    int start_corner = 0;   // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    int direction = 0;      // 0 along the rows, 1 down the columns
    int layout_value = 0;   // saved, loaded and copied
    std::string paper_text; // saved, loaded and copied
    int rows = 5;
    int columns = 2;
    std::string paper_name;
    int layout_mode = 0; // 0 label size from the gaps, 1 gaps from the label size
    int layout_flag = 0;
    CLabelImage label_image;
    CPrinter_setting printer;
    CLabelInitSetting label_setting;
    // The printer field formats of the current printer-command export (never saved or copied).
    CLabelStaticFieldFormatArray static_field_formats;
    CLabelDynamicFieldFormatArray dynamic_field_formats;

private:
    // The label size of the label setting recomputed from the paper (portrait paper sizes).
    void recompute_label_size(double paper_w, double paper_h, double label_w, double label_h);
};

} // namespace zelmark
