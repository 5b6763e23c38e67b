#pragma once
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/ui/MessageSink.h"

namespace testsupport {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets an environment variable, or removes it (nullptr, std::nullopt), for the lifetime of the
// object; the old value comes back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ScopedEnv(const char* name, const char* value)
        : ScopedEnv(name, value ? std::optional<std::string>(value) : std::nullopt) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Points ZELMARK_HOME at a fresh temporary folder for the lifetime of the object.
class TempHome {
public:
    TempHome() : env_("ZELMARK_HOME", dir_.str()) {}
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
    ScopedEnv env_;
};

// A recording sink installed for the lifetime of the object.
class RecordingMessages : public platform::RecordingSink {
public:
    RecordingMessages() : guard_(this) {}

private:
    platform::ScopedMessageSink guard_;
};

// A named pipe (FIFO) made at `path` that nobody writes. A reader that opens it and waits is let go
// after a few seconds (its open and its reads then see the end), so the code under test fails
// instead of hanging; waited() tells whether it had to be.
class UnwrittenPipe {
public:
    explicit UnwrittenPipe(std::filesystem::path path);
    ~UnwrittenPipe();
    UnwrittenPipe(const UnwrittenPipe&) = delete;
    UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    bool waited() const { return waited_; }

private:
    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread watcher_;
};

std::string read_file(const std::filesystem::path& p);
// What a descriptor gives until its end (a child's pipe), which is then closed.
std::string read_to_end(int fd);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// A list in UTF-8, the line `header` and `records` records of three values (the first "1,Zoë,Zürich"),
// whose record `bad` holds a byte that is no UTF-8 (none for 0): from record 3,300 on that is 80 KB
// and more into the file, past what a text reader judges a file by when it opens it.
std::string list_going_bad(int records, int bad, const std::string& header = "id,name,town");

} // namespace testsupport
