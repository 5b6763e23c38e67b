#include "tests/common/ZintDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    return text;
}

// A line of hex digits (blanks between them) as modules; false at any other character.
bool hex_modules(const std::string& line, std::string* bits) {
    for (char c : line) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c == ' ' || c == '\r') continue;
        else return false;
        for (int b = 3; b >= 0; --b) *bits += (v >> b) & 1 ? '1' : '0';
    }
    return true;
}

} // namespace

std::vector<std::string> zint_dump(int symbology, const std::string& data, const std::vector<std::string>& options) {
    std::vector<std::string> args{"zint", "-b", std::to_string(symbology)};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--dump", "-d", data});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {"zint: no pipe"};
    // zint's messages go to a file: a pipe read after the output could fill up and stall it.
    const std::unique_ptr<FILE, int (*)(FILE*)> messages(std::tmpfile(), std::fclose);
    if (!messages) {
        close(out[0]);
        close(out[1]);
        return {"zint: no temporary file"};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(messages.get()), STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "zint", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {std::string("zint: cannot be started: ") + std::strerror(spawned)};
    }
    const std::string text = read_all(out[0]);
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fflush(messages.get());
        lseek(fileno(messages.get()), 0, SEEK_SET);
        std::string message = read_all(fileno(messages.get()));
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        return {"zint: " + (message.empty() ? "exit status " + std::to_string(status) : message)};
    }
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        std::string bits;
        if (!hex_modules(line, &bits)) return {"zint: " + line};
        rows.push_back(bits);
        start = end + 1;
    }
    if (rows.empty()) return {"zint: no output"};
    return rows;
}

std::string without_trailing_light(std::string row) {
    while (!row.empty() && row.back() == '0') row.pop_back();
    return row;
}

} // namespace testsupport
