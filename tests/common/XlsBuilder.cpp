#include "tests/common/XlsBuilder.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace xlstest {

std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string le64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof v);
    return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
}

std::string record(std::uint16_t type, const std::string& payload) {
    return le16(type) + le16(static_cast<unsigned>(payload.size())) + payload;
}

std::string label(unsigned row, unsigned col, const std::string& ascii) {
    return record(0x0204, le16(row) + le16(col) + le16(15) + le16(static_cast<unsigned>(ascii.size())) +
                              std::string(1, '\0') + ascii);
}

std::string number(unsigned row, unsigned col, unsigned xf, double v) {
    return record(0x0203, le16(row) + le16(col) + le16(xf) + le64(v));
}

namespace {

// The formula's tokens: tExp into the shared formula's first cell, or the integer 1.
std::string tokens(int shared_from, unsigned col) {
    const std::string rgce = shared_from >= 0
                                 ? std::string(1, '\x01') + le16(static_cast<unsigned>(shared_from)) + le16(col)
                                 : std::string("\x1E\x01\x00", 3);
    return le16(static_cast<unsigned>(rgce.size())) + rgce;
}

std::string formula_record(unsigned row, unsigned col, unsigned xf, const std::string& result, int shared_from) {
    const unsigned flags = shared_from >= 0 ? 0x0008 : 0x0000;
    return record(0x0006, le16(row) + le16(col) + le16(xf) + result + le16(flags) + le32(0) + tokens(shared_from, col));
}

} // namespace

std::string formula(unsigned row, unsigned col, unsigned xf, double v, int shared_from) {
    return formula_record(row, col, xf, le64(v), shared_from);
}

std::string formula_special(unsigned row, unsigned col, unsigned kind, unsigned value, int shared_from) {
    std::string result =
        std::string(1, static_cast<char>(kind)) + '\0' + static_cast<char>(value) + std::string(3, '\0') + le16(0xFFFF);
    return formula_record(row, col, 15, result, shared_from);
}

namespace {

// A record of type `type` whose payload is `head` then a BIFF8 text of 16-bit length, split as
// string_result says.
std::string text_record(std::uint16_t type, const std::string& head, const std::u16string& chars, std::size_t split) {
    if (split > chars.size()) split = chars.size();
    bool wide = false;
    for (std::size_t i = 0; i < split; ++i) wide = wide || chars[i] > 0xFF;
    std::string first = head + le16(static_cast<unsigned>(chars.size())) + static_cast<char>(wide ? 1 : 0);
    for (std::size_t i = 0; i < split; ++i)
        first += wide ? le16(chars[i]) : std::string(1, static_cast<char>(chars[i]));
    std::string out = record(type, first);
    if (split < chars.size()) {
        std::string rest(1, '\x01');
        for (std::size_t i = split; i < chars.size(); ++i) rest += le16(chars[i]);
        out += record(0x003C, rest);
    }
    return out;
}

} // namespace

std::string string_result(const std::u16string& chars, std::size_t split) {
    return text_record(0x0207, {}, chars, split);
}

std::string label_continued(unsigned row, unsigned col, const std::u16string& chars, std::size_t split) {
    return text_record(0x0204, le16(row) + le16(col) + le16(15), chars, split);
}

std::string boolerr(unsigned row, unsigned col, unsigned value, bool error) {
    return record(0x0205, le16(row) + le16(col) + le16(15) + static_cast<char>(value) + static_cast<char>(error));
}

std::string sst(const std::vector<std::string>& strings) {
    std::string body =
        le32(static_cast<std::uint32_t>(strings.size())) + le32(static_cast<std::uint32_t>(strings.size()));
    for (const std::string& t : strings) body += le16(static_cast<unsigned>(t.size())) + std::string(1, '\0') + t;
    return record(0x00FC, body);
}

std::string labelsst(unsigned row, unsigned col, std::uint32_t index) {
    return record(0x00FD, le16(row) + le16(col) + le16(15) + le32(index));
}

std::string label5(unsigned row, unsigned col, const std::string& bytes) {
    return record(0x0204, le16(row) + le16(col) + le16(15) + le16(static_cast<unsigned>(bytes.size())) + bytes);
}

std::string label5_continued(unsigned row, unsigned col, const std::string& bytes, std::size_t split) {
    const std::string whole = label5(row, col, bytes);
    const std::size_t cut = 4 + 8 + split; // the record's header, the cell and the length, then `split` bytes
    std::string first = whole.substr(0, cut);
    first[2] = static_cast<char>((cut - 4) & 0xFF);
    first[3] = static_cast<char>((cut - 4) >> 8);
    return first + record(0x003C, whole.substr(cut));
}

std::string string5(const std::string& bytes) {
    return record(0x0207, le16(static_cast<unsigned>(bytes.size())) + bytes);
}

std::string shrfmla(unsigned first_row, unsigned last_row, unsigned col) {
    return record(0x04BC, le16(first_row) + le16(last_row) + static_cast<char>(col) + static_cast<char>(col) +
                              std::string(1, '\0') + static_cast<char>(last_row - first_row + 1) +
                              std::string("\x03\x00\x1E\x02\x00", 5));
}

std::string array(unsigned first_row, unsigned last_row, unsigned col) {
    return record(0x0221, le16(first_row) + le16(last_row) + static_cast<char>(col) + static_cast<char>(col) + le16(0) +
                              le32(0) + std::string("\x03\x00\x1E\x03\x00", 5));
}

unsigned Workbook::xf(unsigned format_index, const std::string& format_text) {
    if (!format_text.empty()) formats_.emplace_back(format_index, format_text);
    xfs_.push_back(format_index);
    return 16 + static_cast<unsigned>(xfs_.size()) - 1;
}

void Workbook::sheet(const std::string& name, unsigned rows, unsigned cols, const std::string& cells) {
    sheets_.push_back({name, rows, cols, cells});
}

std::string Workbook::stream() const {
    const bool biff5 = biff5_codepage_ != 0;
    const unsigned version = biff5 ? 0x0500 : 0x0600;
    auto bof = [&](unsigned type) {
        return biff5 ? record(0x0809, le16(version) + le16(type) + le16(0x0DBB) + le16(0x07CC))
                     : record(0x0809, le16(version) + le16(type) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
    };
    std::string globals = bof(0x0005);
    globals += record(0x0042, le16(biff5 ? biff5_codepage_ : 1200));
    globals += record(0x0022, le16(from_1904_ ? 1 : 0));
    for (const auto& [index, text] : formats_) {
        globals += biff5 ? record(0x041E, le16(index) + static_cast<char>(text.size()) + text)
                         : record(0x041E,
                                  le16(index) + le16(static_cast<unsigned>(text.size())) + std::string(1, '\0') + text);
    }
    auto xf_record = [&](unsigned format) {
        return record(0x00E0, le16(0) + le16(format) + std::string(biff5 ? 12 : 16, '\0'));
    };
    for (int i = 0; i < 16; ++i) globals += xf_record(0);
    for (unsigned f : xfs_) globals += xf_record(f);
    globals += globals_;
    auto name_bytes = [&](const std::string& name) {
        return static_cast<char>(name.size()) + (biff5 ? std::string() : std::string(1, '\0')) + name;
    };
    std::size_t sheet_records = 0;
    for (const Sheet& s : sheets_) sheet_records += 4 + 6 + name_bytes(s.name).size();
    std::size_t at = globals.size() + sheet_records + 4; // the globals' EOF
    std::string boundsheets;
    std::string bodies;
    for (const Sheet& s : sheets_) {
        boundsheets += record(0x0085, le32(static_cast<std::uint32_t>(at)) + std::string(2, '\0') + name_bytes(s.name));
        const std::string dimension = biff5 ? record(0x0200, le16(0) + le16(s.rows) + le16(0) + le16(s.cols) + le16(0))
                                            : record(0x0200, le32(0) + le32(s.rows) + le16(0) + le16(s.cols) + le16(0));
        std::string body = bof(0x0010);
        body += dimension;
        body += s.cells;
        body += record(0x000A, "");
        bodies += body;
        at += body.size();
    }
    return globals + boundsheets + record(0x000A, "") + bodies;
}

void Workbook::write(const std::filesystem::path& path) const {
    write_compound(path, {{biff5_codepage_ ? "Book" : "Workbook", stream()}});
}

void write_compound(const std::filesystem::path& path,
                    const std::vector<std::pair<std::string, std::string>>& streams) {
    gsf_init();
    GError* err = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &err);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    for (const auto& [name, bytes] : streams) {
        GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
        EXPECT_TRUE(gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data())));
        gsf_output_close(child);
        g_object_unref(child);
    }
    // Closing the compound file closes its sink.
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(sink);
}

void write_sparse_compound(const std::filesystem::path& path, const std::string& name, std::uint64_t bytes) {
    constexpr std::uint32_t kSector = 4096, kPerSector = kSector / 4, kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF,
                            kFatSector = 0xFFFFFFFD, kDifatSector = 0xFFFFFFFC;
    const auto data_sectors = static_cast<std::uint32_t>((bytes + kSector - 1) / kSector);
    // Sector 0 the directory, then the FAT's sectors, the DIFAT's, and the stream.
    std::uint32_t fat = 1, difat = 0;
    while (std::uint64_t(fat) * kPerSector < 1u + fat + difat + data_sectors) {
        ++fat;
        difat = fat > 109 ? (fat - 109 + kPerSector - 2) / (kPerSector - 1) : 0;
    }
    const std::uint32_t first_difat = 1 + fat, first_data = 1 + fat + difat;
    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0') + le16(0x3E) +
                         le16(4) + le16(0xFFFE) + le16(12) + le16(6) + std::string(6, '\0') + le32(1) + le32(fat) +
                         le32(0) + le32(0) + le32(0x1000) + le32(kEnd) + le32(0) + le32(difat ? first_difat : kEnd) +
                         le32(difat);
    for (std::uint32_t i = 0; i < 109; ++i) header += le32(i < fat ? 1 + i : kFree);
    header.resize(kSector, '\0');
    auto entry = [](const std::u16string& entry_name, unsigned type, std::uint32_t child, std::uint32_t start,
                    std::uint64_t size) {
        std::string e;
        for (char16_t c : entry_name) e += le16(c);
        e.resize(64, '\0');
        e += le16(type ? static_cast<unsigned>((entry_name.size() + 1) * 2) : 0) + static_cast<char>(type) + '\x01' +
             le32(kFree) + le32(kFree) + le32(child) + std::string(16 + 4 + 16, '\0') + le32(start) +
             le32(static_cast<std::uint32_t>(size)) + le32(static_cast<std::uint32_t>(size >> 32));
        return e;
    };
    std::string directory = entry(u"Root Entry", 5, 1, kEnd, 0) +
                            entry(std::u16string(name.begin(), name.end()), 2, kFree, first_data, bytes);
    for (int i = 2; i < 32; ++i) directory += entry(u"", 0, kFree, 0, 0);
    std::string table;
    table.reserve(std::size_t(fat) * kSector);
    table += le32(kEnd);
    for (std::uint32_t i = 0; i < fat; ++i) table += le32(kFatSector);
    for (std::uint32_t i = 0; i < difat; ++i) table += le32(kDifatSector);
    for (std::uint32_t i = 0; i < data_sectors; ++i) table += le32(i + 1 < data_sectors ? first_data + i + 1 : kEnd);
    while (table.size() < std::size_t(fat) * kSector) table += le32(kFree);
    std::string difat_sectors;
    for (std::uint32_t d = 0; d < difat; ++d) {
        for (std::uint32_t i = 0; i < kPerSector - 1; ++i) {
            const std::uint32_t n = 109 + d * (kPerSector - 1) + i;
            difat_sectors += le32(n < fat ? 1 + n : kFree);
        }
        difat_sectors += le32(d + 1 < difat ? first_difat + d + 1 : kEnd);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << directory << table << difat_sectors;
    out.close();
    std::filesystem::resize_file(path,
                                 std::uint64_t(kSector) * (1 + first_data) + std::uint64_t(data_sectors) * kSector);
}

void write_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    gsf_init();
    GError* err = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &err);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* zip = gsf_outfile_zip_new(sink, &err);
    ASSERT_NE(zip, nullptr);
    bool first = true;
    for (const auto& [name, content] : entries) {
        GsfOutput* child =
            first ? gsf_outfile_new_child_full(zip, name.c_str(), FALSE, "compression-level", GSF_ZIP_STORED, nullptr)
                  : gsf_outfile_new_child(zip, name.c_str(), FALSE);
        first = false;
        gsf_output_write(child, content.size(), reinterpret_cast<const guint8*>(content.data()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(zip));
    g_object_unref(zip);
    gsf_output_close(sink);
    g_object_unref(sink);
}

} // namespace xlstest
