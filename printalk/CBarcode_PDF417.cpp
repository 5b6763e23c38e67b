#include "printalk/CBarcode_PDF417.h"

#include <cmath>

#include "platform/text/Text.h"
#include "printalk/PrinterNumbers.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_PDF417, CBarcode)

namespace {

enum SubMode { kAlpha, kLower, kMixed, kPunct, kNone };

struct Entry {
    SubMode mode = kNone;
    int value = 0;
};

// The text compaction sub-mode and value of each byte (ISO/IEC 15438's sub-mode tables).
const Entry* text_table() {
    static Entry table[256];
    static bool made = false;
    if (!made) {
        for (int c = 'A'; c <= 'Z'; ++c) table[c] = {kAlpha, c - 'A'};
        for (int c = 'a'; c <= 'z'; ++c) table[c] = {kLower, c - 'a'};
        for (int c = '0'; c <= '9'; ++c) table[c] = {kMixed, c - '0'};
        const std::pair<char, int> mixed[] = {{'&', 10}, {'\r', 11}, {'\t', 12}, {',', 13}, {':', 14}, {'#', 15},
                                              {'-', 16}, {'.', 17},  {'$', 18},  {'/', 19}, {'+', 20}, {'%', 21},
                                              {'*', 22}, {'=', 23},  {'^', 24},  {' ', 26}};
        for (auto [c, v] : mixed) table[static_cast<unsigned char>(c)] = {kMixed, v};
        const std::pair<char, int> punct[] = {{';', 0},  {'<', 1},   {'>', 2},  {'@', 3},  {'[', 4},
                                              {'\\', 5}, {']', 6},   {'_', 7},  {'`', 8},  {'~', 9},
                                              {'!', 10}, {'\n', 15}, {'"', 20}, {'|', 21}, {'(', 23},
                                              {')', 24}, {'?', 25},  {'{', 26}, {'}', 27}, {'\'', 28}};
        for (auto [c, v] : punct) table[static_cast<unsigned char>(c)] = {kPunct, v};
        made = true;
    }
    return table;
}

int digits_at(const std::string& s, std::size_t pos) {
    return pos + 2 <= s.size() ? platform::text::to_int(s.substr(pos, 2)) : 0;
}

} // namespace

CBarcode_PDF417::~CBarcode_PDF417() = default;

int CBarcode_PDF417::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

std::vector<std::int32_t> CBarcode_PDF417::text_compaction(const std::string& data) {
    const Entry* table = text_table();
    std::vector<int> values;
    SubMode current = kAlpha, base = kAlpha;
    for (unsigned char b : data) {
        const Entry e = table[b];
        if (e.mode == kNone) continue;
        if (base == kLower && current == kAlpha) current = kLower;
        if (e.mode == current) {
            values.push_back(e.value);
        } else if (e.mode == kPunct) {
            values.push_back(29);
            values.push_back(e.value);
        } else if (e.mode == kMixed) {
            values.push_back(28);
            values.push_back(e.value);
            current = kMixed;
        } else if (e.mode == kLower) {
            values.push_back(27);
            values.push_back(e.value);
            current = base = kLower;
        } else {
            if (current == kLower) {
                values.push_back(27);
            } else if (current == kMixed) {
                values.push_back(28);
                base = kAlpha;
            }
            values.push_back(e.value);
            current = kAlpha;
        }
    }
    if (values.size() % 2 == 1) values.push_back(29);
    std::vector<std::int32_t> list;
    list.push_back(static_cast<std::int32_t>(values.size() / 2 + 2));
    list.push_back(900);
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) list.push_back(30 * values[i] + values[i + 1]);
    return list;
}

std::vector<std::int32_t> CBarcode_PDF417::byte_compaction(const std::string& data) {
    std::vector<std::int32_t> words;
    std::size_t i = 0;
    for (; i + 6 <= data.size(); i += 6) {
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < 6; ++k) v = v << 8 | static_cast<unsigned char>(data[i + k]);
        std::int32_t five[5];
        for (int k = 4; k >= 0; --k) {
            five[k] = static_cast<std::int32_t>(v % 900);
            v /= 900;
        }
        words.insert(words.end(), five, five + 5);
    }
    for (; i < data.size(); ++i) words.push_back(static_cast<unsigned char>(data[i]));
    std::vector<std::int32_t> list;
    list.push_back(static_cast<std::int32_t>(words.size() + 2));
    list.push_back(data.size() % 6 == 0 ? 924 : 901);
    list.insert(list.end(), words.begin(), words.end());
    return list;
}

bool CBarcode_PDF417::size_symbol(const std::string& data) {
    if (data.size() > 3000) {
        error_text = "Data is too large!";
        return false;
    }
    bool lead_byte = false;
    for (unsigned char b : data)
        if (b >= 0x81 && b <= 0xFE) lead_byte = true;
    codewords = lead_byte ? byte_compaction(data) : text_compaction(data);
    const int n = static_cast<int>(codewords.size());
    if (automatic_level) security_level = n <= 40 ? 2 : n <= 160 ? 3 : n <= 320 ? 4 : n <= 863 ? 5 : 7;
    const int ec = 1 << (security_level + 1);
    if (automatic_columns) columns = 1;
    auto rows_for = [&] { return std::max(3, (n + ec + columns - 1) / columns); };
    rows = rows_for();
    if (automatic_columns) {
        while (rows > 90) {
            ++columns;
            if (columns > 90) {
                error_text = zelfeed::translate(zelmark::CPdf417Encoder::kOverCapacity);
                return false;
            }
            rows = rows_for();
        }
    } else if (rows > 90) {
        error_text = zelfeed::translate(zelmark::CPdf417Encoder::kOverSetCapacity);
        return false;
    }
    if (requested_rows > rows) rows = requested_rows;
    capacity = columns * rows;
    if (capacity > 928) {
        error_text = zelfeed::translate(zelmark::CPdf417Encoder::kOverCapacity);
        return false;
    }
    const int pads = capacity - ec - n;
    for (int i = 0; i < pads; ++i) codewords.push_back(900);
    if (pads > 0) codewords[0] += pads;
    error_text.clear();
    return true;
}

int CBarcode_PDF417::filter_data(std::string data, std::string* out, const ObjectList& objects) {
    return filter_record_data(std::move(data), out, nullptr, objects);
}

int CBarcode_PDF417::filter_record_data(std::string data, std::string* out, Refusal* refused, const ObjectList&) {
    out->clear();
    if (option.empty() || dpi == 0) return 1;
    requested_rows = digits_at(option, 4);
    const int fixed_columns = digits_at(option, 6);
    automatic_columns = fixed_columns == 0 ? 1 : 0;
    if (!automatic_columns) columns = fixed_columns;
    const int level = option.size() > 1 ? platform::text::to_int(option.substr(1, 1)) : 0;
    automatic_level = level >= 9 ? 1 : 0;
    if (!automatic_level) security_level = level;
    if (!size_symbol(data)) {
        if (refused) *refused = {"PDF417", error_text};
        return 1;
    }
    row_correction =
        clamp_dots(static_cast<double>(rows - requested_rows) * platform::text::to_int(NarrowBarWidth) * 100.0 / dpi);
    // The option text carries the column count twice; the record takes its first eight characters.
    std::string head(zelmark::dpl::pdf417_options(option));
    if (head.size() >= 6) head.replace(4, 2, platform::text::format("%.2d", rows % 100));
    if (head.size() >= 2) head.replace(1, 1, platform::text::format("%.1d", security_level % 10));
    *out = head + data;
    return 0;
}

} // namespace printalk
