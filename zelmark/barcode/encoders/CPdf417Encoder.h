#pragma once
// The PDF417 encoder: text or byte compaction, the choice of security level, columns and rows, the
// Reed-Solomon error correction over GF(929), row indicators and the module matrix.
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelmark {

struct CPdf417Settings {
    int columns = 3;        // data columns per row when the columns are fixed (at least 1)
    int security_level = 1; // 0 to 8 when the level is fixed
    int row_minimum = 0;    // the least number of rows; 0 = none
    bool truncated = false; // no right row indicator, one-module stop
    bool automatic_columns = true;
    bool automatic_level = true;
};

struct CPdf417Symbol {
    std::vector<int> codewords; // the data codewords: length descriptor, mode latch, data, pads
    std::vector<int> sequence;  // rows x columns codewords: the data codewords, then error correction
    int rows = 0;
    int columns = 0;
    int security_level = 0;
    bool truncated = false;
    CModuleMatrix matrix; // one matrix row per symbol row, 1 = bar
};

class CPdf417Encoder {
public:
    // The capacity messages (keys of the program's translated texts).
    static constexpr const char* kOverCapacity = "数据超过最大容量!";
    static constexpr const char* kOverSetCapacity = "数据超过设置的最大容量!";
    static constexpr std::size_t kMaxTextLength = 3000; // bytes the symbol carries of the text
    static constexpr int kMaxCodewords = 928;
    static constexpr int kMaxRows = 90;
    static constexpr int kMaxColumns = 90;

    // Encodes a UTF-8 text (the bytes and ECI of SymbolBytes.h; the ECI's designator follows the
    // length descriptor). Empty on failure, with error_text() set.
    std::optional<CPdf417Symbol> encode(std::string_view text, const CPdf417Settings& settings);
    const std::string& error_text() const { return error_text_; }

    // The data codewords of the bytes: their count, the text (900) or byte (901/924) latch, the
    // compacted bytes. Byte compaction when a byte is a double-byte lead byte (0x81 to 0xFE), text
    // compaction otherwise, with a byte outside its table shifted into byte compaction (913) alone
    // and a run of them latched into it (901/924), text compaction latched (900) again after it.
    static std::vector<int> compact(std::string_view bytes);
    // The text compaction values 0 to 29 of the bytes in its table, before pairing (no final pad).
    static std::vector<int> text_values(std::string_view bytes);
    // The automatic security level for n data codewords.
    static int automatic_level(int n);
    // The 2^(level + 1) error-correction codewords of the data, highest degree first.
    static std::vector<int> error_correction(const std::vector<int>& data, int level);
    // Row indicators of row r (from 0).
    static int left_row_indicator(int r, int rows, int columns, int level);
    static int right_row_indicator(int r, int rows, int columns, int level);
    // The module matrix of a complete codeword sequence of rows x columns codewords.
    static CModuleMatrix build_matrix(const std::vector<int>& sequence, int rows, int columns, int level,
                                      bool truncated);

private:
    std::string error_text_;
};

} // namespace zelmark
