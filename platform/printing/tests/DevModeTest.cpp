#include <gtest/gtest.h>

#include "platform/printing/DevMode.h"
#include "platform/printing/FakePrinterBackend.h"

using namespace platform;

TEST(DevMode, DefaultBlockHasThePublicLayout) {
    DevMode dm = DevMode::make_default("Label", DMPAPER_A4, 2100, 2970, 203, "A4");
    const std::vector<std::uint8_t>& b = dm.bytes();
    ASSERT_EQ(b.size(), 156u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 6), std::string("Label\0", 6));
    EXPECT_EQ(b[32], 0x01);
    EXPECT_EQ(b[33], 0x04); // spec version 0x0401
    EXPECT_EQ(b[36], 156);
    EXPECT_EQ(b[37], 0); // dmSize
    EXPECT_EQ(b[38], 0);
    EXPECT_EQ(b[39], 0); // no private part
    EXPECT_EQ(b[44], 1); // portrait
    EXPECT_EQ(b[46], 9); // A4
    EXPECT_EQ(b[48], 2970 & 0xFF);
    EXPECT_EQ(b[49], 2970 >> 8); // length
    EXPECT_EQ(b[50], 2100 & 0xFF);
    EXPECT_EQ(b[51], 2100 >> 8); // width
    EXPECT_EQ(b[54], 1);         // copies
    EXPECT_EQ(b[58], 203);       // print quality
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 70), 3), std::string("A4\0", 3));
    EXPECT_EQ(dm.fields(), DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                               DM_PRINTQUALITY | DM_YRESOLUTION | DM_FORMNAME);
}

TEST(DevMode, FieldsByOffsetKeepThePrivatePartAndNeverOverrun) {
    std::vector<std::uint8_t> bytes(156 + 4, 0);
    bytes[156] = 0xAA;
    bytes[159] = 0x55;
    DevMode dm(bytes);
    dm.set_paper_size(DMPAPER_USER);
    dm.set_paper_width(-2);
    dm.set_orientation(DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.paper_size(), 256);
    EXPECT_EQ(dm.paper_width(), -2);
    EXPECT_EQ(dm.get16(DevMode::dmOrientation), 2);
    EXPECT_EQ(dm.bytes()[156], 0xAA);
    EXPECT_EQ(dm.bytes()[159], 0x55);

    DevMode tiny(std::vector<std::uint8_t>(47, 0)); // ends inside dmPaperSize
    tiny.set_paper_size(9);
    tiny.set_form_name("A4");
    EXPECT_EQ(tiny.paper_size(), 0);
    EXPECT_EQ(tiny.form_name(), "");
    EXPECT_EQ(tiny.size(), 47u);
    EXPECT_EQ(DevMode().copies(), 0);

    // Names are cut to 31 bytes on a character boundary.
    std::string long_name(30, 'x');
    long_name += "\xE4\xB8\xAD"; // one 3-byte character past the cut
    DevMode named = DevMode::make_default(long_name);
    EXPECT_EQ(named.device_name(), std::string(30, 'x'));
}

TEST(FakePrinterBackend, MergeAndRawJobs) {
    FakePrinterBackend fake;
    fake.add("Office", {{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_LETTER, "Letter", 2159, 2794}});
    fake.default_name = "Office";
    fake.printers_by_name["Office"].info.driver = "Laser";
    fake.printers_by_name["Office"].info.port = "usb://Laser";
    ScopedPrinterBackend guard(&fake);
    PrinterBackend& b = printer_backend();
    EXPECT_EQ(&b, &fake);
    EXPECT_EQ(b.default_device(), "Office,Laser,usb://Laser");

    DevMode dm = b.devmode("Office");
    dm.set_paper_size(DMPAPER_LETTER);
    ASSERT_TRUE(b.merge_devmode("Office", dm));
    EXPECT_EQ(dm.paper_width(), 2159);
    EXPECT_EQ(dm.paper_length(), 2794);
    EXPECT_EQ(dm.form_name(), "Letter");

    dm.set_paper_size(70); // not offered: back to the default paper
    ASSERT_TRUE(b.merge_devmode("Office", dm));
    EXPECT_EQ(dm.paper_size(), DMPAPER_A4);
    EXPECT_EQ(dm.paper_width(), 2100);

    dm.set_paper_size(DMPAPER_USER);
    dm.set_paper_width(1016);
    ASSERT_TRUE(b.merge_devmode("Office", dm));
    EXPECT_EQ(dm.paper_width(), 1016);
    EXPECT_FALSE(b.merge_devmode("Nobody", dm));

    EXPECT_TRUE(b.print_raw("Office", "doc", "12345").ok);
    fake.printers_by_name["Office"].take_at_most = 3;
    RawJobResult r = b.print_raw("Office", "doc", "12345");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.written, 3u);
    EXPECT_FALSE(b.print_raw("Nobody", "doc", "1").ok);
    ASSERT_EQ(fake.jobs.size(), 2u);
    EXPECT_EQ(fake.jobs[0].bytes, "12345");
    EXPECT_EQ(fake.jobs[0].document_name, "doc");

    fake.default_name.clear();
    EXPECT_EQ(b.default_device(), "");
}
