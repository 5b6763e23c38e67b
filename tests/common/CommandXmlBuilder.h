#pragma once
// Hand-written command XML files for the tests, element by element in the order the export writes
// them: header, whole-label bitmap (Static 0), databases (Static 1), shapes (Static 2...), texts,
// barcodes and readable texts (Dynamic 1...).
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace pttest {

// A data source: its bracketed settings text and the SequenceSetup text of its ExtraOption.
struct Source {
    std::string settings;
    std::string sequence = counter_off();

    static std::string counter_off() { return "[0][0][0][1][1][0][1][1000000][1][0][0][1][]"; }
    // A counter: type, direction, step, every, every unit, rollover, limit, reset, keep length,
    // count copies.
    static std::string counter(int type = 1, int direction = 0, int step = 1, int every = 1, int unit = 0,
                               int rollover = 1, const std::string& limit = "1000000", const std::string& reset = "1",
                               int keep = 0, int copies = 0, const std::string& custom = "");
};
Source screen(const std::string& value, std::string sequence = Source::counter_off());
Source database_field(const std::string& reference);
Source date(const std::string& settings);
Source time_of_day(const std::string& settings);
Source label_object(const std::string& object_name_base64);

struct TextSpec {
    std::string name = "Text1";
    std::string rotation = "1*";
    std::string font = "9"; // the font identifier or face name, Base64-encoded on writing
    std::string charset = "0", reverse = "0", underline = "0", strike = "0";
    std::string hexp = "1", vexp = "1", size = "A12", width = "4";
    std::string row = "0100", column = "0050", centre_row = "0100", centre_column = "0050";
    std::string judge = "0", prefix;
    std::vector<Source> sources;
};

struct BarcodeSpec {
    std::string name = "Barcode1";
    std::string sub_type = "CODE128";
    std::string rotation = "1", type = "e", wide = "6", narrow = "2", height = "050";
    std::string row = "0079", column = "0039", judge = "0", special = "AUTOSET";
    bool readable = false; // the readable keys after PrintData
    std::string position = "UNDER_BARCODE", align = "CENTER", h_offset = "0.000000", v_offset = "0.000000";
    std::string font_name = "Arial", font_size = "10.000000", templ, underline = "0", strike = "0", reverse = "0";
    std::vector<Source> sources;
};

class CommandXml {
public:
    explicit CommandXml(std::string width = "101", std::string height = "50", std::string dpi = "203",
                        std::string same = "1", std::string sequence = "1", std::string language = "English US",
                        std::string direction = "1");
    // Static 0: the Base64 of the bitmap file's bytes.
    void whole_bitmap(const std::string& file_bytes);
    // The database element's content below its "Detail", as written by the export.
    pugi::xml_node database_detail();
    void cross_join(const std::string& text);
    // A database: Type, SubType, CustomerSQL, Source, its joins and sorts; returns its path.
    std::string add_database(const std::string& type, const std::string& sub_type, const std::string& source,
                             const std::vector<std::string>& joins = {}, const std::vector<std::string>& sorts = {});
    // A table of the database at `database_path` with its search texts and field texts.
    void add_table(const std::string& database_path, const std::string& content,
                   const std::vector<std::string>& searches, const std::vector<std::string>& fields);

    void add_line(const std::vector<std::string>& eight);
    void add_rectangle(const std::string& row, const std::string& column, const std::string& line_width,
                       const std::string& h_width, const std::string& v_width);
    void add_ellipse(const std::string& row, const std::string& column, const std::string& radius);
    // A static element of any Type (for reader tests).
    void add_static(const std::string& type);
    void add_text(const TextSpec& t);
    // The Barcode element, and its BarcodeFont element when `font` is given.
    void add_barcode(const BarcodeSpec& b, const TextSpec* font = nullptr);
    void skip_static_id() { ++static_id_; }

    std::string str() const;
    void save(const std::string& path) const;
    pugi::xml_document& doc() { return doc_; }

private:
    pugi::xml_node add(pugi::xml_node parent, const char* name, const std::string& text = {});
    pugi::xml_node object(bool dynamic, int id, const std::string& name, const std::string& type,
                          const std::string& sub_type, bool with_sub_type = true);
    void sources(pugi::xml_node detail, const std::vector<Source>& sources);
    pugi::xml_document doc_;
    pugi::xml_node root_, statics_, dynamics_;
    int static_id_ = 2, dynamic_id_ = 1;
    int databases_ = 0, cross_joins_ = 0;
};

std::string base64(const std::string& bytes);

} // namespace pttest
