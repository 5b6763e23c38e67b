// Printalk's command XML: the input is the file "command.xml". It is read into a job; a job of a
// few labels without databases is generated to a printer kept in memory, and its stream must be
// readable DPL framing (each raw job ends in a whole line).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/printing/FakePrinterBackend.h"
#include "printalk/CFormat.h"
#include "printalk/Printalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    setenv("ZELMARK_IPC_NAMESPACE", "fuzz", 1);
    const std::string xml = fuzz::write_temp("command.xml", std::string(reinterpret_cast<const char*>(data), size));
    const std::string folder = fuzz::temp_dir().string() + "/";
    const std::string command = folder + "command.zel";

    printalk::CFormat format;
    if (format.Read(xml) != 0 || !format.read_error.empty()) return 0;
    // Jobs that a fuzzer can make endless or huge are read only: many labels, large labels,
    // outside databases.
    const long long labels = static_cast<long long>(format.same_label_count) * format.sequence_count;
    if (labels > 20 || format.width > 300 || format.height > 300 || format.dpi > 600 ||
        (format.database && format.database->in_use))
        return 0;
    platform::FakePrinterBackend backend;
    backend.add("fuzz");
    platform::ScopedPrinterBackend use(&backend);
    printalk::PrintalkJob job;
    job.xml_path = xml.c_str();
    job.command_file = command.c_str();
    job.command_folder = folder.c_str();
    job.job_name = "fuzz";
    job.printer_name = "fuzz";
    format.Generate(job);
    for (const auto& j : backend.jobs)
        if (!j.bytes.empty() && j.bytes.back() != '\n') std::abort();
    fuzz::note("generated");
    return 0;
}
