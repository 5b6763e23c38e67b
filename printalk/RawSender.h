#pragma once
// Sends the command file raw: its whole content as one spool job of one page, after which the file
// is empty.
#include <string>
#include <string_view>

namespace zelmark::dpl {
class RawJobs;
}

namespace printalk {

class RawSender {
public:
    // Reads command_folder + "command.zel", empties it and spools its bytes. 0, or 1 when the file
    // cannot be opened or an error was caught (shown). `printed` tells whether the printer took
    // every byte; `error` why not.
    static int send_command_file(const std::string& printer, const std::string& command_folder,
                                 const std::string& job_name, bool* printed = nullptr, std::string* error = nullptr);
    // The same through the jobs of one Printalk job to `jobs`' printer.
    static int send_command_file(zelmark::dpl::RawJobs& jobs, const std::string& command_folder,
                                 const std::string& job_name, bool* printed = nullptr, std::string* error = nullptr);
    // 1 when the spooler took every byte, else 0. Only a printer that takes DPL gets them (see
    // zelmark::dpl::send_raw, which also asks a full queue again). The job name is cut to 1023 bytes.
    static int print_raw(const std::string& printer, std::string_view bytes, const std::string& job_name,
                         std::string* error = nullptr);
};

} // namespace printalk
