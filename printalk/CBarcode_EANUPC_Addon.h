#pragma once
// The base of the EAN/UPC add-ons: the last 2 or 5 digits of the main symbol's data, the main
// symbol named by Special.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_EANUPC_Addon : public CBarcode {
public:
    ~CBarcode_EANUPC_Addon() override;
    // The main symbol's name from Special.
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }

    std::string related_name;
    std::int32_t unused = 0;

protected:
    explicit CBarcode_EANUPC_Addon(int digits) : digits_(digits) {}

private:
    int digits_;
};

} // namespace printalk
