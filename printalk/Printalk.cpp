#include "printalk/Printalk.h"

#include <new>

#include "platform/ui/MessageSink.h"
#include "printalk/CFormat.h"

namespace printalk {

namespace {

// The library's application object: made when the library loads, with no behaviour of its own.
class CPrintalkApp {
public:
    CPrintalkApp() = default;
};
[[maybe_unused]] const CPrintalkApp theApp;

} // namespace

std::int32_t printalk(void* job_record) {
    if (!job_record) return kJobNoMemory;
    const PrintalkJob& job = *static_cast<const PrintalkJob*>(job_record);
    const std::string xml_path = job.xml_path ? job.xml_path : "";
    std::unique_ptr<CFormat> format(new (std::nothrow) CFormat);
    if (!format) return kJobNoMemory;
    format->Read(xml_path);
    if (!format->read_error.empty()) {
        // A missing or foreign file prints nothing.
        platform::message_box("The command XML \"" + xml_path + "\" cannot be read: " + format->read_error + ".",
                              "Error", platform::MB_ICONERROR);
        return kJobBadCommandXml;
    }
    const int result = format->Generate(job);
    format->Clear();
    return result;
}

} // namespace printalk
