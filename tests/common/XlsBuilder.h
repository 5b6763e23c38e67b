#pragma once
// Excel workbooks made record by record for the tests: a BIFF8 (Excel 97-2003) or BIFF5 (Excel
// 5.0/95) workbook stream with the records a spreadsheet program writes for the cells under test,
// in an OLE compound file written by libgsf; and ZIP packages as other spreadsheet programs save
// them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace xlstest {

// One record: type and payload.
std::string record(std::uint16_t type, const std::string& payload);
std::string le16(unsigned v);
std::string le32(std::uint32_t v);
std::string le64(double v);

// Cell records.
std::string label(unsigned row, unsigned col, const std::string& ascii);
std::string number(unsigned row, unsigned col, unsigned xf, double v);
// FORMULA with a number result; with `shared_from`, its formula is a tExp into the shared formula
// whose range starts at that row.
std::string formula(unsigned row, unsigned col, unsigned xf, double v, int shared_from = -1);
// FORMULA with a result that is not a number: 0 text (a STRING record follows), 1 boolean, 2 error,
// 3 empty text; `value` the boolean or error code.
std::string formula_special(unsigned row, unsigned col, unsigned kind, unsigned value = 0, int shared_from = -1);
// STRING with `chars` UTF-16 code units: the first `split` of them in the record (compressed when
// all < 0x100), the rest in a CONTINUE record in UTF-16.
std::string string_result(const std::u16string& chars, std::size_t split = std::u16string::npos);
// LABEL with `chars` split as string_result splits them.
std::string label_continued(unsigned row, unsigned col, const std::u16string& chars, std::size_t split);
std::string boolerr(unsigned row, unsigned col, unsigned value, bool error);
// BIFF8 shared strings (ASCII) in one SST record, and a cell showing one of them.
std::string sst(const std::vector<std::string>& strings);
std::string labelsst(unsigned row, unsigned col, std::uint32_t index);
// BIFF5 LABEL and STRING: a length of 16 bits, then the bytes.
std::string label5(unsigned row, unsigned col, const std::string& bytes);
// BIFF5 LABEL with its bytes after the first `split` in a CONTINUE record.
std::string label5_continued(unsigned row, unsigned col, const std::string& bytes, std::size_t split);
std::string string5(const std::string& bytes);
// SHRFMLA and ARRAY records of a one-column range.
std::string shrfmla(unsigned first_row, unsigned last_row, unsigned col);
std::string array(unsigned first_row, unsigned last_row, unsigned col);

class Workbook {
public:
    void date_mode_1904() { from_1904_ = true; }
    // An Excel 5.0/95 workbook of this code page, in a stream named "Book".
    void biff5(unsigned codepage = 1252) { biff5_codepage_ = codepage; }
    // A record of the globals, after the formats.
    void global(const std::string& record) { globals_ += record; }
    // A FORMAT record; returns the XF that uses it (or the built-in format `index` without a text).
    unsigned xf(unsigned format_index, const std::string& format_text = {});
    // A sheet with a dimension of `rows` x `cols` and these cell records.
    void sheet(const std::string& name, unsigned rows, unsigned cols, const std::string& cells);
    // The workbook stream.
    std::string stream() const;
    // The compound file with the stream as "Workbook" ("Book" for BIFF5).
    void write(const std::filesystem::path& path) const;

private:
    bool from_1904_ = false;
    unsigned biff5_codepage_ = 0; // 0: BIFF8
    std::string globals_;
    std::vector<std::pair<unsigned, std::string>> formats_;
    std::vector<unsigned> xfs_;
    struct Sheet {
        std::string name;
        unsigned rows = 0;
        unsigned cols = 0;
        std::string cells;
    };
    std::vector<Sheet> sheets_;
};

// A compound file with these (name, content) streams.
void write_compound(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& streams);

// A compound file (of 4096-byte sectors) whose one stream `name` holds `bytes` bytes, all zero:
// only its structure is written, the stream's sectors left as a hole of the file.
void write_sparse_compound(const std::filesystem::path& path, const std::string& name, std::uint64_t bytes);

// A ZIP package with these (name, content) entries of its top folder, the first stored as it stands.
void write_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace xlstest
