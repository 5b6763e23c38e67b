#pragma once
// The one way DPL commands reach a printer, for the export's own sender and Printalk's alike: only
// a label printer whose profile in the program's ini says it takes DPL ("Language=DPL") gets them.
// Any other printer would print the commands as text, page after page.
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class RawJobSender;
}

namespace zelmark::dpl {

// True when the printer's label-printer profile names DPL as its command language.
bool takes_dpl(const std::string& printer);
// Why a printer gets no DPL commands, for a message; empty when it takes them.
std::string refusal(const std::string& printer);

// Raw jobs of DPL commands to one printer, one after another (a label each): the printer's profile
// is read once and the backend's sender keeps its connection between the jobs.
class RawJobs {
public:
    explicit RawJobs(std::string printer);
    ~RawJobs();
    RawJobs(const RawJobs&) = delete;
    RawJobs& operator=(const RawJobs&) = delete;
    // Sends `bytes` as one raw job named `document_name`, only to a printer that takes DPL. A queue
    // that holds as many jobs as it may is asked again, for at most ten minutes. True when the
    // spooler took every byte; otherwise `error` says why.
    bool send(const std::string& document_name, std::string_view bytes, std::string* error = nullptr);

private:
    std::string printer_;
    bool takes_dpl_;
    std::unique_ptr<platform::RawJobSender> sender_;
};

// One job of RawJobs::send.
bool send_raw(const std::string& printer, const std::string& document_name, std::string_view bytes,
              std::string* error = nullptr);

} // namespace zelmark::dpl
