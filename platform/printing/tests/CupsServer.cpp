#include "platform/printing/tests/CupsServer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace printtest {

namespace {

int listen_loopback(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

int free_port()
{
    int port = 0;
    int fd = listen_loopback(port);
    if (fd >= 0)
        close(fd);
    return port;
}

bool can_connect(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

} // namespace

SocketPrinter::SocketPrinter()
{
    fd_ = listen_loopback(port_);
    thread_ = std::thread([this] { run(); });
}

SocketPrinter::~SocketPrinter()
{
    stop_ = true;
    thread_.join();
    if (fd_ >= 0)
        close(fd_);
}

void SocketPrinter::run()
{
    while (!stop_ && fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        std::string data;
        char buf[4096];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 100) == 0) {
                if (stop_)
                    break;
                continue;
            }
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            data.append(buf, static_cast<std::size_t>(n));
        }
        close(c);
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(data));
        cv_.notify_all();
    }
}

bool SocketPrinter::wait_jobs(std::size_t n, int seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(seconds), [&] { return jobs_.size() >= n; });
}

std::vector<std::string> SocketPrinter::jobs()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_;
}

std::string test_ppd()
{
    return R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZMLABEL.PPD"
*Manufacturer: "Zelmark"
*Product: "(Test Label Printer)"
*ModelName: "Zelmark Test Label"
*ShortNickName: "Zelmark Test Label"
*NickName: "Zelmark Test Label"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-raw 0 -"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 203dpi
*Resolution 203dpi/203 dpi: ""
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: ""
*PageSize Letter/US Letter: ""
*PageSize w288h432/4 x 6 in: ""
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*PageRegion Letter/US Letter: ""
*PageRegion w288h432/4 x 6 in: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea w288h432/4 x 6 in: "0 0 288 432"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension w288h432/4 x 6 in: "288 432"
*HWMargins: 0 0 0 0
*CustomPageSize True: ""
*MaxMediaWidth: "612"
*MaxMediaHeight: "1008"
*ParamCustomPageSize Width: 1 points 72 612
*ParamCustomPageSize Height: 2 points 72 1008
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Zadorev-Triumvirate: Standard "(001.000)" Standard ROM
)PPD";
}

CupsServer::CupsServer()
{
    if (access("/usr/sbin/cupsd", X_OK) != 0) {
        unavailable_ = "cupsd is not installed";
        return;
    }
    namespace fs = std::filesystem;
    const fs::path& root = dir_.path();
    chmod(root.c_str(), 0755);
    for (const char* sub : {"conf", "conf/ppd", "spool", "tmp", "cache", "state", "log"})
        fs::create_directories(root / sub);
    chmod((root / "tmp").c_str(), 01777);
    port_ = free_port();
    testsupport::write_file(root / "conf/cupsd.conf",
        "LogLevel warn\n"
        "Listen 127.0.0.1:" + std::to_string(port_) + "\n"
        "Browsing No\nWebInterface No\nDefaultAuthType None\nDefaultEncryption Never\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    std::string r = root.string();
    testsupport::write_file(root / "conf/cups-files.conf",
        "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\n"
        "CacheDir " + r + "/cache\nStateDir " + r + "/state\n"
        "AccessLog " + r + "/log/access_log\nErrorLog " + r + "/log/error_log\n"
        "PageLog " + r + "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
        "FileDevice Yes\nPrintcap " + r + "/printcap\n");
    testsupport::write_file(root / "conf/client.conf", "ServerName 127.0.0.1:" + std::to_string(port_) + "\n");
    testsupport::write_file(root / "test.ppd", test_ppd());

    pid_ = fork();
    if (pid_ == 0) {
        std::string c = r + "/conf/cupsd.conf", s = r + "/conf/cups-files.conf";
        execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) {
        error_ = "cannot start cupsd";
        return;
    }
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "cupsd exited at start: " + testsupport::read_file(root / "log/error_log");
            return;
        }
        up = can_connect(port_);
        if (!up)
            usleep(50000);
    }
    if (!up) {
        error_ = "cupsd does not listen";
        return;
    }
    if (const char* v = std::getenv("CUPS_SERVER"))
        old_server_ = v;
    if (const char* v = std::getenv("CUPS_SERVERROOT"))
        old_root_ = v;
    setenv("CUPS_SERVER", address().c_str(), 1);
    setenv("CUPS_SERVERROOT", (r + "/conf").c_str(), 1);
    cupsSetServer(address().c_str());
}

CupsServer::~CupsServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!error_.empty() || !unavailable_.empty())
        return;
    if (old_server_.empty())
        unsetenv("CUPS_SERVER");
    else
        setenv("CUPS_SERVER", old_server_.c_str(), 1);
    if (old_root_.empty())
        unsetenv("CUPS_SERVERROOT");
    else
        setenv("CUPS_SERVERROOT", old_root_.c_str(), 1);
    cupsSetServer(nullptr);
}

bool CupsServer::admin(const std::string& command)
{
    std::string cmd = "CUPS_SERVER=" + address() + " " + command + " >>'" + dir_.str() + "/log/admin.log' 2>&1";
    return std::system(cmd.c_str()) == 0;
}

bool CupsServer::add_queue(const std::string& name, const std::string& device_uri)
{
    return admin("/usr/sbin/lpadmin -p " + name + " -E -v '" + device_uri + "' -P '" + dir_.str() + "/test.ppd'");
}

} // namespace printtest
