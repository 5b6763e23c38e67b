#pragma once
// The record of one Printalk job (Printalk.h) and its results.
#include <cstdint>

class QObject;

namespace printalk {

// The caller owns the record; it is only read during the call. Texts are UTF-8.
struct PrintalkJob {
    const char* xml_path = nullptr;       // the label's "command.xml"
    const char* command_file = nullptr;   // the command file the job empties and appends to
    QObject* notify_window = nullptr;     // receives 0x8D2 before each label, or none
    const char* command_folder = nullptr; // folder of the command file, ending in "/"; the sender
                                          // reads command_folder + "command.zel"
    const char* job_name = nullptr;       // document name of the spool jobs (at most 1023 bytes)
    const char* printer_name = nullptr;   // printer the spool jobs go to
    std::int32_t wait_mode = 0;           // 0 no handshake, 1 handshake with time-out, else without
    std::int32_t timeout_seconds = 0;     // time-out of each wait when wait_mode is 1
};

// The progress message.
inline constexpr unsigned kProgressMessage = 0x400 + 1234;

// Results of printalk.
enum : std::int32_t {
    kJobDone = 0,
    kJobNoMemory = -1,
    kJobBadCommandXml = 1,  // missing or not a command XML: nothing was printed
    kJobBadHeader = 2,      // label width, height or dpi not positive: nothing was printed
    kJobDatabaseFailed = 3, // joins incomplete or the local cache could not be filled
    kJobSpoolingFailed = 4, // the printer did not take a label; the job stopped there
    kJobSymbolsRefused = 5, // every label printed, but a barcode's data was refused by its symbology on
                            // some: no record of it was sent (a drawn one is the invalid mark)
};

} // namespace printalk
