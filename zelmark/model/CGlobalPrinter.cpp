// The printer paper queries and print-dialog blocks of CGlobal.
#include "zelmark/model/CGlobal.h"

#include "platform/errors/Allocate.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zelmark {

namespace {

constexpr std::size_t kPaperNameMax = 63; // 64-byte name buffers

// Asks the backend afresh on each call, so two calls may return different lists and an index from
// one must be checked against the next.
std::vector<platform::PaperInfo> paper_list(const std::string& printer) {
    return platform::on_bad_alloc(0xE8000451u, [&] { return platform::printer_backend().papers(printer); });
}

} // namespace

void CGlobal::find_printer_paper(const std::string& printer, const std::string&, short paper_code,
                                 const platform::DevMode& devmode, std::string& paper_name, int& index) {
    paper_name.clear();
    index = -1;
    const std::vector<platform::PaperInfo> papers = paper_list(printer);
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (papers[i].code == paper_code) {
            index = int(i);
            break;
        }
    // The size match is tried only when no code matched, so a paper with the right code wins even
    // if its size differs. A DEVMODE shorter than its public part is not asked for a size.
    if (index < 0 && devmode.size() >= platform::DevMode::kPublicSize) {
        for (std::size_t i = 0; i < papers.size(); ++i)
            if (papers[i].width == devmode.paper_width() && papers[i].length == devmode.paper_length()) {
                index = int(i);
                break;
            }
    }
    if (index >= 0) paper_name = platform::text::cut_utf8(papers[std::size_t(index)].name, kPaperNameMax);
}

int CGlobal::get_printer_papers(const platform::DevMode& devmode, short paper_code, const std::string& printer,
                                const std::string& port, int& width_mm, int& height_mm, std::string& paper_name) {
    int index = -1;
    std::string name;
    find_printer_paper(printer, port, paper_code, devmode, name, index);
    // For the user-defined code the size comes from the DEVMODE and the result is 0 even when no
    // listed paper matched; the name is then empty. Tenths of a millimetre are cut, so 2794 gives
    // 279.
    if (paper_code == platform::DMPAPER_USER) {
        width_mm = devmode.paper_width() / 10;
        height_mm = devmode.paper_length() / 10;
    } else if (index >= 0) {
        const std::vector<platform::PaperInfo> papers = paper_list(printer);
        // The list was fetched a second time after find_printer_paper, so the index is checked
        // again before it is used.
        if (std::size_t(index) < papers.size()) {
            width_mm = papers[std::size_t(index)].width / 10;
            height_mm = papers[std::size_t(index)].length / 10;
        }
    }
    // Written in every case, so a paper that is not found clears the caller's name, unlike the
    // sizes.
    paper_name = name;
    return (index < 0 && paper_code != platform::DMPAPER_USER) ? 1 : 0;
}

void CGlobal::get_paper_code(const std::string& printer, const std::string&, int index, int& code) {
    const std::vector<platform::PaperInfo> papers = paper_list(printer);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    code = (index >= 0 && std::size_t(index) < papers.size()) ? papers[std::size_t(index)].code : -1;
}

void CGlobal::has_a4_paper(const std::string& printer, const std::string&, int& flag) {
    const std::vector<platform::PaperInfo> papers = paper_list(printer);
    flag =
        std::any_of(papers.begin(), papers.end(), [](const platform::PaperInfo& p) { return p.name == "A4"; }) ? 1 : 0;
}

int CGlobal::get_paper_extent(int which, const std::string& printer, const std::string&, short& width, short& height) {
    const auto extent = platform::printer_backend().paper_extent(printer, which == 1);
    // Returns before width and height are written, so the caller's values survive a printer that
    // reports nothing.
    if (!extent) return 1;
    width = short(extent->first);
    height = short(extent->second);
    return 0;
}

CGlobal::GlobalBlock CGlobal::make_devnames(const std::string& driver, const std::string& device,
                                            const std::string& port) {
    // The eight leading bytes are four 16-bit slots, filled in as the names are appended. For the
    // names "a", "bc" and "d" the offsets are 8, 10 and 13, and the block ends at 15 bytes.
    GlobalBlock block(8, 0);
    auto put16 = [&](std::size_t at, std::size_t v) {
        // Low byte first. A slot holds 16 bits, so the names must start below 65536.
        block[at] = std::uint8_t(v & 0xFF);
        block[at + 1] = std::uint8_t((v >> 8) & 0xFF);
    };
    auto append = [&](std::size_t slot, const std::string& s) {
        // The slot is written before the text goes in, because the current block size is then the
        // start of the name.
        put16(slot, block.size());
        block.insert(block.end(), s.begin(), s.end());
        block.push_back(0);
    };
    append(0, driver);
    append(2, device);
    append(4, port);
    put16(6, 0); // not the default printer
    return block;
}

int CGlobal::make_printer_devmode(const std::string& printer, GlobalBlock* devnames, platform::DevMode* devmode) {
    // All checks come before the first write to the out blocks, so a refusal leaves both of them
    // as they were.
    if (!devnames || !devmode) return 0;
    platform::PrinterBackend& backend = platform::printer_backend();
    const std::optional<platform::PrinterInfo> info = backend.printer_info(printer);
    if (!info) return 0;
    const platform::DevMode current = backend.devmode(printer);
    // Must come before driver_extra() is used for the length below.
    if (current.size() < platform::DevMode::kPublicSize) return 0;
    // 156 public bytes plus the driver's extra bytes, zero where the printer's block is shorter.
    std::vector<std::uint8_t> bytes(platform::DevMode::kPublicSize + current.driver_extra(), 0);
    // The shorter length limits the copy: missing bytes stay zero, and bytes beyond the declared
    // length are dropped.
    std::copy_n(current.data(), std::min(bytes.size(), current.size()), bytes.begin());
    *devmode = platform::DevMode(std::move(bytes));
    *devnames = make_devnames(info->driver, info->name, info->port);
    return 1;
}

bool CGlobal::get_printer_devmode(const std::string& printer, platform::DevMode& devmode, std::size_t& size) {
    // The caller's settings are replaced even when the printer has none; size is then 0.
    devmode = platform::printer_backend().devmode(printer);
    size = devmode.size();
    return !devmode.empty();
}

std::optional<CGlobal::GlobalBlock> CGlobal::copy_global_memory(const GlobalBlock* block) {
    if (!block) return std::nullopt;
    try {
        return GlobalBlock(*block);
    } catch (const std::bad_alloc&) {
        // Running out of memory gives the same answer as a null block, so a caller cannot tell the
        // two apart.
        return std::nullopt;
    }
}

} // namespace zelmark
