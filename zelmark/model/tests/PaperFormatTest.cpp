// The paper format with its label setting, printer setting and label picture records.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/CBitmap.h"
#include "platform/printing/DesktopPrinterBackend.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/tests/ModelTestSupport.h"

using namespace zelmark;

namespace {

// Stores the object into a fresh archive and returns the raw bytes. Serialize runs in both
// directions, so the object is taken by non-const reference even though it is only written here.
template <class T> std::string record_of(T& o) {
    platform::CArchive ar(platform::CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
}

// Counterpart of record_of: loads the bytes into an object that already exists, so its state
// before the read matters to the tests that pass a damaged record.
template <class T> void read_record(T& o, const std::string& bytes) {
    platform::CArchive ar(bytes, "x");
    o.Serialize(ar);
}

// Copies eight bytes out with memcpy because a field in a packed record need not be aligned for a
// double. The caller must keep at + 8 within the string.
double f64_at(const std::string& b, std::size_t at) {
    double v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// Overwrites four bytes in place, low byte first, without changing the length; 10001 (0x2711)
// becomes 11 27 00 00. The offset must leave four bytes inside the record.
void patch_u32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The printer "Office" with a DEVMODE that has 20 bytes of driver data.
platform::DevMode office_devmode() {
    platform::DevMode dm = platform::DevMode::make_default("Office", 9, 2100, 2970, 300);
    // The filler is non-zero so that driver bytes which were carried over can be told from bytes
    // that were merely zeroed. The buffer length and dmDriverExtra are changed together because
    // the two have to agree: 156 public bytes + 20 = 176.
    dm.bytes().resize(platform::DevMode::kPublicSize + 20, 0x5A);
    dm.set16(platform::DevMode::dmDriverExtra, 20);
    return dm;
}

} // namespace

TEST(LabelSetting, DefaultsRecordAndCopies) {
    CLabelInitSetting s;
    const std::string bytes = record_of(s);
    // Three two-byte fields and the 17 characters of the class name put the version word at offset
    // 23, the height at 27 and the width at 51.
    const std::size_t head = 2 + 2 + 2 + 17; // the class record
    EXPECT_EQ(bytes.substr(head, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(f64_at(bytes, head + 4), 152.4); // height before width
    EXPECT_EQ(f64_at(bytes, head + 28), 101.5);
    int w = 0, h = 0;
    s.get_width(&w);
    s.get_height(&h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1015, 1524));
    // Sizes are handed out in tenths of a millimetre and cut off, not rounded: 50.09 mm is 500.9
    // tenths and comes back as 500.
    s.label_width = 50.09;
    s.get_width(&w);
    EXPECT_EQ(w, 500);

    CLabelInitSetting read;
    std::string patched = bytes;
    // A version word with its upper bits set still has to load as version 1 does, while a plain 2
    // is refused with an exception.
    patch_u32(patched, head, 0xF0000001u);
    read_record(read, patched);
    EXPECT_EQ(read.label_height, 152.4);
    patch_u32(patched, head, 2);
    EXPECT_THROW(read_record(read, patched), platform::CArchiveException);

    CLabelInitSetting with_products;
    with_products.set_product_strings("a", "b", "c", "d");
    with_products.version = 9;
    CLabelInitSetting plain;
    plain.label_width = 20;
    // Assignment takes over the label size but leaves the target's own product texts and version
    // alone, hence "d" and 9 afterwards. reset likewise restores the default width and keeps the
    // texts.
    with_products = plain;
    EXPECT_EQ(with_products.label_width, 20);
    EXPECT_EQ(with_products.product_text[3], "d");
    EXPECT_EQ(with_products.version, 9u);
    with_products.reset();
    EXPECT_EQ(with_products.label_width, 101.5);
    EXPECT_EQ(with_products.product_text[0], "a");
}

TEST(PrinterSetting, DefaultPrinterFromTheBackend) {
    // The environment has to exist before the setting, because the constructor already asks the
    // current backend for its default printer.
    modeltest::DocumentEnvironment env;
    CPrinter_setting p;
    EXPECT_EQ(p.printer_name, "Office");
    EXPECT_EQ(p.port, "socket://127.0.0.1:9100");
    EXPECT_EQ(p.devmode.size(), static_cast<std::size_t>(p.devmode_size));
    // Choosing the default printer again succeeds with 0 and keeps the name, but leaves the port
    // empty, unlike construction, which fills it.
    EXPECT_EQ(p.SelectDefaultPrinter(), 0);
    EXPECT_EQ(p.printer_name, "Office");
    EXPECT_TRUE(p.port.empty());
    int dpi = 0;
    p.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 300);
    env.printers.printers_by_name["Office"].dpi_y = 600;
    p.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 300); // cached
    // A resolution of zero marks the cache as unset, so the next call asks the printer again and
    // sees the 600 set above.
    p.resolution = 0;
    p.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 600);

    std::string port;
    // An empty name gives 1, whereas a name the backend cannot open gives its own code and also
    // puts a message before the user.
    EXPECT_EQ(p.GetPrinterPort("", port), 1);
    EXPECT_EQ(p.GetPrinterPort("Gone", port), CPrinter_setting::kPrinterNotOpened);
    EXPECT_EQ(env.messages.messages.back().text, "Fail to start printer!");
}

TEST(PrinterSetting, NoDefaultPrinter) {
    modeltest::DocumentEnvironment env(false);
    CPrinter_setting p;
    EXPECT_TRUE(p.printer_name.empty());
    EXPECT_TRUE(p.devmode.empty());
    EXPECT_EQ(p.devmode_size, 0);
    // Starting from -1 shows that the call writes zero to its result when there is no printer,
    // instead of leaving the variable as it was.
    int dpi = -1;
    p.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 0);
    EXPECT_EQ(p.SelectDefaultPrinter(), CPrinter_setting::kNoDefaultPrinter);
}

TEST(PrinterSetting, WithoutPrintersOfItsOwnTheDesktopPrintsToPdf) {
    modeltest::DocumentEnvironment env(false);
    // The desktop backend is given the environment's printers, which have no default here, and
    // falls back to PDF output. The guard is declared after the backend and so is destroyed before
    // it, which keeps the installed backend alive for as long as it is in use.
    platform::DesktopPrinterBackend desktop(&env.printers);
    platform::ScopedPrinterBackend guard(&desktop);
    CPrinter_setting p;
    EXPECT_EQ(p.printer_name, "PDF file");
    EXPECT_EQ(p.port, "FILE:");
    EXPECT_EQ(p.devmode.paper_size(), platform::DMPAPER_A4);
    int dpi = 0;
    p.GetPrinterResolution(&dpi);
    EXPECT_EQ(dpi, 300);
    int a4 = 0;
    CGlobal::has_a4_paper(p.printer_name, p.port, a4);
    EXPECT_EQ(a4, 1);
    EXPECT_EQ(p.SelectDefaultPrinter(), 0);
    // The fallback is silent: neither construction nor choosing the default printer reports an
    // error.
    EXPECT_TRUE(env.messages.messages.empty());
}

TEST(PrinterSetting, CopyTakesThePublicPartOfTheDevMode) {
    modeltest::DocumentEnvironment env;
    env.printers.printers_by_name["Office"].devmode = office_devmode();
    CPrinter_setting source;
    ASSERT_EQ(source.devmode.size(), 176u);
    // Without a default printer the target starts with an empty DEVMODE, so the assignment has to
    // give it a buffer of the right size and cannot rely on one already there.
    env.printers.default_name.clear();
    CPrinter_setting target;
    ASSERT_TRUE(target.devmode.empty());
    target = source;
    ASSERT_EQ(target.devmode.size(), 176u);
    // The first 156 bytes match the source. The 20 driver bytes are present but zero, although the
    // source holds 0x5A there, so the length still fits the copied dmDriverExtra.
    EXPECT_TRUE(std::equal(target.devmode.data(), target.devmode.data() + 156, source.devmode.data()));
    EXPECT_EQ(std::count(target.devmode.data() + 156, target.devmode.data() + 176, 0), 20);
    EXPECT_EQ(target.printer_name, "Office");
}

TEST(PrinterSetting, RecordKeepsTheDevModeOpaqueAndRefusesBadSizes) {
    modeltest::DocumentEnvironment env;
    env.printers.printers_by_name["Office"].devmode = office_devmode();
    CPrinter_setting p;
    p.identical_copies = 3;
    const std::string bytes = record_of(p);
    CPrinter_setting read;
    read_record(read, bytes);
    EXPECT_EQ(read.identical_copies, 3);
    // Reading and applying are two steps: the DEVMODE is compared only after the loaded bytes have
    // been applied. Writing the object again must then give the same record byte for byte.
    read.ApplyLoadedDevMode();
    EXPECT_EQ(read.devmode, p.devmode);
    EXPECT_EQ(record_of(read), bytes);

    // DEVMODE size: after class record, version, two resolutions, name, port and the counts.
    const std::size_t size_at = 22 + 4 + 8 + 7 + 24 + 8;
    // The offset adds up to 73. It counts "Office" as 7 and the port text as 24 bytes, each with
    // one length byte, so another printer name or port in the environment moves it.
    std::string bad = bytes;
    patch_u32(bad, size_at, 10001);
    // A name found neither in the record nor in the environment, so that the check after the
    // failed read can tell whether the object was reset.
    read.printer_name = "Elsewhere";
    try {
        read_record(read, bad);
        // Reports a read that did not throw, yet lets the test go on to the checks below.
        ADD_FAILURE();
    } catch (const platform::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::CArchiveException::badIndex);
        EXPECT_EQ(e.m_strFileName, "sav");
    }
    EXPECT_EQ(read.printer_name, "Office"); // back on the default printer
    patch_u32(bad, size_at, 5000);          // more bytes than the record holds
    EXPECT_THROW(read_record(read, bad), platform::CArchiveException);
}

TEST(PrinterSetting, FontSizesAsTexts) {
    // A fraction from .4 to .6 becomes .5 and other fractions go to the nearest whole number. So
    // 10.3 gives "10" although 10.5 is closer, and 10.7 gives "11".
    const std::pair<double, const char*> cases[] = {{10.4, "10.5"}, {10.7, "11"}, {10.2, "10"},
                                                    {10.6, "10.5"}, {10.3, "10"}, {8.0, "8"}};
    for (auto [size, text] : cases) EXPECT_EQ(CPrinter_setting::format_font_size(size), text) << size;
    modeltest::DocumentEnvironment env;
    CPrinter_setting p;
    std::vector<std::string> sizes;
    p.EnumPrinterFontSizes("DejaVu Sans", sizes);
    EXPECT_EQ(sizes, (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "28",
                                               "36", "48", "72"}));
    std::vector<std::string> truetype;
    p.EnumPrinterFonts(CPrinter_setting::kTrueType, truetype);
    EXPECT_NE(std::find(truetype.begin(), truetype.end(), "DejaVu Sans"), truetype.end());
    // Device fonts come from the printer's own list of faces, so the result is exactly this one
    // name, while the TrueType list above is only searched for one entry.
    env.printers.printers_by_name["Office"].fonts.faces = {"Resident A"};
    std::vector<std::string> device;
    p.EnumPrinterFonts(CPrinter_setting::kDevice, device);
    EXPECT_EQ(device, std::vector<std::string>{"Resident A"});
}

TEST(PaperFormat, DefaultsAndCellPositions) {
    modeltest::DocumentEnvironment env;
    CPaperFormat f;
    EXPECT_EQ(std::make_tuple(f.margin_left, f.margin_right, f.margin_top, f.margin_bottom, f.rows, f.columns),
              std::make_tuple(3.2, 3.2, 12.7, 12.7, 5, 2));
    EXPECT_EQ(f.paper_width + f.paper_height + f.gap_h + f.gap_v, 0.0);
    double x = 0;
    f.get_column_x(0, &x);
    EXPECT_EQ(x, 3.2);
    f.label_setting.label_width = 50;
    f.gap_h = 3;
    // Positions count from zero and step by label plus gap after the margin: 2 * (50 + 3) + 3.2 =
    // 109.2. Rows work the same way, 3 * (20 + 1) + 12.7 = 75.7.
    f.get_column_x(2, &x);
    EXPECT_EQ(x, 2 * 53 + 3.2);
    f.label_setting.label_height = 20;
    f.gap_v = 1;
    f.get_row_y(3, &x);
    EXPECT_EQ(x, 3 * 21 + 12.7);
}

TEST(PaperFormat, EmptyPictureRecordAndCapturedBitmaps) {
    CLabelImage picture;
    const std::string bytes = record_of(picture);
    // The class record takes 6 bytes plus the 11 characters of the name; an empty picture adds 20
    // bytes.
    EXPECT_EQ(bytes.size(), 17u + 20u);
    int empty = 0;
    picture.is_empty(&empty);
    EXPECT_EQ(empty, 1);
    platform::CBitmap bitmap;
    bitmap.CreateBitmap(10, 3, 1, 32);
    ASSERT_EQ(picture.capture(bitmap, {10, 3}), 0);
    // At 32 bits the header is 40 bytes plus one 4-byte colour entry, and each pixel takes 4
    // bytes.
    EXPECT_EQ(picture.header.size(), 44u);
    EXPECT_EQ(picture.bits.size(), 4u * 10 * 3);
    CLabelImage copy;
    copy = picture;
    EXPECT_EQ(copy.bits, picture.bits);
    CLabelImage read;
    read_record(read, record_of(picture));
    EXPECT_EQ(read.header, picture.header);
    EXPECT_EQ(read.size, platform::CSize(10, 3));
    platform::CBitmap mono;
    mono.CreateBitmap(33, 2, 1, 1);
    ASSERT_EQ(picture.capture(mono, {33, 2}), 0);
    // One bit per pixel needs two colour entries, 40 + 2 * 4 = 48. A row of 33 bits is padded to a
    // multiple of 32 bits, giving 64 bits or 8 bytes. The capture replaces the earlier picture
    // held by the same object.
    EXPECT_EQ(picture.header.size(), 48u);
    EXPECT_EQ(picture.bits.size(), 8u * 2);
    // The colour table has one 4-byte entry per colour: 40 + 16 * 4 = 104 at 4 bits and 40 + 256 *
    // 4 = 1064 at 8 bits. A depth of 3 is raised to 4.
    EXPECT_EQ(CLabelImage::header_size_for(4), 104u);
    EXPECT_EQ(CLabelImage::header_size_for(8), 1064u);
    EXPECT_EQ(CLabelImage::colour_depth(3), 4);
}

TEST(PaperFormat, ReadWithTheSamePrinterKeepsEveryField) {
    modeltest::DocumentEnvironment env;
    env.printers.printers_by_name["Office"].devmode = office_devmode();
    CPaperFormat f;
    // The sum 0.1 + 0.2 is not exactly 0.3 in binary, so a gap that went through rounding or text
    // on its way would fail the exact comparison below.
    f.paper_width = 210, f.paper_height = 297, f.margin_left = 1.25, f.gap_h = 0.1 + 0.2, f.rows = 7;
    f.columns = 3, f.start_corner = 3, f.direction = 1, f.layout_value = 9, f.paper_text = "t", f.paper_name = "A4";
    f.layout_mode = 1, f.layout_flag = 1, f.label_setting.label_width = 60.5;
    const std::string bytes = record_of(f);
    CPaperFormat read;
    read_record(read, bytes);
    EXPECT_EQ(record_of(read), bytes);
    EXPECT_EQ(read.printer.devmode, f.printer.devmode);
    EXPECT_EQ(read.gap_h, 0.1 + 0.2);
}

TEST(PaperFormat, ReadWhereAnotherPrinterIsCurrentKeepsThatPrinter) {
    modeltest::DocumentEnvironment env;
    auto& roll = env.printers.add("Roll", {{300, "100 x 150 mm", 1000, 1500}});
    roll.dpi_x = roll.dpi_y = 203;
    CPaperFormat f; // on "Office"
    f.paper_width = 210, f.paper_height = 297, f.paper_name = "A4";
    const std::string bytes = record_of(f);
    // The default changes after the record is written and before the reader is built, so record
    // and reader name different printers. The reader then keeps "Roll" and takes over that
    // printer's paper instead of the A4 size from the record.
    env.printers.default_name = "Roll";
    CPaperFormat read; // on "Roll"
    ASSERT_EQ(read.printer.printer_name, "Roll");
    read_record(read, bytes);
    EXPECT_EQ(read.printer.printer_name, "Roll");
    EXPECT_EQ(std::make_tuple(read.paper_width, read.paper_height, read.paper_name),
              std::make_tuple(100.0, 150.0, std::string("100 x 150 mm")));
    // The label is worked out anew from the new paper and the stored grid, with both gaps zero:
    // (100 - 6.4) / 2 = 46.8 wide and (150 - 25.4) / 5 = 24.92 high.
    EXPECT_DOUBLE_EQ(read.label_setting.label_width, (100 - 3.2 - 3.2) / 2);
    EXPECT_DOUBLE_EQ(read.label_setting.label_height, (150 - 12.7 - 12.7) / 5);
}

TEST(PaperFormat, CopyRecomputesTheLabelAndSetsAUserPaper) {
    modeltest::DocumentEnvironment env;
    CPaperFormat a;
    // One row, one column and no margins make the label as large as the paper, so its size shows
    // directly which paper side was used. In the DEVMODE 100.55 mm is cut to 1005 tenths.
    a.paper_width = 100.55, a.paper_height = 80, a.columns = 1, a.rows = 1;
    a.margin_left = a.margin_right = a.margin_top = a.margin_bottom = 0;
    a.printer.devmode.set_paper_size(platform::DMPAPER_USER);
    a.label_image.size = {5, 5};
    CPaperFormat b;
    b = a;
    EXPECT_EQ(b.printer.devmode.paper_width(), 1005);
    EXPECT_EQ(b.printer.devmode.paper_length(), 800);
    EXPECT_EQ(b.label_setting.label_width, 100.55);
    EXPECT_EQ(b.label_image.size, platform::CSize(0, 0)); // the picture is not copied
    a.label_setting.orientation = 2;                      // landscape: paper sizes exchanged
    b = a;
    EXPECT_EQ(b.label_setting.label_width, 80);
}
