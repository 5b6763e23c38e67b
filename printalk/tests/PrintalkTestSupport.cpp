/*
 * Runs a whole Printalk job against a fake printer: the command XML is saved in a temporary
 * folder, printalk is called on it, and the bytes the backend kept come back raw or parsed as DPL.
 * The constructor sets the event namespace and registers the printer before a job can run. Several
 * runs of one JobRun add up in its results, as nothing here clears the backend's jobs.
 */
#include "printalk/tests/PrintalkTestSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/ipc/WindowMessage.h"
#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"

namespace pttest {

namespace {
std::string events_namespace() { return "printalktest" + std::to_string(getpid()); }

// The namespace's lock segment is removed when the test program ends.
struct RemoveEventsAtExit {
    // Runs at normal program end, as the object is static; a crash skips it and leaves the segment
    // behind.
    ~RemoveEventsAtExit() {
        shm_unlink(("/zelmark-" + std::to_string(getuid()) + "-" + events_namespace() + "-events").c_str());
    }
} remove_events_at_exit;
} // namespace

bool ProgressWindow::event(QEvent* e) {
    if (auto* m = dynamic_cast<platform::ipc::WindowMessageEvent*>(e)) {
        if (m->message() == printalk::kProgressMessage && m->lparam == 0) labels.push_back(static_cast<int>(m->wparam));
        return true;
    }
    return QObject::event(e);
}

void use_private_events() { setenv("ZELMARK_IPC_NAMESPACE", events_namespace().c_str(), 1); }

// use_ is declared after backend, so it is built once the backend exists and is destroyed before
// it.
JobRun::JobRun() : use_(&backend) {
    use_private_events();
    backend.add(printer).language = "DPL";
}

int JobRun::run(const CommandXml& xml, int wait_mode, int timeout_seconds, QObject* notify) {
    xml.save(xml_path());
    return run_file(xml_path(), wait_mode, timeout_seconds, notify);
}

int JobRun::run_file(const std::string& path, int wait_mode, int timeout_seconds, QObject* notify) {
    const std::string folder = dir.str() + "/";
    // The job takes bare pointers, so these strings must live until printalk returns.
    const std::string file = command_file();
    printalk::PrintalkJob job;
    job.xml_path = path.c_str();
    job.command_file = file.c_str();
    job.notify_window = notify;
    job.command_folder = folder.c_str();
    job.job_name = "Label job";
    job.printer_name = printer.c_str();
    job.wait_mode = wait_mode;
    job.timeout_seconds = timeout_seconds;
    return printalk::printalk(&job);
}

void JobRun::use_queue(const std::string& queue) {
    printer = queue;
    platform::profile::WritePrivateProfileString("Printer:" + queue, "Language", "DPL",
                                                 platform::paths::program_ini().string());
}

std::vector<std::string> JobRun::jobs() const {
    std::vector<std::string> out;
    for (const auto& j : backend.jobs) out.push_back(j.bytes);
    return out;
}

std::string JobRun::stream() const {
    std::string s;
    for (const auto& j : backend.jobs) s += j.bytes;
    return s;
}

dpltest::Stream JobRun::read(dpltest::LabelSize size) const {
    dpltest::Stream st;
    for (const auto& j : backend.jobs) dpltest::read_more(st, j.bytes, size);
    return st;
}

dpltest::LabelSize label_size(int width_mm, int height_mm) {
    // Cut, not rounded: 101 mm is 397.6 and gives 397, 50 mm is 196.9 and gives 196.
    return {static_cast<int>(width_mm / 25.4 * 100), static_cast<int>(height_mm / 25.4 * 100)};
}

} // namespace pttest
