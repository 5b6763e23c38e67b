#pragma once
// A rectangle: a box record, written once into the stored format.
#include "printalk/CDrawBase.h"

namespace printalk {

class CRectangle : public CDrawBase {
    DECLARE_DYNAMIC(CRectangle)
public:
    CRectangle() { kind = kRectangle; }
    ~CRectangle() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;
    std::string build_record() const;

    std::string start_row, start_column, line_width, h_width, v_width;
};

} // namespace printalk
