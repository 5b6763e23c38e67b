#include "zelmark/barcode/encoders/CMaxiMessageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace zelmark {

namespace {

bool injects(std::string_view value) { return value.find_first_of("\"\r\n") != std::string_view::npos; }

void add_line(std::string& out, const char* key, const std::string& value) {
    out += ' ';
    out += key;
    out += "  \"";
    out += value;
    out += "\"\r\n";
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

CMaxiMessageFile::Status CMaxiMessageFile::check(const CMaxiMessage& m) {
    if (m.structured() && (m.postal_code.empty() || m.country_code.empty() || m.service_class.empty()))
        return Status::no_formation_title;
    if (injects(m.mode) || injects(m.postal_code) || injects(m.country_code) || injects(m.service_class) ||
        injects(m.secondary_message))
        return Status::bad_character;
    return Status::ok;
}

std::string CMaxiMessageFile::file_text(const CMaxiMessage& m) {
    std::string out;
    add_line(out, "MO", m.mode);
    if (m.structured()) {
        add_line(out, "PC", m.postal_code);
        add_line(out, "CC", m.country_code);
        add_line(out, "SC", m.service_class);
    }
    if (!m.secondary_message.empty()) add_line(out, "SM", m.secondary_message);
    return out;
}

CMaxiMessageFile::CMaxiMessageFile(const std::filesystem::path& folder, const CMaxiMessage& message)
    : path_(folder / kFileName) {
    status_ = check(message);
    if (status_ == Status::no_formation_title) {
        error_text_ = kNoFormationTitle;
        return;
    }
    if (status_ == Status::bad_character) {
        error_text_ = kBadCharacter;
        return;
    }
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        status_ = Status::cannot_write;
        error_text_ = kCannotWrite;
        return;
    }
    created_ = true;
    const bool written = write_all(fd, file_text(message));
    if (::close(fd) != 0 || !written) {
        status_ = Status::cannot_write;
        error_text_ = kCannotWrite;
    }
}

CMaxiMessageFile::~CMaxiMessageFile() {
    if (created_) ::unlink(path_.c_str());
}

} // namespace zelmark
