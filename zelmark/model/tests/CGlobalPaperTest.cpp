#include "platform/printing/FakePrinterBackend.h"
#include "zelmark/model/CGlobal.h"

#include <gtest/gtest.h>

using zelmark::CGlobal;

namespace {
class CGlobalPaper : public ::testing::Test {
protected:
    CGlobalPaper() : guard_(&fake_) {
        auto& p = fake_.add("Label", {{9, "A4", 2100, 2970},
                                      {1, "Letter", 2159, 2794},
                                      {300, "62 x 29 mm", 620, 290},
                                      {301, "A4 copy", 2100, 2970}});
        p.info.driver = "Label Driver";
        p.info.port = "socket://127.0.0.1:9100";
        p.min_extent = std::make_pair(100, 100);
        p.max_extent = std::make_pair(1040, 30000);
        fake_.add("NoA4", {{1, "Letter", 2159, 2794}, {8, "A3", 2970, 4200}, {10, "a4", 2100, 2970}});
    }
    static platform::DevMode devmode_of_size(short code, short width, short length) {
        return platform::DevMode::make_default("Label", code, width, length);
    }
    platform::FakePrinterBackend fake_;
    platform::ScopedPrinterBackend guard_;
};
} // namespace

TEST_F(CGlobalPaper, FindByCodeThenBySize) {
    struct Case {
        short code;
        short dm_w, dm_l;
        int index;
        const char* name;
    } cases[] = {
        {300, 0, 0, 2, "62 x 29 mm"},  {9, 620, 290, 0, "A4"}, // the code wins over the size
        {77, 2159, 2794, 1, "Letter"},                         // no such code: matched by size
        {77, 2100, 2970, 0, "A4"},                             // the first of two papers of that size
        {77, 111, 222, -1, ""},
    };
    for (const auto& c : cases) {
        std::string name = "stale";
        int index = 99;
        CGlobal::find_printer_paper("Label", "", c.code, devmode_of_size(c.code, c.dm_w, c.dm_l), name, index);
        EXPECT_EQ(index, c.index) << c.code;
        EXPECT_EQ(name, c.name) << c.code;
    }
    std::string name;
    int index = 0;
    CGlobal::find_printer_paper("Unknown", "", 9, devmode_of_size(9, 2100, 2970), name, index);
    EXPECT_EQ(index, -1);
}

TEST_F(CGlobalPaper, PaperSizesInMillimetres) {
    int w = -1, h = -1;
    std::string name;
    EXPECT_EQ(CGlobal::get_printer_papers(devmode_of_size(1, 0, 0), 1, "Label", "", w, h, name), 0);
    EXPECT_EQ(std::make_tuple(w, h, name), std::make_tuple(215, 279, std::string("Letter")));
    // A user-defined size comes from the DEVMODE.
    EXPECT_EQ(CGlobal::get_printer_papers(devmode_of_size(256, 1019, 509), 256, "Label", "", w, h, name), 0);
    EXPECT_EQ(std::make_tuple(w, h, name), std::make_tuple(101, 50, std::string()));
    // Not found: result 1, size left alone.
    w = h = -1;
    EXPECT_EQ(CGlobal::get_printer_papers(devmode_of_size(77, 5, 5), 77, "Label", "", w, h, name), 1);
    EXPECT_EQ(std::make_tuple(w, h, name), std::make_tuple(-1, -1, std::string()));
}

TEST_F(CGlobalPaper, CodesA4AndExtents) {
    struct Case {
        const char* printer;
        int index, code;
    } codes[] = {
        {"Label", 0, 9}, {"Label", 3, 301}, {"Label", 4, -1}, {"Label", -1, -1}, {"Unknown", 0, -1},
    };
    for (const auto& c : codes) {
        int code = 0;
        CGlobal::get_paper_code(c.printer, "", c.index, code);
        EXPECT_EQ(code, c.code) << c.printer << " " << c.index;
    }
    int flag = -1;
    CGlobal::has_a4_paper("Label", "", flag);
    EXPECT_EQ(flag, 1);
    CGlobal::has_a4_paper("NoA4", "", flag); // "a4" is not "A4"
    EXPECT_EQ(flag, 0);
    short w = 0, h = 0;
    EXPECT_EQ(CGlobal::get_paper_extent(0, "Label", "", w, h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(short(100), short(100)));
    EXPECT_EQ(CGlobal::get_paper_extent(1, "Label", "", w, h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(short(1040), short(30000)));
    EXPECT_EQ(CGlobal::get_paper_extent(1, "NoA4", "", w, h), 1);
}

TEST_F(CGlobalPaper, DevnamesAndDevmodeBlocks) {
    const CGlobal::GlobalBlock expected_names = [] {
        std::string s("\x08\x00\x15\x00\x1B\x00\x00\x00", 8);
        s += std::string("Label Driver") + '\0' + "Label" + '\0' + "socket://127.0.0.1:9100" + '\0';
        return CGlobal::GlobalBlock(s.begin(), s.end());
    }();
    CGlobal::GlobalBlock names;
    platform::DevMode dm;
    ASSERT_EQ(CGlobal::make_printer_devmode("Label", &names, &dm), 1);
    EXPECT_EQ(names, expected_names);
    EXPECT_EQ(dm.size(), platform::DevMode::kPublicSize);
    EXPECT_EQ(dm, fake_.devmode("Label"));

    // The driver's extra bytes come along.
    std::vector<std::uint8_t> bytes = fake_.devmode("Label").bytes();
    bytes.resize(bytes.size() + 4, 0xAB);
    platform::DevMode with_extra(bytes);
    with_extra.set16(platform::DevMode::dmDriverExtra, 4);
    fake_.printers_by_name["Label"].devmode = with_extra;
    ASSERT_EQ(CGlobal::make_printer_devmode("Label", &names, &dm), 1);
    EXPECT_EQ(dm, with_extra);

    // Unknown printer or a missing out block: 0, blocks untouched.
    CGlobal::GlobalBlock kept = {1, 2, 3};
    EXPECT_EQ(CGlobal::make_printer_devmode("Unknown", &kept, &dm), 0);
    EXPECT_EQ(kept, (CGlobal::GlobalBlock{1, 2, 3}));
    EXPECT_EQ(dm, with_extra);
    EXPECT_EQ(CGlobal::make_printer_devmode("Label", nullptr, &dm), 0);

    std::size_t size = 0;
    EXPECT_TRUE(CGlobal::get_printer_devmode("Label", dm, size));
    EXPECT_EQ(size, with_extra.size());
    EXPECT_FALSE(CGlobal::get_printer_devmode("Unknown", dm, size));
    EXPECT_EQ(size, 0u);

    EXPECT_FALSE(CGlobal::copy_global_memory(nullptr));
    EXPECT_EQ(CGlobal::copy_global_memory(&kept), kept);
}
