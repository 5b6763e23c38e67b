#pragma once
// The printer chosen for a label format: its name and port, the driver's DEVMODE for it, the
// copies and serialized labels of a print job and the print mode; stored in the label file inside
// the paper format. It also answers the program's printer questions: resolution, fonts, port,
// description and the default printer. All printer access goes through the print system's backend.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/PrinterBackend.h"

namespace zelmark {

class CPrinter_setting : public platform::CObject {
    DECLARE_SERIAL(CPrinter_setting)
public:
    // Status codes.
    static constexpr int kNoDefaultPrinter = 0x3000D;
    static constexpr int kNoMemory = 0x30003;
    static constexpr int kPrinterNotOpened = 0x30009;
    // The largest DEVMODE a label file may hold.
    static constexpr int kMaxDevModeSize = 10000;
    // Font kinds of EnumPrinterFonts.
    enum FontKind { kTrueType = 0, kRaster = 1, kDevice = 2 };

    explicit CPrinter_setting(int unused = 0);
    ~CPrinter_setting() override;
    CPrinter_setting(const CPrinter_setting&) = delete;

    // Copies name, port, size and the public part of the DEVMODE (CopyPrinterDevMode).
    CPrinter_setting& operator=(const CPrinter_setting& other);
    CPrinter_setting& CopyPrinterDevMode(const CPrinter_setting& other) { return *this = other; }
    void Serialize(platform::CArchive& ar) override;

    // The default printer for a new record; 0, or 1 when there is none or it cannot be read.
    int InitDefaultPrinter();
    // Copies and printer back to the default printer; 0 or kNoDefaultPrinter.
    int SelectDefaultPrinter();
    // The printer's current DEVMODE replaces the active one; 0 or kNoMemory.
    int LoadDriverDevMode();
    void FreeDevMode();
    // The printer's vertical resolution in dots per inch (cached; 0 without a printer).
    int GetPrinterResolution(int* out);
    // Face names of the printer's TrueType (0), raster (1) or device (2) fonts.
    void EnumPrinterFonts(int kind, std::vector<std::string>& out);
    // The sizes a face offers on the printer (the screen without a printer), as texts.
    void EnumPrinterFontSizes(const std::string& face, std::vector<std::string>& out);
    // 0 with the port, 1 for an empty name, kPrinterNotOpened for an unknown printer.
    int GetPrinterPort(const std::string& printer, std::string& port);
    // The printer's description; 0, or 1 (and none) when the printer is not known.
    int QueryPrinterInfo(const std::string& printer, std::optional<platform::PrinterInfo>* out);
    void FreePrinterInfo(std::optional<platform::PrinterInfo>* info) { info->reset(); }
    // Has the driver validate a DEVMODE with that paper code; stores nothing.
    void SetPrinterPaperCode(const std::string& printer, short paper_code);
    // Moves the record to the named printer while a label file is read; gives its current paper
    // size in whole millimetres and its paper name (left alone when the printer is not known).
    void LoadPrinterByName(const std::string& printer, double* paper_width, double* paper_height, int unused,
                           std::string* paper_name);
    // Makes the DEVMODE read from the label file the active one.
    void ApplyLoadedDevMode();

    // A font size in points as the size lists show it: above n + 0.6 gives n + 1, above n + 0.3
    // gives n.5, else n.
    static std::string format_font_size(double points);

    // Program-wide values of the last printer (or screen) queried.
    static int resolution_x;
    static int resolution_y;
    static std::vector<platform::LOGFONT> truetype_fonts, raster_fonts, device_fonts;
    static std::vector<double> font_sizes;

    std::uint32_t version = 1;
    platform::DevMode devmode;        // the active DEVMODE
    platform::DevMode loaded_devmode; // read from a label file, until applied or dropped
    int devmode_size = 0;
    std::string printer_name;
    std::string port;
    int resolution = 0; // cached; 0 not yet queried
    int identical_copies = 1;
    int serialized_count = 1;
    int print_mode = 0; // 0 Auto print, 1 Wait time, 2 Wait key
    int wait_seconds = 0;

private:
    std::string loaded_name_;
};

} // namespace zelmark
