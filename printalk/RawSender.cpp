#include "printalk/RawSender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "printalk/CGlobal.h"
#include "zelmark/export/dpl/DplPrinter.h"

namespace printalk {

int RawSender::print_raw(const std::string& printer, std::string_view bytes, const std::string& job_name,
                         std::string* error) {
    // The one way to a printer: only a label printer that takes DPL gets the bytes.
    return zelmark::dpl::send_raw(printer, platform::text::cut_utf8(job_name, 1023), bytes, error) ? 1 : 0;
}

int RawSender::send_command_file(const std::string& printer, const std::string& command_folder,
                                 const std::string& job_name, bool* printed, std::string* error) {
    zelmark::dpl::RawJobs jobs(printer);
    return send_command_file(jobs, command_folder, job_name, printed, error);
}

int RawSender::send_command_file(zelmark::dpl::RawJobs& jobs, const std::string& command_folder,
                                 const std::string& job_name, bool* printed, std::string* error) {
    if (printed) *printed = false;
    const std::string path = command_folder + "command.zel";
    int result = 1;
    CGlobal::guard("00000403", [&] {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (error) *error = "the command file cannot be opened";
            return;
        }
        struct stat st {};
        std::string bytes;
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            bytes = platform::on_bad_alloc(0xE8000665u,
                                           [&] { return std::string(static_cast<std::size_t>(st.st_size), '\0'); });
            std::size_t done = 0;
            while (done < bytes.size()) {
                ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            bytes.resize(done);
        }
        // Every byte goes to the printer once: the file is emptied before it is sent.
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            if (error) *error = "the command file cannot be emptied";
            return;
        }
        ::close(fd);
        const int ok = jobs.send(platform::text::cut_utf8(job_name, 1023), bytes, error) ? 1 : 0;
        if (printed) *printed = ok == 1;
        result = 0;
    });
    return result;
}

} // namespace printalk
