#include "tests/common/ServerFacts.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testservers {

namespace fs = std::filesystem;

bool write_facts(const fs::path& file, const Facts& facts) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".new";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        chmod(tmp.c_str(), 0600);
        for (const auto& [k, v] : facts) out << k << "=" << v << "\n";
        if (!out.flush()) return false;
    }
    fs::rename(tmp, file, ec);
    return !ec;
}

Facts read_facts(const fs::path& file) {
    Facts facts;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

bool process_alive(pid_t pid) {
    if (pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return kill(pid, 0) == 0;
    // "pid (comm) state ...": the command may hold spaces and parentheses.
    std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

namespace {

std::string command_line(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

bool stop_server(const Facts& facts, const fs::path& facts_file, int seconds) {
    auto it = facts.find("keeper");
    if (it == facts.end()) return true;
    pid_t keeper = static_cast<pid_t>(std::atol(it->second.c_str()));
    if (!process_alive(keeper)) return true;
    std::string command = command_line(keeper);
    if (command.find("start") == std::string::npos || command.find(facts_file.filename().string()) == std::string::npos)
        return true; // the keeper has ended and its pid belongs to another process now
    kill(keeper, SIGTERM);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (process_alive(keeper)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace testservers
