#pragma once
// MaxiCode encoder on libzint. It encodes a message, or reads the message file of CMaxiMessageFile,
// and returns the centres of the dark hexagons and, last, of the bullseye. One object lives for one
// encoding; after a failed call GetErrorMessage() tells why.
//
// Points are in the encoder's units: the hexagon of row r (0 at the top) and column c has its
// top-left corner at (10 c + 5 (r odd), 9 r + 1), odd rows shifted right by half a module; the
// symbol's points lie around (145, 145) and the bullseye point is that of row 16, column 14.
#include "zelmark/barcode/encoders/CMaxiMessageFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelmark {

struct CMaxiPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CMaxiPoint&) const = default;
};

class CMaxiCodeEncoder {
public:
    static constexpr int kRows = 33;
    static constexpr int kColumns = 30;
    static constexpr int kColumnPitch = 10;
    static constexpr int kRowPitch = 9;

    enum class Failure { none, no_formation_title, bad_character, cannot_write, bad_file, encoder };

    CMaxiCodeEncoder() = default;
    virtual ~CMaxiCodeEncoder() = default;

    // Encodes the message of a message file.
    std::optional<std::vector<CMaxiPoint>> GetMaxiCodeResult(const std::filesystem::path& message_file);
    // Encodes a message in memory, refusing what its message file would refuse.
    std::optional<std::vector<CMaxiPoint>> encode_message(const CMaxiMessage& message);

    const std::string& GetErrorMessage() const { return error_text_; }
    Failure failure() const { return failure_; }

    // The fields of a message file's text; \GS and \EOT in a value stay as they are written.
    static std::optional<CMaxiMessage> parse_message_file(std::string_view text);
    static CMaxiPoint module_point(int row, int column);
    static CMaxiPoint bullseye_point() { return module_point(16, 14); }

private:
    std::optional<std::vector<CMaxiPoint>> encode(const CMaxiMessage& message);
    std::nullopt_t fail(Failure failure, std::string text);

    std::string error_text_;
    Failure failure_ = Failure::none;
};

} // namespace zelmark
