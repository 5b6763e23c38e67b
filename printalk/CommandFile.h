#pragma once
// The job's command file: DPL records are appended at its end in the order written. Records are
// gathered in memory and appended to the file in one write when the file is flushed (before it is
// sent, and when the job ends); a flush that cannot open the file drops what it held.
#include <string>
#include <string_view>

namespace printalk {

class CommandFile {
public:
    explicit CommandFile(std::string path) : path_(std::move(path)) {}
    ~CommandFile();
    CommandFile(const CommandFile&) = delete;
    CommandFile& operator=(const CommandFile&) = delete;

    const std::string& path() const { return path_; }
    // Creates the file or empties it (mode 0600); false when it cannot be.
    bool empty_file();
    void append(std::string_view bytes) { pending_.append(bytes); }
    // Appends what was gathered to the file; false when the file could not be written (the
    // gathered records are dropped either way).
    bool flush();
    // What was appended since the last flush.
    const std::string& pending() const { return pending_; }

private:
    std::string path_;
    std::string pending_;
};

} // namespace printalk
