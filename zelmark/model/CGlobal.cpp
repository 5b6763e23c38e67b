/*
 * Gathers helpers that hold no state of their own: turning failure codes into an error box,
 * converting lengths, laying out labels on a sheet and numbering its cells. A failure passes from
 * show_error through show_failure to describe_error, which splits the code into the parts of the
 * box. The layout functions return a status and write their results through reference arguments.
 * Their doubles go through trunc_ll before they are compared, so fractions of a unit do not
 * decide.
 */
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

#include "platform/paths/Paths.h"
#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace zelmark {

namespace {

// Messages pass through the translation service by their untranslated text, in place in a
// 500-byte buffer (a longer translation is cut at a character boundary).
std::string translate(const std::string& text) {
    char buffer[500];
    // Leaves one byte of the buffer for the terminating zero, which the copy below includes.
    const std::string key = platform::text::cut_utf8(text, sizeof buffer - 1);
    std::memcpy(buffer, key.c_str(), key.size() + 1);
    zelfeed::CLanguage::TranslateTab(buffer);
    return std::string(buffer);
}

// Casting a double outside the 64-bit range is undefined, so such values are clamped first. NaN
// fails both comparisons and gives 0.
long long trunc_ll(double v) {
    if (!std::isfinite(v)) return v > 0 ? LLONG_MAX : (v < 0 ? LLONG_MIN : 0);
    if (v >= 9.2e18) return LLONG_MAX;
    if (v <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(v);
}

} // namespace

void CGlobal::describe_error(std::uint32_t code, int& flag, std::string& caption, std::string& category,
                             std::string& location) {
    caption.clear();
    category.clear();
    if (code & 0x20000000u) {
        flag = 0;
        caption = translate("internal error");
        // The mask also covers bits 16-23, so a category is recognised only when those bits are
        // zero. 0xE8000403 leaves 0x08000000, category "003", and an empty location becomes
        // "0X00000403".
        switch (code & 0x0FFF0000u) {
        case 0x08000000u: category = "003"; break;
        case 0x04000000u: category = "001"; break;
        case 0x02000000u: category = "002"; break;
        case 0x01000000u: category = "004"; break;
        default: category = "000"; break;
        }
        if (location.empty()) location = platform::text::to_upper(platform::text::format("0x%08x", code & 0xFFFFu));
    } else {
        // A system code leaves the location as it came, even when it is empty.
        flag = 1;
        category = get_error_text(code);
    }
}

void CGlobal::show_error(std::uint32_t code, const std::string& location) { show_failure(code, location, {}); }

void CGlobal::show_failure(std::uint32_t code, const std::string& location, const std::string& reason) {
    int flag = 0;
    // describe_error may fill in an empty location, so it works on a copy.
    std::string caption, category, where = location;
    describe_error(code, flag, caption, category, where);
    std::string text = translate("Error code") + " : " + where;
    if (!reason.empty()) text += "\n" + reason;
    platform::message_box(text, caption + " : " + category, platform::MB_OK);
}

std::string CGlobal::get_error_text(std::uint32_t code, int* flag) {
    if (flag) *flag = 1;
    return platform::system_message(code);
}

int CGlobal::str_to_number(std::string_view text, int* out) {
    // Unsigned arithmetic: a long text wraps as the 32-bit sum does instead of overflowing.
    std::uint32_t value = 0;
    for (char ch : text) {
        // Sign extension makes bytes above 0x7F negative, and they are added as wrapped values.
        // Only capital letters continue after 9: 'A' is 10 but 'a' is 42.
        const int c = static_cast<signed char>(ch);
        const int digit = c >= '0' && c <= '9' ? c - '0' : c - 55;
        value = value * 10u + static_cast<std::uint32_t>(digit);
    }
    *out = static_cast<int>(value);
    return 0;
}

int CGlobal::mm_to_inch(double a, double b, double& a_inch, double& b_inch) {
    a_inch = units::mm_to_inches(a);
    b_inch = units::mm_to_inches(b);
    return 0;
}

int CGlobal::mm_to_device(double a, double b, double& a_dots, double& b_dots, int dpi) {
    a_dots = units::mm_to_dots(a, dpi);
    b_dots = units::mm_to_dots(b, dpi);
    return 0;
}

std::array<std::string, 2> CGlobal::format_inch_hundredths(double x, double y, double height) {
    double from_bottom = 0, across = 0;
    // y runs down from the top edge, so height - y is the distance from the bottom, and it comes
    // first in the result.
    mm_to_inch(height - y, x, from_bottom, across);
    auto hundredths = [](double inch) {
        // Cuts instead of rounding: 1.239 inches gives "0123", and -0.5 gives "-0050". The clamp
        // keeps the later cast to int in range.
        long long v = trunc_ll(inch * 100);
        if (v > INT_MAX) v = INT_MAX;
        if (v < INT_MIN) v = INT_MIN;
        return platform::text::format("%.4d", int(v));
    };
    return {hundredths(from_bottom), hundredths(across)};
}

int CGlobal::round_to_tenth(float value, float& rounded) {
    rounded = float(platform::text::to_double(platform::text::format("%.1f", double(value))));
    return 0;
}

int CGlobal::orient_size(int orientation, double& width, double& height) {
    if (orientation != 1) std::swap(width, height);
    return 0;
}

std::uint32_t CGlobal::compute_label_layout(const LayoutIn& in, LayoutOut& out) {
    // A sheet without a column or row has no label size; refuse instead of dividing by zero.
    if (!(in.columns >= 1)) return kLabelsTooWide;
    // The negated comparison refuses a NaN count as well as one below 1.
    if (!(in.rows >= 1)) return kLabelsTooHigh;
    const double usable_w = in.paper_width - in.margin_left - in.margin_right;
    const double usable_h = in.paper_height - in.margin_top - in.margin_bottom;

    if (in.mode == 0) {
        // The gaps lie only between labels. A width of 100 with margins of 5 and 5, three columns
        // and gaps of 3 gives (90 - 2 * 3) / 3 = 28.
        out.label_width = (usable_w - (in.columns - 1) * in.gap_h) / in.columns;
        out.label_height = (usable_h - (in.rows - 1) * in.gap_v) / in.rows;
        out.zoomed_width = out.label_width * in.zoom;
        out.zoomed_height = out.label_height * in.zoom;
        // The test is made on whole units: a zoomed height of -0.4 cuts to 0 and passes, while
        // -1.2 is refused unless the width cuts to 0.
        if (trunc_ll(out.zoomed_height) < 0 && trunc_ll(out.zoomed_width) != 0) return kLabelHeightNegative;
        return kLayoutOk;
    }

    out.zoomed_width = out.label_width * in.zoom;
    out.zoomed_height = out.label_height * in.zoom;
    const double total_w =
        (in.columns - 1) * in.gap_h + in.columns * out.label_width + in.margin_left + in.margin_right;
    const double total_h = (in.rows - 1) * in.gap_v + in.rows * out.label_height + in.margin_top + in.margin_bottom;
    // Both sides are cut first, so a total of 210.7 still fits a paper of 210.2.
    const bool too_wide = trunc_ll(total_w) > trunc_ll(in.paper_width);
    const bool too_high = trunc_ll(total_h) > trunc_ll(in.paper_height);

    if (in.mode == 1 && in.flag == 0) {
        // Shares the free space among the gaps and applies the zoom: 90 usable with three labels
        // of 28 leaves 6, so each gap is 3 times the zoom. A single column has no gap, which also
        // avoids dividing by zero.
        out.gap_h = in.columns > 1 ? (usable_w - in.columns * out.label_width) * in.zoom / (in.columns - 1) : 0;
        out.gap_v = in.rows > 1 ? (usable_h - in.rows * out.label_height) * in.zoom / (in.rows - 1) : 0;
        if (trunc_ll(out.gap_h) < 0) return kLabelsTooWide;
        if (trunc_ll(out.gap_v) < 0) return kLabelsTooHigh;
        // With one column the gap is 0 whatever the label size, so this is the test that catches a
        // single label wider than the sheet.
        if (too_wide) return kLabelsTooWide;
        if (too_high) return kLabelsTooHigh;
        return kLayoutOk;
    }

    if (too_wide) return kLabelsTooWide;
    if (too_high) return kLabelsTooHigh;
    out.gap_h = in.gap_h;
    out.gap_v = in.gap_v;
    return kLayoutOk;
}

std::uint32_t CGlobal::get_label_order_index(int r, int c, int rows, int columns, int corner, int direction,
                                             int& index) {
    index = 0;
    if (columns < 1) return kLabelsTooWide;
    if (rows < 1) return kLabelsTooHigh;
    const long long R = rows, C = columns;
    // One value out of range resets both, not just the wrong one.
    if (corner < 0 || corner > 3 || direction < 0 || direction > 1) corner = direction = 0;
    const long long row = (corner >= 2) ? R - r - 1 : r; // counted from the start corner
    const long long col = (corner == 1 || corner == 3) ? C - c - 1 : c;
    // With 3 rows, 4 columns and corner 3, the cell in row 0, column 1 becomes row 2, column 2
    // counted from the bottom right. Direction 0 gives 2 * 4 + 2 = 10, direction 1 gives 2 * 3 + 2
    // = 8. The 64-bit operands keep the product from overflowing int.
    const long long n = direction == 0 ? row * C + col : col * R + row;
    index = int(n);
    return kLayoutOk;
}

std::string CGlobal::get_program_folder() {
    std::string folder = platform::paths::program_folder().string();
    // The empty test must come first, since back() needs a character. An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool CGlobal::file_exists(const std::string& path) {
    // A regular file that can be opened; a pipe is not waited on.
    std::string why;
    const int fd = platform::files::open_regular(path, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string copy_bytes(std::string_view src, std::size_t n) {
    // Cut at the NUL before the byte limit is applied, so bytes behind it do not count.
    const std::size_t nul = src.find('\0');
    if (nul != std::string_view::npos) src = src.substr(0, nul);
    return platform::text::cut_utf8(src, n);
}

std::string& assign_text(std::string& target, const char* text) {
    target = text ? text : "";
    return target;
}

} // namespace zelmark
