#include "zelmark/export/formats/CPrinterFontTable.h"

#include <algorithm>
#include <cmath>

namespace zelmark {

namespace {

// clang-format off
const std::array<CPrinterFontTable::Row, CPrinterFontTable::kRows> kTable = {{
    {"Zadorev Chinese GB", "KC16", 0.0, 5.5, "11000"},
    {"Zadorev Chinese GB", "KC24", 0.0, 8.5, "11000"},
    {"Zadorev Chinese GB", "KC16", 0.0, 11.5, "22000"},
    {"Zadorev Chinese GB", "KC24", 0.0, 17.0, "22000"},
    {"Zadorev Chinese GB", "KC24", 0.0, 25.5, "33000"},
    {"Zadorev Chinese GB", "KC24", 0.0, 34.0, "44000"},
    {"Zadorev Chinese GB", "KC24", 0.0, 42.5, "55000"},
    {"Zadorev CG Triumvirate", "NORMAL", 4.0, 0.0, "911A04"},
    {"Zadorev CG Triumvirate", "NORMAL", 5.0, 0.0, "911A05"},
    {"Zadorev CG Triumvirate", "NORMAL", 6.0, 6.0, "911A06"},
    {"Zadorev CG Triumvirate", "NORMAL", 8.0, 8.0, "911A08"},
    {"Zadorev CG Triumvirate", "NORMAL", 10.0, 10.0, "911A10"},
    {"Zadorev CG Triumvirate", "NORMAL", 12.0, 12.0, "911A12"},
    {"Zadorev CG Triumvirate", "NORMAL", 14.0, 14.0, "911A14"},
    {"Zadorev CG Triumvirate", "NORMAL", 18.0, 18.0, "911A18"},
    {"Zadorev CG Triumvirate", "NORMAL", 24.0, 24.0, "911A24"},
    {"Zadorev CG Triumvirate", "NORMAL", 30.0, 30.0, "911A30"},
    {"Zadorev CG Triumvirate", "NORMAL", 36.0, 36.0, "911A36"},
    {"Zadorev CG Triumvirate", "NORMAL", 48.0, 48.0, "911A48"},
    {"Zadorev CG Triumvirate", "NORMAL", 0.0, 59.5, "922A30"},
    {"Zadorev CG Triumvirate", "NORMAL", 72.0, 72.0, "922A36"},
    {"Zadorev CG Triumvirate", "NORMAL", 96.0, 96.5, "922A48"},
    {"Zadorev CG Triumvirate", "NORMAL", 144.0, 144.0, "922A72"},
    {"Zadorev CG Triumvirate", "BOLD", 3.5, 0.0, "911C03"},
    {"Zadorev CG Triumvirate", "BOLD", 4.0, 0.0, "911C04"},
    {"Zadorev CG Triumvirate", "BOLD", 5.0, 0.0, "911C05"},
    {"Zadorev CG Triumvirate", "BOLD", 6.0, 0.0, "911C06"},
    {"Zadorev CG Triumvirate", "BOLD", 8.0, 0.0, "911C08"},
    {"Zadorev CG Triumvirate", "BOLD", 10.0, 0.0, "911C10"},
    {"Zadorev CG Triumvirate", "BOLD", 12.0, 0.0, "911C12"},
    {"Zadorev CG Triumvirate", "BOLD", 14.0, 0.0, "911C14"},
    {"Zadorev CG Triumvirate", "BOLD", 18.0, 0.0, "911C18"},
    {"Zadorev CG Triumvirate", "BOLD", 24.0, 0.0, "911C24"},
    {"Zadorev CG Triumvirate", "BOLD", 30.0, 0.0, "911C30"},
    {"Zadorev CG Triumvirate", "BOLD", 36.0, 0.0, "911C36"},
    {"Zadorev CG Triumvirate", "BOLD", 48.0, 0.0, "911C48"},
    {"Zadorev CG Triumvirate", "BOLD", 60.0, 0.0, "922C30"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 8.0, 0.0, "912A04"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 10.0, 0.0, "912A05"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 12.0, 12.5, "912A06"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 16.0, 16.5, "912A08"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 20.0, 20.0, "912A10"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 24.0, 24.0, "912A12"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 28.0, 27.5, "912A14"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 36.0, 36.0, "912A18"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 48.0, 48.0, "912A24"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 60.0, 59.5, "912A30"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 72.0, 71.5, "912A36"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 92.0, 91.5, "912A48"},
    {"Zadorev CG Triumvirate (Cond.)", "NORMAL", 144.0, 144.0, "912A72"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 7.0, 0.0, "912C03"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 8.0, 0.0, "912C04"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 10.0, 0.0, "912C05"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 12.0, 0.0, "912C06"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 16.0, 0.0, "912C08"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 20.0, 0.0, "912C10"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 24.0, 0.0, "912C12"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 28.0, 0.0, "912C14"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 36.0, 0.0, "912C18"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 48.0, 0.0, "912C24"},
    {"Zadorev CG Triumvirate (Cond.)", "BOLD", 60.0, 0.0, "912C30"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 4.0, 0.0, "921A04"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 5.0, 0.0, "921A05"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 6.0, 6.0, "921A06"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 8.0, 8.0, "921A08"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 10.0, 10.0, "921A10"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 12.0, 12.0, "921A12"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 14.0, 14.0, "921A14"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 18.0, 18.0, "921A18"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 24.0, 24.0, "921A24"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 30.0, 30.0, "921A30"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 36.0, 36.0, "921A36"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 48.0, 48.0, "921A48"},
    {"Zadorev CG Triumvirate (Exp.)", "NORMAL", 72.0, 72.0, "921A72"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 3.5, 0.0, "921C03"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 4.0, 0.0, "921C04"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 5.0, 0.0, "921C05"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 6.0, 0.0, "921C06"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 8.0, 0.0, "921C08"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 10.0, 0.0, "921C10"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 12.0, 0.0, "921C12"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 14.0, 0.0, "921C14"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 18.0, 0.0, "921C18"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 24.0, 0.0, "921C24"},
    {"Zadorev CG Triumvirate (Exp.)", "BOLD", 30.0, 0.0, "921C30"},
    {"Zadorev Font 0", "NORMAL", 2.5, 2.5, "011000"},
    {"Zadorev Font 0", "NORMAL", 5.0, 5.0, "022000"},
    {"Zadorev Font 0", "NORMAL", 7.0, 7.0, "033000"},
    {"Zadorev Font 0", "NORMAL", 9.5, 10.0, "044000"},
    {"Zadorev Font 0", "NORMAL", 12.0, 12.5, "055000"},
    {"Zadorev Font 0 (Cond.)", "NORMAL", 5.0, 5.0, "012000"},
    {"Zadorev Font 0 (Cond.)", "NORMAL", 9.5, 10.0, "024000"},
    {"Zadorev Font 0 (Cond.)", "NORMAL", 14.5, 15.0, "036000"},
    {"Zadorev Font 0 (Cond.)", "NORMAL", 19.0, 20.0, "048000"},
    {"Zadorev Font 0 (Exp.)", "NORMAL", 2.5, 2.5, "021000"},
    {"Zadorev Font 0 (Exp.)", "NORMAL", 5.0, 5.0, "042000"},
    {"Zadorev Font 0 (Exp.)", "NORMAL", 7.0, 7.5, "063000"},
    {"Zadorev Font 1", "NORMAL", 4.5, 4.5, "111000"},
    {"Zadorev Font 1", "NORMAL", 9.0, 9.0, "122000"},
    {"Zadorev Font 1", "NORMAL", 13.5, 14.0, "133000"},
    {"Zadorev Font 1", "NORMAL", 18.5, 18.5, "144000"},
    {"Zadorev Font 1", "NORMAL", 23.0, 23.0, "155000"},
    {"Zadorev Font 1 (Cond.)", "NORMAL", 9.0, 9.0, "112000"},
    {"Zadorev Font 1 (Cond.)", "NORMAL", 18.5, 18.5, "124000"},
    {"Zadorev Font 1 (Cond.)", "NORMAL", 27.5, 27.5, "136000"},
    {"Zadorev Font 1 (Cond.)", "NORMAL", 36.5, 37.0, "148000"},
    {"Zadorev Font 1 (Exp.)", "NORMAL", 4.5, 4.5, "121000"},
    {"Zadorev Font 1 (Exp.)", "NORMAL", 9.0, 9.0, "142000"},
    {"Zadorev Font 1 (Exp.)", "NORMAL", 13.5, 14.0, "163000"},
    {"Zadorev Font 2", "NORMAL", 6.5, 6.5, "211000"},
    {"Zadorev Font 2", "NORMAL", 13.0, 13.0, "222000"},
    {"Zadorev Font 2", "NORMAL", 19.5, 19.0, "233000"},
    {"Zadorev Font 2", "NORMAL", 26.0, 25.5, "244000"},
    {"Zadorev Font 2", "NORMAL", 32.5, 32.0, "255000"},
    {"Zadorev Font 2 (Cond.)", "NORMAL", 13.0, 13.0, "212000"},
    {"Zadorev Font 2 (Cond.)", "NORMAL", 26.0, 25.5, "224000"},
    {"Zadorev Font 2 (Cond.)", "NORMAL", 39.0, 38.5, "236000"},
    {"Zadorev Font 2 (Cond.)", "NORMAL", 52.0, 51.0, "248000"},
    {"Zadorev Font 2 (Exp.)", "NORMAL", 6.5, 6.5, "221000"},
    {"Zadorev Font 2 (Exp.)", "NORMAL", 13.0, 13.0, "242000"},
    {"Zadorev Font 2 (Exp.)", "NORMAL", 19.5, 19.0, "263000"},
    {"Zadorev Font 3", "NORMAL", 9.5, 9.5, "311000"},
    {"Zadorev Font 3", "NORMAL", 19.0, 19.0, "322000"},
    {"Zadorev Font 3", "NORMAL", 29.0, 28.5, "333000"},
    {"Zadorev Font 3", "NORMAL", 38.5, 38.5, "344000"},
    {"Zadorev Font 3", "NORMAL", 48.0, 48.0, "355000"},
    {"Zadorev Font 3 (Cond.)", "NORMAL", 19.0, 19.0, "312000"},
    {"Zadorev Font 3 (Cond.)", "NORMAL", 38.5, 38.5, "324000"},
    {"Zadorev Font 3 (Cond.)", "NORMAL", 57.5, 57.5, "336000"},
    {"Zadorev Font 3 (Cond.)", "NORMAL", 77.0, 76.5, "348000"},
    {"Zadorev Font 3 (Exp.)", "NORMAL", 9.5, 9.5, "321000"},
    {"Zadorev Font 3 (Exp.)", "NORMAL", 19.0, 19.0, "342000"},
    {"Zadorev Font 3 (Exp.)", "NORMAL", 29.0, 28.5, "363000"},
    {"Zadorev Font 4", "NORMAL", 14.5, 13.0, "411000"},
    {"Zadorev Font 4", "NORMAL", 29.0, 25.5, "422000"},
    {"Zadorev Font 4", "NORMAL", 43.0, 38.5, "433000"},
    {"Zadorev Font 4", "NORMAL", 57.5, 51.0, "444000"},
    {"Zadorev Font 4", "NORMAL", 72.0, 64.0, "455000"},
    {"Zadorev Font 4 (Cond.)", "NORMAL", 29.0, 25.5, "412000"},
    {"Zadorev Font 4 (Cond.)", "NORMAL", 57.5, 51.0, "424000"},
    {"Zadorev Font 4 (Cond.)", "NORMAL", 86.5, 76.5, "436000"},
    {"Zadorev Font 4 (Cond.)", "NORMAL", 115.0, 102.0, "448000"},
    {"Zadorev Font 4 (Exp.)", "NORMAL", 14.5, 13.0, "421000"},
    {"Zadorev Font 4 (Exp.)", "NORMAL", 29.0, 25.5, "442000"},
    {"Zadorev Font 4 (Exp.)", "NORMAL", 43.0, 38.5, "463000"},
    {"Zadorev Font 5", "NORMAL", 18.5, 18.5, "511000"},
    {"Zadorev Font 5", "NORMAL", 37.0, 37.0, "522000"},
    {"Zadorev Font 5", "NORMAL", 55.5, 55.5, "533000"},
    {"Zadorev Font 5", "NORMAL", 74.0, 73.5, "544000"},
    {"Zadorev Font 5", "NORMAL", 92.5, 92.0, "555000"},
    {"Zadorev Font 5 (Cond.)", "NORMAL", 37.0, 37.0, "512000"},
    {"Zadorev Font 5 (Cond.)", "NORMAL", 74.0, 73.5, "524000"},
    {"Zadorev Font 5 (Cond.)", "NORMAL", 111.0, 110.5, "536000"},
    {"Zadorev Font 5 (Cond.)", "NORMAL", 148.0, 147.5, "548000"},
    {"Zadorev Font 5 (Exp.)", "NORMAL", 18.5, 18.5, "521000"},
    {"Zadorev Font 5 (Exp.)", "NORMAL", 37.0, 37.0, "542000"},
    {"Zadorev Font 5 (Exp.)", "NORMAL", 55.5, 55.5, "563000"},
    {"Zadorev Font 6", "NORMAL", 23.0, 22.5, "611000"},
    {"Zadorev Font 6", "NORMAL", 45.5, 45.5, "622000"},
    {"Zadorev Font 6", "NORMAL", 68.5, 68.0, "633000"},
    {"Zadorev Font 6", "NORMAL", 91.0, 90.5, "644000"},
    {"Zadorev Font 6", "NORMAL", 114.0, 113.5, "655000"},
    {"Zadorev Font 6 (Cond.)", "NORMAL", 45.5, 45.5, "612000"},
    {"Zadorev Font 6 (Cond.)", "NORMAL", 91.0, 90.5, "624000"},
    {"Zadorev Font 6 (Cond.)", "NORMAL", 137.0, 136.0, "636000"},
    {"Zadorev Font 6 (Cond.)", "NORMAL", 182.5, 181.5, "648000"},
    {"Zadorev Font 6 (Exp.)", "NORMAL", 23.0, 22.5, "621000"},
    {"Zadorev Font 6 (Exp.)", "NORMAL", 45.5, 45.5, "642000"},
    {"Zadorev Font 6 (Exp.)", "NORMAL", 68.5, 68.0, "663000"},
    {"Zadorev OCR-A", "NORMAL", 12.0, 11.5, "711000"},
    {"Zadorev OCR-B", "NORMAL", 10.0, 10.0, "811000"},
}};
// clang-format on

} // namespace

const std::array<CPrinterFontTable::Row, CPrinterFontTable::kRows>& CPrinterFontTable::rows() { return kTable; }

double CPrinterFontTable::match_printer_font_size(int r, const std::string& f, double s) {
    double lower = 0.0, upper = 0.0;
    // 1: found exactly (the result is s), 2: an upper size ends the walk, 0: go on.
    auto compare = [&](double row_size) {
        if (s == row_size) return 1;
        if (s < row_size) {
            upper = row_size;
            return 2;
        }
        lower = row_size;
        return 0;
    };
    for (const Row& row : kTable) {
        if (f != row.face) continue;
        int step = 0;
        if (f == kChineseFace) {
            if (r == 203) step = compare(row.size_203);
        } else if (std::string_view(row.weight) == "NORMAL") {
            if (r == 203) step = compare(row.size_203);
            if (step == 0 && r == 300) step = compare(row.size_300);
        }
        if (step == 1) return s;
        if (step == 2) break;
    }
    if (lower != 0.0 && upper != 0.0) return s < (lower + upper) / 2 ? lower : upper;
    return std::max(lower, upper);
}

int CPrinterFontTable::map_printer_font(const std::vector<std::string>& device_fonts, int r, int weight,
                                        const std::string& f, double s, CPrinterFontSelector* out) {
    if (std::find(device_fonts.begin(), device_fonts.end(), f) == device_fonts.end()) return 1;
    const double t = match_printer_font_size(r, f, s);
    const std::string_view word = weight ? "BOLD" : "NORMAL";
    for (const Row& row : kTable) {
        if (f != row.face) continue;
        const std::string_view code = row.code;
        if (f == kChineseFace) {
            if (t != row.size_203) continue;
            out->font_id = "\x1b";
            out->hexp = code.substr(0, 1);
            out->vexp = code.substr(1, 1);
            out->size_code = code.substr(2, 3);
            out->prefix = row.weight;
            return 0;
        }
        if (word != row.weight) continue;
        if ((r == 203 && t == row.size_203) || (r == 300 && t == row.size_300)) {
            out->font_id = code.substr(0, 1);
            out->hexp = code.substr(1, 1);
            out->vexp = code.substr(2, 1);
            out->size_code = code.substr(3, 3);
            return 0;
        }
    }
    return 1;
}

int CPrinterFontTable::nearest_printer_font_size(double s, CPrinterFontSelector* out) {
    double best = 1000.0;
    const Row* chosen = &kTable[0];
    for (const Row& row : kTable) {
        const double d = std::fabs(std::trunc(s - row.size_300));
        if (d < best) {
            best = d;
            chosen = &row;
        }
    }
    const std::string_view code = chosen->code;
    // The CJK rows' codes have no identifier: their first characters stand in for one.
    out->font_id = code.substr(0, 1);
    out->hexp = code.substr(1, 1);
    out->vexp = code.substr(2, 1);
    out->size_code = code.substr(3, 3);
    return 0;
}

} // namespace zelmark
