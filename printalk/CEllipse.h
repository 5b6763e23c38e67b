#pragma once
// An ellipse: a circle record of its centre and radius, written once into the stored format.
#include "printalk/CDrawBase.h"

namespace printalk {

class CEllipse : public CDrawBase {
    DECLARE_DYNAMIC(CEllipse)
public:
    CEllipse() { kind = kEllipse; }
    ~CEllipse() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;
    std::string build_record() const;

    std::string center_row, center_column, radius;
};

} // namespace printalk
