#pragma once
// Codabar: start and stop letters "a" to "d" around digits and "+-$/.:".
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Codabar : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Codabar)
public:
    CBarcode_Codabar() = default;
    ~CBarcode_Codabar() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override;

    char start = 'a', stop = 'a', third = '0';
};

} // namespace printalk
