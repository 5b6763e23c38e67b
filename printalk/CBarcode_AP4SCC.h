#pragma once
// Australia Post 4-state customer code: drawn by Glyphcast with the key "AP4SCC"; its printer
// data is the sorting code and, for the customer formats USER2 and USER3, the customer
// information.
#include "printalk/CBarcode_RM4SCC.h"

namespace printalk {

class CBarcode_AP4SCC : public CBarcode_RM4SCC {
    DECLARE_DYNAMIC(CBarcode_AP4SCC)
public:
    CBarcode_AP4SCC() { postal_option = "AP4SCC"; }
    ~CBarcode_AP4SCC() override;
    // The customer mode: Special after its first two characters.
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;

    std::string customer_mode;
};

} // namespace printalk
