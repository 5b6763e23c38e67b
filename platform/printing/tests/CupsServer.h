#pragma once
// A private CUPS server on 127.0.0.1 for the tests, with its own configuration and folders in a
// temporary folder, and a loopback listener that stands in for a socket printer.
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/TestSupport.h"

namespace printtest {

// Accepts connections on a free loopback port and keeps what each connection sent.
class SocketPrinter {
public:
    SocketPrinter();
    ~SocketPrinter();
    int port() const { return port_; }
    std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
    // Waits until `n` connections have ended; false on timeout.
    bool wait_jobs(std::size_t n, int seconds);
    std::vector<std::string> jobs();

private:
    void run();
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> jobs_;
    std::thread thread_;
};

class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    // Not empty when CUPS is not installed here: the tests that need it are skipped.
    const std::string& unavailable() const { return unavailable_; }
    // Not empty when the server failed to start although CUPS is installed.
    const std::string& error() const { return error_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Runs a CUPS admin command (lpadmin, cupsdisable...) against this server; true on success.
    bool admin(const std::string& command);
    // Adds a queue with the test PPD on `device_uri`, enabled and accepting jobs.
    bool add_queue(const std::string& name, const std::string& device_uri);
    const testsupport::TempDir& dir() const { return dir_; }

private:
    testsupport::TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string error_, unavailable_;
    std::string old_server_, old_root_;
};

// The PPD of the test queues: raw pass-through, A4, Letter, a 4 x 6 in label, custom sizes,
// 203 dpi, two resident fonts.
std::string test_ppd();

} // namespace printtest
