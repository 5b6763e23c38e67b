#pragma once
// A line: a polygon record of its four corners, written once into the stored format.
#include "printalk/CDrawBase.h"

namespace printalk {

class CLine : public CDrawBase {
    DECLARE_DYNAMIC(CLine)
public:
    CLine() { kind = kLine; }
    ~CLine() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;
    std::string build_record() const;

    std::string start_x1, start_x2, start_y1, start_y2, end_x1, end_x2, end_y1, end_y2;
};

} // namespace printalk
