#pragma once
// The message file handed to the MaxiCode encoder: one line a field, " XX  \"value\"" and CR LF.
// The file is created exclusively (mode 0600) in a private folder and removed with the object.
#include <filesystem>
#include <string>

namespace zelmark {

struct CMaxiMessage {
    std::string mode = "2";        // the mode as a decimal digit
    std::string postal_code;       // PC, modes 2 and 3
    std::string country_code;      // CC, modes 2 and 3
    std::string service_class;     // SC, modes 2 and 3
    std::string secondary_message; // SM, written when not empty

    bool structured() const { return mode == "2" || mode == "3"; }
};

class CMaxiMessageFile {
public:
    static constexpr const char* kFileName = "maxi_data.txt";
    // Error texts (the first is translated by the caller before it is shown).
    static constexpr const char* kNoFormationTitle = "No formation title";
    static constexpr const char* kBadCharacter = "A MaxiCode field holds a double quote or a line break";
    static constexpr const char* kCannotWrite = "The MaxiCode message file cannot be written";

    enum class Status { ok, no_formation_title, bad_character, cannot_write };

    // Writes the message into a new file kFileName in `folder`. Nothing is written when the message
    // is refused: a structured mode with an empty postal code, country code or service class, or a
    // value holding a double quote, CR or LF.
    CMaxiMessageFile(const std::filesystem::path& folder, const CMaxiMessage& message);
    ~CMaxiMessageFile();
    CMaxiMessageFile(const CMaxiMessageFile&) = delete;
    CMaxiMessageFile& operator=(const CMaxiMessageFile&) = delete;

    Status status() const { return status_; }
    const std::string& error_text() const { return error_text_; }
    const std::filesystem::path& path() const { return path_; }

    // The file's text for a message that is not refused.
    static std::string file_text(const CMaxiMessage& message);
    // Why a message is refused, or ok.
    static Status check(const CMaxiMessage& message);

private:
    std::filesystem::path path_;
    bool created_ = false;
    Status status_ = Status::ok;
    std::string error_text_;
};

} // namespace zelmark
