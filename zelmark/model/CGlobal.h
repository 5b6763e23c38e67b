#pragma once
// The program's common helper: the failure convention and its error box, unit conversions, the
// label layout arithmetic, the running number of a label cell, and the printer paper queries.
#include "platform/errors/ErrorCode.h"
#include "platform/errors/StatusCode.h"
#include "platform/printing/DevMode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelmark {

class CGlobal {
public:
    virtual ~CGlobal() = default;

    // Failure codes: 0xE in bits 31-28 (bit 29 = the program's own), category in bits 27-24.
    static constexpr std::uint32_t kStrayException = platform::kStrayException;

    // Status codes of the layout arithmetic.
    static constexpr std::uint32_t kLayoutOk = 0;
    static constexpr std::uint32_t kLabelHeightNegative = platform::kLabelHeightNegative;
    static constexpr std::uint32_t kLabelsTooHigh = platform::kLabelsTooHigh;
    static constexpr std::uint32_t kLabelsTooWide = platform::kLabelsTooWide;

    // The error box: one OK box, no icon, caption and text from describe_error.
    static void show_error(std::uint32_t code, const std::string& location);
    // The same with the reason of a failure of the system on a line of its own after the text.
    static void show_failure(std::uint32_t code, const std::string& location, const std::string& reason);
    // Splits a code for the box. flag: 0 for the program's own codes (bit 29 set), 1 for a system
    // error number. caption: translated "internal error" or empty. category: "000".."004" or the
    // system's message text. location: an empty one becomes "0X" and the low 16 bits in hex.
    static void describe_error(std::uint32_t code, int& flag, std::string& caption, std::string& category,
                               std::string& location);
    // The system's English message text for the code, empty when it has none; flag is set to 1.
    static std::string get_error_text(std::uint32_t code, int* flag = nullptr);
    static void log_message(const std::string&) {}
    static void log_error(const std::string&) {}

    // The catch at a handler: runs `body`; a thrown code is shown with an empty location, any other
    // exception as kStrayException with `location` as eight hex digits. Returns true when `body`
    // ran to its end. Use: `if (!CGlobal::guard(0x2DE, [&] { ... })) return FALSE;`
    template <class F> static bool guard(std::uint32_t location, F&& body) {
        return platform::guarded(&CGlobal::show_failure, location, std::forward<F>(body));
    }
    // As guard, for a body with a result: its result, or `failure` after the box.
    template <class R, class F> static R guard_or(std::uint32_t location, R failure, F&& body) {
        R result = failure;
        guard(location, [&] { result = body(); });
        return result;
    }

    // A number text of the printer records: each character's value (c - '0' for a digit, c - 55
    // for any other, so 'A' is 10) times its power of ten, summed in wrapping 32-bit arithmetic.
    // "0125" is 125, "1A" is 20, an empty text 0. Returns 0.
    static int str_to_number(std::string_view text, int* out);

    // Units: lengths in millimetres.
    static int mm_to_inch(double a, double b, double& a_inch, double& b_inch);
    static int mm_to_device(double a, double b, double& a_dots, double& b_dots, int dpi);
    // (height - y) and x in hundredths of an inch, truncated, each printed with "%.4d".
    static std::array<std::string, 2> format_inch_hundredths(double x, double y, double height);
    // The value printed with "%.1f" and read back.
    static int round_to_tenth(float value, float& rounded);
    // Exchanges width and height unless the orientation is 1 (portrait).
    static int orient_size(int orientation, double& width, double& height);

    // Label layout of a sheet. mode 0: label size from the gaps; mode 1 with flag 0: gaps from the
    // label size; anything else: check only. Returns kLayoutOk or one of the status codes; rows or
    // columns below 1 are refused with kLabelsTooHigh / kLabelsTooWide.
    struct LayoutIn {
        double zoom = 1;
        int mode = 0;
        int flag = 0;
        double paper_width = 0, paper_height = 0;
        double margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
        double gap_h = 0, gap_v = 0;
        double columns = 1, rows = 1;
    };
    struct LayoutOut {
        double label_width = 0, label_height = 0; // in (modes 1 and check) and out (mode 0)
        double zoomed_width = 0, zoomed_height = 0;
        double gap_h = 0, gap_v = 0; // written by mode 1 and the check
    };
    static std::uint32_t compute_label_layout(const LayoutIn& in, LayoutOut& out);

    // The running number of the cell (row, column) for a start corner 0-3 (top left, top right,
    // bottom left, bottom right) and direction 0 (along the rows) or 1 (down the columns); other
    // values count as corner 0, direction 0. Rows or columns below 1 give index 0 and the status.
    static std::uint32_t get_label_order_index(int row, int column, int rows, int columns, int corner, int direction,
                                               int& index);

    // Printer papers, through the print system's backend (platform::printer_backend()). The port
    // arguments are kept for the callers; the print system finds a printer by its name alone.
    //
    // Paper names are cut to 63 bytes. The papers and the DEVMODE's size in tenths of a millimetre.
    // find_printer_paper: the first paper with that code, else the first with the DEVMODE's paper
    // width and length; index -1 and an empty name when none.
    static void find_printer_paper(const std::string& printer, const std::string& port, short paper_code,
                                   const platform::DevMode& devmode, std::string& paper_name, int& index);
    // Size in whole millimetres (the DEVMODE's for paper code 256) and name of the paper; returns 0
    // when found, 1 when not (the out size is then left alone).
    static int get_printer_papers(const platform::DevMode& devmode, short paper_code, const std::string& printer,
                                  const std::string& port, int& width_mm, int& height_mm, std::string& paper_name);
    // The paper code at `index` of the printer's list, -1 outside it.
    static void get_paper_code(const std::string& printer, const std::string& port, int index, int& code);
    // 1 when one of the printer's papers is named exactly "A4", else 0.
    static void has_a4_paper(const std::string& printer, const std::string& port, int& flag);
    // which 0: smallest, 1: largest paper extent in tenths of a millimetre. Returns 0, or 1 when
    // the printer does not report it.
    static int get_paper_extent(int which, const std::string& printer, const std::string& port, short& width,
                                short& height);

    // Global memory blocks of the print dialogs.
    using GlobalBlock = std::vector<std::uint8_t>;
    // A DEVNAMES block: 16-bit offsets of the driver (8), device and port names, a default flag of
    // 0, then the three names each with its terminating zero.
    static GlobalBlock make_devnames(const std::string& driver, const std::string& device, const std::string& port);
    // The printer's DEVNAMES and DEVMODE blocks (156 bytes plus the driver's extra bytes). Returns
    // 1, or 0 with the blocks untouched when one is missing or the printer cannot be read.
    static int make_printer_devmode(const std::string& printer, GlobalBlock* devnames, platform::DevMode* devmode);
    // The printer's current document settings; false (and an empty block) when it has none.
    static bool get_printer_devmode(const std::string& printer, platform::DevMode& devmode, std::size_t& size);
    // A copy of the block; none for no block.
    static std::optional<GlobalBlock> copy_global_memory(const GlobalBlock* block);

    // The program's folder with a trailing "/".
    static std::string get_program_folder();
    // True when the file can be opened for reading.
    static bool file_exists(const std::string& path);
};

// At most n bytes of `src` (up to its first NUL), never ending inside a character.
std::string copy_bytes(std::string_view src, std::size_t n);
// Assigns a zero-terminated text (null = empty) and returns the string.
std::string& assign_text(std::string& target, const char* text);

} // namespace zelmark
