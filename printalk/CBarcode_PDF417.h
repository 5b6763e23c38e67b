#pragma once
// PDF417: the printer encodes the symbol; Printalk encodes the data into data codewords only to
// size it (security level, columns, rows) and writes the chosen level and rows into the record.
#include <cstdint>
#include <string>
#include <vector>

#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_PDF417 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_PDF417)
public:
    CBarcode_PDF417() = default;
    ~CBarcode_PDF417() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    // The option text with the chosen security level (position 1) and rows (positions 4 and 5),
    // cut to the eight characters of the printer's header, then the data; 1 and empty when the
    // option text is empty or no resolution is known yet.
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    // As filter_data; data too large for the symbol is refused with error_text.
    int filter_record_data(std::string data, std::string* out, Refusal* refused, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override {
        return filter_data(std::move(data), out, objects);
    }

    // Sizes the symbol for the data (code-page-936 bytes); false with error_text on failure.
    bool size_symbol(const std::string& data);
    // The codeword lists of the two compactions: length descriptor, latch, codewords.
    static std::vector<std::int32_t> text_compaction(const std::string& data);
    static std::vector<std::int32_t> byte_compaction(const std::string& data);

    std::vector<std::int32_t> codewords;
    std::string option;
    std::int32_t requested_rows = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t security_level = 0;
    std::int32_t capacity = 0;
    std::string error_text;
    std::int32_t automatic_columns = 1;
    std::int32_t automatic_level = 1;
};

} // namespace printalk
